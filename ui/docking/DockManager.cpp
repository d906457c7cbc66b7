/*
 * Implements the dock manager: construction builds the theme, subscribes to style-change messages
 * and application focus changes, creates the layout engine and drag object, then installs the root
 * layout on the site. Every tree-changing operation opens a TDockUpdate bracket. The outermost
 * BeginUpdate snapshots each control panel's current group as its last, floating or docking owner,
 * and the outermost EndUpdate deletes empty controls, lays the tree out and updates floating
 * windows. Floating, docking back and reopening a closed panel rely on those remembered owners.
 * Panels are freed through deleteLater and tracked in FPendingFree, or deleted at once while the
 * manager itself is being destroyed.
 */
#include "ui/docking/DockManager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/ui/MessageManager.h"
#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/LayoutPanel.h"
#include "ui/docking/TabbedLayoutPanel.h"
#include "ui/docking/ThemeManager.h"

namespace velvorin {

namespace {

// The four sides that auto-hide windows are looked up on. CloseAutoHidePanels and
// FocusChangingHandler walk them in this order: left, right, top, bottom.
constexpr std::array<TFireDockPanelArea, AutoHideSideCount> Sides = {
    TFireDockPanelArea::LeftDockPanelArea, TFireDockPanelArea::RightDockPanelArea, TFireDockPanelArea::TopDockPanelArea,
    TFireDockPanelArea::BottomDockPanelArea};

}  // namespace

// Order matters: the theme manager and the layout engine must exist before SetSite, which loads
// the palette and tells the engine about the new site.
TFireDockPanelManager::TFireDockPanelManager(QWidget* Site) : QObject(Site) {
  FThemeManager = std::make_unique<TFireDockThemeManager>();
  FThemeManager->SetUseShadeColorForIcons(false);
  // The returned id is kept for Unsubscribe in the destructor, because the handler captures this.
  FStyleChangedId = TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>(
      [this](const TStyleChangedMessage&) { StyleChangedHandler(); });
  // qApp is null when no application object exists; the connection is then simply not made.
  if (qApp)
    FFocusConnection = connect(qApp, &QApplication::focusChanged, this,
                               [this](QWidget*, QWidget* Now) { FocusChangingHandler(Now); });
  CreateLayoutEngine();
  SetSite(Site);
}

// Handlers are cut off first so none runs on a half-destroyed manager. FDestroying is set before
// the site and engine go, so any FreePanelLater during teardown deletes at once instead of
// queuing. The drag is stopped while the tree it refers to still exists.
TFireDockPanelManager::~TFireDockPanelManager() {
  disconnect(FFocusConnection);
  TDefaultMessageManager::Instance().Unsubscribe(FStyleChangedId);
  FDestroying = true;
  if (FDragDropObject) FDragDropObject->StopDrag();
  SetSite(nullptr);
  FLayoutEngine.reset();
  // A panel already freed by the event loop has a cleared QPointer, and deleting null does
  // nothing. A panel queued twice is deleted once, because the first delete also clears the second
  // pointer.
  for (QPointer<TFireDockPanelBase>& panel : FPendingFree) delete panel.data();
  FPendingFree.clear();
  FDragDropObject.reset();
  FThemeManager.reset();
}

void TFireDockPanelManager::CreateLayoutEngine() {
  FLayoutEngine = std::make_unique<TFireDockLayoutEngine>(this);
  FLayoutEngine->Init(false);
  FDragDropObject = std::make_unique<TFireDockDragDropObject>(this);
}

// --- site ---

QWidget* TFireDockPanelManager::SiteControl() const { return FLayout ? FLayout->parentWidget() : nullptr; }

// The top-level window of the root layout. Floating windows are centred over its frame when a
// closed panel is floated.
QWidget* TFireDockPanelManager::OwnerWindow() const { return FLayout ? FLayout->window() : nullptr; }

// Does nothing when the site is unchanged (both null, or the same parent). Otherwise the old root
// layout widget is deleted. A new one fills the parent's rect and gets a fresh palette. The engine
// is told about the change even when the site becomes null.
void TFireDockPanelManager::SetSite(QWidget* Parent) {
  if (!FLayout && !Parent) return;
  if (FLayout && FLayout->parentWidget() == Parent) return;
  delete FLayout;
  FLayout = nullptr;
  if (Parent) {
    auto* layout = new TFireDockMainFormLayout(Parent);
    layout->setObjectName(QStringLiteral("RootLayout"));
    layout->SetDockPanelManager(this);
    layout->setGeometry(Parent->rect());
    layout->show();
    FThemeManager->LoadPalette(CurrentStyleResource());
  }
  if (FLayoutEngine) FLayoutEngine->UpdateDockSite();
}

// --- update bracket ---

void TFireDockPanelManager::BeginUpdate() {
  // Only the outermost call snapshots owners, so the recorded places are the ones held before any
  // change in the bracket.
  if (FUpdateCount == 0) RememberPanelOwners();
  ++FUpdateCount;
}

void TFireDockPanelManager::EndUpdate() {
  // An unmatched EndUpdate is ignored, so the count never goes below zero.
  if (FUpdateCount <= 0) return;
  if (--FUpdateCount == 0) ApplyUpdate();
}

// Each control panel that sits in a group not hosted by an auto-hide side records that group as
// LastOwner. It also becomes FloatingOwner when its tree is in a floating TFireDockWindow,
// otherwise DockingOwner. The other owner keeps its earlier value, so a later toggle can return
// there. Panels without a parent keep all their earlier values.
void TFireDockPanelManager::RememberPanelOwners() {
  if (!FLayoutEngine) return;
  for (TFireDockControlPanel* panel : FLayoutEngine->ControlPanelList()) {
    TFireDockPanelBase* parent = panel->GetParentPanel();
    if (!parent || IsLayoutPanelType(parent->GetParentPanel(), TFireDockLayoutPanel::Kind::AutoHide)) continue;
    TFireDockControlPanelInfo& info = panel->GetInfo();
    info.LastOwner = parent;
    if (dynamic_cast<TFireDockWindow*>(parent->TopDockWindow()))
      info.FloatingOwner = parent;
    else
      info.DockingOwner = parent;
  }
}

// Skipped outside the normal state, without an engine, or once the engine is finalized.
void TFireDockPanelManager::ApplyUpdate() {
  if (!IsNormalState() || !FLayoutEngine || FLayoutEngine->IsFinalized()) return;
  RecalcLayout();
  // Iterates a copy of the window list, so changes to the engine's list during UpdateGeometry do
  // not disturb the loop.
  for (TFireDockWindow* window : std::vector<TFireDockWindow*>(FLayoutEngine->GetWindowList()))
    if (window) window->UpdateGeometry();
}

// Empty controls are deleted before the geometry pass so they take no space. FLayoutCreated gates
// the focus step in ShowDockPanel.
void TFireDockPanelManager::RecalcLayout() {
  if (!FLayoutEngine || !FLayoutEngine->GetRootPanel()) return;
  FLayoutEngine->DeleteEmptyDockControls();
  FLayoutEngine->UpdateLayoutGeometry();
  FLayoutCreated = true;
}

// --- engine ---

TFireDockLayoutEngine* TFireDockPanelManager::CurrentLayoutEngine() const {
  // While the engine carries a copy layout, that copy is the engine new panels should use.
  if (FLayoutEngine && FLayoutEngine->CopyLayout()) return FLayoutEngine->CopyLayout();
  return FLayoutEngine.get();
}

// The old engine's control panels are cleared before it is destroyed by the move. Every control
// panel of the new engine is repointed at it, and focus display is refreshed last.
void TFireDockPanelManager::SetLayoutEngine(std::unique_ptr<TFireDockLayoutEngine> Engine) {
  if (FLayoutEngine) FLayoutEngine->ClearControlPanels();
  FLayoutEngine = std::move(Engine);
  if (FLayoutEngine) {
    for (TFireDockControlPanel* panel : FLayoutEngine->ControlPanelList()) panel->FEngine = FLayoutEngine.get();
    FLayoutEngine->UpdateDockSite();
  }
  UpdatePanelFocus();
}

TFireDockSplitLayoutPanel* TFireDockPanelManager::GetLayoutPanel() const {
  return FLayoutEngine ? FLayoutEngine->GetRootPanel() : nullptr;
}

TFireDockDocumentLayoutPanel* TFireDockPanelManager::GetCentralDocumentPanel() {
  if (!FLayoutEngine) return nullptr;
  // The central panel is created on demand. The result is null when it is not a document layout
  // panel.
  if (!FLayoutEngine->GetCentralPanel()) FLayoutEngine->Init(true);
  return dynamic_cast<TFireDockDocumentLayoutPanel*>(FLayoutEngine->GetCentralPanel());
}

TFireDockPanelArea TFireDockPanelManager::FindDockPanelArea(TFireDockPanelBase* Panel) const {
  // Top is the answer when there is no engine.
  return FLayoutEngine ? FLayoutEngine->FindDockPanelArea(Panel) : TFireDockPanelArea::TopDockPanelArea;
}

// --- adding and placing ---

TFireDockControlPanel* TFireDockPanelManager::AddDockPanel(const QString& Title, TFireDockPanelArea Area,
                                                           TFireDockPanelBase* TargetPanel) {
  // A zero size means InsertDockPanel picks one.
  return AddDockPanel(Title, QSizeF(0, 0), Area, TargetPanel);
}

TFireDockControlPanel* TFireDockPanelManager::AddDockPanel(const QString& Title, QSizeF DefaultSize,
                                                           TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel) {
  auto* panel = new TFireDockControlPanel(this, Title);
  InsertDockPanel(panel, DefaultSize, Area, TargetPanel);
  return panel;
}

void TFireDockPanelManager::InsertDockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area,
                                            TFireDockPanelBase* TargetPanel) {
  InsertDockPanel(Panel, QSizeF(0, 0), Area, TargetPanel);
}

