/*
 * Holds one docking layout: a root split panel, a central panel, the registered control and layout
 * panels, the floating windows and an auto-hide window for each screen side. Panels join through
 * AddDockPanelToList, which also points their FEngine back here. FreeLayoutPanel undoes that in a
 * fixed order and hands the panel over for deferred deletion. DeleteEmptyDockControls runs only
 * when FDirty is set. It prunes tab groups and splits that no longer hold, or are no longer
 * remembered by, a control panel, then drops floating windows left without a layout panel.
 * SetLayoutGeometry works from the outside in: auto-hide strips, then the manager's margin, then
 * the root split.
 */
#include "ui/docking/LayoutEngine.h"

#include <algorithm>
#include <set>

#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/LayoutPanel.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin {

TFireDockLayoutEngine::TFireDockLayoutEngine(TFireDockPanelManager* Manager) : FManager(Manager) {}

// Destroying the engine also deletes the central panel and every registered control panel.
TFireDockLayoutEngine::~TFireDockLayoutEngine() { ClearLayout(true); }

void TFireDockLayoutEngine::Init(bool DocumentLayout) {
  // Makes nothing twice; the root is made first so that CreateCentralPanel can put the central
  // panel in it.
  if (!FRootSplitPanel) SetRootPanel(new TFireDockSplitLayoutPanel(FManager));
  if (!FCentralPanel) FCentralPanel = CreateCentralPanel(DocumentLayout);
}

TFireDockPanelBase* TFireDockLayoutEngine::CreateCentralPanel(bool DocumentLayout) {
  if (!FManager) return nullptr;
  // DocumentLayout picks a document layout panel as the centre, otherwise a plain central control;
  // either one goes into the root split when there is one.
  TFireDockPanelBase* panel = DocumentLayout ? static_cast<TFireDockPanelBase*>(new TFireDockDocumentLayoutPanel(FManager))
                                             : static_cast<TFireDockPanelBase*>(new TFireDockCentralControl(FManager));
  if (FRootSplitPanel) FRootSplitPanel->Init(panel, true);
  return panel;
}

void TFireDockLayoutEngine::UpdateDockSite() {
  QWidget* site = FManager ? FManager->DockLayout() : nullptr;
  // Reparents the root onto the manager's current dock layout (null when there is no manager) and
  // lets each auto-hide window do the same.
  if (FRootSplitPanel) {
    FRootSplitPanel->setParent(site);
    FRootSplitPanel->SetPanelVisible(true);
  }
  for (TFireDockAutoHideWindow* window : FAutoHideWindows)
    if (window) window->UpdateDockSite();
}

void TFireDockLayoutEngine::SetRootPanel(TFireDockSplitLayoutPanel* Panel) {
  FRootSplitPanel = Panel;
  if (!Panel) return;
  // Moving a widget restyles its whole tree, even to the parent it already has.
  QWidget* site = FManager ? FManager->DockLayout() : nullptr;
  if (Panel->parentWidget() != site) Panel->setParent(site);
  Panel->SetPanelVisible(true);
}

TFireDockAutoHideWindow* TFireDockLayoutEngine::GetAutoHideWindow(TFireDockPanelArea Area) const {
  // Auto-hide windows are indexed by the area's enum value; a non-side area returns null without
  // indexing.
  return IsSideArea(Area) ? FAutoHideWindows[size_t(Area)] : nullptr;
}

TFireDockPanelBase* TFireDockLayoutEngine::GetControlPanelByID(const QString& ID) const {
  // The central panel is checked first; among control panels, the earliest registered with a
  // matching ID wins.
  if (FCentralPanel && FCentralPanel->GetID() == ID) return FCentralPanel;
  for (TFireDockControlPanel* panel : FControlPanelList)
    if (panel->GetID() == ID) return panel;
  return nullptr;
}

