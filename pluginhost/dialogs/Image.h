/*
 * Declares the image control for plug-in dialogs as two classes: a view widget and the control
 * that owns the plug-in's buffer. The view paints its own image, Shown, and hands mouse presses,
 * moves and releases to three callbacks. The control wraps the view, reached through W(), and
 * keeps the buffer FBitmap, the lock flag, the centring flag, the plug-in's mouse, size-changed
 * and popup-menu hooks, and the custom-cursor source. The stretch setting is not stored on the
 * control; it is held in the view's Wrap.
 */
#pragma once
// The image control of plug-in dialogs. The buffer is what the plug-in draws into;
// what the control shows is a copy made at each publication (drawing operations,
// SetPixel, FloodFill, Clear), so the plug-in's locked rows never move under it.
#include <QImage>
#include <QWidget>

#include "pluginhost/dialogs/PluginControl.h"

namespace velvorin {

class ICustomCursor;

// Only Stretch counts as stretched for GetStretch; Fit and Center both report false.
enum class TPluginImageWrap { Fit, Center, Stretch };

class TPluginImageView : public QWidget {
  Q_OBJECT
 public:
  TPluginImageView();
  // The image the view paints, kept apart from the control's buffer.
  QImage Shown;
  TPluginImageWrap Wrap = TPluginImageWrap::Fit;
  // One callback per mouse event kind; each stays empty until assigned.
  std::function<void(QMouseEvent*)> OnMouseDown, OnMouseMove, OnMouseUp;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

class TPluginImage : public TPluginWidgetControl<IPluginImage, TPluginImageView> {
 public:
  explicit TPluginImage(std::shared_ptr<ICustomCursor> CustomCursor);

  void Release() override;
  void SetSize(TSize Value) override;
  void SetPopupMenu(const std::shared_ptr<IPluginPopupMenu>& PopupMenu) override;
  void SetPixel(int32_t X, int32_t Y, TAlphaColor Value) override;
  TAlphaColor GetPixel(int32_t X, int32_t Y) override;
  void SetCursor(TPluginCursor Value) override;
  // Each setter replaces any earlier handler of its kind.
  void SetMouseDownHandler(TMouseHandler Handler) override { FMouseDownHandler = std::move(Handler); }
  void SetMouseMoveHandler(TMouseHandler Handler) override { FMouseMoveHandler = std::move(Handler); }
  void SetMouseUpHandler(TMouseHandler Handler) override { FMouseUpHandler = std::move(Handler); }
  // Only asks Qt to schedule a repaint of the view; it does not call Publish, so the buffer is not
  // copied here.
  void Repaint() override { W()->update(); }
  void LoadBitmap(const std::string& FileName) override;
  void DrawLine(TPoint P1, TPoint P2, int32_t Width, TAlphaColor Color, bool AntiAlias) override;
  void DrawLines(const std::vector<TPoint>& P, int32_t Width, TAlphaColor Color, bool AntiAlias) override;
  void DrawRect(TRect R, TAlphaColor Color) override;
  void DrawRoundRect(TRect R, TPoint E, TAlphaColor Color) override;
  void FloodFill(TPoint P, TAlphaColor Color) override;
  void CenterBitmap() override;
  TSize GetBitmapSize() override { return {FBitmap.width(), FBitmap.height()}; }
  void SetBitmapSize(TSize Value) override;
  // Always reports 4, whatever format FBitmap has.
  int32_t GetBitmapBpp() override { return 4; }
  void SetBitmapLocked(bool Value) override;
  void* GetBitmapScanline(int32_t Y) override;
  void SetStretch(bool Value) override;
  // Derived from the view's Wrap, so the control keeps no separate stretch flag.
  bool GetStretch() override { return W()->Wrap == TPluginImageWrap::Stretch; }
  void Clear() override;
  void SetSizeChangedHandler(TChangedHandler Handler) override { FSizeChangedHandler = std::move(Handler); }

  // The buffer as it is (tests).
  const QImage& Buffer() const { return FBitmap; }
  // The buffer takes a copy of Bitmap; refused while locked.
  void SetBitmap(const QImage& Bitmap) override;
  bool Locked() const { return FLocked; }

 private:
  void EnsureBitmap();
  void RefuseWhileLocked(const char* What) const;
  void Publish();
  void SizeChanged();
  void Fire(TMouseHandler& Handler, QMouseEvent* Event);

  std::shared_ptr<ICustomCursor> FCustomCursor;
  QImage FBitmap;
  bool FCentered = false;
  // Read by Locked(); while set, SetBitmap refuses to replace the buffer.
  bool FLocked = false;
  // Starts as the left button until a press sets it.
  TPluginMouseButton FPressedButton = TPluginMouseButton::Left;
  TMouseHandler FMouseDownHandler, FMouseMoveHandler, FMouseUpHandler;
  TChangedHandler FSizeChangedHandler;
  std::shared_ptr<IPluginPopupMenu> FPopupMenu;
};

}  // namespace velvorin
