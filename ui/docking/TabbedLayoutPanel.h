#pragma once
// Tab groups: control panels sharing one place, one of them shown, with a tab bar to
// switch between them, drag one out and open the active panel's menu. Every control
// panel docked in the main window or in a floating window sits in such a group, even
// alone. The tab bar kinds of the auto-hide sides and the document groups are here too.
#include <QAbstractButton>
#include <functional>

#include "ui/controls/TabControl.h"
#include "ui/docking/LayoutPanel.h"

namespace velvorin {

class TFireDockControlPanel;

// The small button at the end of a tab bar that opens the active panel's menu.
class TFireDockTabBarButon : public QAbstractButton {
  Q_OBJECT
 public:
  explicit TFireDockTabBarButon(QWidget* TabBar);
  QSize sizeHint() const override { return QSize(14, 14); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override {}
};

// The page standing for one panel in a tab bar; its caption is the panel's title.
class TFireDockPanelTabItem : public TQDLTabItem {
  Q_OBJECT
 public:
  explicit TFireDockPanelTabItem(QWidget* Parent = nullptr) : TQDLTabItem(Parent) {}
  TFireDockControlPanel* Panel() const { return FPanel; }
  void SetPanel(TFireDockControlPanel* Panel) { FPanel = Panel; }
  // Screen position of a press that may start a drag; InvalidPressPos otherwise.
  QPoint FPressedPos = InvalidPressPos;

 private:
  TFireDockControlPanel* FPanel = nullptr;
};

class TFireDockPanelAutoHideTabItem : public TFireDockPanelTabItem {
  Q_OBJECT
 public:
  using TFireDockPanelTabItem::TFireDockPanelTabItem;
};

class TFireDockTabBar : public QWidget {
  Q_OBJECT
 public:
  TFireDockTabBar(TFireDockPanelManager* Manager, QWidget* Parent);
  ~TFireDockTabBar() override;

  // Adds a tab for Panel with its title and icon.
  void AddPanel(TFireDockControlPanel* Panel);
  TFireDockControlPanel* GetPanelByIndex(int Index) const;
  int GetPanelCount() const;
  int GetCurrentIndex() const;
  void SetCurrentIndex(int Index);
  // Deletes every tab.
  void ClearTabs();
  // The tab's text becomes its panel's current title.
  void UpdatePanel(int Index);
  TFireDockTabPosition TabPosition() const { return FTabPosition; }
  void SetTabPosition(TFireDockTabPosition Position);
  TQDLTabControl* TabControl() const { return FTabControl; }
  TFireDockTabBarButon* MenuButton() const { return FMenuBtn; }
  TFireDockPanelTabItem* TabItem(int Index) const;
  // The strip's screen rectangle holding the tabs themselves.
  QRect TabStripScreenRect() const;
  QSize sizeHint() const override { return QSize(50, TabBarHeight); }
  void UpdateLayout();

  // The tab control's change event; ChangeBlocked keeps it quiet while tabs are rebuilt.
  std::function<void(int Index)> OnChange;
  bool ChangeBlocked = false;

 protected:
  virtual TFireDockPanelTabItem* CreateTabItem();
  virtual bool IsAutoHideBar() const { return false; }
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

  TFireDockPanelManager* FManager;
  TQDLTabControl* FTabControl;
  TFireDockTabBarButon* FMenuBtn;
  TFireDockTabPosition FTabPosition = TFireDockTabPosition::NoneTabPosition;
  int FIndent = 0;

 private:
  bool TabMousePress(QMouseEvent* Event);
  bool TabMouseMove(QMouseEvent* Event);
  bool TabMouseRelease(QMouseEvent* Event);
  int FPressedIndex = -1;
};

class TFireDockPanelTabBar : public TFireDockTabBar {
  Q_OBJECT
 public:
  TFireDockPanelTabBar(TFireDockPanelManager* Manager, QWidget* Parent);
};

class TFireDockAutoHideTabBar : public TFireDockTabBar {
  Q_OBJECT
 public:
  TFireDockAutoHideTabBar(TFireDockPanelManager* Manager, QWidget* Parent);
  // The strips of all four sides are one tab bar thick.
  QSize sizeHint() const override { return QSize(TabBarHeight, TabBarHeight); }