TFireDockPanelArea TFireDockLayoutEngine::FindDockPanelArea(TFireDockPanelBase* Panel) const {
  // Walks up the parent chain. An auto-hide parent gives its own side. The first split that
  // contains the central panel sets the side by whether the panel lies before or after the centre.
  // E.g. in a horizontal split [A, Central, B], A gives Left and B gives Right, and a tab inside A
  // gets Left through A. A panel with no parent, or the central control, gives NoDockPanelArea.
  if (!Panel || !Panel->GetParentPanel() || dynamic_cast<TFireDockCentralControl*>(Panel)) return NoDockPanelArea;
  TFireDockPanelBase* parent = Panel->GetParentPanel();
  if (auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(parent)) return side->GetDockArea();
  if (auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(parent)) {
    const int central = FCentralPanel ? split->ContainsPanel(FCentralPanel) : -1;
    if (central != -1) {
      const bool before = split->IsPanelBeforePosition(Panel, central);
      if (split->GetHorizontal())
        return before ? TFireDockPanelArea::LeftDockPanelArea : TFireDockPanelArea::RightDockPanelArea;
      return before ? TFireDockPanelArea::TopDockPanelArea : TFireDockPanelArea::BottomDockPanelArea;
    }
  }
  return FindDockPanelArea(parent);
}

bool TFireDockLayoutEngine::IsValid() const {
  // Valid only with a root, a manager, and a centre of one of the two central kinds.
  return FRootSplitPanel && FManager &&
         (dynamic_cast<TFireDockDocumentLayoutPanel*>(FCentralPanel) || dynamic_cast<TFireDockCentralControl*>(FCentralPanel));
}

void TFireDockLayoutEngine::AddDockPanelToList(TFireDockPanelBase* Panel) {
  // Only control panels and layout panels are registered and given FEngine; any other panel is
  // ignored.
  if (auto* control = dynamic_cast<TFireDockControlPanel*>(Panel)) {
    FControlPanelList.push_back(control);
  } else if (dynamic_cast<TFireDockLayoutPanel*>(Panel)) {
    FLayoutPanelList.push_back(Panel);
  } else {
    return;
  }
  Panel->FEngine = this;
}

void TFireDockLayoutEngine::RemoveDockPanelFromList(TFireDockPanelBase* Panel) {
  // Removes at most one entry from each list. FEngine is cleared only when it points at this
  // engine, so a panel registered elsewhere keeps its link.
  auto control = std::find(FControlPanelList.begin(), FControlPanelList.end(), Panel);
  if (control != FControlPanelList.end()) FControlPanelList.erase(control);
  auto layout = std::find(FLayoutPanelList.begin(), FLayoutPanelList.end(), Panel);
  if (layout != FLayoutPanelList.end()) FLayoutPanelList.erase(layout);
  if (Panel->FEngine == this) Panel->FEngine = nullptr;
}

void TFireDockLayoutEngine::DetachDockPanel(TFireDockPanelBase* Panel) {
  // A layout panel that is a floating window's root also leaves that window, which
  // DeleteDockWindow requires before it deletes the window.
  Panel->SetParentPanel(nullptr);
  auto* layout = dynamic_cast<TFireDockLayoutPanel*>(Panel);
  if (auto* window = dynamic_cast<TFireDockWindow*>(Panel->GetDockWindow()); window && layout)
    window->SetLayoutPanel(nullptr);
}

void TFireDockLayoutEngine::AddDockWindow(TFireDockWindow* Window) { FWindowList.push_back(Window); }

void TFireDockLayoutEngine::ResetDockWindow(TFireDockWindow* Window) {
  // Entries are set to null rather than erased, so the list's length and positions stay as they
  // were; DeleteEmptyDockControls removes the nulls at its end.
  std::replace(FWindowList.begin(), FWindowList.end(), Window, static_cast<TFireDockWindow*>(nullptr));
}

bool TFireDockLayoutEngine::DeleteDockWindow(TFireDockWindow* Window) {
  // Refused while the window still holds a layout panel.
  if (!Window || Window->GetLayoutPanel()) return false;
  delete Window;
  return true;
}