void TFireDockPanelManager::InsertDockPanel(TFireDockPanelBase* Panel, QSizeF DefaultSize, TFireDockPanelArea Area,
                                            TFireDockPanelBase* TargetPanel) {
  if (!Panel) return;
  // One bracket for both steps: a panel docked inside a target passes through a group
  // of its own, which must not be remembered as its place.
  TDockUpdate update(this);
  // A size is chosen only when both sides are zero. With Inside and a root present, the root's
  // dock size is used; otherwise the panel's own dock size. A size like 0x200 is used as given.
  QSizeF size = DefaultSize;
  if (size.width() == 0 && size.height() == 0) {
    if (Area == TFireDockPanelArea::InsideDockPanelArea && GetLayoutPanel())
      size = GetLayoutPanel()->DockSize();
    else
      size = Panel->DockSize();
  }
  Panel->resize(int(size.width()), int(size.height()));
  // The dock size is read back from the widget, which Qt keeps within its minimum and maximum
  // size.
  Panel->SetDockSize(QSizeF(Panel->width(), Panel->height()));
  DockPanel(Panel, Area, TargetPanel);
  if (Area == TFireDockPanelArea::InsideDockPanelArea && TargetPanel) DockPanelAsTab(Panel, TargetPanel);
}

// A null target, or a control target that is auto-hidden or closed, falls back to the root split.
// Right and Bottom insert after the reference point; Left, Top and Inside insert before it.
void TFireDockPanelManager::DockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area,
                                      TFireDockPanelBase* TargetPanel) {
  if (!Panel) return;
  auto* targetControl = dynamic_cast<TFireDockControlPanel*>(TargetPanel);
  if (!TargetPanel || (targetControl && (targetControl->IsAutoHide() || targetControl->IsClosed())))
    TargetPanel = GetLayoutPanel();
  if (!TargetPanel) return;
  TDockUpdate update(this);
  const bool horizontal = IsHorizontalArea(Area);
  const bool after = Area == TFireDockPanelArea::RightDockPanelArea || Area == TFireDockPanelArea::BottomDockPanelArea;

  // Where the panel goes: into split Into, beside Next (null: first or last).
  TFireDockSplitLayoutPanel* into = nullptr;
  TFireDockPanelBase* next = nullptr;
  auto* window = dynamic_cast<TFireDockWindow*>(TargetPanel->GetDockWindow());
  auto* targetSplit = dynamic_cast<TFireDockSplitLayoutPanel*>(TargetPanel);
  // The target is a split inside a floating window. If its orientation matches, the panel joins
  // it. Otherwise a new split becomes the window's layout panel and is initialised with the old
  // split.
  if (window && targetSplit) {
    if (targetSplit->GetHorizontal() == horizontal) {
      into = targetSplit;
    } else {
      into = new TFireDockSplitLayoutPanel(this);
      window->SetLayoutPanel(into);
      into->Init(targetSplit, horizontal);
    }
  } else if (TargetPanel == GetLayoutPanel()) {
    if (targetSplit->GetHorizontal() == horizontal) {
      into = targetSplit;
    } else {
      into = new TFireDockSplitLayoutPanel(this);
      into->Init(targetSplit, horizontal);
      // Starts with an empty geometry; the outermost EndUpdate runs the geometry pass.
      into->SetGeometry(QRectF(0, 0, 0, 0));
      FLayoutEngine->SetRootPanel(into);
    }
  } else {
    TFireDockPanelBase* target = TargetPanel;
    if (!target->GetParentPanel()) return;
    // A control panel inside a tab group is replaced by the group, so the new panel lands beside
    // the whole group.
    if (dynamic_cast<TFireDockTabbedLayoutPanel*>(target->GetParentPanel())) {
      target = target->GetParentPanel();
      if (!target->GetParentPanel()) return;
    }
    auto* parent = dynamic_cast<TFireDockSplitLayoutPanel*>(target->GetParentPanel());
    // A target whose parent is not a split places nothing, and Panel stays where it was.
    if (!parent) return;
    if (parent->GetHorizontal() == horizontal) {
      into = parent;
    } else {
      into = new TFireDockSplitLayoutPanel(this);
      // The new split takes the target's slot and then receives the target, so the panel can sit
      // beside it in the other orientation.
      parent->ReplacePanel(target, into);
      into->Init(target, horizontal);
    }
    next = target;
  }

  TFireDockPanelBase* placed = Panel;
  // The control panel leaves any old group first; the new group then hosts it alone.
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    // A control panel always stands in a tab group.
    Panel->SetParentPanel(nullptr);
    auto* group = new TFireDockTabbedLayoutPanel(this);
    group->Init(Panel);
    placed = group;
  }
  // The position is handed to the split before the panel joins it.
  into->SetExtraInsertParam(next, after);
  placed->SetParentPanel(into);
}

