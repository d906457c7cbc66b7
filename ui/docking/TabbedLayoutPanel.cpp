/*
 * Shows the panels of one dock group as tabs and lays out the active one. TFireDockTabBar wraps a
 * tab control and a menu button. It passes tab changes to OnChange unless ChangeBlocked is set,
 * and it watches its tab strip so that a press on the selected tab, followed by a long enough
 * move, becomes a drag through the manager's drag-drop object. TFireDockTabbedLayoutPanel keeps
 * FChildPanelList and FActivePanel, rebuilds the tabs from that list on every add and remove,
 * places the tab bar before its children in SetGeometry, and routes its children's title-bar
 * buttons to the group's close and auto-hide handling.
 */
#include "ui/docking/TabbedLayoutPanel.h"

#include <QIcon>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabBar>
#include <algorithm>
#include <cstdlib>

#include "ui/base/Common.h"
#include "ui/base/FireGraphics.h"
#include "ui/docking/AutoHideLayoutPanel.h"
#include "ui/docking/ControlPanel.h"
#include "ui/docking/DockManager.h"
#include "ui/docking/DockWindows.h"
#include "ui/docking/DocumentPanels.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/LayoutEngine.h"
#include "ui/docking/ThemeManager.h"
#include "ui/docking/TitleBar.h"

namespace velvorin {

// A null manager gives bottom tabs.
TFireDockTabPosition DefaultTabPosition(TFireDockPanelManager* Manager) {
  return Manager && Manager->GetDefaultFeatures().Contains(TFireDockPanelFeature::DockPanelTabsOnTop)
             ? TFireDockTabPosition::TopTabPosition
             : TFireDockTabPosition::BottomTabPosition;
}

// --- TFireDockTabBarButon ---

TFireDockTabBarButon::TFireDockTabBarButon(QWidget* TabBar) : QAbstractButton(TabBar) {
  // With no focus policy, clicking the button leaves keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  resize(sizeHint());
}

void TFireDockTabBarButon::paintEvent(QPaintEvent*) {
  if (!qobject_cast<TFireDockTabBar*>(parentWidget())) return;
  TFirePainter painter(this);
  const int side = std::min(width(), height());
  // The menu glyph is 70% of the shorter side and centred: a 20×16 button gets an 11×11 glyph
  // (16·0.7 = 11.2, rounded).
  const int glyph = int(std::lround(side * 0.7));
  const QRect box = AlignSizeInRect(TFireTextAlign::Center, TFireTextAlign::Center, QSize(glyph, glyph), rect());
  painter.FillPath(TFireThemeManager::CreatePath(TFireThemeManager::IconKind::TitleBarMenuIconPath),
                   GetStyleColor(StyleColor::Foreground), box);
}

// Repaints on entering and leaving so that the hover look can change; a disabled button is not
// repainted.
void TFireDockTabBarButon::enterEvent(QEnterEvent* Event) {
  if (isEnabled()) update();
  QAbstractButton::enterEvent(Event);
}

void TFireDockTabBarButon::leaveEvent(QEvent* Event) {
  if (isEnabled()) update();
  QAbstractButton::leaveEvent(Event);
}

// --- TFireDockTabBar ---

TFireDockTabBar::TFireDockTabBar(TFireDockPanelManager* Manager, QWidget* Parent)
    : QWidget(Parent), FManager(Manager), FTabControl(new TQDLTabControl(this)), FMenuBtn(new TFireDockTabBarButon(this)) {
  resize(sizeHint());
  FTabControl->SetSides(AllSides & ~(SideBottom | SideRight));
  FTabControl->setDocumentMode(true);
  FTabControl->setUsesScrollButtons(false);
  FTabControl->tabBar()->setElideMode(Qt::ElideRight);
  FTabControl->tabBar()->setDrawBase(false);
  // The strip's mouse events go through eventFilter, which turns presses on tabs into drags.
  FTabControl->tabBar()->installEventFilter(this);
  // Index changes reach OnChange only while ChangeBlocked is false. The group sets it around its
  // own SetCurrentIndex calls, so a selection made from code does not call back into SelectTab.
  connect(FTabControl, &QTabWidget::currentChanged, this, [this](int Index) {
    if (!ChangeBlocked && OnChange) OnChange(Index);
  });
  UpdateLayout();
}

// Blocking here keeps currentChanged signals sent while the tabs are torn down from calling
// OnChange.
TFireDockTabBar::~TFireDockTabBar() { ChangeBlocked = true; }

TFireDockPanelTabItem* TFireDockTabBar::CreateTabItem() { return new TFireDockPanelTabItem(); }

void TFireDockTabBar::AddPanel(TFireDockControlPanel* Panel) {
  // The item comes from the virtual CreateTabItem, so the auto-hide bar supplies its own item
  // type. A null panel gives an empty tab with no title.
  TFireDockPanelTabItem* item = CreateTabItem();
  item->SetPanel(Panel);
  const QIcon icon = Panel && !Panel->GetIcon().isNull() ? QIcon(QPixmap::fromImage(Panel->GetIcon())) : QIcon();
  const int index = FTabControl->addTab(item, icon, Panel ? Panel->GetTitle() : QString());
  if (Panel && !Panel->GetToolTip().isEmpty()) FTabControl->setTabToolTip(index, Panel->GetToolTip());
}

TFireDockPanelTabItem* TFireDockTabBar::TabItem(int Index) const {
  // An index out of range, −1 included, gives null because the tab control has no widget there.
  return qobject_cast<TFireDockPanelTabItem*>(FTabControl->widget(Index));
}

TFireDockControlPanel* TFireDockTabBar::GetPanelByIndex(int Index) const {
  TFireDockPanelTabItem* item = TabItem(Index);
  return item ? item->Panel() : nullptr;
}

int TFireDockTabBar::GetPanelCount() const { return FTabControl->count(); }
int TFireDockTabBar::GetCurrentIndex() const { return FTabControl->currentIndex(); }
void TFireDockTabBar::SetCurrentIndex(int Index) { FTabControl->setCurrentIndex(Index); }

// Tabs are removed from the front until none remain, and each page is deleted later rather than at
// once.
void TFireDockTabBar::ClearTabs() {
  while (FTabControl->count() > 0) {
    QWidget* page = FTabControl->widget(0);
    FTabControl->removeTab(0);
    // A tab may be the one whose press started the rebuild.
    page->hide();
    page->deleteLater();
  }
}

void TFireDockTabBar::UpdatePanel(int Index) {
  // Only the title is refreshed; the icon and tooltip keep what AddPanel gave them.
  if (TFireDockControlPanel* panel = GetPanelByIndex(Index)) FTabControl->setTabText(Index, panel->GetTitle());
}

void TFireDockTabBar::SetTabPosition(TFireDockTabPosition Position) {
  if (Position == FTabPosition) return;
  FTabPosition = Position;
  UpdateLayout();
}

void TFireDockTabBar::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  UpdateLayout();
}

