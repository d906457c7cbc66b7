#pragma once
// The application-facing docking classes. TQDLDockArea is the dock manager placed on
// the main window: it turns palette and tool bar frames (TQDLDockFrame) into control
// panels with the features, areas and sizes their style asks for. The main layout
// control (TFireDockMainFormLayout) is how a manager fills its site.
//
// A main window builds its docking like this:
//   auto* area = new TQDLDockArea(centralWidget);          // fills centralWidget
//   area->SetCentralControl(documentArea);                 // the document tabs
//   TFireDockControlPanel* layers = area->AddDockPanel(layersFrame,
//       TFireDockPanelArea::RightDockPanelArea, nullptr);  // docked right of the documents
//   area->AddDockPanel(historyFrame, TFireDockPanelArea::InsideDockPanelArea, layers);  // a tab beside it
//   area->SaveToFile(path); area->LoadFromFile(path);      // panels are found by frame Ident
#include <QWidget>

#include "ui/base/DockFrame.h"
#include "ui/docking/DockManager.h"

namespace velvorin {

class TFireDockControlPanel;

class TFireDockMainFormLayout : public QWidget {
  Q_OBJECT
 public:
  explicit TFireDockMainFormLayout(QWidget* Parent);
  ~TFireDockMainFormLayout() override;
  TFireDockPanelManager* DockPanelManager() const { return FDockPanelManager; }
  // The old manager lets go of this layout; the new one takes it and re-attaches its tree.
  void SetDockPanelManager(TFireDockPanelManager* Manager);
  QWidget* GetMenuBar() const { return FMenuBar; }
  void SetMenuBar(QWidget* Value) { FMenuBar = Value; }
  QWidget* GetStatusBar() const { return FStatusBar; }
  void SetStatusBar(QWidget* Value) { FStatusBar = Value; }
  QWidget* GetCentralControl() const { return FCentralControl; }
  void SetCentralControl(QWidget* Value) { FCentralControl = Value; }
  void UpdateGeometry();

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  // Follows the size of the site it fills.
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  TFireDockPanelManager* FDockPanelManager = nullptr;
  QWidget* FMenuBar = nullptr;
  QWidget* FStatusBar = nullptr;
  QWidget* FCentralControl = nullptr;
};

class TQDLCustomDockArea : public TFireDockPanelManager {
  Q_OBJECT
 public:
  // The dock area's defaults add: no caption, tabs always shown and on top, the tab
  // bar's menu button, and a caption for floating windows.
  explicit TQDLCustomDockArea(QWidget* Site = nullptr);

  // The control panel for Frame, closed (not docked); null for a null frame. Throws
  // std::invalid_argument for a property bar frame ("Frame with style PropertyBar is
  // not supported for docking").
  TFireDockControlPanel* AddDockPanel(TQDLDockCustomFrame* Frame);
  // The same, docked at Area of TargetPanel with the frame's minimum size.
  TFireDockControlPanel* AddDockPanel(TQDLDockCustomFrame* Frame, TFireDockPanelArea Area,
                                      TFireDockPanelBase* TargetPanel);
  TFireDockControlPanel* AddDockPanel(TQDLDockCustomFrame* Frame, QSizeF DefaultSize, TFireDockPanelArea Area,
                                      TFireDockPanelBase* TargetPanel);
  using TFireDockPanelManager::AddDockPanel;

  static void CheckFrameStyle(const TQDLDockCustomFrame* Frame);
  static QSizeF GetFrameMinSize(const TQDLDockCustomFrame* Frame);
  static QSizeF GetFrameMaxSize(const TQDLDockCustomFrame* Frame);
  static TFireDockPanelAreas GetFrameAllowedAreas(const TQDLDockCustomFrame* Frame);
  static TFireDockPanelFeatures GetFrameFeatures(TFireDockPanelFeatures Features, const TQDLDockCustomFrame* Frame);
};

class TQDLDockArea : public TQDLCustomDockArea {
  Q_OBJECT
 public:
  using TQDLCustomDockArea::TQDLCustomDockArea;
};

}  // namespace velvorin