void TFireDockPanelManager::RemoveDockPanel(TFireDockPanelBase* Panel) {
  // Detaching is also all that CloseDockPanel does to close a panel.
  if (Panel) Panel->SetParentPanel(nullptr);
}

void TFireDockPanelManager::ClearDockPanels() {
  TDockUpdate update(this);
  // Runs inside a bracket, so the cleared tree is relaid out once.
  if (FLayoutEngine) FLayoutEngine->ClearLayout(false);
}

void TFireDockPanelManager::MoveDockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area,
                                          TFireDockPanelBase* TargetPanel) {
  if (!Panel) return;
  // A split holding exactly one tab group moves just that group.
  if (IsLayoutPanelType(Panel, TFireDockLayoutPanel::Kind::Split)) {
    const TFireDockPanelArray groups = Panel->FindPanels(DockClassName::TabbedLayoutPanel);
    if (groups.size() == 1) Panel = groups.front();
  }
  TDockUpdate update(this);
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    Panel->SetParentPanel(nullptr);
  } else {
    // Non-control panels are cloned and the clone is docked. A failed clone leaves everything as
    // it was.
    Panel = Panel->Clone(nullptr);
    if (!Panel) return;
  }
  DockPanel(Panel, Area, TargetPanel);
  FControlLastFocus = nullptr;
}

