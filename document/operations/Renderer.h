#pragma once
// The composite image of a whole document, composed exactly as the display composes
// it (through a temporary image projection), into a bitmap or a back buffer. The
// file writer, copier, merger, printer and previews use it.
#include <cstdint>

#include "tessel/BackBuffer.h"
#include "tessel/Bitmap.h"
#include "tessel/ImageProjection.h"
#include "tessel/Types.h"

namespace velvorin {

class TDocumentData;

enum class TRenderOptions : uint8_t { AutoImpasto, NoImpasto, ImpastoOnly };

class TDocumentDataRenderer {
 public:
  explicit TDocumentDataRenderer(TDocumentData* Document) : FDocument(Document) {}

  // The document (or its rectangle Area; empty: all of it) scaled onto the whole
  // target and blended over what the target holds, with Opacity as master alpha.
  void RenderTo(TTesselBitmap& Bitmap, TRenderOptions Options, uint8_t Opacity);
  void RenderTo(const TRect& Area, TTesselBitmap& Bitmap, TRenderOptions Options, uint8_t Opacity);
  void RenderTo(TTesselBackBuffer& Buffer, TRenderOptions Options, uint8_t Opacity);
  void RenderTo(const TRect& Area, TTesselBackBuffer& Buffer, TRenderOptions Options, uint8_t Opacity);

  // The projection mode and format an option stands for in this document.
  TTesselImageProjectionMode ModeFor(TRenderOptions Options) const;
  TTesselColorFormat FormatFor(TRenderOptions Options) const;

 private:
  template <class TTarget>
  void Render(const TRect& Area, TTarget& Target, TRenderOptions Options, uint8_t Opacity);

  TDocumentData* FDocument;
};

}  // namespace velvorin
