/*
 * Subclasses implement WriteDocument against the stream given at construction. They call
 * InitProgress before a run of StepProgress calls, and SetError for each failure. A caller
 * installs the handlers and options before writing, then reads Errors once WriteDocument returns.
 * The stream pointer is held but never deleted by this class, and it may be null.
 */
#pragma once
// The base of the VLD writers: options, the set of errors met, progress, the memory
// check and the creator id. Writers never raise to their callers: they answer a
// Boolean and keep the errors.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "services/Log.h"
#include "services/StreamHelper.h"

namespace velvorin {

class TDocumentData;

enum class TWriterBaseOption : uint8_t { Compression, Thumbnail, Image, Events, TextEx, PersGrid, MirrorPainting, Exif };
using TWriterBaseOptions = TEnumSet<TWriterBaseOption>;
// Errors collect as a set, so recording the same kind twice leaves one entry.
enum class TWriterBaseError : uint8_t { BlockError, Exception, InvalidDocument };
// SetError uses these names in its log lines, so their order must match the enumerators.
VELVORIN_ENUM_NAMES(TWriterBaseError, "BlockError", "Exception", "InvalidDocument");
using TWriterBaseErrors = TEnumSet<TWriterBaseError>;
enum class TWriterBaseMemory : uint8_t { Physical, Virtual };

using TWriterBaseProgressEvent = std::function<void(uint8_t Percent)>;
using TWriterBaseCheckMemoryEvent = std::function<bool(TWriterBaseMemory Memory, int64_t Size)>;
using TWriterBaseGetCreatorIDEvent = std::function<std::string()>;

// Cannot be copied. Handlers and options are set through the setters, and the error set only
// grows.
class TWriterBase {
 public:
  // Sets the stream's position to 0.
  TWriterBase(TStream* Stream, TWriterBaseOptions Options);
  virtual ~TWriterBase() = default;
  TWriterBase(const TWriterBase&) = delete;
  TWriterBase& operator=(const TWriterBase&) = delete;

  virtual bool WriteDocument(TDocumentData* Document) = 0;

  TWriterBaseOptions Options() const { return FOptions; }
  void SetOptions(TWriterBaseOptions Value) { FOptions = Value; }
  bool HasOption(TWriterBaseOption Option) const { return FOptions.Contains(Option); }
  TWriterBaseErrors Errors() const { return FErrors; }
  TStream* Stream() const { return FStream; }
  void SetOnProgress(TWriterBaseProgressEvent Handler) { FOnProgress = std::move(Handler); }
  void SetOnCheckMemory(TWriterBaseCheckMemoryEvent Handler) { FOnCheckMemory = std::move(Handler); }
  void SetOnGetCreatorID(TWriterBaseGetCreatorIDEvent Handler) { FOnGetCreatorID = std::move(Handler); }

  void SetError(TWriterBaseError NewError, const std::string& Msg);
  void InitProgress(int32_t Steps);
  void StepProgress();
  bool CheckMemory(TWriterBaseMemory Memory, int64_t Size) const;
  std::string GetCreatorID() const;

 private:
  using Log = TLog<TWriterBase>;
  // Not owned. The constructor rewinds it only when it is not null.
  TStream* FStream;
  TWriterBaseOptions FOptions;
  TWriterBaseErrors FErrors;
  // Zero until InitProgress is called, and StepProgress reports nothing while it is below 1.
  int32_t FProgressSteps = 0;
  int32_t FProgressStep = 0;
  TWriterBaseProgressEvent FOnProgress;
  TWriterBaseCheckMemoryEvent FOnCheckMemory;
  TWriterBaseGetCreatorIDEvent FOnGetCreatorID;
};

}  // namespace velvorin
