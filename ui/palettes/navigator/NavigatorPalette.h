#pragma once
// The Navigator palette ("navigator"): a small picture of the active document with
// the view box (the part the document window shows). Dragging the box scrolls the
// window, the wheel zooms, the bottom row zooms (bar, out, in) and rotates the view
// (angle bar). The picture is drawn off the main thread (DocumentPreview) after the
// document changed; the view box follows the window at once.
//
// Threads: main thread.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "tools/interfaces/Tools.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"
#include "ui/palettes/navigator/DocumentPreview.h"
#include "ui/palettes/navigator/NavigatorPaletteModel.h"
#include "ui/palettes/PaletteFrame.h"
#include "ui/palettes/interfaces/Frames.h"

class QLabel;
class QMenu;

namespace velvorin {

class IDocument;
class IDocuments;
class ITools;
class TQDLComboTrackBar;
class TQDLSpeedButton;

// The picture and the view box; reports drags in picture pixels.
class TNavigatorView : public QWidget {
  Q_OBJECT
 public:
  explicit TNavigatorView(QWidget* Parent);
  void SetPicture(const QImage& Picture);
  void ClearPicture();
  // The view box in document pixels and the document's size; an empty box hides it.
  void SetViewBox(const QRectF& Box, QSizeF DocumentSize);
  const QImage& Picture() const { return FPicture; }
  // Where the picture stands in the view, and the view box there.
  QRect PictureRect() const;
  QRect ViewBoxRect() const;
  QColor ViewBoxColor = QColor(TViewBoxLine{}.Color.R, TViewBoxLine{}.Color.G, TViewBoxLine{}.Color.B);
  TViewBoxLineWidth ViewBoxLineWidth = TViewBoxLine{}.Width;

  // Asked at a press whether a drag may start.
  std::function<bool()> OnCanDrag;
  std::function<void(QPoint Delta)> OnDrag;
  // True when the turn was taken.
  std::function<bool(int Delta)> OnWheel;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void wheelEvent(QWheelEvent* Event) override;

 private:
  QImage FPicture;
  QRectF FViewBox;
  QSizeF FDocumentSize;
  bool FDragging = false;
  QPoint FLast;
};

class TNavigatorFrame : public TPaletteFrame {
  Q_OBJECT
 public:
  explicit TNavigatorFrame(std::shared_ptr<TContainer> Container);

  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;

  void UpdatePreview(int32_t DocumentID);
  void UpdateViewBox(int32_t DocumentID);
  void Reset(int32_t DocumentID);
  void Enable(bool Value);
  void SetDocument(int32_t DocumentID);

  TNavigatorView* View() const { return FView; }
  TDocumentPreview& Preview() { return FPreview; }
  TQDLComboTrackBar* ZoomBar() const { return FZoomBar; }
  TQDLComboTrackBar* AngleBar() const { return FAngleBar; }
  // Scrolls the document window as a drag of the view box by Delta picture pixels.
  void DragViewBox(QPoint Delta);
  // The options window; on OK the view box takes its colour and line width.
  void ShowOptions();
  void SetViewBoxLine(const QColor& Color, TViewBoxLineWidth Width);
  // The zoom and angle pictures' menu: grid, perspective grid, guides and impasto shown
  // or hidden through their menu commands.
  QMenu* GlyphMenu() const { return FGlyphMenu; }
  void UpdateGlyphMenu();
  // Whether the view may change now (see the model's CanNavigate) with the active tool.
  bool CanNavigate(TToolOption WhileInUse) const;
  // The wheel over the picture zooms one step per turn when the preferences let it.
  // False when the wheel is not taken.
  bool WheelZoom(int Delta);
  // The custom shortcuts that zoom and turn the view ("." and "," turn it by 5°).
  void ShortcutPressed(TKeyboardShortcutId Id);

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  std::shared_ptr<IDocument> Document() const;
  TSize PictureBound() const;
  void UpdateControls();
  void BuildGlyphMenu();
  // Runs Work with the zoom or rotate-view tool when the active tool lets the view
  // change now.
  void WithZoomTool(const std::function<void(class IZoomTool&)>& Work);
  void WithRotateTool(const std::function<void(class IRotateViewTool&)>& Work);
  // Runs a navigation through the command factory (refused while the program is
  // blocked).
  void Navigate(const std::function<void()>& Work);
  // Sets the angle bar, which turns the view as a user's change would.
  void RotateBy(int Degrees);
  void RotateToAngle(int Degrees);

  TNavigatorView* FView;
  QWidget* FBottom;
  TQDLComboTrackBar* FZoomBar;
  TQDLComboTrackBar* FAngleBar;
  TQDLSpeedButton* FZoomInBtn;
  TQDLSpeedButton* FZoomOutBtn;
  QLabel* FZoomGlyph;
  QLabel* FAngleGlyph;
  QMenu* FGlyphMenu;
  TDocumentPreview FPreview;
  int32_t FDocumentID = -1;
  bool FPreviewEnabled = true;
  QTimer* FResizeTimer;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ITools> FTools;
};

class TNavigatorFrameAccess : public INavigatorFrame {
 public:
  void UpdatePreview(int32_t DocumentID) override {
    Call([&](TNavigatorFrame& F) { F.UpdatePreview(DocumentID); });
  }
  void UpdateViewBox(int32_t DocumentID) override {
    Call([&](TNavigatorFrame& F) { F.UpdateViewBox(DocumentID); });
  }
  void Reset(int32_t DocumentID) override {
    Call([&](TNavigatorFrame& F) { F.Reset(DocumentID); });
  }
  void Enable(bool Value) override {
    Call([&](TNavigatorFrame& F) { F.Enable(Value); });
  }

 private:
  template <class F>
  static void Call(F&& Work) {
    if (TNavigatorFrame* frame = TLiveFrame<TNavigatorFrame>::Frame.data()) Work(*frame);
  }
};
using TNavigatorFrameBlockablePalette = TFrameBlockablePalette<TNavigatorFrame>;

}  // namespace velvorin
