/*
 * Free functions, with no state of their own, shared by the selection tools. A fixed table of
 * nudge keys backs both IsNudgeKey and NudgePoint. The selection queries read the document's
 * selection and its Gray8 or Gray16 mask. SetSelectionVisible, ClipRectToDocument and
 * RectFromPoints handle the ants and repaint, clipping to the canvas, and the bounds of a point
 * list.
 */
#include "tools/selection/Helper.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "document/history/ItemHelper.h"
#include "platform/ui/Keys.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// One nudge key and the one-pixel offset it applies; NudgePoint scales the offset by ten under
// Shift.
struct TNudgeStep {
  uint16_t Key;
  int32_t DX, DY;
};
// Arrow keys, then the numeric pad's.
constexpr std::array<TNudgeStep, 8> NudgeSteps{{{VK::Left, -1, 0},
                                                {VK::Up, 0, -1},
                                                {VK::Right, 1, 0},
                                                {VK::Down, 0, 1},
                                                {VK::Numpad2, 0, 1},
                                                {VK::Numpad4, -1, 0},
                                                {VK::Numpad6, 1, 0},
                                                {VK::Numpad8, 0, -1}}};

// Returns a pointer into the static table, so it stays valid; nullptr for any key not listed.
const TNudgeStep* FindNudgeStep(uint16_t Key) {
  const auto it = std::find_if(NudgeSteps.begin(), NudgeSteps.end(), [Key](const TNudgeStep& S) { return S.Key == Key; });
  return it == NudgeSteps.end() ? nullptr : &*it;
}

}  // namespace

// Compared with a strict greater-than in IsPointInSelection, so a Gray8 mask value must be at
// least 129 to count as selected.
uint16_t SelectionVisibleThreshold(TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::Gray8:
      return 128;
    case TTesselColorFormat::Gray16:
      return 16448;
    default:
      return 65535;
  }
}

bool HasSelection(const TDocumentData* Data) { return Data && Data->Selection()->IsPresent(); }

// Example: a location rounded to Left 10, Right 20 rejects X = 20 and, for X = 15, reads the mask
// pixel at column 5 counted from the location's left edge.
bool IsPointInSelection(const TDocumentData* Data, const TPoint& Point) {
  if (!HasSelection(Data)) return false;
  const TRect location = RoundRect(Data->Selection()->Location());
  if (Point.X < location.Left || Point.X >= location.Right || Point.Y < location.Top || Point.Y >= location.Bottom)
    return false;
  TTesselBitmap* mask = Data->Selection()->Mask();
  const TTesselColorFormat format = mask->ColorFormat();
  // Eight zeroed bytes, so the first byte (Gray8) or the first two (Gray16) are read from a fully
  // defined buffer.
  uint8_t pixel[8] = {};
  // Masks in any other format are never treated as selected.
  if (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::Gray16) return false;
  if (!TTesselBitmapHelper::GetPixel(*mask, Point.X - location.Left, Point.Y - location.Top, pixel)) return false;
  uint16_t value = pixel[0];
  // A Gray16 mask value is assembled from its two bytes in native byte order.
  if (format == TTesselColorFormat::Gray16) std::memcpy(&value, pixel, sizeof value);
  return value > SelectionVisibleThreshold(format);
}

// Only Normal hides the old selection, since it is about to be replaced; Add, Subtract and the
// other modes return at once.
void SetSelectionVisible(IDocument* Document, bool Visible, TTesselSelectionAddMode Mode) {
  if (!Document || Mode != TTesselSelectionAddMode::Normal) return;
  TDocumentData* data = Document->Data();
  if (!data) return;
  Document->Select(Visible ? TDocumentSelectOption::Show : TDocumentSelectOption::Hide);
  if (Visible || !HasSelection(data)) return;
  TRect area = RoundRect(data->Selection()->Location());
  // The repaint also covers one pixel beyond each edge of the rounded location.
  area = TRect{area.Left - 1, area.Top - 1, area.Right + 1, area.Bottom + 1};
  Document->Update(area, TDocumentUpdateOption::Repaint);
}

bool IsNudgeKey(const TToolKeyboardEventData& Data) {
  // Shift alone is allowed because it picks the ten-pixel step; any other modifier, alone or
  // combined, refuses the key.
  const bool plain = Data.Shift.Empty() || Data.Shift == TShiftState{TShiftStateItem::ssShift};
  return plain && FindNudgeStep(Data.Key) != nullptr;
}

// Pos is changed in place and also returned. Example: Left with Shift moves (5, 5) to (-5, 5).
TPoint NudgePoint(TPoint& Pos, const TToolKeyboardEventData& Data) {
  if (const TNudgeStep* step = FindNudgeStep(Data.Key)) {
    const int32_t m = Data.Shift.Contains(TShiftStateItem::ssShift) ? 10 : 1;
    Pos.X += step->DX * m;
    Pos.Y += step->DY * m;
  }
  return Pos;
}

void ClipRectToDocument(IDocument* Document, TRect& Rect) {
  TDocumentData* data = Document ? Document->Data() : nullptr;
  if (!data) return;
  const TRect given = Rect;
  // Normalised first, so a rectangle dragged up and to the left still clips correctly.
  Rect = TRect{std::min(given.Left, given.Right), std::min(given.Top, given.Bottom),
               std::max(given.Right, given.Left), std::max(given.Bottom, given.Top)};
  Rect = TRect{std::max(Rect.Left, 0), std::max(Rect.Top, 0), std::min(Rect.Right, data->Width()),
               std::min(Rect.Bottom, data->Height())};
  // Example on a 100-wide canvas: Left -10 and Right -5 clip to Left 0 and Right -5, so the result
  // becomes the empty rectangle. A rectangle that only touches an edge keeps zero width and is not
  // reset.
  if (Rect.Right < Rect.Left || Rect.Bottom < Rect.Top) Rect = TRect{};
}

// Example: (3, 7) and (1, 9) give Left 1, Top 7, Right 3, Bottom 9.
TRect RectFromPoints(const std::vector<TPoint>& Points) {
  if (Points.size() < 2) return TRect{};
  constexpr int32_t big = std::numeric_limits<int32_t>::max();
  // Starts inverted so the first point sets all four edges.
  TRect r{big, big, -big, -big};
  for (const TPoint& p : Points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

}  // namespace velvorin