void TFireDockTabBar::UpdateLayout() {
  // Top: a width of 200 and a 16-wide button give the tabs 177 pixels (200 − 23) and put the
  // button at x 180, centred vertically. The other positions inset the tabs by FIndent on one side
  // and leave the button alone, and only NoneTabPosition hides it.
  const int w = width(), h = height();
  const QSize button = FMenuBtn->sizeHint();
  switch (FTabPosition) {
    case TFireDockTabPosition::TopTabPosition:
      FTabControl->setTabPosition(QTabWidget::North);
      FTabControl->setGeometry(0, FIndent, std::max(0, w - (button.width() + 7)), std::max(0, h - FIndent));
      FTabControl->show();
      FMenuBtn->setGeometry(w - (button.width() + 4), (h - button.height()) / 2, button.width(), button.height());
      break;
    case TFireDockTabPosition::BottomTabPosition:
      FTabControl->setTabPosition(QTabWidget::South);
      FTabControl->setGeometry(0, 0, w, std::max(0, h - FIndent));
      FTabControl->show();
      break;
    case TFireDockTabPosition::LeftTabPosition:
      FTabControl->setTabPosition(QTabWidget::East);
      FTabControl->setGeometry(0, 0, std::max(0, w - FIndent), h);
      FTabControl->show();
      break;
    case TFireDockTabPosition::RightTabPosition:
      FTabControl->setTabPosition(QTabWidget::West);
      FTabControl->setGeometry(FIndent, 0, std::max(0, w - FIndent), h);
      FTabControl->show();
      break;
    case TFireDockTabPosition::NoneTabPosition:
      // A later position shows the tab control again but not the button.
      FTabControl->hide();
      FMenuBtn->hide();
      break;
  }
}

// The whole bar, menu button included, counts as the strip for drop hit tests.
QRect TFireDockTabBar::TabStripScreenRect() const { return ControlScreenRect(this); }