void TFireDockLayoutEngine::DockWindowActivated(TFireDockWindow* Window) {
  // Moves the window to the front, so the list runs from the most recently activated; a window not
  // in the list is ignored.
  const auto it = std::find(FWindowList.begin(), FWindowList.end(), Window);
  if (it == FWindowList.end()) return;
  FWindowList.erase(it);
  FWindowList.insert(FWindowList.begin(), Window);
}

void TFireDockLayoutEngine::ForgetOwner(TFireDockPanelBase* Panel) {
  // A remembered place must never name a freed group.
  std::set<TFireDockControlPanel*> panels(FControlPanelList.begin(), FControlPanelList.end());
  // Control panels of this engine and of both engines the manager reports are gathered, and the
  // set keeps each panel once.
  if (FManager)
    for (TFireDockLayoutEngine* engine : {FManager->LayoutEngine(), FManager->CurrentLayoutEngine()})
      if (engine) panels.insert(engine->FControlPanelList.begin(), engine->FControlPanelList.end());
  for (TFireDockControlPanel* panel : panels) {
    TFireDockControlPanelInfo& info = panel->GetInfo();
    if (info.DockingOwner == Panel) info.DockingOwner = nullptr;
    if (info.FloatingOwner == Panel) info.FloatingOwner = nullptr;
    if (info.LastOwner == Panel) info.LastOwner = nullptr;
  }
}

void TFireDockLayoutEngine::FreeLayoutPanel(TFireDockPanelBase* Panel) {
  // The order is fixed: parent and window links are cut, then the panel is unregistered and
  // cleared as a remembered owner, and only then is it queued for deletion.
  DetachDockPanel(Panel);
  RemoveDockPanelFromList(Panel);
  ForgetOwner(Panel);
  if (FManager)
    FManager->FreePanelLater(Panel);
  else
    Panel->deleteLater();
}

void TFireDockLayoutEngine::ClearLayout(bool FreeCentral) {
  FRootSplitPanel = nullptr;
  // Windows are taken one at a time from the front and lose their layout panel before deletion;
  // null entries left by ResetDockWindow are skipped.
  while (!FWindowList.empty()) {
    TFireDockWindow* window = FWindowList.front();
    FWindowList.erase(FWindowList.begin());
    if (!window) continue;
    window->SetLayoutPanel(nullptr);
    delete window;
  }
  for (TFireDockAutoHideWindow*& window : FAutoHideWindows) {
    delete window;
    window = nullptr;
  }
  // Works on copies because RemoveDockPanelFromList below edits the lists; every parent link is
  // cut before anything is deleted.
  const std::vector<TFireDockPanelBase*> layouts = FLayoutPanelList;
  const std::vector<TFireDockControlPanel*> controls = FControlPanelList;
  for (TFireDockPanelBase* panel : layouts) panel->SetParentPanel(nullptr);
  for (TFireDockControlPanel* panel : controls) panel->SetParentPanel(nullptr);
  // With FreeCentral, the central panel and the control panels are deleted at once; otherwise they
  // are only detached and stay registered.
  if (FreeCentral) {
    if (FCentralPanel) {
      FCentralPanel->SetParentPanel(nullptr);
      delete FCentralPanel;
      FCentralPanel = nullptr;
    }
    for (TFireDockControlPanel* panel : controls) delete panel;
  } else if (FCentralPanel) {
    FCentralPanel->SetParentPanel(nullptr);
  }
  // Each layout panel is unregistered and cleared as an owner, then queued on the manager or, with
  // no manager, deleted at once.
  for (TFireDockPanelBase* panel : layouts) {
    RemoveDockPanelFromList(panel);
    ForgetOwner(panel);
    if (FManager)
      FManager->FreePanelLater(panel);
    else
      delete panel;
  }
}

