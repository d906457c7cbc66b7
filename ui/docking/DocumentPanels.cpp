/*
 * Implements the middle of the dock layout: the central control node, document panels, the
 * document split layout and document tab groups. Clone and Assign copy a subtree, recording each
 * old panel and its copy in the optional panel map. IsEmpty and GetMinMaxData depend on the
 * manager's central-panel visibility, or on the floating window's tree. The CanDock overrides
 * decide where a dragged tree may drop, by whether it holds plain control panels, document panels
 * or both.
 */
#include "ui/docking/DocumentPanels.h"

#include <QResizeEvent>

#include "ui/base/FireGraphics.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/TitleBar.h"

namespace velvorin {

// A null Panel gives null. The climb only passes through layout panels, so it stops at the first
// ancestor that is not one, even if a document layout sits higher up.
TFireDockDocumentLayoutPanel* FindDocumentLayout(TFireDockPanelBase* Panel) {
  if (auto* layout = dynamic_cast<TFireDockDocumentLayoutPanel*>(Panel)) return layout;
  for (TFireDockPanelBase* p = Panel ? Panel->GetParentPanel() : nullptr; p && dynamic_cast<TFireDockLayoutPanel*>(p);
       p = p->GetParentPanel())
    if (auto* layout = dynamic_cast<TFireDockDocumentLayoutPanel*>(p)) return layout;
  return nullptr;
}

namespace {

// True when Drag's tree holds at least one panel of ClassName according to FindPanels. Drag must
// not be null.
bool Contains(TFireDockPanelBase* Drag, const char* ClassName) { return !Drag->FindPanels(ClassName).empty(); }

}  // namespace

// --- TFireDockCentralControl ---

TFireDockCentralControl::TFireDockCentralControl(TFireDockPanelManager* Manager)
    : TFireDockPanelBase(Manager, DockClassName::CentralControl) {}

// Detaches the content rather than deleting it, so the widget outlives this node.
TFireDockCentralControl::~TFireDockCentralControl() { ReplaceContent(this, FContent, nullptr); }

void TFireDockCentralControl::SetContent(QWidget* Content) {
  ReplaceContent(this, FContent, Content);
  // The content is placed at the node's local origin with the node's current size. SetGeometry
  // repeats this after every layout change.
  if (FContent) FContent->setGeometry(0, 0, width(), height());
}

void TFireDockCentralControl::SetGeometry(const QRectF& Rect) {
  TFireDockPanelBase::SetGeometry(Rect);
  if (FContent) FContent->setGeometry(0, 0, width(), height());
}

// With no manager the node never counts as empty.
bool TFireDockCentralControl::IsEmpty() { return FManager && !FManager->CentralPanelVisible(); }

void TFireDockCentralControl::GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) {
  TFireDockPanelBase::GetMinMaxData(MinMaxSize);
  // While the central panel is shown, the minimum size is the manager's client minimum, replacing
  // the base value outright rather than taking the larger of the two.
  if (FManager && FManager->CentralPanelVisible()) MinMaxSize.MinSize = FManager->MinClientSize();
}

TFireDockPanelBase* TFireDockCentralControl::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockCentralControl(FManager);
  clone->Assign(this, PanelMap);
  if (PanelMap) (*PanelMap)[this] = clone;
  return clone;
}

void TFireDockCentralControl::Assign(TFireDockPanelBase* Source, TFireDockPanelMap*) {
  // Only the dock size is copied, and only from another central control. The content widget is not
  // carried over.
  if (dynamic_cast<TFireDockCentralControl*>(Source)) FDockSize = Source->DockSize();
}

void TFireDockCentralControl::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.FillRect(rect(), 0xFFA9A9A9);
}

// --- TFireDockDocumentPanel ---

TFireDockDocumentPanel::TFireDockDocumentPanel(TFireDockPanelManager* Manager, const QString& Caption)
    : TFireDockControlPanel(Manager, Caption, DockClassName::DocumentPanel) {
  SetAllowedAreas({TFireDockPanelArea::InsideDockPanelArea});
}

// Always answers the inside area, whatever SetAllowedAreas was given.
TFireDockPanelAreas TFireDockDocumentPanel::GetAllowedAreas() const { return {TFireDockPanelArea::InsideDockPanelArea}; }

void TFireDockDocumentPanel::SetGeometry(const QRectF& Rect) {
  TFireDockControlPanel::SetGeometry(Rect);
  // An empty rect hides the panel. The document group gives every inactive tab a QRectF(), so only
  // the active tab stays visible.
  SetPanelVisible(!Rect.isEmpty());
}