bool TFireDockTabBar::eventFilter(QObject* Watched, QEvent* Event) {
  // Events of any object other than the tab strip go to the default filter.
  if (Watched != FTabControl->tabBar()) return QWidget::eventFilter(Watched, Event);
  bool handled = false;
  GuardFramework("TFireDockPanelTabItem", [&] {
    switch (Event->type()) {
      case QEvent::MouseButtonPress: handled = TabMousePress(static_cast<QMouseEvent*>(Event)); break;
      case QEvent::MouseMove: handled = TabMouseMove(static_cast<QMouseEvent*>(Event)); break;
      case QEvent::MouseButtonRelease: handled = TabMouseRelease(static_cast<QMouseEvent*>(Event)); break;
      default: break;
    }
  });
  // Returning true keeps the event from the tab strip, so a consumed press or move does not also
  // select or move tabs there.
  return handled || QWidget::eventFilter(Watched, Event);
}

bool TFireDockTabBar::TabMousePress(QMouseEvent* Event) {
  QTabBar* strip = FTabControl->tabBar();
  const int index = strip->tabAt(Event->position().toPoint());
  TFireDockPanelTabItem* item = TabItem(index);
  if (!item) return false;
  const bool selected = index == FTabControl->currentIndex();
  // Clicking the shown tab of a side slides its panel out (or in) again.
  if (IsAutoHideBar() && (Event->button() != Qt::LeftButton || selected) && OnChange) OnChange(index);
  if (Event->button() != Qt::LeftButton) return IsAutoHideBar();
  // A left press on another tab is left to the strip, which selects that tab and reports it
  // through currentChanged.
  if (!selected) return false;
  // The press state is cleared first, so a locked layout leaves no armed drag.
  item->FPressedPos = InvalidPressPos;
  FPressedIndex = -1;
  TFireDockControlPanel* panel = item->Panel();
  if (panel && panel->DockManager() && !panel->DockManager()->IsLayoutLocked()) {
    item->FPressedPos = Event->globalPosition().toPoint();
    FPressedIndex = index;
    // StartDrag only arms the drag; TabMouseMove executes it once the pointer has moved far
    // enough.
    panel->DockManager()->GetDragDropObject()->StartDrag();
  }
  // Auto-hide bars consume the press; other bars let the strip see it too.
  return IsAutoHideBar();
}

bool TFireDockTabBar::TabMouseMove(QMouseEvent* Event) {
  TFireDockPanelTabItem* item = TabItem(FPressedIndex);
  if (!item || item->FPressedPos == InvalidPressPos || !(Event->buttons() & Qt::LeftButton)) return false;
  TFireDockControlPanel* panel = item->Panel();
  if (!panel || !panel->DockManager()) return false;
  TFireDockDragDropObject* drag = panel->DockManager()->GetDragDropObject();
  if (!drag || !drag->IsDragStart()) return false;
  const QPoint pointer = Event->globalPosition().toPoint();
  const QPoint delta = item->FPressedPos - pointer;
  const qreal scale = GetControlScale(this);
  // The distance is the sum of the x and y moves, scaled for the control: 3 right and 4 down makes
  // 7, which starts a drag only if DragStartDistance·scale is below 7.
  if (std::abs(delta.x()) + std::abs(delta.y()) <= DragStartDistance * scale) return false;
  item->FPressedPos = InvalidPressPos;
  FPressedIndex = -1;
  // The tab (and possibly this bar's group) may be rebuilt while the drag starts.
  drag->ExecDrag(panel, pointer);
  // Consuming the move keeps the strip from dragging the tab itself.
  return true;
}

bool TFireDockTabBar::TabMouseRelease(QMouseEvent* Event) {
  TFireDockPanelTabItem* item = TabItem(FPressedIndex);
  // The pressed index is dropped on every release.
  FPressedIndex = -1;
  if (!item || item->FPressedPos == InvalidPressPos) return false;
  item->FPressedPos = InvalidPressPos;
  TFireDockControlPanel* panel = item->Panel();
  if (panel && panel->DockManager()) {
    TFireDockDragDropObject* drag = panel->DockManager()->GetDragDropObject();
    // A press that never moved far enough ends its armed drag here, and the release still reaches
    // the strip.
    if (drag && drag->IsDragStart()) drag->StopDrag();
  }
  return false;
}

TFireDockPanelTabBar::TFireDockPanelTabBar(TFireDockPanelManager* Manager, QWidget* Parent)
    : TFireDockTabBar(Manager, Parent) {
  SetTabPosition(DefaultTabPosition(Manager));
}

