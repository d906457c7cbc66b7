#pragma once
// What the selection-making tools (and the move, crop, text and transform tools)
// share: is there a selection and is a point inside it, the marching ants around a
// new selection, the arrow-key nudge, clipping to the canvas and the bounds of a
// path. No state; the caller's thread (the main thread in every tool).
#include <vector>

#include "document/DocumentData.h"
#include "tessel/Selection.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

// The mask value above which a pixel counts as selected (half selected): 128 in a
// Gray8 mask, 16448 in a Gray16 one; 65535 (never) for anything else.
uint16_t SelectionVisibleThreshold(TTesselColorFormat Format);

bool HasSelection(const TDocumentData* Data);
// On a pixel the mask selects above the half threshold; the right and bottom edges of
// the selection's rounded location are outside.
bool IsPointInSelection(const TDocumentData* Data, const TPoint& Point);
// Hides (and shows again) the ants of the selection being replaced; only for Normal,
// since in the other modes the old selection stays part of the result. Main thread.
void SetSelectionVisible(IDocument* Document, bool Visible, TTesselSelectionAddMode Mode);

// Arrow keys and the numeric pad's 2, 4, 6, 8 without modifiers or with Shift alone.
bool IsNudgeKey(const TToolKeyboardEventData& Data);
// Pos moved one pixel (ten with Shift) in the key's direction; other keys leave it.
TPoint NudgePoint(TPoint& Pos, const TToolKeyboardEventData& Data);

// Normalised and clipped to the canvas; (0, 0, 0, 0) when nothing of it touches it.
void ClipRectToDocument(IDocument* Document, TRect& Rect);
// Right and Bottom are the largest coordinates themselves; fewer than two points give
// the empty rectangle.
TRect RectFromPoints(const std::vector<TPoint>& Points);

}  // namespace velvorin
