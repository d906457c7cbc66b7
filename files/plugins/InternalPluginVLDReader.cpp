/*
 * Reads a VLD file when the plug-in host asks and passes the resulting document to the host. The
 * host calls the static Entry, which finds the live instance through Current and runs Open. Open
 * sets up a TFileLoader with progress, font, header-size and memory callbacks, then either reports
 * why nothing was opened or hands the document to the session and shows a notice built by
 * MessageReport. Translate and Translated localise all user-facing text, falling back to the
 * source text.
 */
#include "files/plugins/InternalPluginVLDReader.h"

#include <atomic>
#include <filesystem>

#include "files/plugins/HostServices.h"
#include "platform/Format.h"
#include "pluginhost/core/PluginRegistry.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

namespace {

// This is the reader that Entry serves. Each constructor stores itself here, replacing any earlier
// one, because the static entry receives no instance argument.
std::atomic<TInternalPluginVLDReader*> Current{nullptr};

// Keeps only the last path component, so messages show "c.vld" for "/a/b/c.vld".
std::string BaseName(const std::string& FileName) { return std::filesystem::path(FileName).filename().string(); }

}  // namespace

// The loader also receives this as the application name, and the writer uses it as the creator id.
std::string VLDApplicationName() { return Format("%s %s", "Velvorin", GetMajorMinorVersion()); }

TInternalPluginVLDReader::TInternalPluginVLDReader(std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IVLDPluginSession> Session,
                                                   std::shared_ptr<IDialogs> Dialogs,
                                                   std::shared_ptr<IErrorHandler> ErrorHandler,
                                                   std::shared_ptr<IProgress> Progress, std::shared_ptr<ICheck> Check,
                                                   std::shared_ptr<IPreferences> Preferences,
                                                   TReaderValidateFontEvent FontCheck)
    : FLocalization(std::move(Localization)),
      FSession(std::move(Session)),
      FDialogs(std::move(Dialogs)),
      FErrorHandler(std::move(ErrorHandler)),
      FProgress(std::move(Progress)),
      FCheck(std::move(Check)),
      FPreferences(std::move(Preferences)),
      FFontCheck(std::move(FontCheck)) {
  Current = this;
}

TInternalPluginVLDReader::TInternalPluginVLDReader(
    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IPluginHostSession> Session,
    std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<IProgress> Progress,
    std::shared_ptr<ICheck> Check, std::shared_ptr<IFontsManager> FontsManager, std::shared_ptr<IPreferences> Preferences)
    : TInternalPluginVLDReader(std::move(Localization), MakeVLDPluginSession(std::move(Session)), std::move(Dialogs),
                               std::move(ErrorHandler), std::move(Progress), std::move(Check), std::move(Preferences),
                               MakeInstalledFontCheck(std::move(FontsManager))) {}

TInternalPluginVLDReader::~TInternalPluginVLDReader() {
  TInternalPluginVLDReader* self = this;
  // Clears Current only while it still points here, so destroying an older reader leaves a newer
  // one registered.
  Current.compare_exchange_strong(self, nullptr);
}

// A translation is used only where it formats its arguments as the source text does.
std::string TInternalPluginVLDReader::Translated(const char* Text, const std::string& Argument) const {
  return FormatTranslated(Translate(Text), Text, Argument);
}

std::string TInternalPluginVLDReader::Translate(const std::string& Text) const {
  // Without a localization service the source text is returned unchanged.
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

int32_t TInternalPluginVLDReader::Entry(const char* Name, uint32_t Selector, void*) {
  TInternalPluginVLDReader* self = Current.load();
  // The call is refused as unsupported unless it is an execute call naming this plug-in while a
  // reader is live.
  if (!self || Selector != PLG_SELECTOR_EXECUTE || !Name || std::string(Name) != PluginName)
    return PLG_RESULT_UNSUPPORTED;
  try {
    // With no session, the loader is given an empty file name. Any std::exception from Open is
    // logged and turned into the failure code.
    return self->Open(self->FSession ? self->FSession->GetFileName() : std::string());
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to open document");
    return PLG_RESULT_FAILED;
  }
}

void TInternalPluginVLDReader::Register(TPluginRegistry& Registry) {
  // The description is translated once, at registration.
  RegisterVLDPlugin(Registry, PluginName, &Entry, TPluginKind::FileOpen, Translate("Velvorin Document (*.Vld)"));
}

bool TInternalPluginVLDReader::CheckHeader(uint32_t Width, uint32_t Height, uint8_t Bpp) {
  // With no check service every size is accepted.
  if (!FCheck) return true;
  // Dimensions above INT32_MAX are refused before the int32_t casts below, which could not
  // represent them.
  if (Width > uint32_t(INT32_MAX) || Height > uint32_t(INT32_MAX)) return false;
  // The memory estimate is Width × Height × Bpp in 64 bits. For example, 100000 × 100000 × 4 is
  // 4e10, beyond 32 bits but exact here.
  return FCheck->IsSizeOk(int32_t(Width), int32_t(Height)) &&
         FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(Width) * int64_t(Height) * Bpp);
}