TFireDockAutoHideTabBar::TFireDockAutoHideTabBar(TFireDockPanelManager* Manager, QWidget* Parent)
    : TFireDockTabBar(Manager, Parent) {
  // The tabs of a side strip stand across it: one tab bar thick, whatever padding the
  // style gives horizontal tabs.
  FTabControl->tabBar()->setStyleSheet(
      QStringLiteral("QTabBar::tab:left, QTabBar::tab:right { padding: 8px 3px 8px 3px; min-width: 0px; min-height: 40px; }"
                     "QTabBar::tab:top, QTabBar::tab:bottom { padding: 2px 8px 2px 8px; min-height: 0px; }"));
}

// Auto-hide tabs get their own item type.
TFireDockPanelTabItem* TFireDockAutoHideTabBar::CreateTabItem() { return new TFireDockPanelAutoHideTabItem(); }

// --- TFireDockTabbedLayoutPanel ---

TFireDockTabbedLayoutPanel::TFireDockTabbedLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName)
    : TFireDockTabbedLayoutPanel(Manager, ClassName, false) {}

TFireDockTabbedLayoutPanel::TFireDockTabbedLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName,
                                                       bool DocumentBar)
    : TFireDockLayoutPanel(Manager, ClassName) {
  // Document groups get a document tab bar, and all other groups get a panel tab bar.
  FTabBar = DocumentBar ? new TFireDockDocumentTabBar(Manager, this) : new TFireDockPanelTabBar(Manager, this);
  // A tab change from the user activates the panel through SelectTab.
  FTabBar->OnChange = [this](int Index) { SelectTab(Index); };
  // The menu opens on press, not on release.
  connect(FTabBar->MenuButton(), &QAbstractButton::pressed, this, [this] { MenuButtonMouseDown(); });
  SetTabPosition(DefaultTabPosition(Manager));
}

// The children's title-bar callbacks capture this group, so they are cleared before it goes away,
// and so is OnChange.
TFireDockTabbedLayoutPanel::~TFireDockTabbedLayoutPanel() {
  for (TFireDockPanelBase* child : FChildPanelList)
    if (auto* panel = dynamic_cast<TFireDockControlPanel*>(child)) UnhookTitleBar(panel);
  FTabBar->OnChange = nullptr;
}

void TFireDockTabbedLayoutPanel::Init(TFireDockPanelBase* Panel) {
  if (!Panel) return;
  // The group takes its first panel's dock size.
  FDockSize = Panel->DockSize();
  Panel->SetParentPanel(this);
  SetActivePanel(dynamic_cast<TFireDockControlPanel*>(Panel), true, true);
}

QString TFireDockTabbedLayoutPanel::GetTitle() const { return FActivePanel ? FActivePanel->GetTitle() : QString(); }

bool TFireDockTabbedLayoutPanel::IsTitleVisible() const {
  return FTitleVisible && FActivePanel &&
         !FActivePanel->GetFeatures().Contains(TFireDockPanelFeature::DockPaneNoCaption);
}

bool TFireDockTabbedLayoutPanel::IsTabsVisible() const {
  if (IsLayoutPanelType(FParentPanel, Kind::AutoHide)) return false;
  // Tabs show for two or more panels, or for one when the active panel has
  // DockPanelAlwaysShowTabs, and never inside an auto-hide side.
  const int threshold =
      FActivePanel && FActivePanel->GetFeatures().Contains(TFireDockPanelFeature::DockPanelAlwaysShowTabs) ? 0 : 1;
  return FTabBar->GetPanelCount() > threshold;
}

bool TFireDockTabbedLayoutPanel::IsAutoHide() { return IsLayoutPanelType(FParentPanel, Kind::AutoHide); }

TFireDockTabPosition TFireDockTabbedLayoutPanel::GetTabPosition() const { return FTabBar->TabPosition(); }

void TFireDockTabbedLayoutPanel::SetTabPosition(TFireDockTabPosition Position) { FTabBar->SetTabPosition(Position); }

void TFireDockTabbedLayoutPanel::UpdateTabs() {
  for (int i = 0; i < FTabBar->GetPanelCount(); ++i) FTabBar->UpdatePanel(i);
}

void TFireDockTabbedLayoutPanel::RestoreFocus() {
  if (FActivePanel)
    FActivePanel->setFocus();
  else
    setFocus();
  if (FManager) FManager->UpdatePanelFocus();
}

