#pragma once
// The middle of the main window's dock layout: the central control node that carries
// the document area and takes whatever room the docked panels leave; and the document
// layout with its document panels and groups, kept apart from ordinary palettes by
// their drop rules.
#include "ui/docking/ControlPanel.h"
#include "ui/docking/TabbedLayoutPanel.h"

namespace velvorin {

class TFireDockCentralControl : public TFireDockPanelBase {
  Q_OBJECT
 public:
  explicit TFireDockCentralControl(TFireDockPanelManager* Manager);
  ~TFireDockCentralControl() override;
  QWidget* GetContent() const { return FContent; }
  // The old content is let go (not freed); the new one fills the node.
  void SetContent(QWidget* Content);
  void SetGeometry(const QRectF& Rect) override;
  // Empty exactly while the manager hides the central panel.
  bool IsEmpty() override;
  void GetMinMaxData(TFireDockMinMaxSize& MinMaxSize) override;
  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QPointer<QWidget> FContent;
};

// A control panel that may only be docked inside document layouts.
class TFireDockDocumentPanel : public TFireDockControlPanel {
  Q_OBJECT
 public:
  TFireDockDocumentPanel(TFireDockPanelManager* Manager, const QString& Caption);
  TFireDockPanelAreas GetAllowedAreas() const override;
  void SetGeometry(const QRectF& Rect) override;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
};

class TFireDockDocumentLayoutPanel : public TFireDockSplitLayoutPanel {
  Q_OBJECT
 public:
  explicit TFireDockDocumentLayoutPanel(TFireDockPanelManager* Manager);
  Kind GetLayoutType() const override { return Kind::Document; }
  TFireDockTabPosition GetTabPosition() const { return FTabPosition; }
  bool IsSplitEmpty() { return TFireDockLayoutPanel::IsEmpty(); }
  bool IsEmpty() override;
  // The document group of the active document panel, else the first one, else null.
  TFireDockTabbedLayoutPanel* GetActivTabbedLayout();
  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;
  bool CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) override;

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TFireDockTabPosition FTabPosition = TFireDockTabPosition::TopTabPosition;
};

class TFireDockDocumentTabbedLayoutPanel : public TFireDockTabbedLayoutPanel {
  Q_OBJECT
 public:
  explicit TFireDockDocumentTabbedLayoutPanel(TFireDockPanelManager* Manager);
  bool IsTitleVisible() const override { return false; }
  bool IsTabsVisible() const override { return true; }
  TFireDockPanelBase* Clone(TFireDockPanelMap* PanelMap) override;
  void Assign(TFireDockPanelBase* Source, TFireDockPanelMap* PanelMap) override;
  bool CanDock(TFireDockPanelArea Area, TFireDockPanelBase* DragPanel, bool Center) override;

 protected:
  void UpdateTabBar() override;
  void SetChildrenGeometry(const QRectF& Rect) override;
};

// Panel itself when it is a document layout, else the nearest such ancestor; null.
TFireDockDocumentLayoutPanel* FindDocumentLayout(TFireDockPanelBase* Panel);

}  // namespace velvorin
