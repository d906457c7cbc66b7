#pragma once
// Snapping a moved object's top-left corner, one axis at a time, to the document's
// edges and then to its guides (shown or not), within 5 view pixels. Shared by the
// layer, pixel and selection moves. Main thread.
#include <cstdint>

#include "tessel/Types.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The tolerance in document pixels: Round(5 / view scale), halves to even.
int32_t SnapTolerance(IDocument& Document);
// Pos is the left (Vertical False) or top coordinate of an object of Rect's width
// (height); the near edge is tried before the far one, the document edges before the
// guides, the guides in list order.
void SnapPosition(IDocument* Document, const TRect& Rect, int32_t& Pos, bool Vertical);

}  // namespace velvorin
