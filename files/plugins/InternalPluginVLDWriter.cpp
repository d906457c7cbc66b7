/*
 * Saves the target document as a VLD file when the plug-in host asks. As with the reader, the
 * static Entry reaches the live instance through Current and calls Save. Save takes the document
 * from the FActiveDocument callback, picks the file version from the compatibility preference, and
 * checks memory up front in compatibility mode. It then runs a TFileSaver with progress, memory
 * and creator-id callbacks, and reports a failed write through the error handler.
 */
#include "files/plugins/InternalPluginVLDWriter.h"

#include <atomic>
#include <filesystem>

#include "files/plugins/HostServices.h"
#include "platform/Format.h"
#include "pluginhost/core/PluginRegistry.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

namespace {

// This is the writer that Entry serves. Each constructor replaces it, and the destructor clears it
// only while it still points to that writer.
std::atomic<TInternalPluginVLDWriter*> Current{nullptr};

// The document the host's save call names; the active one when it names none.
TActiveDocumentEvent TargetDocumentOf(std::shared_ptr<IPluginHostSession> Session,
                                      std::shared_ptr<IDocuments> Documents) {
  // The callback captures both shared pointers, so it keeps the session and the document list
  // alive.
  return [Session, Documents]() -> TDocumentData* {
    if (TDocumentData* target = Session ? Session->GetTargetDocument() : nullptr) return target;
    const std::shared_ptr<IDocument> active = Documents->GetActive();
    return active ? active->Data() : nullptr;
  };
}

}  // namespace

TInternalPluginVLDWriter::TInternalPluginVLDWriter(std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IVLDPluginSession> Session,
                                                   std::shared_ptr<ICheck> Check, std::shared_ptr<IDialogs> Dialogs,
                                                   TActiveDocumentEvent ActiveDocument,
                                                   std::shared_ptr<IErrorHandler> ErrorHandler,
                                                   std::shared_ptr<IProgress> Progress,
                                                   std::shared_ptr<IPreferences> Preferences)
    : FLocalization(std::move(Localization)),
      FSession(std::move(Session)),
      FCheck(std::move(Check)),
      FDialogs(std::move(Dialogs)),
      FActiveDocument(std::move(ActiveDocument)),
      FErrorHandler(std::move(ErrorHandler)),
      FProgress(std::move(Progress)),
      FPreferences(std::move(Preferences)) {
  Current = this;
}

TInternalPluginVLDWriter::TInternalPluginVLDWriter(std::shared_ptr<ILocalization> Localization,
                                                   std::shared_ptr<IPluginHostSession> Session,
                                                   std::shared_ptr<ICheck> Check, std::shared_ptr<IDialogs> Dialogs,
                                                   std::shared_ptr<IDocuments> Documents,
                                                   std::shared_ptr<IErrorHandler> ErrorHandler,
                                                   std::shared_ptr<IProgress> Progress,
                                                   std::shared_ptr<IPreferences> Preferences)
    : TInternalPluginVLDWriter(std::move(Localization), MakeVLDPluginSession(Session), std::move(Check),
                               std::move(Dialogs), TargetDocumentOf(Session, std::move(Documents)),
                               std::move(ErrorHandler), std::move(Progress), std::move(Preferences)) {}

TInternalPluginVLDWriter::~TInternalPluginVLDWriter() {
  TInternalPluginVLDWriter* self = this;
  Current.compare_exchange_strong(self, nullptr);
}

std::string TInternalPluginVLDWriter::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

int32_t TInternalPluginVLDWriter::Entry(const char* Name, uint32_t Selector, void*) {
  TInternalPluginVLDWriter* self = Current.load();
  // Both the interactive and the silent execute selectors save. Any other selector, a missing
  // writer or a wrong name is answered as unsupported.
  if (!self || (Selector != PLG_SELECTOR_EXECUTE && Selector != PLG_SELECTOR_EXECUTE_SILENT) || !Name ||
      std::string(Name) != PluginName)
    return PLG_RESULT_UNSUPPORTED;
  try {
    return self->Save(self->FSession ? self->FSession->GetFileName() : std::string());
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to save document");
    return PLG_RESULT_FAILED;
  }
}

void TInternalPluginVLDWriter::Register(TPluginRegistry& Registry) {
  RegisterVLDPlugin(Registry, PluginName, &Entry, TPluginKind::FileSave, Translate("Velvorin Document (*.Vld)"));
}

int32_t TInternalPluginVLDWriter::Save(const std::string& FileName) {
  TDocumentData* document = FActiveDocument ? FActiveDocument() : nullptr;
  // With nothing to save, the no-document code is returned without any message.
  if (!document) return PLG_RESULT_NO_DOCUMENT;
  const bool compatible = FPreferences && FPreferences->GetValueAs<bool>(TPreferencesEntry::VLDCompatability, false);
  // Compatibility is off unless the preference is set, and off selects Version5.
  const TFileSaverVersion version = compatible ? TFileSaverVersion::Version4Compatibility : TFileSaverVersion::Version5;
  if (compatible && FCheck) {
    // Bytes per pixel for the up-front estimate are 3 for RGB8 and 6 for RGB16, so other modes
    // request 0 bytes. A 4000 × 3000 RGB16 document asks for 72,000,000 bytes.
    const int64_t b = document->Mode() == TTesselColorMode::RGB8 ? 3 : document->Mode() == TTesselColorMode::RGB16 ? 6 : 0;
    if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(document->Width()) * document->Height() * b)) {
      if (FDialogs)
        FDialogs->MessageBox(Translate("Could not complete your request because there is not enough memory available."),
                             TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
      return PLG_RESULT_FAILED;
    }
  }
  TFileSaver saver(FileName, TWriterBaseOptions{TWriterBaseOption::Compression, TWriterBaseOption::Thumbnail,
                                                TWriterBaseOption::Events, TWriterBaseOption::TextEx,
                                                TWriterBaseOption::PersGrid, TWriterBaseOption::MirrorPainting,
                                                TWriterBaseOption::Exif});
  saver.SetOnProgress([this](uint8_t Percent) {
    if (FProgress) FProgress->Update(Percent);
  });
  // Physical requests map to physical memory and everything else to virtual memory. With no check
  // service every request is allowed.
  saver.SetOnCheckMemory([this](TWriterBaseMemory Memory, int64_t Size) {
    return !FCheck || FCheck->IsMemoryOk(Memory == TWriterBaseMemory::Physical ? TCheckMemory::Physical
                                                                                : TCheckMemory::Virtual,
                                         Size);
  });
  // The creator id is the program name with its major and minor version.
  saver.SetOnGetCreatorID([] { return VLDApplicationName(); });
  if (FProgress) FProgress->Show(Translate("Writing document"), 100);
  bool saved = false;
  try {
    saved = saver.SaveDocument(document, version);
  } catch (...) {
    if (FProgress) FProgress->Hide();
    throw;
  }
  if (FProgress) FProgress->Hide();
  if (saved) return PLG_RESULT_OK;
  // A failed save is reported by file name only, and only when an error handler is present.
  if (FErrorHandler)
    FErrorHandler->ShowError(TErrorCode::WritingFile,
                             TErrorArgs{TValue(std::filesystem::path(FileName).filename().string())});
  return PLG_RESULT_FAILED;
}

}  // namespace velvorin