// A control target stands for its group. A control panel joins only a tab group. Control panels
// taken from other panels each get their own document tab group under a document layout panel, or
// join a tab group. Any other target only detaches them.
void TFireDockPanelManager::DockPanelAsTab(TFireDockPanelBase* Panel, TFireDockPanelBase* TargetPanel) {
  if (!Panel) return;
  if (dynamic_cast<TFireDockControlPanel*>(TargetPanel)) TargetPanel = TargetPanel->GetParentPanel();
  if (!TargetPanel) return;
  TDockUpdate update(this);
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    if (dynamic_cast<TFireDockTabbedLayoutPanel*>(TargetPanel)) Panel->SetParentPanel(TargetPanel);
  } else {
    auto* documents = dynamic_cast<TFireDockDocumentLayoutPanel*>(TargetPanel);
    auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(TargetPanel);
    for (TFireDockPanelBase* p : Panel->FindPanels(DockClassName::ControlPanel)) {
      p->SetParentPanel(nullptr);
      if (documents) {
        auto* wrapper = new TFireDockDocumentTabbedLayoutPanel(this);
        wrapper->Init(p);
        wrapper->SetParentPanel(documents);
      } else if (group) {
        p->SetParentPanel(group);
      }
    }
  }
  FControlLastFocus = nullptr;
}