void TInternalPluginVLDReader::Error(const std::string& Text) {
  // Without a dialogs service the message is dropped.
  if (FDialogs) FDialogs->MessageBox(Text, TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
}

void TInternalPluginVLDReader::ReportFailure(TFileLoaderVersion Version, const std::string& FileName) {
  switch (Version) {
    case TFileLoaderVersion::Unsupported:
      Error(Translated("The version of the file \"%s\" is not supported.", BaseName(FileName)));
      break;
    case TFileLoaderVersion::Unknown:
      Error(Translate("Could not complete your request because this is not a valid Velvorin document."));
      break;
    case TFileLoaderVersion::UnsupportedColorMode:
      Error(Translated("The color depth / resolution of this %s file is not supported.", "VLD"));
      break;
    // Any other outcome goes to the error handler as a generic reading error that names the file.
    default:
      if (FErrorHandler) FErrorHandler->ShowError(TErrorCode::ReadingFile, TErrorArgs{TValue(BaseName(FileName))});
  }
}

std::string TInternalPluginVLDReader::MessageReport(const TReaderBaseMessages& Messages) const {
  std::vector<std::string> paragraphs;
  if (const auto it = Messages.find(TReaderBaseMessage::MissingFont); it != Messages.end()) {
    std::string fonts;
    // Names are joined with ", ", so {"A", "B"} gives "A, B".
    for (const auto& font : it->second) fonts += (fonts.empty() ? "" : ", ") + font;
    paragraphs.push_back(Translated("Some text layers contain fonts that are missing. The missing fonts were "
                                    "replaced by a default font. Missing fonts: %s.",
                                    fonts));
  }
  if (Messages.contains(TReaderBaseMessage::TextLayerConvert))
    paragraphs.push_back(Translate("Some text layers in the document where updated. Therefore they can differ "
                                   "from the original version."));
  // Both kinds share one paragraph, so a file with both gets it only once.
  if (Messages.contains(TReaderBaseMessage::UnsupportedEvents) ||
      Messages.contains(TReaderBaseMessage::UnsupportedCreator))
    paragraphs.push_back(Translate("This document contains events which are not supported by this Velvorin "
                                   "version. Those events will be ignored."));
  // Damage the reader recovered from is said too, so nothing is lost silently.
  if (const auto it = Messages.find(TReaderBaseMessage::DamagedLayers); it != Messages.end()) {
    std::string layers;
    for (const auto& layer : it->second) layers += (layers.empty() ? "" : ", ") + layer;
    paragraphs.push_back(Translated("Some layers could not be read and were left empty. Damaged layers: %s.", layers));
  }
  if (Messages.contains(TReaderBaseMessage::DamagedExif))
    paragraphs.push_back(Translate("The document's metadata could not be read and was left out."));
  std::string text;
  // Paragraphs are separated by a blank line, and no messages gives an empty string.
  for (const auto& paragraph : paragraphs) text += (text.empty() ? "" : "\n\n") + paragraph;
  return text;
}

int32_t TInternalPluginVLDReader::Open(const std::string& FileName) {
  // Every reader option is switched on.
  const TReaderBaseOptions options{TReaderBaseOption::Legacy,        TReaderBaseOption::Events,
                                   TReaderBaseOption::TextEx,        TReaderBaseOption::PersGrid,
                                   TReaderBaseOption::MirrorPainting, TReaderBaseOption::Exif,
                                   TReaderBaseOption::Mode16Bit};
  TFileLoader loader(FileName, options);
  loader.SetOnProgress([this](uint8_t Percent) {
    if (FProgress) FProgress->Update(Percent);
  });
  // An empty check is passed on as is, which leaves fonts unchecked.
  loader.SetOnValidateFont(FFontCheck);
  loader.SetOnCheckHeader([this](uint32_t W, uint32_t H, uint8_t Bpp) { return CheckHeader(W, H, Bpp); });
  loader.SetCheck(FCheck);
  // Without preferences the history count is 10.
  const int32_t history = FPreferences ? FPreferences->GetValueAs<int32_t>(TPreferencesEntry::HistoryCount, 10) : 10;
  std::unique_ptr<TDocumentData> document;
  if (FProgress) FProgress->Show(Translate("Reading document"), 100);
  bool loaded = false;
  try {
    loaded = loader.LoadDocument(document, Translate("Open"), history, VLDApplicationName());
  } catch (...) {
    if (FProgress) FProgress->Hide();
    throw;
  }
  if (FProgress) FProgress->Hide();
  // A document without layers also counts as a failure, and any partly loaded document is
  // discarded.
  if (!loaded || !document || document->Layer()->Count() == 0) {
    document.reset();
    // A size refused by CheckHeader gets its own message with the declared dimensions, instead of
    // the version-based one.
    if (loader.SizeRefused()) {
      constexpr const char* tooLarge =
          "The document \"%s\" is %u x %u pixels: more than this computer can hold, so it was not opened.";
      Error(FormatTranslated(Translate(tooLarge), tooLarge, BaseName(FileName), unsigned(loader.DeclaredWidth()),
                             unsigned(loader.DeclaredHeight())));
    } else {
      ReportFailure(loader.Version(), FileName);
    }
    return PLG_RESULT_FAILED;
  }
  // Without a session, the loaded document is destroyed when Open returns, yet the result is still
  // success.
  if (FSession) FSession->AddDocumentData(std::move(document));
  // The notice is built only after the hand-over, and its dialog is tied to the
  // WarningOpenUnsupported preference entry.
  const std::string report = MessageReport(loader.Messages());
  if (!report.empty() && FDialogs)
    FDialogs->NotificationBox("", report, TQDLMsgDlgType::Information, TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK},
                              TPreferencesEntry::WarningOpenUnsupported);
  return PLG_RESULT_OK;
}

}  // namespace velvorin