void TFireDockTabbedLayoutPanel::ShowChildPanel(TFireDockControlPanel* Panel, bool Focus) {
  // Inside an auto-hide side the side shows the panel rather than this group switching its active
  // panel.
  if (auto* side = dynamic_cast<TFireDockAutoHideLayoutPanel*>(FParentPanel)) {
    side->ShowActivePanel(Panel, Focus);
    return;
  }
  SetActivePanel(Panel, Focus, true);
}

int TFireDockTabbedLayoutPanel::ActiveTabIndex() const {
  // Gives −1 when there is no active panel or it has no tab. Only control panels get tabs, so tab
  // indices and FChildPanelList positions can differ.
  for (int i = 0; i < FTabBar->GetPanelCount(); ++i)
    if (FTabBar->GetPanelByIndex(i) == FActivePanel) return i;
  return -1;
}

void TFireDockTabbedLayoutPanel::RebuildTabs() {
  // Blocked so that clearing and refilling the tabs do not activate panels through OnChange.
  FTabBar->ChangeBlocked = true;
  FTabBar->ClearTabs();
  for (TFireDockPanelBase* child : FChildPanelList)
    if (auto* panel = dynamic_cast<TFireDockControlPanel*>(child)) FTabBar->AddPanel(panel);
  // The selected tab stays the active panel's, wherever the rebuild put it.
  const int active = ActiveTabIndex();
  if (active >= 0) FTabBar->SetCurrentIndex(active);
  FTabBar->ChangeBlocked = false;
}

void TFireDockTabbedLayoutPanel::SelectTab(int Index) {
  if (Index < 0 || Index >= FTabBar->GetPanelCount()) return;
  TFireDockControlPanel* panel = FTabBar->GetPanelByIndex(Index);
  if (!panel) return;
  SetActivePanel(panel, true, true);
  // The group's title follows the active panel, so the top dock window's title bar is refreshed.
  if (auto* window = dynamic_cast<TFireDockWindow*>(TopDockWindow())) window->UpdateTitleBar();
}

void TFireDockTabbedLayoutPanel::SetActivePanel(TFireDockControlPanel* Panel, bool Focus, bool Update) {
  // Layout and tab selection change only when the panel really changes; focus is applied on every
  // call.
  if (Panel != FActivePanel) {
    FActivePanel = Panel;
    if (Update) {
      // With Update the children are laid out again within the group's own rectangle; otherwise
      // UpdatePanel(true) lays them out and passes the change to the parent.
      FEnsureSelectedTab = true;
      SetChildrenGeometry(QRectF(0, 0, FGeometry.width(), FGeometry.height()));
    } else {
      UpdatePanel(true);
    }
    const int index = ActiveTabIndex();
    if (index >= 0) {
      // Blocked so that moving the tab selection does not re-enter SelectTab.
      FTabBar->ChangeBlocked = true;
      FTabBar->SetCurrentIndex(index);
      FTabBar->ChangeBlocked = false;
    }
    UpdateMenuButton();
  }
  // Focus is set only while the group is visible.
  if (Focus && Panel && isVisible()) Panel->setFocus();
}

void TFireDockTabbedLayoutPanel::SetPreserved(bool Value) {
  if (Value == FPreserved) return;
  FPreserved = Value;
  // A preserved group keeps no geometry. The base SetGeometry is called so that this class's
  // layout does not run, and then the parent and this group re-read their layout.
  if (Value) TFireDockPanelBase::SetGeometry(QRectF());
  if (FParentPanel) FParentPanel->ChildLayoutChanged();
  ParentLayoutChanged();
}

void TFireDockTabbedLayoutPanel::AddChildPanel(TFireDockPanelBase* Panel) {
  FChildPanelList.push_back(Panel);
  // Adding a panel ends preservation. Tabs are rebuilt before activation so that ActiveTabIndex
  // finds the new tab.
  FPreserved = false;
  RebuildTabs();
  if (auto* panel = dynamic_cast<TFireDockControlPanel*>(Panel)) {
    SetActivePanel(panel, true, true);
    HookTitleBar(panel);
  }
}

void TFireDockTabbedLayoutPanel::RemoveChildPanel(TFireDockPanelBase* Panel) {
  const auto it = std::find(FChildPanelList.begin(), FChildPanelList.end(), Panel);
  // Only the first occurrence is removed; a panel that is not listed just causes a rebuild.
  if (it != FChildPanelList.end()) FChildPanelList.erase(it);
  RebuildTabs();
  // An emptied group becomes preserved.
  if (FChildPanelList.empty()) SetPreserved(true);
  auto* panel = dynamic_cast<TFireDockControlPanel*>(Panel);
  if (panel) UnhookTitleBar(panel);
  if (Panel == FActivePanel) {
    TFireDockControlPanel* next = nullptr;
    // The next active panel is the last child, or null if that child is not a control panel.
    if (!FChildPanelList.empty()) next = dynamic_cast<TFireDockControlPanel*>(FChildPanelList.back());
    SetActivePanel(next, true, true);
  }
  if (FChildPanelList.empty()) FActive = false;
}

