/*
 * Opens a VLD file and turns it into a document. LoadDocument opens the stream, and ReadHeader
 * checks the magic and lets GetVersion classify the header. The optional size check can then
 * refuse the file. CreateReader builds the reader for the chosen version, which reads the document
 * and supplies messages and errors. Results are kept in the loader's fields, which a caller reads
 * afterwards, and the stream is closed at the end of every load.
 */
#include "files/vld/FileLoader.h"

#include <cstring>

#include "document/DocumentData.h"
#include "files/vld/ReaderVersion4Compatibility.h"
#include "files/vld/ReaderVersion4Legacy.h"
#include "files/vld/ReaderVersion5.h"
#include "files/vld/TypesVersion4.h"

namespace velvorin {

namespace {

// Copies four bytes from the header into a uint32_t in host byte order; going through memcpy means
// the offset needs no alignment.
uint32_t Field(const uint8_t* Header, size_t Offset) {
  uint32_t v;
  std::memcpy(&v, Header + Offset, 4);
  return v;
}

// Modes 0 to 2 are always accepted, and mode 3 only with the Mode16Bit option. For example, mode 3
// without that option returns false.
bool IsColorModeAllowed(uint32_t Mode, TReaderBaseOptions Options) {
  return Mode <= 2 || (Mode == 3 && Options.Contains(TReaderBaseOption::Mode16Bit));
}

}  // namespace

// Sets Supported for versions 1 to 5 only; for any other value it stays as the caller set it, so
// callers must set it first.
TFileLoaderVersion TFileLoader::GetVersion(const uint8_t* Header, TReaderBaseOptions Options, bool& Supported) {
  // The fourth header byte holds the version; the first three are covered by the magic check in
  // ReadHeader.
  const uint8_t version = Header[3];
  TFileLoaderVersion result = TFileLoaderVersion::Unsupported;
  if (version >= 1 && version <= 3) {
    Supported = false;
  } else if (version == 4) {
    Supported = true;
    // A version-4 header with this tag at offset 20 is read by the compatibility reader. Its mode
    // at offset 16 must be below 3, otherwise it is classed UnsupportedColorMode.
    if (Field(Header, 20) == VLDCompatibilityTag) {
      result = TFileLoaderVersion::Version4Compatibility;
      if (Field(Header, 16) >= 3) {
        result = TFileLoaderVersion::UnsupportedColorMode;
        Supported = false;
      }
    } else if (Options.Contains(TReaderBaseOption::Legacy)) {
      result = TFileLoaderVersion::Version4Legacy;
    } else {
      Supported = false;
    }
  } else if (version == 5) {
    // For example, with mode 3 and no Mode16Bit option, Supported is false and the result is
    // UnsupportedColorMode.
    Supported = IsColorModeAllowed(Field(Header, 16), Options);
    result = Supported ? TFileLoaderVersion::Version5 : TFileLoaderVersion::UnsupportedColorMode;
  }
  Log::Info("VLD Version: %d (%s)", int(version), Supported ? "True" : "False");
  return result;
}

bool TFileLoader::ReadHeader() {
  // Reset on every load, so a stream too short for the header or one without the magic leaves
  // Version at Unknown.
  FVersion = TFileLoaderVersion::Unknown;
  bool supported = false;
  uint8_t header[24];
  if (FStream->Size() > 24) {
    FStream->SetPosition(0);
    FStream->ReadBuffer(header, sizeof header);
    if (HasVLDMagic(reinterpret_cast<const char*>(header))) FVersion = GetVersion(header, FOptions, supported);
  }
  // 4 is above the check's limit, so the size check is skipped when the header was not accepted.
  const uint32_t mode = supported ? Field(header, 16) : 4;
  if (supported && FOnCheckHeader && mode <= 3) {
    FDeclaredWidth = Field(header, 4);
    FDeclaredHeight = Field(header, 8);
    // Declared width and height are taken from offsets 4 and 8; mode 3 passes 8 to the check and
    // lower modes pass 4. A refusal is kept in FSizeRefused.
    supported = FOnCheckHeader(FDeclaredWidth, FDeclaredHeight, mode == 3 ? 8 : 4);
    FSizeRefused = !supported;
  }
  if (!supported) FResult = false;
  return supported;
}

// Only the three accepted versions get a reader; any other value throws, and LoadDocument turns
// that into a failed load.
std::unique_ptr<TReaderBase> TFileLoader::CreateReader() {
  switch (FVersion) {
    case TFileLoaderVersion::Version4Legacy:
      return std::make_unique<TReaderVersion4Legacy>(FStream.get(), FOptions);
    case TFileLoaderVersion::Version4Compatibility:
      return std::make_unique<TReaderVersion4Compatibility>(FStream.get(), FOptions);
    case TFileLoaderVersion::Version5:
      return std::make_unique<TReaderVersion5>(FStream.get(), FOptions);
    default:
      throw std::logic_error(Format("Unsupported version %d to load", int(FVersion)));
  }
}

bool TFileLoader::LoadDocument(std::unique_ptr<TDocumentData>& Document, const std::string& UndoCaption,
                               int32_t HistoryCount, const std::string& AppName) {
  // Result and errors are reset at the start, so one loader can load several times.
  FResult = true;
  FErrors = {};
  try {
    FStream = std::make_unique<TFileStream>(FFileName, TFileMode::OpenRead);
    if (ReadHeader()) {
      std::unique_ptr<TReaderBase> reader = CreateReader();
      reader->SetOnProgress(FOnProgress);
      reader->SetOnValidateFont(FOnValidateFont);
      reader->SetCheck(FCheck);
      // The reader may set FResult to false through the reference while it still returns a
      // document.
      Document = reader->ReadDocument(FFileName, UndoCaption, HistoryCount, AppName, FResult);
      FMessages = reader->Messages();
      FErrors = reader->Errors();
    }
  } catch (const std::exception& e) {
    FResult = false;
    Log::Error(e, "Failed to read document");
    FErrors.Include(TReaderBlocksError::Exception);
    Document.reset();
  }
  // The stream is closed on every path, so the file is not held open after the call.
  FStream.reset();
  // A reader that reported failure still loses its document here, so Document is null whenever the
  // result is false.
  if (!FResult) Document.reset();
  return FResult;
}

}  // namespace velvorin