void TFireDockLayoutEngine::DeleteEmptyDockControls() {
  // Runs only when marked dirty, and clears the mark first.
  if (!FDirty) return;
  FDirty = false;
  // Groups that still hold a control panel, or are remembered as its docked or floating owner, are
  // kept.
  std::set<TFireDockPanelBase*> keep;
  for (TFireDockControlPanel* panel : FControlPanelList) {
    keep.insert(panel->GetInfo().DockingOwner);
    keep.insert(panel->GetInfo().FloatingOwner);
    keep.insert(panel->GetParentPanel());
  }
  keep.erase(nullptr);
  using Kind = TFireDockLayoutPanel::Kind;
  // Passes repeat until one frees nothing, since freeing a panel can leave its parent split empty
  // or with one child; each pass walks a snapshot and skips panels already freed in that pass.
  bool deleted = true;
  while (deleted) {
    deleted = false;
    const std::vector<TFireDockPanelBase*> snapshot = FLayoutPanelList;
    for (TFireDockPanelBase* panel : snapshot) {
      if (std::find(FLayoutPanelList.begin(), FLayoutPanelList.end(), panel) == FLayoutPanelList.end()) continue;
      if (IsLayoutPanelType(panel, Kind::Tabbed)) {
        if (keep.count(panel)) continue;
        FreeLayoutPanel(panel);
        deleted = true;
      } else if (IsLayoutPanelType(panel, Kind::Split)) {
        auto* split = static_cast<TFireDockSplitLayoutPanel*>(panel);
        auto* parent = dynamic_cast<TFireDockSplitLayoutPanel*>(split->GetParentPanel());
        const int count = split->GetChildCount();
        // A split stays when it has two or more children, is the root, or has one child and no
        // split parent; an empty split is freed. In the one-child cases that remain, parent is a
        // split.
        if (count > 1 || (count == 1 && !parent) || split == FRootSplitPanel) continue;
        // When the parent split also has a single child, ReplaceByChild moves the child up in
        // place of the split.
        if (count == 1 && parent->GetChildCount() == 1) {
          split->ReplaceByChild();
        } else if (count == 1) {
          // A row of one inside a longer row adds nothing: its child takes its place
          // (and the length the row had there).
          TFireDockPanelBase* child = split->Child(0);
          // E.g. under a horizontal parent, a split 200 wide whose child is 150 by 80 leaves the
          // child 200 by 80.
          QSizeF size = child->DockSize();
          parent->GetHorizontal() ? size.setWidth(split->DockSize().width()) : size.setHeight(split->DockSize().height());
          parent->ReplacePanel(split, child);
          child->SetDockSize(size);
        }
        FreeLayoutPanel(split);
        deleted = true;
      }
    }
  }
  // Walks a copy of the list: each window gets CheckToFinalize, and DeleteDockWindow then deletes
  // only windows without a layout panel.
  for (TFireDockWindow* window : std::vector<TFireDockWindow*>(FWindowList)) {
    if (!window || std::find(FWindowList.begin(), FWindowList.end(), window) == FWindowList.end()) continue;
    window->CheckToFinalize();
    DeleteDockWindow(window);
  }
  // Null entries left by ResetDockWindow are dropped last.
  FWindowList.erase(std::remove(FWindowList.begin(), FWindowList.end(), nullptr), FWindowList.end());
}

TFireDockPanelBase* TFireDockLayoutEngine::CreatePanelByClassName(const QString& ClassName) {
  // Only the layout panel class names listed here are recognised; any other name gives null.
  const std::string name = ClassName.toStdString();
  if (name == DockClassName::AutoHideLayoutPanel) return new TFireDockAutoHideLayoutPanel(FManager);
  if (name == DockClassName::SplitLayoutPanel) return new TFireDockSplitLayoutPanel(FManager);
  if (name == DockClassName::TabbedLayoutPanel) return new TFireDockTabbedLayoutPanel(FManager);
  if (name == DockClassName::DocumentLayoutPanel) return new TFireDockDocumentLayoutPanel(FManager);
  if (name == DockClassName::DocumentTabbedLayoutPanel) return new TFireDockDocumentTabbedLayoutPanel(FManager);
  return nullptr;
}

TFireDockWindow* TFireDockLayoutEngine::CreateWindowByClassName(const QString& ClassName) {
  if (ClassName.toStdString() == DockClassName::Window) return new TFireDockWindow(FManager);
  return nullptr;
}

