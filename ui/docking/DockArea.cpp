/*
 * Turns palette and tool bar frames into control panels and lays the dock tree out over a site
 * widget. TFireDockMainFormLayout keeps itself sized to its parent and, on each resize, asks its
 * attached manager to recalculate the layout. TQDLCustomDockArea checks a frame's style, copies
 * its text, ident, style, sizes and menu onto a new control panel, makes the frame its content,
 * and narrows its areas and features by style. The forms that take an area then insert that panel
 * at the given area of the target.
 */
#include "ui/docking/DockArea.h"

#include <QEvent>
#include <stdexcept>

#include "platform/Format.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/LayoutEngine.h"

namespace velvorin {

// --- TFireDockMainFormLayout ---

TFireDockMainFormLayout::TFireDockMainFormLayout(QWidget* Parent) : QWidget(Parent) {
  // Without a parent nothing is watched, so the layout does not follow any site's size.
  if (Parent) Parent->installEventFilter(this);
}

// Detaching here lets the manager drop its pointer to this layout and refresh its dock site before
// the layout goes.
TFireDockMainFormLayout::~TFireDockMainFormLayout() { SetDockPanelManager(nullptr); }

void TFireDockMainFormLayout::SetDockPanelManager(TFireDockPanelManager* Manager) {
  if (FDockPanelManager) {
    TFireDockPanelManager* previous = FDockPanelManager;
    // Cleared before the old manager is told, so this layout already reports no manager while it
    // detaches.
    FDockPanelManager = nullptr;
    previous->SetDockLayout(nullptr);
    if (previous->LayoutEngine()) previous->LayoutEngine()->UpdateDockSite();
  }
  FDockPanelManager = Manager;
  if (Manager) {
    Manager->SetDockLayout(this);
    if (Manager->LayoutEngine()) Manager->LayoutEngine()->UpdateDockSite();
  }
}

void TFireDockMainFormLayout::UpdateGeometry() {
  if (FDockPanelManager) FDockPanelManager->RecalcLayout();
}

void TFireDockMainFormLayout::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  UpdateGeometry();
}

bool TFireDockMainFormLayout::eventFilter(QObject* Watched, QEvent* Event) {
  // Filling the parent's rect triggers this widget's own resizeEvent, which recalculates the
  // layout.
  if (Watched == parentWidget() && Event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(Watched, Event);
}

// --- TQDLCustomDockArea ---

TQDLCustomDockArea::TQDLCustomDockArea(QWidget* Site) : TFireDockPanelManager(Site) {
  TFireDockPanelFeatures features = GetDefaultFeatures();
  for (TFireDockPanelFeature f :
       {TFireDockPanelFeature::DockPaneNoCaption, TFireDockPanelFeature::DockPanelAlwaysShowTabs,
        TFireDockPanelFeature::DockPanelTabsOnTop, TFireDockPanelFeature::DockPanelTabsMenuButton,
        TFireDockPanelFeature::DockPanelForceFloatCaption})
    features.Include(f);
  SetDefaultFeatures(features);
}

void TQDLCustomDockArea::CheckFrameStyle(const TQDLDockCustomFrame* Frame) {
  if (Frame && Frame->Style() == TQDLDockFrameStyle::PropertyBar)
    throw std::invalid_argument(Format("Frame with style %s is not supported for docking", EnumName(Frame->Style())));
}

QSizeF TQDLCustomDockArea::GetFrameMinSize(const TQDLDockCustomFrame* Frame) {
  QSizeF size(Frame->MinSize().x(), Frame->MinSize().y());
  // Tool bars get a fixed width, whatever the frame's own minimum.
  if (Frame->Style() == TQDLDockFrameStyle::ToolBar) size.setWidth(ToolBarWidth);
  return size;
}

QSizeF TQDLCustomDockArea::GetFrameMaxSize(const TQDLDockCustomFrame* Frame) {
  // A non-positive maximum means unbounded. For example, a frame maximum of (0, 300) gives (10000,
  // 300); for a tool bar this becomes (ToolBarWidth, 300).
  QSizeF size(Frame->MaxSize().x() <= 0 ? 10000 : Frame->MaxSize().x(), Frame->MaxSize().y() <= 0 ? 10000 : Frame->MaxSize().y());
  if (Frame->Style() == TQDLDockFrameStyle::ToolBar) size.setWidth(ToolBarWidth);
  return size;
}

TFireDockPanelAreas TQDLCustomDockArea::GetFrameAllowedAreas(const TQDLDockCustomFrame* Frame) {
  if (Frame->Style() == TQDLDockFrameStyle::ToolBar)
    return {TFireDockPanelArea::LeftDockPanelArea, TFireDockPanelArea::RightDockPanelArea};
  return AllDockPanelAreas;
}

TFireDockPanelFeatures TQDLCustomDockArea::GetFrameFeatures(TFireDockPanelFeatures Features, const TQDLDockCustomFrame* Frame) {
  using F = TFireDockPanelFeature;
  if (Frame->Style() == TQDLDockFrameStyle::ToolBar)
    return {F::DockPanelFloatable, F::DockPanelDockable, F::DockPanelForceFloatCaption};
  // Palettes show no title bar of their own, always show their tab, and offer their
  // menu through the tab bar.
  return Features.Exclude(F::DockPanelAutoHide)
      .Exclude(F::DockPanelMenuButton)
      .Include(F::DockPaneNoCaption)
      .Include(F::DockPanelAlwaysShowTabs)
      .Include(F::DockPanelTabsMenuButton);
}

TFireDockControlPanel* TQDLCustomDockArea::AddDockPanel(TQDLDockCustomFrame* Frame) {
  if (!Frame) return nullptr;
  CheckFrameStyle(Frame);
  auto* panel = new TFireDockControlPanel(this, QString());
  panel->SetTitle(Frame->Text());
  panel->SetID(Frame->Ident());
  // The frame style is kept as a number, so a panel records what kind of frame it holds.
  panel->SetDockId(int(Frame->Style()));
  panel->SetMinSize(GetFrameMinSize(Frame));
  panel->SetMaxSize(GetFrameMaxSize(Frame));
  panel->SetMenu(Frame->Menu());
  panel->SetContent(Frame);
  panel->SetAllowedAreas(GetFrameAllowedAreas(Frame));
  panel->SetAllowedInsideAreas({TFireDockInsideDockArea::HorizontalCentralPanelArea});
  // The starting point is the panel's effective features, already limited by the manager's
  // defaults.
  panel->SetFeatures(GetFrameFeatures(panel->GetFeatures(), Frame));
  // The panel is not inserted anywhere, so it stays closed.
  return panel;
}

TFireDockControlPanel* TQDLCustomDockArea::AddDockPanel(TQDLDockCustomFrame* Frame, TFireDockPanelArea Area,
                                                        TFireDockPanelBase* TargetPanel) {
  if (!Frame) return nullptr;
  CheckFrameStyle(Frame);
  // The frame's minimum size serves as the panel's default docked size.
  return AddDockPanel(Frame, GetFrameMinSize(Frame), Area, TargetPanel);
}

TFireDockControlPanel* TQDLCustomDockArea::AddDockPanel(TQDLDockCustomFrame* Frame, QSizeF DefaultSize,
                                                        TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel) {
  TFireDockControlPanel* panel = AddDockPanel(Frame);
  // A null frame yields no panel, and nothing is inserted.
  if (panel) InsertDockPanel(panel, DefaultSize, Area, TargetPanel);
  return panel;
}

}  // namespace velvorin
