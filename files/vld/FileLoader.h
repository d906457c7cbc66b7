#pragma once
// Opens a VLD file: classifies its header, picks the version-5, compatibility or
// legacy reader and hands back a new document.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/vld/ReaderBase.h"
#include "services/Log.h"

namespace velvorin {

enum class TFileLoaderVersion : uint8_t {
  Unsupported,
  Unknown,
  UnsupportedColorMode,
  Version4Legacy,
  Version4Compatibility,
  Version5
};

using TCheckHeaderEvent = std::function<bool(uint32_t Width, uint32_t Height, uint8_t Bpp)>;

class TFileLoader {
 public:
  TFileLoader(const std::string& FileName, TReaderBaseOptions Options) : FFileName(FileName), FOptions(Options) {}

  // The caller owns the document; null unless True. Never raises: failures are the
  // result, Version, Errors and the log.
  bool LoadDocument(std::unique_ptr<TDocumentData>& Document, const std::string& UndoCaption, int32_t HistoryCount,
                    const std::string& AppName);

  TReaderBaseOptions Options() const { return FOptions; }
  TFileLoaderVersion Version() const { return FVersion; }
  const TReaderBaseMessages& Messages() const { return FMessages; }
  TReaderBlocksErrors Errors() const { return FErrors; }
  void SetOnCheckHeader(TCheckHeaderEvent Handler) { FOnCheckHeader = std::move(Handler); }
  // True when the header check refused the document's declared size; the size then.
  bool SizeRefused() const { return FSizeRefused; }
  uint32_t DeclaredWidth() const { return FDeclaredWidth; }
  uint32_t DeclaredHeight() const { return FDeclaredHeight; }
  void SetOnValidateFont(TReaderValidateFontEvent Handler) { FOnValidateFont = std::move(Handler); }
  void SetOnProgress(TReaderProgressEvent Handler) { FOnProgress = std::move(Handler); }
  void SetCheck(std::shared_ptr<ICheck> Check) { FCheck = std::move(Check); }

  // The header kind of 24 header bytes under the given options.
  static TFileLoaderVersion GetVersion(const uint8_t* Header, TReaderBaseOptions Options, bool& Supported);

 private:
  using Log = TLog<TFileLoader>;
  bool ReadHeader();
  std::unique_ptr<TReaderBase> CreateReader();

  std::string FFileName;
  TReaderBaseOptions FOptions;
  std::unique_ptr<TStream> FStream;
  bool FResult = false;
  bool FSizeRefused = false;
  uint32_t FDeclaredWidth = 0;
  uint32_t FDeclaredHeight = 0;
  TFileLoaderVersion FVersion = TFileLoaderVersion::Unknown;
  TReaderBaseMessages FMessages;
  TReaderBlocksErrors FErrors;
  TCheckHeaderEvent FOnCheckHeader;
  TReaderValidateFontEvent FOnValidateFont;
  TReaderProgressEvent FOnProgress;
  std::shared_ptr<ICheck> FCheck;
};

}  // namespace velvorin