 protected:
  TFireDockPanelTabItem* CreateTabItem() override;
  bool IsAutoHideBar() const override { return true; }
};

class TFireDockDocumentTabBar : public TFireDockPanelTabBar {
  Q_OBJECT
 public:
  using TFireDockPanelTabBar::TFireDockPanelTabBar;
};

class TFireDockTabbedLayoutPanel : public TFireDockLayoutPanel {
  Q_OBJECT
 public:
  explicit TFireDockTabbedLayoutPanel(TFireDockPanelManager* Manager,
                                      const char* ClassName = DockClassName::TabbedLayoutPanel);
  ~TFireDockTabbedLayoutPanel() override;

  Kind GetLayoutType() const override { return Kind::Tabbed; }
  // Panel becomes the only tab and the active one; the group takes its dock size.
  void Init(TFireDockPanelBase* Panel);
  TFireDockControlPanel* ActivePanel() const { return FActivePanel; }
  bool IsActive() const { return FActive; }
  QString GetTitle() const;
  void SetTitleVisible(bool Visible) { FTitleVisible = Visible; }
  virtual bool IsTitleVisible() const;
  virtual bool IsTabsVisible() const;
  bool IsAutoHide() override;
  TFireDockTabPosition GetTabPosition() const;
  void SetTabPosition(TFireDockTabPosition Position);
  void UpdateTabs();
  void RestoreFocus();
  // Slides the panel out on an auto-hide side, else makes it the active tab.
  void ShowChildPanel(TFireDockControlPanel* Panel, bool Focus);
  void SetActivePanel(TFireDockControlPanel* Panel, bool Focus, bool Update);
  void SetPreserved(bool Value);
  bool IsPreserved() const { return FPreserved; }
  void RebuildTabs();
  // Whether ScreenPoint lies over the active panel's title bar or the tab strip, where
  // a dragged panel joins the group.
  bool CanDockInRect(const QRect& Rect, const QPoint& ScreenPoint);
  TFireDockTabBar* TabBar() const { return FTabBar; }
  // The active panel's title bar buttons.
  void TitleCloseClick();
  void TitleAutoHideClick();
  void StoreDockSize();

  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;
  int ContainsPanel(TFireDockPanelBase* Panel) override;
  void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) override;
  void UpdatePanel(bool ActivateChanged) override;
  void SetGeometry(const QRectF& Rect) override;
  void ParentLayoutChanged() override;
  bool CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) override;

 protected:
  // DocumentBar: the group of the document layout, with its own tab bar kind.
  TFireDockTabbedLayoutPanel(TFireDockPanelManager* Manager, const char* ClassName, bool DocumentBar);
  virtual void UpdateTabBar();
  void UpdateMenuButton();
  virtual void SetChildrenGeometry(const QRectF& Rect);
  void AddChildPanel(TFireDockPanelBase* Panel) override;
  void RemoveChildPanel(TFireDockPanelBase* Panel) override;
  void paintEvent(QPaintEvent* Event) override;
  void SelectTab(int Index);
  void MenuButtonMouseDown();
  void HookTitleBar(TFireDockControlPanel* Panel);
  void UnhookTitleBar(TFireDockControlPanel* Panel);
  int ActiveTabIndex() const;

  TFireDockControlPanel* FActivePanel = nullptr;
  TFireDockTabBar* FTabBar = nullptr;
  bool FTitleVisible = false;
  bool FActive = false;
  bool FMaximized = false;
  bool FEnsureSelectedTab = false;
  bool FPreserved = false;
};

// The tab position new groups take from the manager's default features.
TFireDockTabPosition DefaultTabPosition(TFireDockPanelManager* Manager);

}  // namespace velvorin