void TFireDockPanelManager::DockPanelAsDocuments(TFireDockPanelBase* Source, TFireDockPanelArea Area,
                                                 TFireDockPanelBase* Target) {
  if (!Source) return;
  TDockUpdate update(this);
  // Every control panel of Source is docked on its own at Area of the same Target, each in a
  // document tab group.
  for (TFireDockPanelBase* p : Source->FindPanels(DockClassName::ControlPanel)) {
    p->SetParentPanel(nullptr);
    auto* wrapper = new TFireDockDocumentTabbedLayoutPanel(this);
    wrapper->Init(p);
    if (Target) Target->SetDockSize(QSizeF(100, 100));
    wrapper->SetDockSize(QSizeF(100, 100));
    DockPanel(wrapper, Area, Target);
  }
  FControlLastFocus = nullptr;
}

// Same detach-or-clone rule as MoveDockPanel. The window is built around the panel and shown at
// ScreenRect.
TFireDockWindow* TFireDockPanelManager::AddDockWindow(TFireDockPanelBase* Panel, const QRect& ScreenRect) {
  if (!Panel) return nullptr;
  TDockUpdate update(this);
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    Panel->SetParentPanel(nullptr);
  } else {
    Panel = Panel->Clone(nullptr);
    if (!Panel) return nullptr;
  }
  auto* window = new TFireDockWindow(this);
  window->InitWindow(Panel);
  window->ShowOnScreen(ScreenRect);
  FControlLastFocus = nullptr;
  return window;
}

// --- showing, closing, floating, auto-hiding ---

bool TFireDockPanelManager::Notify(const TFireDockPanelNotifyEvent& Event, TFireDockPanelBase* Panel) {
  // A handler cancels the operation by setting handled to true. With no handler nothing is
  // cancelled.
  bool handled = false;
  if (Event) Event(this, Panel, handled);
  return handled;
}

// A handler can veto the show. A closed control panel goes back into its LastOwner when that was a
// tab group, becomes active there, and its floating window is shown. A panel that still has no
// parent is floated. Focus is set only once a layout has been created.
void TFireDockPanelManager::ShowDockPanel(TFireDockPanelBase* Panel, bool SetFocus) {
  if (!Panel || !FLayoutEngine) return;
  if (Notify(OnShowPanel, Panel)) return;
  TDockUpdate update(this);
  auto* control = dynamic_cast<TFireDockControlPanel*>(Panel);
  if (control && control->IsClosed()) {
    if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(control->GetInfo().LastOwner)) {
      control->SetParentPanel(group);
      group->SetActivePanel(control, SetFocus, true);
      if (auto* window = dynamic_cast<TFireDockWindow*>(group->TopDockWindow())) window->Show();
    }
  }
  if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(Panel->GetParentPanel()))
    if (control) group->ShowChildPanel(control, SetFocus);
  if (!Panel->GetParentPanel()) SetDockPanelFloat(Panel, true);
  if (SetFocus && FLayoutCreated) Panel->setFocus();
}

// The bracket opens before the veto check and before detaching. Its owner snapshot therefore
// stores the group being left as LastOwner, which ShowDockPanel uses to reopen the panel.
void TFireDockPanelManager::CloseDockPanel(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  TDockUpdate update(this);
  if (Notify(OnClosePanel, Panel)) return;
  Panel->SetParentPanel(nullptr);
}

// Moves Rect, never resizes it, into the primary screen's available virtual desktop. Example:
// desktop bottom 1079, Rect top 900 and height 300 (bottom 1199) moves up 120 to top 780. When the
// top starts above the desktop, only the top is corrected, even if the bottom then overflows.
QRect TFireDockPanelManager::FitToDesktop(QRect Rect) const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return Rect;
  const QRect desktop = screen->availableVirtualGeometry();
  if (desktop.top() > Rect.top())
    Rect.translate(0, desktop.top() - Rect.top());
  else if (Rect.bottom() > desktop.bottom())
    Rect.translate(0, desktop.bottom() - Rect.bottom());
  if (desktop.left() > Rect.left())
    Rect.translate(desktop.left() - Rect.left(), 0);
  else if (Rect.right() > desktop.right())
    Rect.translate(desktop.right() - Rect.right(), 0);
  return Rect;
}

