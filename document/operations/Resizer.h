#pragma once
// Changes a document's canvas size and moves its content by an anchor or an offset:
// layers and saved selections are moved, only the background layer is rebuilt at the
// new size (uncovered parts in the fill colour). The canvas-size command records the
// undo entry first.
#include <cstdint>

#include "document/DocumentData.h"
#include "services/ProcessProgress.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

enum class TResizeAnchor : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class TDocumentDataResizer {
 public:
  explicit TDocumentDataResizer(TDocumentData* Document) : FDocument(Document) {}

  const TProcessProgressEvent& OnProgress() const { return FProgress.OnPercentChanged; }
  void SetOnProgress(TProcessProgressEvent Value) { FProgress.OnPercentChanged = std::move(Value); }

  // The offset by which Anchor places the content on a canvas grown (or shrunk) from
  // the document's size to NewWidth x NewHeight; (0, 0) for values outside the list.
  TPoint AnchorOffset(int32_t NewWidth, int32_t NewHeight, TResizeAnchor Anchor) const;
  bool Resize(int32_t NewWidth, int32_t NewHeight, TResizeAnchor Anchor, const TColorRGB8& FillColor);
  // False, nothing changed, for the present size. Removes the active selection.
  bool Resize(int32_t NewWidth, int32_t NewHeight, TPoint Offset, const TColorRGB8& FillColor);

 private:
  void RebuildBackground(TTesselBitmap& Bitmap, const TRect& Place, const TColorRGB8* FillColor);

  TDocumentData* FDocument;
  TProcessProgress FProgress;
  TSize FNewSize;
};

}  // namespace velvorin