void TFireDockLayoutEngine::ClearControlPanels() {
  // Forgets the central panel and the control panels without deleting or detaching them; FEngine
  // is cleared only on panels that point here.
  FCentralPanel = nullptr;
  for (TFireDockControlPanel* panel : FControlPanelList)
    if (panel->FEngine == this) panel->FEngine = nullptr;
  FControlPanelList.clear();
}

void TFireDockLayoutEngine::SetLayoutGeometry(const QRectF& Rect) {
  // Nothing is laid out once the engine is finalized.
  if (FFinalized) return;
  QRectF rect = Rect;
  // Each auto-hide window takes its strip from the rect and passes the rest on; the second loop
  // runs only after every window has taken its strip.
  for (TFireDockAutoHideWindow* window : FAutoHideWindows)
    if (window) rect = window->SetGeometryEx(rect);
  for (TFireDockAutoHideWindow* window : FAutoHideWindows)
    if (window) window->UpdateGeometryEx();
  // The margin comes off every side: an 800 by 600 area with margin 4 and no auto-hide strips
  // places the root at (4,4), 792 by 592.
  const qreal margin = FManager ? FManager->GetMargin() : 0;
  rect.adjust(margin, margin, -margin, -margin);
  if (FRootSplitPanel) FRootSplitPanel->SetGeometry(rect);
}

void TFireDockLayoutEngine::UpdateLayoutGeometry() {
  TFireDockMainFormLayout* layout = FManager ? FManager->DockLayout() : nullptr;
  if (layout) SetLayoutGeometry(QRectF(0, 0, layout->width(), layout->height()));
}

void TFireDockLayoutEngine::AutoHidePanel(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  TFireDockPanelArea side = FindDockPanelArea(Panel);
  // The side is where the panel is docked; any result that is not a side falls back to Left.
  if (!IsSideArea(side)) side = TFireDockPanelArea::LeftDockPanelArea;
  TFireDockAutoHideWindow*& window = FAutoHideWindows[size_t(side)];
  // The side's window, with its own auto-hide layout panel, is made on first use.
  if (!window) {
    window = new TFireDockAutoHideWindow(FManager, side);
    window->SetLayoutPanel(new TFireDockAutoHideLayoutPanel(FManager));
  }
  if (window->FindTabbedPanelToHide(Panel)) return;
  TFireDockPanelBase* group = nullptr;
  // A control panel moves into a new tab group of its own, and a tab group is cloned; the group
  // then joins the side's auto-hide layout. Other panel kinds add nothing, though the side's
  // window may already have been made.
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    Panel->SetParentPanel(nullptr);
    auto* tabbed = new TFireDockTabbedLayoutPanel(FManager);
    tabbed->Init(Panel);
    group = tabbed;
  } else if (dynamic_cast<TFireDockTabbedLayoutPanel*>(Panel)) {
    group = Panel->Clone(nullptr);
  }
  if (group) group->SetParentPanel(window->GetLayoutPanel());
}

// The central panel gets a fixed ID. A control panel keeps a non-empty ID and is otherwise
// numbered by its list index; e.g. an unnamed non-document panel at index 2 becomes Panel2. Layout
// panels are renumbered on every call.
void AssignPanelIDs(TFireDockLayoutEngine* Engine) {
  if (!Engine) return;
  if (Engine->GetCentralPanel()) Engine->GetCentralPanel()->SetID(QStringLiteral("CentralPanel-id"));
  const auto& controls = Engine->ControlPanelList();
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!controls[i]->GetID().isEmpty()) continue;
    const bool document = IsPanelClass(controls[i], DockClassName::DocumentPanel);
    controls[i]->SetID(QString(document ? "Document%1" : "Panel%1").arg(i));
  }
  const auto& layouts = Engine->LayoutPanelList();
  for (size_t i = 0; i < layouts.size(); ++i) layouts[i]->SetID(QStringLiteral("Layout%1").arg(i));
}

}  // namespace velvorin