// Floating a docked panel floats its whole tab group at its current screen rect. A closed panel
// gets a new window. A panel that is already floating or auto-hidden gets a fresh 250x350 window.
// A docked panel whose parent is not a tab group is left alone. Unfloating only acts on floating
// or auto-hidden panels.
void TFireDockPanelManager::SetDockPanelFloat(TFireDockPanelBase* Panel, bool Float) {
  if (!Panel) return;
  if (Notify(OnFloatPanel, Panel)) return;
  const bool inWindow = dynamic_cast<TFireDockWindow*>(Panel->TopDockWindow()) != nullptr;
  const bool autoHidden = Panel->IsAutoHide();
  if (Float) {
    if (!inWindow && !autoHidden) {
      if (auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(Panel->GetParentPanel())) {
        AddDockWindow(group, group->ScreenRect());
      } else if (!Panel->GetParentPanel()) {
        // A window of the panel's minimum size (its dock size when it has none, so the
        // window never has no size) centred over the main window and on the desktop.
        auto* control = dynamic_cast<TFireDockControlPanel*>(Panel);
        QSizeF size = control ? control->MinSize() : QSizeF();
        // Example: a minimum size of 0x120 falls back to the dock size.
        if (size.width() <= 0 || size.height() <= 0) size = Panel->DockSize();
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QRect around = OwnerWindow() ? OwnerWindow()->frameGeometry()
                                           : (screen ? screen->availableGeometry() : QRect(0, 0, 800, 600));
        QRect r(QPoint(0, 0), QSize(int(std::lround(size.width())), int(std::lround(size.height()))));
        r.moveCenter(around.center());
        AddDockWindow(Panel, FitToDesktop(r));
      }
    } else {
      // Centred on the site layout's screen rect, or at 100,100 without a site.
      QRect r(0, 0, 250, 350);
      if (FLayout)
        r.moveCenter(ControlScreenRect(FLayout).center());
      else
        r.moveTopLeft(QPoint(100, 100));
      AddDockWindow(Panel, r);
    }
    FControlLastFocus = nullptr;
    return;
  }
  if (!inWindow && !autoHidden) return;
  // An auto-hidden panel is first brought back to docking. It is toggled back only if it then sits
  // in a floating window.
  if (autoHidden) SetDockPanelAutoHide(Panel, false);
  if (auto* window = dynamic_cast<TFireDockWindow*>(Panel->TopDockWindow()))
    ToggleDockPanelFloat(window->GetLayoutPanel());
}

// Answers only for control panels registered with the engine. It returns the owner remembered by
// the last outermost BeginUpdate.
TFireDockPanelBase* TFireDockPanelManager::GetPanelOwner(TFireDockPanelBase* Panel, bool Floating) const {
  auto* control = dynamic_cast<TFireDockControlPanel*>(Panel);
  if (!control || !FLayoutEngine) return nullptr;
  const auto& list = FLayoutEngine->ControlPanelList();
  if (std::find(list.begin(), list.end(), control) == list.end()) return nullptr;
  return Floating ? control->GetInfo().FloatingOwner : control->GetInfo().DockingOwner;
}

void TFireDockPanelManager::ToggleDockPanelFloat(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  TDockUpdate update(this);
  // The direction comes from where Panel is now. Inside any dock window or auto-hidden means
  // docking; otherwise floating.
  const bool toDocking = Panel->TopDockWindow() || Panel->IsAutoHide();
  const bool floating = !toDocking;
  if (dynamic_cast<TFireDockLayoutPanel*>(Panel)) {
    TFireDockControlPanel* active = nullptr;
    TFireDockControlPanel* focused = nullptr;
    TFireDockPanelBase* place = nullptr;
    QWidget* focus = QApplication::focusWidget();
    for (TFireDockPanelBase* p : Panel->FindPanels(DockClassName::ControlPanel)) {
      auto* panel = static_cast<TFireDockControlPanel*>(p);
      if (panel->IsActive()) active = panel;
      if (focus && (focus == panel || panel->isAncestorOf(focus))) focused = panel;
      TFireDockPanelBase* owner = GetPanelOwner(panel, floating);
      // A panel without a remembered owner follows the previous panel. Example: A (docking owner
      // G) then B (none): A joins G and B joins G too. If the first panel has no owner, it gets a
      // new window.
      if (!owner) owner = place;
      if (!MovePanelToOwner(panel, owner)) {
        // A panel that could not move is not shown afterwards.
        if (active == panel) active = nullptr;
        if (focused == panel) focused = nullptr;
      }
      place = GetPanelOwner(panel, floating);
      if (!place) place = panel->GetParentPanel();
    }
    // The focused panel wins over the active one and is shown with focus.
    if (TFireDockControlPanel* shown = focused ? focused : active) ShowDockPanel(shown, true);
  } else if (auto* panel = dynamic_cast<TFireDockControlPanel*>(Panel)) {
    MovePanelToOwner(panel, GetPanelOwner(panel, floating));
  }
  FControlLastFocus = nullptr;
}

