#pragma once
// The public face of the docking framework. One manager sits on a window (its site)
// and owns the dock tree (through its layout engine), the drag-and-drop object and the
// theme. Everything that changes the tree from outside goes through it: adding and
// inserting control panels beside a target, showing, closing, floating, docking back
// and auto-hiding them, the central control (the document area), the layout lock, and
// saving and loading the layout.
//
// Every change runs inside the update bracket (BeginUpdate/EndUpdate, nesting); only
// the outermost EndUpdate removes empty layout panels and windows and lays the trees
// out, once. Each operation opens its own bracket, so one call is complete when it
// returns; callers group several changes in one bracket of their own.
//
// Threads: main thread only.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSizeF>
#include <memory>
#include <string>
#include <vector>

#include "ui/docking/DockPanel.h"
#include "ui/docking/DockTypes.h"

namespace velvorin {

class TStream;
class TFireDockLayoutEngine;
class TFireDockDragDropObject;
class TFireThemeManager;
class TFireDockMainFormLayout;
class TFireDockSplitLayoutPanel;
class TFireDockDocumentLayoutPanel;
class TFireDockWindow;
class TFireDockControlPanel;

class TFireDockPanelManager : public QObject {
  Q_OBJECT
 public:
  // Site: the widget the manager's main layout fills (null: none yet).
  explicit TFireDockPanelManager(QWidget* Site = nullptr);
  ~TFireDockPanelManager() override;

  // --- site ---
  QWidget* SiteControl() const;
  void SetSite(QWidget* Parent);
  // The control that holds the main tree on the site.
  TFireDockMainFormLayout* DockLayout() const { return FLayout; }
  void SetDockLayout(TFireDockMainFormLayout* Layout) { FLayout = Layout; }
  TFireThemeManager* Theme() const { return FThemeManager.get(); }
  // The window floating dock windows stay above.
  QWidget* OwnerWindow() const;

  // --- update bracket ---
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  void RecalcLayout();
  bool IsNormalState() const { return FState == TFireDockManagerState::dsNormalState; }
  bool LayoutCreated() const { return FLayoutCreated; }

  // --- engine ---
  TFireDockLayoutEngine* LayoutEngine() const { return FLayoutEngine.get(); }
  // The engine new panels register with: the one being loaded while a layout loads.
  TFireDockLayoutEngine* CurrentLayoutEngine() const;
  void SetLayoutEngine(std::unique_ptr<TFireDockLayoutEngine> Engine);
  TFireDockSplitLayoutPanel* GetLayoutPanel() const;
  TFireDockDocumentLayoutPanel* GetCentralDocumentPanel();
  TFireDockPanelArea FindDockPanelArea(TFireDockPanelBase* Panel) const;