void TFireDockTabbedLayoutPanel::HookTitleBar(TFireDockControlPanel* Panel) {
  TFireDockTitleBar* bar = Panel->GetTitleBar();
  if (!bar) return;
  // A child's close and auto-hide buttons act on the whole group; its menu button does nothing.
  bar->OnCloseClick = [this](QObject*) { TitleCloseClick(); };
  bar->OnAutoHideClick = [this](QObject*) { TitleAutoHideClick(); };
  bar->OnMenuClick = [](QObject*) {};
}

void TFireDockTabbedLayoutPanel::UnhookTitleBar(TFireDockControlPanel* Panel) {
  TFireDockTitleBar* bar = Panel->GetTitleBar();
  if (!bar) return;
  bar->OnCloseClick = nullptr;
  bar->OnAutoHideClick = nullptr;
  bar->OnMenuClick = nullptr;
}

void TFireDockTabbedLayoutPanel::TitleCloseClick() {
  if (!FManager) return;
  // With CloseGroupOnButtonClick every control child is closed, iterating a copy because the list
  // may change as panels close, and TDockUpdate spans all the closes. Otherwise only the active
  // panel is closed.
  if (FManager->CloseGroupOnButtonClick()) {
    TDockUpdate update(FManager);
    for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(FChildPanelList))
      if (dynamic_cast<TFireDockControlPanel*>(child)) FManager->CloseDockPanel(child);
  } else if (FActivePanel) {
    FManager->CloseDockPanel(FActivePanel);
  }
}

void TFireDockTabbedLayoutPanel::TitleAutoHideClick() {
  if (!FActivePanel || !FManager) return;
  // Outside a side, sizes are stored, the hooks removed and the active panel set to auto-hide.
  // Inside a side, HideGroupOnButtonClick hands the whole group to ToggleDockPanelFloat; otherwise
  // only the active panel leaves auto-hide.
  if (!IsAutoHide()) {
    StoreDockSize();
    TFireDockControlPanel* panel = FActivePanel;
    UnhookTitleBar(panel);
    FManager->SetDockPanelAutoHide(panel, true);
  } else if (FManager->HideGroupOnButtonClick()) {
    FManager->ToggleDockPanelFloat(this);
  } else {
    FManager->SetDockPanelAutoHide(FActivePanel, false);
  }
}

void TFireDockTabbedLayoutPanel::StoreDockSize() {
  // Without a layout engine the top area is assumed. Horizontal areas store the current width and
  // others the height, the other dimension stays, and this happens for the group and each
  // non-empty control child.
  const TFireDockPanelArea area =
      FManager && FManager->LayoutEngine() ? FManager->FindDockPanelArea(this) : TFireDockPanelArea::TopDockPanelArea;
  const bool horizontal = IsHorizontalArea(area);
  auto store = [&](TFireDockPanelBase* P) {
    QSizeF size = P->DockSize();
    horizontal ? size.setWidth(FGeometry.width()) : size.setHeight(FGeometry.height());
    P->SetDockSize(size);
  };
  store(this);
  for (TFireDockPanelBase* child : FChildPanelList)
    if (dynamic_cast<TFireDockControlPanel*>(child) && !child->IsEmpty()) store(child);
}

