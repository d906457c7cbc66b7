#pragma once
// The selection mask of an engine document: a grey bitmap (Gray8 with 255, or
// Gray16 with 32768, as fully selected) placed at a float rectangle in document
// coordinates. Parts never written read 0, unselected. Every change ends with
// OnMaskChanged, which the marching ants listen to.
#include <cstdint>
#include <functional>
#include <memory>

#include "tessel/Bitmap.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselDocument;

using TTesselSelectionOnMaskChangedEvent = std::function<void()>;

class TTesselSelection : public TTesselThreadPersistent {
 public:
  // Document (may be null) only decides the depth of a new mask.
  explicit TTesselSelection(TTesselDocument* Document = nullptr);
  ~TTesselSelection() override;

  TTesselBitmap* Mask() const { return FMask.get(); }
  const TFloatRect& Location() const { return FLocation; }
  // Only stores the rectangle.
  void SetLocation(const TFloatRect& Value) { FLocation = Value; }
  const TTesselSelectionOnMaskChangedEvent& OnMaskChanged() const { return FOnMaskChanged; }
  void SetOnMaskChanged(TTesselSelectionOnMaskChangedEvent Handler) { FOnMaskChanged = std::move(Handler); }
  TTesselDocument* Document() const { return FDocument; }
  // The mask's format; for an empty mask Gray16 in RGB16 documents, else Gray8.
  TTesselColorFormat ColorFormat() const;

  void CreateMask(int32_t Width, int32_t Height) { CreateMask(Width, Height, 0, 0); }
  // A new size drops the mask values; the same size keeps them and only moves it.
  void CreateMask(int32_t Width, int32_t Height, int32_t Top, int32_t Left);
  void ReleaseMask();
  bool Valid() const;
  // Location's size follows the mask's; then OnMaskChanged.
  void MaskChanged();
  // The largest value in the mask (0..255 or 0..32768).
  uint16_t MaxMaskValue() const;
  void ResizeMask(const TFloatRect& NewLocation);
  void InvertMask();
  void TrimMask();
  // Combines Data, which covers the document rectangle SrcRect, into the mask.
  void AddMask(TTesselBitmap& Data, const TRect& SrcRect, TTesselSelectionAddMode Mode);

 private:
  TTesselDocument* FDocument;
  std::unique_ptr<TTesselBitmap> FMask;
  TFloatRect FLocation;
  TTesselSelectionOnMaskChangedEvent FOnMaskChanged;
};

}  // namespace velvorin