  // --- adding and placing ---
  TFireDockControlPanel* AddDockPanel(const QString& Title, TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel);
  TFireDockControlPanel* AddDockPanel(const QString& Title, QSizeF DefaultSize, TFireDockPanelArea Area,
                                      TFireDockPanelBase* TargetPanel);
  void InsertDockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel);
  void InsertDockPanel(TFireDockPanelBase* Panel, QSizeF DefaultSize, TFireDockPanelArea Area,
                       TFireDockPanelBase* TargetPanel);
  // Puts Panel at the side Area of TargetPanel (the root when null); a control panel
  // goes in a new tab group. Inside places like Top.
  void DockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel);
  void RemoveDockPanel(TFireDockPanelBase* Panel);
  void ClearDockPanels();
  void MoveDockPanel(TFireDockPanelBase* Panel, TFireDockPanelArea Area, TFireDockPanelBase* TargetPanel);
  // The control panels of Panel join the group of TargetPanel as tabs.
  void DockPanelAsTab(TFireDockPanelBase* Panel, TFireDockPanelBase* TargetPanel);
  void DockPanelAsDocuments(TFireDockPanelBase* Source, TFireDockPanelArea Area, TFireDockPanelBase* Target);
  // Panel in a new floating window at ScreenRect.
  TFireDockWindow* AddDockWindow(TFireDockPanelBase* Panel, const QRect& ScreenRect);

  // --- showing, closing, floating, auto-hiding ---
  void ShowDockPanel(TFireDockPanelBase* Panel, bool SetFocus);
  void CloseDockPanel(TFireDockPanelBase* Panel);
  void SetDockPanelFloat(TFireDockPanelBase* Panel, bool Float);
  void SetDockPanelAutoHide(TFireDockPanelBase* Panel, bool AutoHide);
  bool IsDockPanelClosed(TFireDockPanelBase* Panel) const;
  bool IsDockPanelFloat(TFireDockPanelBase* Panel) const;
  bool IsDockPanelAutoHide(TFireDockPanelBase* Panel) const;
  // Sends docked panels to their floating places and floating or auto-hidden ones to
  // their docking places.
  void ToggleDockPanelFloat(TFireDockPanelBase* Panel);
  bool MovePanelToOwner(TFireDockControlPanel* Panel, TFireDockPanelBase* Owner);
  void AutoHideDockPanel(TFireDockPanelBase* Panel);
  void BringDockPanelToFront(TFireDockPanelBase* Panel);
  void CloseAutoHidePanels(bool Animated);
  TFireDockPanelBase* GetPanelOwner(TFireDockPanelBase* Panel, bool Floating) const;

  // --- activation ---
  TFireDockControlPanel* GetActiveDockPanel() const { return FActivePanel; }
  void SetPanelActive(TFireDockControlPanel* Panel, bool Active);
  void UpdatePanelFocus();

  // --- central control ---
  QWidget* CentralControl() const;
  void SetCentralControl(QWidget* Control);
  bool CentralPanelVisible() const { return FCentralPanelVisible; }
  void SetCentralPanelVisible(bool Value);
  QSizeF MinClientSize() const { return FMinClientSize; }

  // --- settings ---
  qreal GetMargin() const { return FMargin; }
  void SetMargin(qreal Value) { FMargin = Value; }
  const QString& GetWindowTitle() const { return FWindowTitle; }
  void SetWindowTitle(const QString& Value) { FWindowTitle = Value; }
  bool IsDockPanelFullContentsWhileDraggingShown() const { return FShowDockWindowFullContentsWhileDragging; }
  void SetDockPanelFullContentsWhileDraggingShown(bool Value) { FShowDockWindowFullContentsWhileDragging = Value; }
  bool IsDockPanelTransparentWhileDragging() const { return FPanelTransparent; }
  void SetDockPanelTransparentWhileDragging(bool Value) { FPanelTransparent = Value; }
  TFireDockPanelFeatures GetDefaultFeatures() const { return FDefaultPanelFeatures; }
  void SetDefaultFeatures(TFireDockPanelFeatures Value) { FDefaultPanelFeatures = Value; }
  // While locked, splitters, tabs, title bars and floating windows start no drag.
  bool IsLayoutLocked() const { return FLayoutLocked; }
  void SetLayoutLocked(bool Value) { FLayoutLocked = Value; }
  bool CloseGroupOnButtonClick() const { return FCloseGroupOnButtonClick; }
  void SetCloseGroupOnButtonClick(bool Value) { FCloseGroupOnButtonClick = Value; }
  bool HideGroupOnButtonClick() const { return FHideGroupOnButtonClick; }
  void SetHideGroupOnButtonClick(bool Value) { FHideGroupOnButtonClick = Value; }
  TFireDockDragDropObject* GetDragDropObject() const { return FDragDropObject.get(); }
  void BestFit();

  // --- the layout file ---
  // Writes the whole layout as an XML document (sizes in the C locale).
  void SaveToStream(TStream& Stream);
  // Rebuilds the layout from Stream; false (and the layout as it was) when the
  // document is not a layout or names panels, classes or places that do not exist.
  bool LoadFromStream(TStream& Stream);
  // Written to a temporary file and renamed over FileName; false when that fails.
  bool SaveToFile(const std::string& FileName);
  // False when the file cannot be read or LoadFromStream refuses it.
  bool LoadFromFile(const std::string& FileName);

  // --- notifications ---
  TFireDockPanelNotifyEvent OnActivation, OnDeactivation, OnShowPanel, OnClosePanel, OnAutoHidePanel, OnFloatPanel;

  // The framework's focus change (also reached through QApplication::focusChanged).
  void FocusChangingHandler(QWidget* NewFocus);
  void StyleChangedHandler();
  // A panel is going away: the manager and its drag object forget it.
  void PanelDestroyed(TFireDockPanelBase* Panel);
  // Frees Panel once control is back in the event loop (it may be on the call stack),
  // or with the manager, whichever comes first.
  void FreePanelLater(TFireDockPanelBase* Panel);

 protected:
  void CreateLayoutEngine();
  void RememberPanelOwners();
  void ApplyUpdate();
  bool Notify(const TFireDockPanelNotifyEvent& Event, TFireDockPanelBase* Panel);

 private:
  QRect FitToDesktop(QRect Rect) const;

  int FStyleChangedId = 0;
  QMetaObject::Connection FFocusConnection;
  std::unique_ptr<TFireThemeManager> FThemeManager;
  int FUpdateCount = 0;
  TFireDockManagerState FState = TFireDockManagerState::dsNormalState;
  std::unique_ptr<TFireDockLayoutEngine> FLayoutEngine;
  std::unique_ptr<TFireDockDragDropObject> FDragDropObject;
  TFireDockControlPanel* FActivePanel = nullptr;
  QPointer<QWidget> FControlLastFocus;
  QString FWindowTitle;
  qreal FMargin = 0;
  TFireDockPanelFeatures FDefaultPanelFeatures = DefaultDockPanelFeatures;
  bool FShowDockWindowFullContentsWhileDragging = false;
  bool FPanelTransparent = true;
  bool FCentralPanelVisible = true;
  bool FLayoutCreated = false;
  bool FCloseGroupOnButtonClick = false;
  bool FHideGroupOnButtonClick = true;
  bool FLayoutLocked = false;
  bool FDestroying = false;
  QSizeF FMinClientSize{250, 250};
  TFireDockMainFormLayout* FLayout = nullptr;
  std::vector<QPointer<TFireDockPanelBase>> FPendingFree;
};

// RAII for the update bracket.
class TDockUpdate {
 public:
  explicit TDockUpdate(TFireDockPanelManager* Manager) : FManager(Manager) {
    if (FManager) FManager->BeginUpdate();
  }
  ~TDockUpdate() {
    if (FManager) FManager->EndUpdate();
  }
  TDockUpdate(const TDockUpdate&) = delete;
  TDockUpdate& operator=(const TDockUpdate&) = delete;

 private:
  TFireDockPanelManager* FManager;
};

}  // namespace velvorin