void TFireDockDocumentPanel::resizeEvent(QResizeEvent* Event) {
  TFireDockControlPanel::resizeEvent(Event);
  // The dock size follows the widget's real size after each resize.
  FDockSize = QSizeF(width(), height());
}

// --- TFireDockDocumentLayoutPanel ---

TFireDockDocumentLayoutPanel::TFireDockDocumentLayoutPanel(TFireDockPanelManager* Manager)
    : TFireDockSplitLayoutPanel(Manager, DockClassName::DocumentLayoutPanel) {}

// Inside a floating window, a window without a root is not empty. An empty split is empty only
// when the window's whole tree holds no control panel. Outside a floating window, this mirrors the
// central control.
bool TFireDockDocumentLayoutPanel::IsEmpty() {
  if (auto* window = dynamic_cast<TFireDockWindow*>(TopDockWindow())) {
    TFireDockLayoutPanel* root = window->GetLayoutPanel();
    if (!root) return false;
    if (IsSplitEmpty()) return root->FindPanels(DockClassName::ControlPanel).empty();
    return false;
  }
  return FManager && !FManager->CentralPanelVisible();
}

// Only a direct child group counts. If the active document's group is nested deeper, the first
// direct child group is answered instead.
TFireDockTabbedLayoutPanel* TFireDockDocumentLayoutPanel::GetActivTabbedLayout() {
  TFireDockControlPanel* active = FManager ? FManager->GetActiveDockPanel() : nullptr;
  if (dynamic_cast<TFireDockDocumentPanel*>(active)) {
    auto* group = dynamic_cast<TFireDockDocumentTabbedLayoutPanel*>(active->GetParentPanel());
    if (group && group->GetParentPanel() == this) return group;
  }
  for (TFireDockPanelBase* child : FChildPanelList)
    if (auto* group = dynamic_cast<TFireDockDocumentTabbedLayoutPanel*>(child)) return group;
  return nullptr;
}

TFireDockPanelBase* TFireDockDocumentLayoutPanel::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockDocumentLayoutPanel(FManager);
  clone->Assign(this, PanelMap);
  if (PanelMap) (*PanelMap)[this] = clone;
  return clone;
}

void TFireDockDocumentLayoutPanel::Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) {
  auto* layout = dynamic_cast<TFireDockDocumentLayoutPanel*>(Source);
  if (!layout) return;
  FHorizontal = layout->FHorizontal;
  // Loops over a copy of the source's children, so changes to that list made while cloning don't
  // disturb the loop.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(layout->FChildPanelList)) {
    // The central control node stays where it is.
    if (dynamic_cast<TFireDockCentralControl*>(child)) continue;
    // Without a map, empty children are dropped. With a map, every child is cloned, so the map
    // covers the whole subtree.
    if (!PanelMap && child->IsEmpty()) continue;
    if (TFireDockPanelBase* copy = child->Clone(PanelMap)) copy->SetParentPanel(this);
  }
  FDockSize = layout->DockSize();
  TFireDockPanelBase::SetGeometry(layout->GetGeometry());
}

// Traced cases: a drag holding both control and document panels, or neither, may only go inside. A
// drag holding only control panels may go to any area the earlier checks passed. A drag holding
// only document panels is refused here.
bool TFireDockDocumentLayoutPanel::CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) {
  if (!TFireDockSplitLayoutPanel::CanDock(Area, DragPanel, Center)) return false;
  if (!GetAllowedAreas(DragPanel, DockClassName::DocumentPanel).Contains(Area)) return false;
  const bool plain = Contains(DragPanel, DockClassName::ControlPanel);
  const bool documents = Contains(DragPanel, DockClassName::DocumentPanel);
  const bool inside = Area == TFireDockPanelArea::InsideDockPanelArea;
  if (documents && plain && inside) return true;
  if (!documents && !plain && inside) return true;
  if (documents) return false;
  return plain;
}

void TFireDockDocumentLayoutPanel::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.FillRect(rect(), 0xFF808080);
}

// --- TFireDockDocumentTabbedLayoutPanel ---

TFireDockDocumentTabbedLayoutPanel::TFireDockDocumentTabbedLayoutPanel(TFireDockPanelManager* Manager)
    : TFireDockTabbedLayoutPanel(Manager, DockClassName::DocumentTabbedLayoutPanel, true) {
  SetTabPosition(TFireDockTabPosition::TopTabPosition);
}

TFireDockPanelBase* TFireDockDocumentTabbedLayoutPanel::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockDocumentTabbedLayoutPanel(FManager);
  clone->Assign(this, PanelMap);
  // Unlike the other Clone methods, the group itself is not entered into PanelMap; only its
  // children are, by Assign.
  return clone;
}

