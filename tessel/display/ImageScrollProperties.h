#pragma once
// The scroll bars of an image viewer with the corner piece between them and the
// status-bar area left of the horizontal bar.
#include <QScrollBar>
#include <QWidget>
#include <functional>

#include "tessel/Types.h"

namespace velvorin {

class TTesselCustomImageViewer;

class TTesselScrollProperties {
 public:
  static constexpr int32_t DefaultSize = 17;

  explicit TTesselScrollProperties(TTesselCustomImageViewer* Image);
  ~TTesselScrollProperties();
  TTesselScrollProperties(const TTesselScrollProperties&) = delete;
  TTesselScrollProperties& operator=(const TTesselScrollProperties&) = delete;

  QScrollBar* HScroll() const { return FHScroll; }
  QScrollBar* VScroll() const { return FVScroll; }
  QWidget* Corner() const { return FCorner; }
  QWidget* StatusBar() const { return FStatusBar; }
  // 0 unless the viewer shows a status bar.
  int32_t StatusBarSize() const;
  void SetStatusBarSize(int32_t Value);
  int32_t Increment() const { return FHScroll->singleStep(); }
  void SetIncrement(int32_t Value);
  void SetOnChange(std::function<void(QScrollBar* Bar)> Handler) { FOnChange = std::move(Handler); }

  // Both bars get the range 0..H / 0..V.
  void UpdateRange(int32_t HRange, int32_t VRange);
  // Lays the bars, corner and status bar around the viewport V.
  void Align(const TRect& Viewport);

 private:
  void Changed(QScrollBar* Bar);

  TTesselCustomImageViewer* FImage;
  std::function<void(QScrollBar*)> FOnChange;
  int32_t FStatusBarSize = 250;
  QWidget* FStatusBar;
  QScrollBar* FHScroll;
  QScrollBar* FVScroll;
  QWidget* FCorner;
};

}  // namespace velvorin
