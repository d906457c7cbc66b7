#pragma once
// The clone-source crosshair: while a cloning stroke is painted, a small cross and a
// circle of the brush size mark, on the clone source's view, the point colour is being
// taken from. The source point comes from the paint engine's clone mapping, which the
// engine publishes for readers on other threads. Main thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "tools/Overlay.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

class TPaintCore;

class TPaintingToolCrosshairOverlay : public TBaseToolOverlay {
 public:
  explicit TPaintingToolCrosshairOverlay(TTesselOverlayCollection* Collection) : TBaseToolOverlay(Collection) {}
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TPaintingToolCrosshairOverlay>; }

  // Size in document pixels; at least 14, so the circle surrounds the cross.
  void Draw(int32_t X, int32_t Y, int32_t Size, bool DoRepaint);
  void Clear(bool DoRepaint);
  void Invalidate() { Clear(true); }
  // A document position in the overlay's viewport.
  TPoint ConvertPos(const TPoint& P) const;
  void Repaint();
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override;
  TRect GetRect(const TPoint& P) const;
  const TPoint& Position() const { return FPosition; }
  int32_t Size() const { return FSize; }

 private:
  TPoint FPosition{INT32_MAX, INT32_MAX};
  int32_t FSize = 0;
  TRect FLastUpdateRect;
};

class TPaintingToolCrosshair {
 public:
  TPaintingToolCrosshair(std::shared_ptr<IDocuments> Documents, TPaintCore* PaintCore)
      : FDocuments(std::move(Documents)), FPaintCore(PaintCore) {}
  virtual ~TPaintingToolCrosshair();

  // On the clone source's window, which may differ from the painted one.
  void Show(int32_t DocumentID);
  // X, Y: a position in the painted document.
  void Draw(int32_t X, int32_t Y);
  void Remove();
  TPaintingToolCrosshairOverlay* Overlay() const { return FOverlay; }

 protected:
  virtual bool GetEnabled() = 0;
  virtual int32_t GetSize() = 0;

 private:
  TPaintingToolCrosshairOverlay* FOverlay = nullptr;
  TPoint FLastUpdatePos{-2147483647, -2147483647};
  std::shared_ptr<IDocuments> FDocuments;
  TPaintCore* FPaintCore;
};

}  // namespace velvorin
