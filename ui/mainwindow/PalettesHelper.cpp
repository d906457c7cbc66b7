#include "ui/mainwindow/PalettesHelper.h"

#include <QMainWindow>
#include <QToolBar>

#include "services/Preferences.h"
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

std::vector<TQDLDockFrame*> TDefaultPalettesFactory::CreateAll() {
  std::vector<TQDLDockFrame*> frames;
  if (!FContainer) return frames;
  try {
    for (const std::string& name : DefaultPaletteFrameNames())
      if (FContainer->IsRegistered<IPaletteFrameFactory>(name))
        if (TQDLDockFrame* frame = FContainer->Resolve<IPaletteFrameFactory>(name)->Create()) frames.push_back(frame);
  } catch (...) {
    for (TQDLDockFrame* frame : frames) delete frame;
    throw;
  }
  return frames;
}

TMainFormPalettes::~TMainFormPalettes() { Release(); }

void TMainFormPalettes::Initialize() {
  if (!FFrames.empty() || !FFactory) return;
  for (TQDLDockFrame* frame : FFactory->CreateAll()) FFrames.emplace_back(frame);
}

std::vector<std::shared_ptr<IPalette>> TMainFormPalettes::GetAll() {
  std::vector<std::shared_ptr<IPalette>> result;
  for (const auto& frame : FFrames)
    if (auto* palette = dynamic_cast<IPalette*>(frame.data()))
      // The frame belongs to the dock area; the pointer handed out does not own it.
      result.push_back(std::shared_ptr<IPalette>(std::shared_ptr<IPalette>{}, palette));
  return result;
}

void TMainFormPalettes::Release() {
  for (const auto& frame : FFrames)
    if (frame) frame->deleteLater();
  FFrames.clear();
}

std::shared_ptr<IPalette> TMainFormPalettes::Get(const std::string& ID) {
  for (const auto& palette : GetAll())
    if (palette->ID() == ID) return palette;
  return nullptr;
}

bool TMainFormPalettes::GetVisible(const std::string& ID) {
  for (const auto& frame : FFrames)
    if (frame && frame->Ident().toStdString() == ID) return frame->isVisible();
  return false;
}

void TMainFormPalettes::SetVisible(const std::string& ID, bool Visible) {
  for (const auto& frame : FFrames)
    if (frame && frame->Ident().toStdString() == ID) frame->setVisible(Visible);
}

bool TMainFormPalettes::LoadFrom(const TPalettesLayoutValues* Values) {
  if (!Values || Values->empty()) return false;
  for (const auto& frame : FFrames)
    if (frame)
      if (const auto it = Values->find(frame->Ident().toStdString() + ".Visible"); it != Values->end())
        frame->setVisible(it->second != "0");
  return true;
}

bool TMainFormPalettes::SaveTo(TPalettesLayoutValues* Values) {
  if (!Values) return false;
  for (const auto& frame : FFrames)
    if (frame) (*Values)[frame->Ident().toStdString() + ".Visible"] = frame->isVisible() ? "1" : "0";
  return true;
}

namespace {

// Property bars (the tool options) take a strip along the top of the main window,
// above the dock area, rather than a dock panel.
void AttachPropertyBar(TQDLDockArea* DockArea, TQDLDockFrame* Frame) {
  auto* window = DockArea->SiteControl() ? qobject_cast<QMainWindow*>(DockArea->SiteControl()->window()) : nullptr;
  if (!window) return;
  auto* area = window->findChild<QToolBar*>(QStringLiteral("PropertyBarArea"));
  if (!area) {
    area = new QToolBar(window);
    area->setObjectName(QStringLiteral("PropertyBarArea"));
    area->setMovable(false);
    area->setFloatable(false);
    area->setContextMenuPolicy(Qt::PreventContextMenu);
    window->addToolBar(Qt::TopToolBarArea, area);
  }
  Frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  area->addWidget(Frame);
}

}  // namespace

void TMainFormPalettes::Attach(TQDLDockArea* DockArea) {
  FDockArea = DockArea;
  if (!DockArea) return;
  DockArea->BeginUpdate();
  TFireDockPanelBase* previous = nullptr;
  for (const auto& frame : FFrames)
    if (frame && frame->Style() == TQDLDockFrameStyle::PropertyBar) {
      AttachPropertyBar(DockArea, frame);
    } else if (frame) {
      TFireDockControlPanel* panel = DockArea->AddDockPanel(
          frame, previous ? TFireDockPanelArea::BottomDockPanelArea : TFireDockPanelArea::RightDockPanelArea, previous);
      if (panel) previous = panel;
    }
  DockArea->EndUpdate();
}

void TPalettesHelper::Initialize(TQDLDockArea* DockArea) {
  if (!FPalettes) return;
  if (auto* own = dynamic_cast<TMainFormPalettes*>(FPalettes.get())) own->Attach(DockArea);
  if (!FStoredLayout.empty()) FPalettes->LoadFrom(&FStoredLayout);
}

void TPalettesHelper::Release() {
  if (!FPalettes || !FPreferences) return;
  if (!ValueAs<bool>(FPreferences->GetValue(TPreferencesEntry::SavePalettesLayout), true)) return;
  TPalettesLayoutValues values;
  if (FPalettes->SaveTo(&values)) FStoredLayout = std::move(values);
}

void TFrames::Initialize() {
  if (FContainer && FContainer->IsRegistered<IDocuments>()) FDocuments = FContainer->Resolve<IDocuments>();
}

void TFrames::UpdateHistory(TFrameUpdateOptions) {
  if (!FDocuments) return;
  if (const auto active = FDocuments->GetActive()) active->Update(WholeDocumentArea, TDocumentUpdateOption::StatusBar);
}

}  // namespace velvorin
