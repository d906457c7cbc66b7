#pragma once
// Saves a document as a VLD file, version 5 or the version-4 compatibility variant.
// The bytes go to a temporary file beside the target, which replaces the target only
// when the whole document was written and stored: a failed save never harms the
// previous file.
#include <cstdint>
#include <string>

#include "files/vld/WriterBase.h"
#include "services/Log.h"

namespace velvorin {

enum class TFileSaverVersion : uint8_t { Version4Compatibility, Version5 };

class TFileSaver {
 public:
  TFileSaver(const std::string& FileName, TWriterBaseOptions Options) : FFileName(FileName), FOptions(Options) {}

  // Never raises.
  bool SaveDocument(TDocumentData* Document, TFileSaverVersion Version);

  TWriterBaseOptions Options() const { return FOptions; }
  TWriterBaseErrors Errors() const { return FErrors; }
  void SetOnProgress(TWriterBaseProgressEvent Handler) { FOnProgress = std::move(Handler); }
  void SetOnCheckMemory(TWriterBaseCheckMemoryEvent Handler) { FOnCheckMemory = std::move(Handler); }
  void SetOnGetCreatorID(TWriterBaseGetCreatorIDEvent Handler) { FOnGetCreatorID = std::move(Handler); }

 private:
  using Log = TLog<TFileSaver>;
  std::string FFileName;
  TWriterBaseOptions FOptions;
  TWriterBaseErrors FErrors;
  bool FResult = false;
  TWriterBaseProgressEvent FOnProgress;
  TWriterBaseCheckMemoryEvent FOnCheckMemory;
  TWriterBaseGetCreatorIDEvent FOnGetCreatorID;
};

}  // namespace velvorin
