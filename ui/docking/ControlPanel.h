#pragma once
// The leaf of the dock tree: one content control (a palette or tool bar frame) under
// a title bar, with its title, tool tip, icon and menus, the features that say what
// the user may do with it, where it may be docked, its size limits and the places it
// remembers. It offers the Float, Dock, Auto Hide, Hide and Visible actions.
#include <QAction>
#include <QImage>
#include <QMenu>

#include "ui/docking/DockPanel.h"

namespace velvorin {

class TFireDockTitleBar;

// Title bar above (or beside) the content.
class TFireDockControlPanelLayout : public QWidget {
  Q_OBJECT
 public:
  explicit TFireDockControlPanelLayout(QWidget* Parent);
  TFireDockTitleBar* GetTitleBar() const { return FTitleBar; }
  // The old title bar is freed.
  void SetTitleBar(TFireDockTitleBar* TitleBar);
  QWidget* GetContent() const { return FContent; }
  // The old content is let go (not freed); the new one is shown here.
  void SetContent(QWidget* Content);
  TFireDockControlPanel* GetPanel() const;
  void UpdateLayout();
  QRectF ContentRect() const { return FContentRect; }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  TFireDockTitleBar* FTitleBar = nullptr;
  QPointer<QWidget> FContent;
  bool FVerticalTitleBar = false;
  QRectF FContentRect;
};

class TFireDockControlPanel : public TFireDockPanelBase {
  Q_OBJECT
 public:
  TFireDockControlPanel(TFireDockPanelManager* Manager, const QString& Title,
                        const char* ClassName = DockClassName::ControlPanel);
  ~TFireDockControlPanel() override;

  QWidget* GetContent() const;
  void SetContent(QWidget* Content);
  const QString& GetTitle() const { return FTitle; }
  void SetTitle(const QString& Title);
  const QString& GetToolTip() const { return FToolTip; }
  void SetToolTip(const QString& ToolTip) { FToolTip = ToolTip; }
  const QImage& GetIcon() const { return FIcon; }
  void SetIcon(const QImage& Icon) { FIcon = Icon; }
  QMenu* GetMenuButton() const { return FMenuButton; }
  void SetMenuButton(QMenu* Menu);
  // The content's own menu (not owned), shown by the tab bar's menu button.
  QMenu* Menu() const { return FMenu; }
  void SetMenu(QMenu* Menu) { FMenu = Menu; }
  // The effective features: the panel's own ones within the manager's defaults.
  TFireDockPanelFeatures GetFeatures() const;
  TFireDockPanelFeatures OwnFeatures() const { return FFeatures; }
  void SetFeatures(TFireDockPanelFeatures Features);
  virtual TFireDockPanelAreas GetAllowedAreas() const { return FAllowedAreas; }
  void SetAllowedAreas(TFireDockPanelAreas Areas) { FAllowedAreas = Areas; }
  bool IsAreaAllowed(TFireDockPanelArea Area) const;
  TFireDockInsideDockAreas GetAllowedInsideAreas() const { return FAllowedInsideAreas; }
  void SetAllowedInsideAreas(TFireDockInsideDockAreas Areas) { FAllowedInsideAreas = Areas; }
  bool IsInsideAreaAllowed(TFireDockInsideDockArea Area) const;
  TFireDockControlPanelInfo& GetInfo() { return FInfo; }
  TFireDockTitleBar* GetTitleBar() const;
  TFireDockControlPanelLayout* PanelLayout() const { return FLayout; }
  int DockId() const { return FDockId; }
  void SetDockId(int Value) { FDockId = Value; }
  // 0 x 0 means not set.
  QSizeF MinSize() const { return FMinMaxSize.MinSize; }
  void SetMinSize(const QSizeF& Size) { FMinMaxSize.MinSize = Size; }
  QSizeF MaxSize() const { return FMinMaxSize.MaxSize; }
  void SetMaxSize(const QSizeF& Size) { FMinMaxSize.MaxSize = Size; }

  bool IsValid() const { return GetContent() != nullptr; }
  bool IsClosed() const { return FParentPanel == nullptr; }
  bool IsActive() const;
  bool IsAutoHide() override;
  bool IsFloat() const;
  void ShowPanel();
  void Activate() { ShowPanel(); }
  void ClosePanel();
  void Deactivate();
  void SetFloat(bool Float);
  void SetAutoHide(bool AutoHide);

  QAction* AutoHideAction() const { return FAutoHideAction; }
  QAction* FloatAction() const { return FFloatAction; }
  QAction* DockAction() const { return FDockAction; }
  QAction* HideAction() const { return FHideAction; }
  QAction* VisibleAction() const { return FVisibleAction; }
  QAction* GetVisibleAction() const { return FVisibleAction; }
  void UpdateActions();

  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void SetGeometry(const QRectF& Rect) override;
  void ParentLayoutChanged() override;
  void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void CreateLayout();

  QAction* FAutoHideAction = nullptr;
  QAction* FFloatAction = nullptr;
  QAction* FDockAction = nullptr;
  QAction* FHideAction = nullptr;
  QAction* FVisibleAction = nullptr;
  QMenu* FMenuButton = nullptr;
  QImage FIcon;
  QString FTitle;
  QString FToolTip;
  TFireDockPanelFeatures FFeatures = DefaultDockPanelFeatures;
  TFireDockPanelAreas FAllowedAreas = AllDockPanelAreas;
  TFireDockControlPanelInfo FInfo;
  TFireDockControlPanelLayout* FLayout = nullptr;
  int FDockId = 0;
  TFireDockInsideDockAreas FAllowedInsideAreas = AllInsideDockAreas;
  TFireDockMinMaxSize FMinMaxSize = TFireDockMinMaxSize::Empty();
  QMenu* FMenu = nullptr;
};

}  // namespace velvorin
