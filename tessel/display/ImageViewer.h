#pragma once
// An image control that scrolls: scroll bars around the viewport, the document's
// position from the bars, centring of small documents, and an optional margin that
// lets the document scroll until 150 pixels of it remain in view.
#include <functional>
#include <memory>

#include "tessel/display/Image.h"
#include "tessel/display/ImageScrollProperties.h"

namespace velvorin {

using TTesselImageAllowScrollEvent = std::function<void(QObject* Sender, bool& AllowScroll)>;

class TTesselCustomImageViewer : public TTesselCustomImage {
  Q_OBJECT
 public:
  explicit TTesselCustomImageViewer(QWidget* Parent = nullptr);
  ~TTesselCustomImageViewer() override;

  TTesselScrollProperties* ScrollBars() const { return FScrollBars.get(); }
  int32_t ScrollBarSize() const { return FScrollBarSize > 0 ? FScrollBarSize : TTesselScrollProperties::DefaultSize; }
  void SetScrollBarSize(int32_t Value);
  void SetOnScroll(TTesselImageNotifyEvent Handler) { FOnScroll = std::move(Handler); }
  void SetOnAllowScroll(TTesselImageAllowScrollEvent Handler) { FAllowScroll = std::move(Handler); }
  void SetOnPaint(TTesselImageNotifyEvent Handler) { FOnPaint = std::move(Handler); }

  TRect GetViewportRect() override;
  void SetOptions(TTesselImageBoxOptions Value) override;
  void SetDocument(TTesselDocument* Value) override;

  virtual void Scroll(int32_t Dx, int32_t Dy);
  virtual void ScrollToCenter(int32_t X, int32_t Y);
  // With ExpandedViewport the image point ends under the mouse pointer.
  virtual void ScrollToCursor(int32_t X, int32_t Y);
  virtual void CenterViewport();
  virtual TSize GetViewportExpansion() { return FViewportExpansion; }
  void InvalidateViewportCache() { FViewportCacheValid = false; }
  void UpdateScrollBars();
  bool AllowScroll();

 protected:
  virtual void DoScroll();
  virtual void ScrollBarChanged(QScrollBar* Bar);
  virtual void UpdateOffset();
  virtual void UpdateScrollRange();
  void UpdateViewportExpansion();
  void DoScaleChange() override;
  void Paint(const TRect& EventRect) override;
  void Resize() override;
  // Runs Change with the viewer's own bar moves marked as such.
  template <class TChange>
  void ScrollUpdate(TChange Change) {
    ++FScrollUpdateCount;
    try {
      Change();
    } catch (...) {
      --FScrollUpdateCount;
      throw;
    }
    --FScrollUpdateCount;
  }

  int32_t FScrollBarSize = 0;
  std::unique_ptr<TTesselScrollProperties> FScrollBars;
  TTesselImageNotifyEvent FOnScroll;
  TTesselImageAllowScrollEvent FAllowScroll;
  TTesselImageNotifyEvent FOnPaint;
  int32_t FScrollUpdateCount = 0;
  TRect FViewportCache;
  bool FViewportCacheValid = false;
  TSize FViewportExpansion;
};

class TTesselImageViewer : public TTesselCustomImageViewer {
  Q_OBJECT
 public:
  using TTesselCustomImageViewer::TTesselCustomImageViewer;
};

}  // namespace velvorin