void TFireDockTabbedLayoutPanel::MenuButtonMouseDown() {
  if (!FActivePanel || !FActivePanel->Menu()) return;
  TFireDockTabBarButon* button = FTabBar->MenuButton();
  // The menu opens at the button's lower left corner.
  FActivePanel->Menu()->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// The menu button stands at the end of a strip on top; a strip at the bottom has none.
void TFireDockTabbedLayoutPanel::UpdateMenuButton() {
  FTabBar->MenuButton()->setVisible(FActivePanel && FTabBar->TabPosition() == TFireDockTabPosition::TopTabPosition &&
                                    FActivePanel->GetFeatures().Contains(TFireDockPanelFeature::DockPanelTabsMenuButton));
}

void TFireDockTabbedLayoutPanel::UpdateTabBar() {
  UpdateMenuButton();
  // A hidden bar also gets an empty geometry.
  if (!IsTabsVisible()) {
    FTabBar->hide();
    FTabBar->setGeometry(QRect());
    return;
  }
  FTabBar->show();
  // Raised so that it stays above the children.
  FTabBar->raise();
  // On top, the strip starts just below the active panel's visible title bar. Otherwise it sits at
  // the bottom edge: a group 300 high puts it at 300 − TabBarHeight.
  QRectF r(TabBarIndent, 0, FGeometry.width(), FGeometry.height());
  if (GetTabPosition() == TFireDockTabPosition::TopTabPosition) {
    TFireDockTitleBar* bar = FActivePanel ? FActivePanel->GetTitleBar() : nullptr;
    r.setTop(bar && !bar->isHidden() ? bar->height() : 0);
    r.setHeight(TabBarHeight);
  } else {
    r.setTop(r.height() - TabBarHeight);
    r.setHeight(TabBarHeight);
  }
  FTabBar->setGeometry(RectFToRect(r));
}

void TFireDockTabbedLayoutPanel::SetChildrenGeometry(const QRectF&) {
  // The argument is ignored and the group's own geometry is used. The strip height comes off the
  // tab side, and TabbedContentMargin comes off the left, the right and the side opposite the
  // strip: 300×200 with a top strip 24 high gives x from m to 300−m and y from 24 to 200−m.
  QRectF c(0, 0, FGeometry.width(), FGeometry.height());
  const int bar = FTabBar->isHidden() ? 0 : FTabBar->height();
  const bool top = GetTabPosition() == TFireDockTabPosition::TopTabPosition;
  if (top)
    c.setTop(c.top() + bar);
  else
    c.setBottom(c.bottom() - bar);
  c.setLeft(c.left() + TabbedContentMargin);
  c.setRight(c.right() - TabbedContentMargin);
  if (top)
    c.setBottom(c.bottom() - TabbedContentMargin);
  else
    c.setTop(c.top() + TabbedContentMargin);
  for (TFireDockPanelBase* child : FChildPanelList) {
    if (!dynamic_cast<TFireDockControlPanel*>(child)) continue;
    child->SetGeometry(c);
    // Every control child gets the same rectangle, and only the active one is shown.
    child->SetPanelVisible(child == FActivePanel);
  }
}

void TFireDockTabbedLayoutPanel::SetGeometry(const QRectF& Rect) {
  // The geometry is stored even while preserved, but the layout is skipped.
  TFireDockPanelBase::SetGeometry(Rect);
  if (FPreserved) return;
  // The tab bar is placed first because SetChildrenGeometry reads its height and visibility.
  UpdateTabBar();
  SetChildrenGeometry(Rect);
  // FEnsureSelectedTab, set by SetActivePanel, lasts until this layout completes.
  FEnsureSelectedTab = false;
}

void TFireDockTabbedLayoutPanel::UpdatePanel(bool ActivateChanged) {
  // Without a parent nothing happens, not even the children's layout.
  if (!FParentPanel) return;
  if (ActivateChanged) {
    // The active child overlaps the strip by one pixel with no margins, and every other child,
    // control panel or not, gets an empty rectangle and is hidden.
    QRectF r(0, 0, FGeometry.width(), FGeometry.height());
    const int bar = FTabBar->isHidden() ? 0 : FTabBar->height();
    if (GetTabPosition() == TFireDockTabPosition::TopTabPosition)
      r.setTop(r.top() + bar - 1);
    else
      r.setBottom(r.bottom() - (bar - 1));
    for (TFireDockPanelBase* child : FChildPanelList) {
      const QRectF own = child == FActivePanel ? r : QRectF();
      child->SetGeometry(own);
      child->SetPanelVisible(!own.isEmpty());
    }
  }
  FParentPanel->UpdatePanel(ActivateChanged);
}

void TFireDockTabbedLayoutPanel::ParentLayoutChanged() {
  // The title flag is reset before the base class handles the change.
  FTitleVisible = false;
  TFireDockLayoutPanel::ParentLayoutChanged();
}

int TFireDockTabbedLayoutPanel::ContainsPanel(TFireDockPanelBase* Panel) {
  // Gives 1 for the group itself, otherwise the index of the first child that contains the panel,
  // and −1 when none does.
  if (Panel == this) return 1;
  for (int i = 0; i < GetChildCount(); ++i)
    if (FChildPanelList[size_t(i)]->ContainsPanel(Panel) != -1) return i;
  return -1;
}

void TFireDockTabbedLayoutPanel::GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) {
  TFireDockPanelBase::GetMinMaxData(MinMaxSize);
  if (FChildPanelList.empty()) return;
  // The minimum is the largest child minimum plus the margins (2m wide, strip plus m high), and
  // the maximum is the smallest child maximum plus the same, raised to at least the minimum; e.g.
  // child minimum widths 100 and 150 with m = 2 give 154.
  const qreal tab = IsTabsVisible() ? TabBarHeight : 0;
  const qreal m = TabbedContentMargin;
  for (TFireDockPanelBase* child : FChildPanelList) {
    TFireDockMinMaxSize c;
    child->GetMinMaxData(c);
    MinMaxSize.MinSize.setWidth(std::max(MinMaxSize.MinSize.width(), c.MinSize.width() + 2 * m));
    MinMaxSize.MinSize.setHeight(std::max(MinMaxSize.MinSize.height(), c.MinSize.height() + tab + m));
    MinMaxSize.MaxSize.setWidth(std::min(MinMaxSize.MaxSize.width(), c.MaxSize.width() + 2 * m));
    MinMaxSize.MaxSize.setHeight(std::min(MinMaxSize.MaxSize.height(), c.MaxSize.height() + tab + m));
  }
  MinMaxSize.MaxSize.setWidth(std::max(MinMaxSize.MaxSize.width(), MinMaxSize.MinSize.width()));
  MinMaxSize.MaxSize.setHeight(std::max(MinMaxSize.MaxSize.height(), MinMaxSize.MinSize.height()));
  AdjustMinMaxClientSize(MinMaxSize, false);
}