void TFireDockDocumentTabbedLayoutPanel::Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) {
  TFireDockTabbedLayoutPanel::Assign(Source, PanelMap);
  auto* group = dynamic_cast<TFireDockDocumentTabbedLayoutPanel*>(Source);
  if (!group) return;
  // The source's children are moved, not cloned, into this group, and each maps to itself. The
  // loop runs over a copy because reparenting can change the source's list.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(group->Children())) {
    child->SetParentPanel(this);
    if (PanelMap) (*PanelMap)[child] = child;
  }
}

void TFireDockDocumentTabbedLayoutPanel::UpdateTabBar() {
  // Skipped while the geometry is zero by zero. Otherwise the bar spans the full width at the top,
  // TabBarHeight tall, raised above the tab contents.
  if (!FTabBar || FTabBar->isHidden() || (FGeometry.width() == 0 && FGeometry.height() == 0)) return;
  FTabBar->setGeometry(0, 0, int(FGeometry.width()), TabBarHeight);
  FTabBar->raise();
}

// Only Rect's size is used. The active control panel fills the group from its local origin, and
// every other one gets an empty rect and is hidden. Each control panel's own title bar is hidden,
// since the tab bar stands in for it.
void TFireDockDocumentTabbedLayoutPanel::SetChildrenGeometry(const QRectF& Rect) {
  for (TFireDockPanelBase* child : FChildPanelList) {
    auto* panel = dynamic_cast<TFireDockControlPanel*>(child);
    if (!panel) continue;
    if (TFireDockTitleBar* bar = panel->GetTitleBar()) bar->hide();
    const QRectF own = child == FActivePanel ? QRectF(0, 0, Rect.width(), Rect.height()) : QRectF();
    child->SetGeometry(own);
    child->SetPanelVisible(!own.isEmpty());
  }
}

namespace {

bool DocumentGroupSideAllowed(TFireDockDocumentTabbedLayoutPanel* Group, TFireDockPanelArea Area,
                              TFireDockPanelBase* DragPanel, bool Center) {
  auto* parent = dynamic_cast<TFireDockSplitLayoutPanel*>(Group->GetParentPanel());
  if (!parent) return false;
  const bool horizontal = parent->GetHorizontal();
  // across is true when IsHorizontalArea gives a different answer for Area than the parent split's
  // own orientation.
  const bool across = horizontal ? !IsHorizontalArea(Area) : IsHorizontalArea(Area);
  if (Center) {
    int plainGroups = 0;
    for (TFireDockPanelBase* p : parent->FindPanels(DockClassName::TabbedLayoutPanel)) (void)p, ++plainGroups;
    // For a centre drop: with at most one plain tab group under the parent, any area is allowed;
    // with more, only areas that are not across.
    if (plainGroups <= 1) return true;
    return !across;
  }
  const TFireDockPanelArray groups = parent->FindPanels(DockClassName::DocumentTabbedLayoutPanel);
  const int i = IndexOfPanel(groups, Group);
  // A group missing from its parent's list accepts the drop only when the drag holds no document
  // panels.
  if (i < 0) return !Contains(DragPanel, DockClassName::DocumentPanel);
  const bool first = i == 0, last = i == int(groups.size()) - 1;
  const bool before = Area == TFireDockPanelArea::LeftDockPanelArea || Area == TFireDockPanelArea::TopDockPanelArea;
  if (across) return true;
  // For a drop along the split, left and top are allowed only on the first group, and right and
  // bottom only on the last. With three groups, Right on the middle group (i=1) is refused.
  return before ? first : last;
}

}  // namespace

bool TFireDockDocumentTabbedLayoutPanel::CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) {
  auto fallback = [&] {
    // When the ordinary rules refuse, an inside or centre drop is still allowed if the drag holds
    // document panels.
    if (Area == TFireDockPanelArea::InsideDockPanelArea || Center) return Contains(DragPanel, DockClassName::DocumentPanel);
    return false;
  };
  if (!Center && !TFireDockTabbedLayoutPanel::CanDock(Area, DragPanel, Center)) return fallback();
  if (Area == TFireDockPanelArea::InsideDockPanelArea) return true;
  // Outside a split parent, the side rules can't apply, so the fallback decides.
  if (!dynamic_cast<TFireDockSplitLayoutPanel*>(FParentPanel)) return fallback();
  return DocumentGroupSideAllowed(this, Area, DragPanel, Center);
}

}  // namespace velvorin
