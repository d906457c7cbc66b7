/*
 * Builds the default palettes, restores and stores their arrangement, and passes update requests
 * on to the palette frames. TDefaultPalettesFactory resolves one factory per frame name.
 * TPalettesHelper picks a layout in Initialize and saves it in Release. TFrames resolves its
 * frames once in Initialize, then hands each update to Queue as a lambda holding copies of the
 * shared pointers. The active document or layer is therefore looked up when the queued call runs,
 * not when the update is asked for.
 */
#include "ui/mainwindow/PalettesHelper.h"

#include "platform/Thread.h"

#include "services/Preferences.h"
#include "document/DocumentData.h"
#include "ui/base/DockFrame.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"

namespace velvorin {

const std::vector<std::string>& DefaultPaletteFrameNames() {
  static const std::vector<std::string> names{
      "TButtonsFrame", "TOptionsFrame", "TToolsFrame",  "TBrushFrame",      "TNavigatorFrame",
      "TInfoFrame",    "TColorsFrame",  "TColorSetFrame", "TLayersFrame",   "THistoryFrame",
      "TSelectionsFrame", "TTextFrame", "TEventLogFrame"};
  return names;
}

// Frames come in the order of DefaultPaletteFrameNames. A factory that returns null skips its
// name. If a resolve or create throws, the frames made so far are deleted before the exception
// goes on, so the caller never gets a partial list.
std::vector<TQDLDockFrame*> TDefaultPalettesFactory::CreateAll() {
  std::vector<TQDLDockFrame*> frames;
  try {
    for (const std::string& name : DefaultPaletteFrameNames())
      if (TQDLDockFrame* frame = FContainer->Resolve<IPaletteFrameFactory>(name)->Create()) frames.push_back(frame);
  } catch (...) {
    for (TQDLDockFrame* frame : frames) delete frame;
    throw;
  }
  return frames;
}

// Attach must come before LoadFrom. The first non-empty layout wins: the one kept by an earlier
// Release, then the active data, then the default item. If all are empty, the palettes stay as
// Attach left them.
void TPalettesHelper::Initialize(TQDLPropertyBarArea* BarArea, TQDLDockArea* DockArea) {
  FPalettes->Attach(BarArea, DockArea);
  TPalettesLayoutValues layout = FStoredLayout;
  if (layout.empty()) layout = FPalettesLayout->GetActiveData();
  // No arrangement of the user's yet: the shipped default layout.
  if (layout.empty())
    if (const auto item = FPalettesLayout->GetItem(DefaultPalettesLayoutID()))
      if (const auto data = item->GetData()) layout = *data;
  if (!layout.empty()) FPalettes->LoadFrom(&layout);
}

void TPalettesHelper::Release() {
  // Without a stored preference the default true applies, so the layout is saved unless the user
  // turned this off.
  if (!ValueAs<bool>(FPreferences->GetValue(TPreferencesEntry::SavePalettesLayout), true)) return;
  TPalettesLayoutValues values;
  // A failed SaveTo leaves both the kept and the active layout unchanged.
  if (!FPalettes->SaveTo(&values)) return;
  FStoredLayout = values;
  FPalettesLayout->SetActiveData(&values);
}

// Until this runs the frame pointers are null and most updates return at once. UpdateHistory still
// queues, because it also refreshes the active document's status bar.
void TFrames::Initialize() {
  FDocuments = FContainer->Resolve<IDocuments>();
  FLayers = FContainer->Resolve<ILayersFrame>();
  FHistory = FContainer->Resolve<IHistoryFrame>();
  FInfo = FContainer->Resolve<IInfoFrame>();
  FNavigator = FContainer->Resolve<INavigatorFrame>();
  FSelections = FContainer->Resolve<ISelectionsFrame>();
}

namespace {

// The active document's active layer ID (-1 without one); main thread.
int32_t ActiveLayerID(IDocuments* Documents) {
  // Gives -1 when there is no documents service, active document, data, layer list or active
  // layer.
  const auto active = Documents ? Documents->GetActive() : nullptr;
  TDocumentData* data = active ? active->Data() : nullptr;
  TPixelLayer* layer = data && data->Layer() ? data->Layer()->Active() : nullptr;
  return layer ? layer->ID() : -1;
}

int32_t ActiveDocumentID(IDocuments* Documents) {
  const auto active = Documents ? Documents->GetActive() : nullptr;
  return active ? active->ID() : -1;
}

}  // namespace

void TFrames::UpdateLayers(TFrameUpdateOptions Options) {
  if (!FLayers) return;
  Queue([layers = FLayers, documents = FDocuments, Options] { layers->Update(ActiveLayerID(documents.get()), Options); });
}

void TFrames::UpdateLayers(int32_t SelectedItem, TFrameUpdateOptions Options) {
  // The caller's item is passed on as is; no active layer is looked up.
  if (FLayers) Queue([layers = FLayers, SelectedItem, Options] { layers->Update(SelectedItem, Options); });
}

void TFrames::UpdateHistory(TFrameUpdateOptions Options) {
  Queue([history = FHistory, documents = FDocuments, Options] {
    if (history) history->Update(-1, Options);
    // The document's own status bar follows the history too.
    if (const auto active = documents ? documents->GetActive() : nullptr)
      active->Update(WholeDocumentArea, TDocumentUpdateOption::StatusBar);
  });
}

// Forwards with item -1.
void TFrames::UpdateSelections(TFrameUpdateOptions Options) { UpdateSelections(-1, Options); }

void TFrames::UpdateSelections(int32_t SelectedItem, TFrameUpdateOptions Options) {
  if (FSelections) Queue([selections = FSelections, SelectedItem, Options] { selections->Update(SelectedItem, Options); });
}

namespace {

// The navigator's operations in their fixed order; main thread.
void UpdateNavigatorOf(INavigatorFrame& Navigator, int32_t DocumentID, TFrameNavigatorUpdateOptions Options) {
  using O = TFrameNavigatorUpdateOption;
  // With both Enable and Disable set, the navigator ends disabled. Reset runs before the view box
  // and preview updates. For example, {Enable, Reset, Preview} gives Enable(true), Reset(id),
  // UpdatePreview(id).
  if (Options.Contains(O::Enable)) Navigator.Enable(true);
  if (Options.Contains(O::Disable)) Navigator.Enable(false);
  if (Options.Contains(O::Reset)) Navigator.Reset(DocumentID);
  if (Options.Contains(O::ViewBox)) Navigator.UpdateViewBox(DocumentID);
  if (Options.Contains(O::Preview)) Navigator.UpdatePreview(DocumentID);
}

}  // namespace

void TFrames::UpdateNavigator(TFrameNavigatorUpdateOptions Options) {
  if (!FNavigator) return;
  Queue([navigator = FNavigator, documents = FDocuments, Options] {
    // With no active document the navigator gets -1 as the document ID.
    UpdateNavigatorOf(*navigator, ActiveDocumentID(documents.get()), Options);
  });
}

void TFrames::UpdateNavigator(int32_t DocumentID, TFrameNavigatorUpdateOptions Options) {
  if (FNavigator)
    Queue([navigator = FNavigator, DocumentID, Options] { UpdateNavigatorOf(*navigator, DocumentID, Options); });
}

void TFrames::UpdateInfo(TFrameInfoUpdateOptions Options, int32_t X, int32_t Y) {
  if (!FInfo) return;
  Queue([info = FInfo, Options, X, Y] {
    using O = TFrameInfoUpdateOption;
    // Show is passed to position, colour and selection alike. Size takes neither Show nor the
    // point.
    const bool show = Options.Contains(O::Show);
    if (Options.Contains(O::Position)) info->UpdatePosition(show, X, Y);
    if (Options.Contains(O::Color)) info->UpdateColor(show, X, Y);
    if (Options.Contains(O::Selection)) info->UpdateSelection(show, X, Y);
    if (Options.Contains(O::Size)) info->UpdateSize();
  });
}

void TFrames::UpdateInfo(TFrameInfoUpdateOptions Options, const TColorRGB8& Color) {
  if (!FInfo) return;
  Queue([info = FInfo, Options, Color] {
    using O = TFrameInfoUpdateOption;
    // The colour comes from the caller, not from a point, so only Color and Size apply here.
    if (Options.Contains(O::Color)) info->UpdateColor(Options.Contains(O::Show), Color);
    if (Options.Contains(O::Size)) info->UpdateSize();
  });
}

}  // namespace velvorin