TFireDockPanelBase* TFireDockTabbedLayoutPanel::Clone(TFireDockPanelMap* PanelMap) {
  auto* clone = new TFireDockTabbedLayoutPanel(FManager);
  clone->Assign(this, PanelMap);
  return clone;
}

void TFireDockTabbedLayoutPanel::Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) {
  TFireDockPanelBase::Assign(Source, PanelMap);
  // A source that is not a tabbed group copies only the base state.
  auto* group = dynamic_cast<TFireDockTabbedLayoutPanel*>(Source);
  if (!group) return;
  FActive = false;
  FActivePanel = nullptr;
  TFireDockPanelBase::SetGeometry(group->GetGeometry());
  FTitleVisible = false;
  FMaximized = group->FMaximized;
  TFireDockControlPanel* active = group->FActivePanel;
  // Control children are moved, not copied: each is reparented here and mapped to itself in
  // PanelMap. The loop runs over a copy in case reparenting changes the source's list.
  for (TFireDockPanelBase* child : std::vector<TFireDockPanelBase*>(group->FChildPanelList)) {
    if (!dynamic_cast<TFireDockControlPanel*>(child)) continue;
    child->SetParentPanel(this);
    if (PanelMap) (*PanelMap)[child] = child;
  }
  // The source's active panel becomes active here, without focus, only if it moved.
  if (active && active->GetParentPanel() == this) SetActivePanel(active, false, true);
}

bool TFireDockTabbedLayoutPanel::CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) {
  if (!TFireDockLayoutPanel::CanDock(Area, DragPanel, Center)) return false;
  // A side dock into a group that lies within a document layout is allowed at the centre;
  // otherwise the dragged panel must carry no document panels.
  if (IsSideArea(Area) && FindDocumentLayout(this) && Center) return true;
  return DragPanel->FindPanels(DockClassName::DocumentPanel).empty();
}

bool TFireDockTabbedLayoutPanel::CanDockInRect(const QRect&, const QPoint& ScreenPoint) {
  // A group showing a document panel takes no drop by this test. A hit counts on the active
  // panel's visible title bar or, when tabs are shown, on the tab strip.
  if (dynamic_cast<TFireDockDocumentPanel*>(FActivePanel)) return false;
  TFireDockTitleBar* bar = FActivePanel ? FActivePanel->GetTitleBar() : nullptr;
  if (bar && bar->isVisible() && bar->height() > 0 && ControlScreenRect(bar).contains(ScreenPoint)) return true;
  if (IsTabsVisible()) return FTabBar->TabStripScreenRect().contains(ScreenPoint);
  return false;
}

void TFireDockTabbedLayoutPanel::paintEvent(QPaintEvent*) {
  TFirePainter painter(this);
  painter.SetPenThickness(1);
  // The group draws a one-pixel border around itself.
  painter.DrawRect(rect(), GetStyleColor(StyleColor::TitleBarBorder));
}

}  // namespace velvorin
