#pragma once
// Windows holding a dock tree of their own. A floating dock window is a frameless tool
// window (staying above the main window) with a title bar above its root split panel.
// An auto-hide window is one side of the main window: a strip with the side's tab bar,
// and the side's auto-hide layout panel, which slides out over the main layout.
#include <QPointer>
#include <QRectF>

#include "ui/base/FireForm.h"
#include "ui/docking/DockPanel.h"

namespace velvorin {

class TFireDockLayoutPanel;
class TFireDockTitleBar;
class TFireDockControlPanel;
class TFireDockDocumentLayoutPanel;
class TFireDockAutoHideLayoutPanel;
class TFireDockAutoHideTabBar;
class TFireDockWindow;
class TFireDockLayoutEngine;

class TFireDockCustomWindow : public TFireDockWindowBase {
 public:
  explicit TFireDockCustomWindow(TFireDockPanelManager* Manager) : FManager(Manager) {}
  TFireDockLayoutPanel* GetLayoutPanel() const { return FRootPanel; }
  // The root of the window's tree; the old root is let go.
  virtual void SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel);
  TFireDockPanelManager* DockManager() const { return FManager; }

 protected:
  TFireDockPanelManager* FManager;
  TFireDockLayoutPanel* FRootPanel = nullptr;
};

// The floating window's form: moved by the program, freed after its window.
class TFireDockWindowForm : public TFireForm {
  Q_OBJECT
 public:
  TFireDockWindowForm(TFireDockWindow* DockWindow, QWidget* Owner);
  // Freed with its owner before its window: the window's tree is let go first.
  ~TFireDockWindowForm() override;
  TFireDockWindow* DockWindow() const { return FDockWindow; }
  void ForgetDockWindow() { FDockWindow = nullptr; }
  // Size limits from the tab groups of the window's tree; then a size outside them
  // gives way.
  void UpdateConstraints();
  void FitToConstraints();

 protected:
  void DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers) override;
  // The window the user last pressed in comes first in the engine's list.
  void WindowPressed() override;
  void resizeEvent(QResizeEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;

 private:
  TFireDockWindow* FDockWindow;
};

// The title bar above the window's root panel.
class TFireDockWindowLayout : public QWidget {
  Q_OBJECT
 public:
  explicit TFireDockWindowLayout(QWidget* Parent);
  QWidget* GetTitleBar() const { return FTitleBar; }
  void SetTitleBar(QWidget* TitleBar);
  QWidget* GetCentralControl() const { return FCentralControl; }
  void SetCentralControl(QWidget* Control);
  QSizeF GetMinimumSize() const;
  QSizeF GetMaximumSize() const;
  void UpdateLayout();
  QRectF TitleRect() const { return FTitleRect; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  QRectF FTitleRect;
  QWidget* FTitleBar = nullptr;
  bool FVerticalTitleBar = false;
  QWidget* FCentralControl = nullptr;
};

class TFireDockWindow : public TFireDockCustomWindow {
 public:
  explicit TFireDockWindow(TFireDockPanelManager* Manager);
  ~TFireDockWindow() override;

  void Show() override;
  void Hide() override;
  void DoRaise() override;
  bool IsVisible() const override;

  // Gives an empty window its tree: a split root holding Panel (in a tab group, or in
  // a document layout for a document panel).
  void InitWindow(TFireDockPanelBase* Panel);
  // Hides the window; a root without children is let go.
  void FinitWindow();
  void CheckToFinalize();
  void SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel) override;
  void ShowOnScreen(const QRect& Rect);
  void UpdateGeometry();
  // Titles, title bar visibility and size limits after the tree changed.
  void UpdatePanel(bool ActivateChanged);
  void UpdatePosition() { FLoadRect = QRectF(); }
  void UpdateTitleBar();
  // The active panel of the window's only tab group; null with none or several.
  TFireDockControlPanel* SelectedPanel() const;
  // Closes every closable control panel of the window.
  void CloseDockPanel();
  void FocusChanged() {}
  void ChildLayoutChanged();
  void SetTitle(const QString& Title);
  TFireDockWindowForm* GetForm() const { return FForm; }
  TFireDockTitleBar* TitleBar() const { return FTitleBar; }
  TFireDockWindowLayout* Layout() const { return FLayout; }
  void UpdateStyle();
  // The form moved during a drag: one drag step at the pointer.
  void WindowMoved(const QPoint& Pointer, Qt::KeyboardModifiers Modifiers);
  QRect GetScreenGeometry() const;
  void SetScreenGeometry(const QRect& Rect);
  QSizeF DockSize() const { return FDockSize; }
  void SetDockSize(const QSizeF& Size) { FDockSize = Size; }
  // The form is going away with the window it belonged to: the tree survives it.
  void FormDestroyed();

 private:
  TFireDockTitleBar* FTitleBar = nullptr;
  TFireDockDocumentLayoutPanel* FDocumentLayoutPanel = nullptr;
  QPointer<TFireDockWindowForm> FForm;
  TFireDockWindowLayout* FLayout = nullptr;
  QRectF FLoadRect;
  bool FActive = false;
  QSizeF FDockSize;
  TFireDockLayoutEngine* FEngine = nullptr;  // the engine whose window list holds it
};

class TFireDockAutoHideWindow : public TFireDockCustomWindow {
 public:
  TFireDockAutoHideWindow(TFireDockPanelManager* Manager, TFireDockPanelArea DockArea);
  ~TFireDockAutoHideWindow() override;

  void Show() override;
  void Hide() override;
  void DoRaise() override;
  bool IsVisible() const override;

  void SetLayoutPanel(TFireDockLayoutPanel* LayoutPanel) override;
  // The strip and the auto-hide panel become children of the manager's dock layout.
  void UpdateDockSite();
  TFireDockAutoHideLayoutPanel* GetAutoHidePanel() const { return FAutoHidePanel; }
  TFireDockPanelArea GetDockArea() const { return FDockArea; }
  void SetDockArea(TFireDockPanelArea Area);
  int GetTabBarSize() const;
  qreal GetPanelDockSize(TFireDockPanelBase* Panel) const;
  // Takes the side's strip from Rect and answers what is left.
  QRectF SetGeometryEx(const QRectF& Rect);
  // Places the tab bar and the slid-out panel.
  void UpdateGeometryEx();
  void UpdateGeometry();
  void DoRebuildTabs();
  // Joins the control panels of Panel to the side's group that was their docking owner.
  bool FindTabbedPanelToHide(TFireDockPanelBase* Panel);
  // Whether Control is the strip, the side's panel, or inside one of them.
  bool Contains(const QWidget* Control) const;
  void CloseActivePanel(bool Animated);
  void AttachPanels(TFireDockPanelBase* Target, const TFireDockPanelArray& Panels, TFireDockPanelFeature Feature);
  TFireDockAutoHideTabBar* TabBar() const { return FTabBar; }
  QWidget* Strip() const { return FLayout; }
  QRectF BarRect() const { return FBarRect; }
  QRectF WindowRect() const { return FWindowRect; }
  void TabChanged(int Index);

 private:
  QPointer<QWidget> FLayout;
  TFireDockAutoHideTabBar* FTabBar = nullptr;
  QRectF FBarRect;
  TFireDockAutoHideLayoutPanel* FAutoHidePanel = nullptr;
  TFireDockPanelArea FDockArea;
  QRectF FWindowRect;
  bool FHorizontal = false;
};

}  // namespace velvorin