bool TFireDockPanelManager::MovePanelToOwner(TFireDockControlPanel* Panel, TFireDockPanelBase* Owner) {
  if (!Panel) return false;
  const TFireDockPanelFeatures features = Panel->GetFeatures();
  const bool floating = Panel->IsFloat();
  // A floating panel must be dockable and a docked one floatable; otherwise false is returned and
  // nothing moves.
  if (floating && !features.Contains(TFireDockPanelFeature::DockPanelDockable)) return false;
  if (!floating && !features.Contains(TFireDockPanelFeature::DockPanelFloatable)) return false;
  // Captured before the move, so a hidden owner window or a new window opens where the panel was.
  const QRect rect = Panel->ScreenRect();
  if (Owner) {
    DockPanelAsTab(Panel, Owner);
    auto* window = dynamic_cast<TFireDockWindow*>(Owner->TopDockWindow());
    if (window && !window->IsVisible()) window->ShowOnScreen(rect);
  } else {
    AddDockWindow(Panel, rect);
  }
  return true;
}

void TFireDockPanelManager::SetDockPanelAutoHide(TFireDockPanelBase* Panel, bool AutoHide) {
  if (!Panel) return;
  if (Notify(OnAutoHidePanel, Panel)) return;
  if (AutoHide) {
    AutoHideDockPanel(Panel);
  } else if (Panel->IsAutoHide()) {
    // A control panel toggles its whole group back.
    ToggleDockPanelFloat(dynamic_cast<TFireDockControlPanel*>(Panel) ? Panel->GetParentPanel() : Panel);
  }
}

void TFireDockPanelManager::AutoHideDockPanel(TFireDockPanelBase* Panel) {
  if (!Panel || !FLayoutEngine) return;
  TDockUpdate update(this);
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) Panel = Panel->GetParentPanel();
  // Needs a group that is in a tree or a window. A group already on an auto-hide side has its
  // active panel closed instead.
  if (!Panel || (!Panel->GetParentPanel() && !Panel->GetDockWindow())) return;
  if (auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(Panel->GetParentPanel())) {
    side->CloseActivePanel(false);
    return;
  }
  FLayoutEngine->AutoHidePanel(Panel);
}

bool TFireDockPanelManager::IsDockPanelClosed(TFireDockPanelBase* Panel) const {
  // A null panel counts as closed.
  return !Panel || !Panel->GetParentPanel();
}

bool TFireDockPanelManager::IsDockPanelFloat(TFireDockPanelBase* Panel) const {
  return Panel && dynamic_cast<TFireDockWindow*>(Panel->TopDockWindow());
}

bool TFireDockPanelManager::IsDockPanelAutoHide(TFireDockPanelBase* Panel) const {
  return Panel && Panel->IsAutoHide();
}

// A control panel is shown without focus first, then the top window of its group is raised.
void TFireDockPanelManager::BringDockPanelToFront(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  if (dynamic_cast<TFireDockControlPanel*>(Panel)) {
    ShowDockPanel(Panel, false);
    Panel = Panel->GetParentPanel();
  }
  if (!Panel) return;
  // The window holding the panel's tree comes to the front.
  if (TFireDockWindowBase* window = Panel->TopDockWindow()) window->DoRaise();
}

void TFireDockPanelManager::CloseAutoHidePanels(bool Animated) {
  if (!FLayoutEngine) return;
  for (TFireDockPanelArea side : Sides)
    if (TFireDockAutoHideWindow* window = FLayoutEngine->GetAutoHideWindow(side)) window->CloseActivePanel(Animated);
}

// --- activation ---

void TFireDockPanelManager::SetPanelActive(TFireDockControlPanel* Panel, bool Active) {
  // The old panel's deactivation fires before FActivePanel changes, and the new panel's activation
  // fires after. Activating the active panel again does nothing. Activating null clears it after
  // firing deactivation. The handled flag has no effect here.
  if (Active && Panel != FActivePanel) {
    TFireDockControlPanel* previous = FActivePanel;
    bool ignored = false;
    if (previous && OnDeactivation) OnDeactivation(this, previous, ignored);
    FActivePanel = Panel;
    if (Panel && OnActivation) OnActivation(this, Panel, ignored);
  } else if (!Active && Panel && Panel == FActivePanel) {
    FActivePanel = nullptr;
    bool ignored = false;
    if (OnDeactivation) OnDeactivation(this, Panel, ignored);
  }
}

