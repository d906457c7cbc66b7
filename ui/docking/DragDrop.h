#pragma once
// Drag-and-drop docking. A press on a title bar or tab arms the drag; once the pointer
// has moved far enough, the dragged panel or tab group becomes a floating window that
// follows the pointer (the program moves it per pointer event, so this works with and
// without a window manager). At every step the drop target under the pointer is
// sought and a translucent preview window shows where the panel would go; the release
// docks it there (beside, into as tabs, or nowhere: it stays floating).
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "ui/base/FireForm.h"
#include "ui/base/FireGraphics.h"
#include "ui/docking/DockTypes.h"

namespace velvorin {

class TFireDockDragDropObject;

class TFireDockHighlightWindow : public TFireForm {
  Q_OBJECT
 public:
  TFireDockHighlightWindow(TFireDockDragDropObject* DragDropObject, bool FrameVisible, QWidget* Owner);
  void SetTabPosition(TFireDockTabPosition TabPostion) { FTabPosition = TabPostion; }
  void SetTabVisible(bool Visible) { FTabVisible = Visible; }
  void SetTabRect(const QRect& TabRect) { FTabRect = TabRect; }
  TFireDockTabPosition TabPosition() const { return FTabPosition; }
  QRect TabRect() const { return FTabRect; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  TFireDockDragDropObject* FDragDropObject;
  bool FFrameVisible;
  bool FTabVisible = false;
  TFireDockTabPosition FTabPosition = TFireDockTabPosition::TopTabPosition;
  QRect FTabRect;
};

class TFireDockDragDropObject : public QObject {
  Q_OBJECT
 public:
  // Outline thickness of the preview.
  static constexpr int HighlightFrameWidth = 0;
  // The new tab of the preview stands this far from the group's left edge.
  static constexpr int PreviewTabIndent = 10;

  explicit TFireDockDragDropObject(TFireDockPanelManager* Manager);
  ~TFireDockDragDropObject() override;

  // Arms a drag at a press on something draggable.
  void StartDrag() { FStartDrag = true; }
  bool IsDragStart() const { return FStartDrag; }
  // Starts dragging Panel with the pointer at the screen point Pointer: Panel gets a
  // floating window of its own (unless it already is a floating window's whole tree),
  // which follows the pointer until the left button is released; then the drop runs
  // (AcceptDrag while the drag is armed) and the drag ends (StopDrag).
  void ExecDrag(TFireDockPanelBase* Panel, const QPoint& Pointer);
  // One drag step for the pointer at Point; Ctrl looks for no target.
  void MoveDrag(const QPoint& Point, Qt::KeyboardModifiers Shift);
  // Docks the dragged panel at the target found at the last step.
  void AcceptDrag();
  void StopDrag();
  bool IsDragging() const { return FDockPanel != nullptr; }
  // Panel is going away: a drag that names it ends.
  void PanelDestroyed(TFireDockPanelBase* Panel);

  TFireDockPanelBase* DockPanel() const { return FDockPanel; }
  TFireDockPanelBase* TargetPanel() const { return FTargetPanel; }
  TFireDockPanelArea TargetArea() const { return FTargetArea; }
  bool IsAttach() const { return FAttach; }
  QRect ContainerRect() const { return FContainerRect; }
  QRect DragFrameRect() const { return FDragFrameRect; }
  TFireDockHighlightWindow* PhantomControl() const { return FPhantomControl; }
  bool IsFloatable() const { return FFloatable; }
  bool IsDockable() const { return FDockable; }

  // Exposed for tests of the drop rules.
  bool FindEdgeArea(const QRect& Rect, const QPoint& Point, TFireDockPanelBase* Panel, bool Inner);
  bool CanDockAt(TFireDockPanelBase* Panel, bool Inner, TFireDockPanelArea Area, bool Center);
  void InitDrag(TFireDockPanelBase* Panel, const QPoint& Point, const QRect& Rect);

 private:
  void FindDockTarget(const QPoint& Point);
  bool TryDockTarget(TFireDockPanelBase* Root, const QPoint& Point);
  bool CanDockInside(TFireDockPanelBase* Panel);
  QRect GetDockPreviewRect(TFireDockPanelBase* Panel, TFireDockPanelArea Area, TFireDockPanelBase* Target);
  void UpdatePhantom();
  TFireDockPanelBase* GetCentralPanel() const;
  void FreePhantom();

  TFireDockPanelManager* FManager;
  TFireDockPanelBase* FDockPanel = nullptr;
  TFireDockPanelBase* FTargetPanel = nullptr;
  TFireDockPanelArea FTargetArea = TFireDockPanelArea::LeftDockPanelArea;
  QPointer<TFireDockHighlightWindow> FPhantomControl;
  bool FStartDrag = false;
  bool FAttachLast = false;
  bool FAttach = false;
  bool FFloatable = true;
  bool FDockable = true;
  bool FUseAlphaDragDrop = true;
  QSize FTabDefaultSize{80, TabBarHeight};
  QRect FDragFrameRect;
  QRect FContainerRect;
  QPoint FLastPos;
  QPoint FSnapPoint;
};

// The preview: Rect washed in FillColor, with the new tab's shape on its side.
void DrawHighlight(TFirePainter& Painter, const QRect& Rect, bool FrameVisible, int Thickness,
                   TFireDockTabPosition TabPosition, const QRect& TabRect, TAlphaColor FillColor,
                   TAlphaColor PenColor);
// The deepest panel of Panel's tree under the screen point Point; null outside it.
TFireDockPanelBase* PanelAtPoint(TFireDockPanelBase* Panel, const QPoint& Point);

}  // namespace velvorin
