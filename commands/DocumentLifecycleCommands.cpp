/*
 * Implements the commands that create, open, import and close whole documents, and publishes the
 * recorded properties of the new-document parameter. Each command follows the same order:
 * CanExecute checks the parameter, Execute fills command state (FData, FExistingDocument or
 * FDocumentToClose), and Update acts on that state, so Update relies on an Execute having run
 * first. New, open and import hand a freshly built TDocumentData to a window through OpenWindow.
 * Open and import documents are given a first NewDocument event by SeedEvents, so their event list
 * starts with the document's own size and mode.
 */
#include "commands/DocumentLifecycleCommands.h"

#include <QString>
#include <filesystem>

#include "commands/CommandHelpers.h"
#include "document/LayerAccess.h"

namespace velvorin {

using K = TEventsPropertyKind;

// The table is built once, on the first call, and chains the base TEventsItem properties before
// the seven recorded fields of TNewDocumentValues.
const TEventsPropertyTable& TNewDocumentCommandParameter::PublishedProperties() {
  using T = TNewDocumentCommandParameter;
  using V = TNewDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Integer, T>("Width", &V::FWidth),
                                           Recorded<K::Integer, T>("Height", &V::FHeight),
                                           Recorded<K::Integer, T>("Dpi", &V::FDpi),
                                           Recorded<K::Enumeration, T>("Mode", &V::FMode),
                                           Recorded<K::Enumeration, T>("Transparent", &V::FTransparent),
                                           Recorded<K::DynArray, T>("Color", &V::FColor)});
  return table;
}

namespace {

// The pixel format of a new document of that mode and transparency.
TTesselColorFormat NewDocumentFormat(TTesselColorMode Mode, bool Transparent) {
  switch (Mode) {
    case TTesselColorMode::RGB8: return Transparent ? TTesselColorFormat::RGBA8 : TTesselColorFormat::RGB8;
    case TTesselColorMode::RGB16: return Transparent ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGB16;
    default: return TTesselColorFormat::None;
  }
}

// Hands a document made by a command to a new window; the run's document becomes
// that window.

}  // namespace

// Leaves documents that already have events untouched. Otherwise it records the name part of the
// file name, the size, dpi and mode, transparency as the absence of a background layer, and a
// white colour. For example, a file opened with a background layer is seeded with Transparent
// false.
void SeedEvents(TDocumentData& Data) {
  if (Data.Events()->Count() > 0) return;
  Data.Events()->Add(std::make_unique<TNewDocumentCommandParameter>(
      NamePart(Data.FileName()), Data.Width(), Data.Height(), Data.Dpi(), Data.Mode(), !Data.Layer()->HasBackground(),
      TColorRGB8{255, 255, 255}));
}

// --- NewDocument ---

TCanExecuteResult TNewDocumentCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TNewDocumentCommandParameter>(Parameter);
  if (!p) return TCanExecuteResult::InvalidParameter;
  // The size is checked before memory, so an unsupported size is reported even when memory would
  // also fail.
  if (!FCheck->IsSizeOk(p->FWidth, p->FHeight)) return TCanExecuteResult::SizeNotSupported;
  // The estimate uses the pixel format the document will have, so a transparent RGB8 request is
  // sized as RGBA8 rather than RGB8.
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual,
                          AreaBytes(p->FWidth, p->FHeight, NewDocumentFormat(p->FMode, p->FTransparent))))
    return TCanExecuteResult::OutOfMemory;
  return TCanExecuteResult::Ok;
}

bool TNewDocumentCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TNewDocumentCommandParameter>(Parameter);
  if (!p) return false;
  // The progress object is a local, so it lasts for the whole construction below.
  TProgressScope progress(*FProgress, *FLocalization, "Creating new document", 0);
  // The requested name is made unique against the open documents before the data is built.
  const std::string name = UniqueDocumentName(*FDocuments, *FLocalization, p->FName);
  // The history length comes from the preferences and falls back to 20 when no entry is read.
  FData = std::make_unique<TDocumentData>(name, p->FWidth, p->FHeight, p->FDpi, p->FMode,
                                          FLocalization->TranslateText("New"),
                                          PreferenceInt(*FPreferences, TPreferencesEntry::HistoryCount, 20), true,
                                          NewDocumentAppName());
  TLayerAccess& layers = *FData->Layer();
  // A transparent document gets a fully clear RGBA8 pixel layer named from the current pixel layer
  // count plus one, for example "Layer 1" on a fresh document; an opaque one gets a background
  // filled with the requested colour.
  if (p->FTransparent) {
    const std::string layerName = FormatTranslated(FLocalization->TranslateText("Layer %d"), "Layer %d",
                                                   FData->Statistics()->PixelLayerCount() + 1);
    layers.NewPixel(layerName, p->FWidth, p->FHeight, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                    TLayerColor::Default(), TTesselBlendMode::Blend, true, 0);
  } else {
    layers.NewBackground(FLocalization->TranslateText("Background"), TEventsColorRGB8Helper::ToColor(p->FColor),
                         TLayerColor::Default());
  }
  return true;
}

void TNewDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Document is passed by reference, so OpenWindow can replace the caller's document with the new
  // window.
  OpenWindow(*FDocuments, *FFrames, FData, Document);
}

// --- OpenDocument ---

TCanExecuteResult TOpenDocumentCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TOpenDocumentCommandParameter>(Parameter);
  std::error_code error;
  // The error_code overload reports a missing or unreadable path as false instead of throwing, and
  // directories fail the regular-file test.
  if (!p || !std::filesystem::is_regular_file(p->FileName(), error)) return TCanExecuteResult::InvalidParameter;
  if (!FPluginHost->SupportsFormat(TPluginHostFormatKind::Open, p->FileName()))
    return TCanExecuteResult::FileNotSupported;
  return TCanExecuteResult::Ok;
}

bool TOpenDocumentCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TOpenDocumentCommandParameter>(Parameter);
  if (!p) return false;
  // Earlier results are cleared first, so a reused command never hands on stale data or a stale
  // window to Update.
  FData.reset();
  FFileName = p->FileName();
  FUpdateMRU = p->UpdateMRU();
  FExistingDocument = nullptr;
  // The loop does not stop at a match, so if several documents share the file name (compared with
  // SameText), the last one wins.
  for (const auto& document : FDocuments->GetAll())
    if (document && document->Data() && SameText(document->Data()->FileName(), FFileName))
      FExistingDocument = document;
  // A file that is already open is not loaded again; Update activates its window instead.
  if (FExistingDocument) return true;
  FData = FPluginHost->OpenDocument(FFileName);
  if (FData) SeedEvents(*FData);
  return FData != nullptr;
}

void TOpenDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  // The factory neither refreshes nor records into a document for an open request.
  Document = nullptr;
  // This is computed before any branch runs, so the recent-files list is updated only when a
  // document was loaded or an existing one was activated.
  const bool found = FData || FExistingDocument;
  if (FData) {
    std::shared_ptr<IDocument> window;
    // A local window is passed, so the caller's Document stays null.
    OpenWindow(*FDocuments, *FFrames, FData, window);
  } else if (FExistingDocument) {
    FDocuments->SetActive(FExistingDocument->ID());
  }
  if (FUpdateMRU && found) FMRU->AddFileName(FFileName);
}

// --- ImportDocument ---

TCanExecuteResult TImportDocumentCommand::CanExecute(const std::shared_ptr<IDocument>&,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TImportDocumentCommandParameter>(Parameter);
  if (!p) return TCanExecuteResult::InvalidParameter;
  // The filter name decides support; unknown filters give NotSupported rather than
  // InvalidParameter.
  return FPluginHost->IsSupported(p->FFilterName) ? TCanExecuteResult::Ok : TCanExecuteResult::NotSupported;
}

bool TImportDocumentCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TImportDocumentCommandParameter>(Parameter);
  if (!p) return false;
  FData = FPluginHost->ImportDocument(p->FFilterName);
  if (FData) SeedEvents(*FData);
  return FData != nullptr;
}

void TImportDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  Document = nullptr;
  // As with open, the new window goes into a local, so Document remains null after Update.
  std::shared_ptr<IDocument> window;
  OpenWindow(*FDocuments, *FFrames, FData, window);
}

// --- CloseDocument ---

TCanExecuteResult TCloseDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  // Requested without a document, so that the factory neither refreshes nor records
  // into the window it closes.
  return !Document && ParameterAs<TCloseDocumentCommandParameter>(Parameter) ? TCanExecuteResult::Ok
                                                                             : TCanExecuteResult::InvalidParameter;
}

bool TCloseDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCloseDocumentCommandParameter>(Parameter);
  // -1 marks "nothing to close". Negative IDs are refused, so an ID of 3 gives 3 and true, while
  // -2 gives -1 and false.
  FDocumentToClose = !Document && p && p->FDocumentID >= 0 ? p->FDocumentID : -1;
  return FDocumentToClose != -1;
}

void TCloseDocumentCommand::Update(std::shared_ptr<IDocument>&) {
  // The close happens in Update rather than Execute, and the -1 sentinel is never passed on.
  if (FDocumentToClose != -1) FDocuments->Close(FDocumentToClose);
}

}  // namespace velvorin