// Tab groups and visible floating windows refresh how they show focus.
void TFireDockPanelManager::UpdatePanelFocus() {
  if (!FLayoutEngine) return;
  for (TFireDockPanelBase* panel : FLayoutEngine->LayoutPanelList())
    if (IsLayoutPanelType(panel, TFireDockLayoutPanel::Kind::Tabbed)) panel->FocusChanged();
  for (TFireDockWindow* window : FLayoutEngine->GetWindowList())
    if (window && window->IsVisible()) window->FocusChanged();
}

// --- central control ---

QWidget* TFireDockPanelManager::CentralControl() const {
  auto* central = FLayoutEngine ? dynamic_cast<TFireDockCentralControl*>(FLayoutEngine->GetCentralPanel()) : nullptr;
  return central ? central->GetContent() : nullptr;
}

// Does nothing unless the central panel is a TFireDockCentralControl. Both it and the root layout
// receive the control.
void TFireDockPanelManager::SetCentralControl(QWidget* Control) {
  auto* central = FLayoutEngine ? dynamic_cast<TFireDockCentralControl*>(FLayoutEngine->GetCentralPanel()) : nullptr;
  if (!central) return;
  central->SetContent(Control);
  if (FLayout) FLayout->SetCentralControl(Control);
}

void TFireDockPanelManager::SetCentralPanelVisible(bool Value) {
  if (Value == FCentralPanelVisible) return;
  TDockUpdate update(this);
  FCentralPanelVisible = Value;
  TFireDockPanelBase* central = FLayoutEngine ? FLayoutEngine->GetCentralPanel() : nullptr;
  // The parent re-reads its children and the engine is marked dirty, so the closing EndUpdate
  // relays out with the new visibility.
  if (central && central->GetParentPanel()) central->GetParentPanel()->ChildLayoutChanged();
  if (FLayoutEngine) FLayoutEngine->SetLayoutDirty();
}

void TFireDockPanelManager::BestFit() {
  if (!FLayoutEngine) return;
  // Runs without a bracket: each split adjusts its own size.
  for (TFireDockPanelBase* panel : FLayoutEngine->LayoutPanelList())
    if (auto* split = dynamic_cast<TFireDockSplitLayoutPanel*>(panel)) split->AdjustSize();
}

// --- messages ---

void TFireDockPanelManager::FocusChangingHandler(QWidget* NewFocus) {
  // A focus move outside an open auto-hide window closes that window, animated. At most one window
  // closes per change.
  if (!NewFocus || !FLayoutEngine) return;
  for (TFireDockPanelArea side : Sides) {
    TFireDockAutoHideWindow* window = FLayoutEngine->GetAutoHideWindow(side);
    if (!window || !window->GetAutoHidePanel() || !window->GetAutoHidePanel()->ActivePanel()) continue;
    if (window->Contains(NewFocus)) continue;
    window->CloseActivePanel(true);
    return;
  }
}

// Nothing is restyled without a site. The palette is reloaded, then the root tree, each floating
// window and its form are restyled, and the layout is marked dirty for the closing EndUpdate.
void TFireDockPanelManager::StyleChangedHandler() {
  if (!FLayout) return;
  TDockUpdate update(this);
  FThemeManager->LoadPalette(CurrentStyleResource());
  UpdateControlStyles(FLayout);
  if (FLayoutEngine) {
    for (TFireDockWindow* window : FLayoutEngine->GetWindowList()) {
      if (!window) continue;
      window->UpdateStyle();
      if (window->GetForm()) UpdateControlStyles(window->GetForm());
    }
    FLayoutEngine->SetLayoutDirty();
  }
}

void TFireDockPanelManager::PanelDestroyed(TFireDockPanelBase* Panel) {
  if (Panel == FActivePanel) FActivePanel = nullptr;
  if (FDragDropObject) FDragDropObject->PanelDestroyed(Panel);
}

// The panel is hidden at once. During manager destruction it is deleted immediately. Otherwise
// cleared pointers are pruned and the panel is tracked, so the destructor can delete it if the
// manager goes first; deleteLater frees it when control returns to the event loop, clearing its
// QPointer.
void TFireDockPanelManager::FreePanelLater(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  Panel->hide();
  if (FDestroying) {
    delete Panel;
    return;
  }
  FPendingFree.erase(std::remove(FPendingFree.begin(), FPendingFree.end(), nullptr), FPendingFree.end());
  FPendingFree.emplace_back(Panel);
  Panel->deleteLater();
}

}  // namespace velvorin
