/*
 * Lays out a hairy brush's bristles. BuildBristleItems builds the main shape mask and walks 7000
 * points of a golden-angle spiral over it. Each point strictly inside the radius where the mask is
 * non-zero becomes a bristle. A bristle holds its offset from the centre, the mask value there and
 * its own round mask of a randomly varied size. The list is then sorted by X. Each item's mask
 * belongs to the list and is freed by ClearBristleItems.
 */
#include "paintcore/Bristles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "paintcore/BrushMask.h"
#include "paintcore/Random.h"

namespace velvorin {

void ClearBristleItems(TPaintCoreBristleItems& Items) {
  for (TPaintCoreBristleItem& item : Items) FreePaintCoreBuffer(item.Data);
  Items.clear();
}

int32_t AddBristleItem(TPaintCoreBristleItems& Items, int32_t X, int32_t Y, TColorGray16 Alpha,
                       const TPaintCoreBuffer& Data) {
  Items.push_back(TPaintCoreBristleItem{X, Y, Alpha, Data});
  // The returned index is valid only until SortBristleItems reorders the list.
  return static_cast<int32_t>(Items.size()) - 1;
}

int32_t BristleItemCount(const TPaintCoreBristleItems& Items) { return static_cast<int32_t>(Items.size()); }

void SortBristleItems(TPaintCoreBristleItems& Items) {
  // Exchanging out-of-order neighbours until none are left is a stable sort.
  std::stable_sort(Items.begin(), Items.end(),
                   [](const TPaintCoreBristleItem& A, const TPaintCoreBristleItem& B) { return A.X < B.X; });
}

void CopyMaskCentered(const TPaintCoreBuffer& Source, TPaintCoreBuffer& Dest) {
  // Empty buffers, or buffers with different bytes per pixel, leave Dest unchanged.
  if (IsPaintCoreBufferEmpty(Source) || IsPaintCoreBufferEmpty(Dest) || Source.Bpp != Dest.Bpp) return;
  // A Source of width 5 in a Dest of width 9 gives ox = 2; a wider Source gets ox = 0 and is cut
  // to Dest's width.
  const int32_t ox = std::max(0, (Dest.Width - Source.Width) / 2), oy = std::max(0, (Dest.Height - Source.Height) / 2);
  const int32_t w = std::min(Source.Width, Dest.Width - ox), h = std::min(Source.Height, Dest.Height - oy);
  // Each row copies w pixels of Bpp bytes into Dest at column ox.
  for (int32_t y = 0; y < h; ++y)
    std::memcpy(Dest.Row(y + oy) + ox * Dest.Bpp, Source.Row(y), size_t(w) * Source.Bpp);
}

TPaintCoreBuffer CreateMainMask(uint16_t Size, TPaintCoreBrushProfile Profile, uint8_t Ratio, uint16_t Angle) {
  TPaintCoreBuffer mask = CreateBrushMask(TPaintCoreBrushShape::Circle, Size, 75, Ratio, Angle, Profile);
  // A ratio of 100 or more returns the round mask itself; only squashed shapes are copied into a
  // square.
  if (Ratio >= 100) return mask;
  TPaintCoreBufferHolder holder(mask);
  // The max with 1 gives Size 0 a 1x1 square instead of an empty buffer.
  TPaintCoreBuffer square = CreateZeroPaintCoreBuffer(std::max<int32_t>(1, Size), std::max<int32_t>(1, Size),
                                                      TTesselColorFormat::Gray16);
  CopyMaskCentered(mask, square);
  return square;
}

TPaintCoreBuffer CreateBristleMask(uint16_t Size, uint16_t Clumpiness, TPaintCoreBrushProfile Profile) {
  int32_t size = Size;
  if (Clumpiness > 0) {
    // The spread m scales with size: Size 10 at clumpiness 50 gives m = 20, so the size falls in
    // -10 .. 30 and is then raised to at least 2. Clumpiness 0 keeps Size exactly.
    const int32_t m = static_cast<int32_t>(std::nearbyint(Clumpiness / 25.0 * Size));
    size = std::max(2, size + TPaintCoreRandom::Value(-m, m));
  }
  return CreateBrushMask(TPaintCoreBrushShape::Circle, static_cast<uint16_t>(std::min(size, 999)), 0, 100, 0, Profile);
}

TPaintCoreBristleItems BuildBristleItems(uint16_t MainSize, TPaintCoreBrushProfile MainProfile, uint8_t MainRatio,
                                         uint16_t MainAngle, uint16_t BristleCount, uint16_t BristleSize,
                                         uint16_t BristleClumpiness, TPaintCoreBrushProfile BristleProfile) {
  TPaintCoreBristleItems items;
  TPaintCoreBuffer main = CreateMainMask(MainSize, MainProfile, MainRatio, MainAngle);
  TPaintCoreBufferHolder holder(main);
  // For any uint16 size, centre and R are the same value; centre is subtracted to turn mask
  // coordinates into offsets, so with MainSize 21 the point (13, 10) becomes (3, 0).
  const int32_t centre = MainSize >> 1;
  const int32_t R = static_cast<int32_t>(std::trunc(MainSize / 2.0));
  // BristleCount sets the spiral's spread: 500 gives 0.5, so the radius at angle theta degrees is
  // 0.5 * sqrt(theta).
  const float s = static_cast<float>(BristleCount / 1000.0);
  const double phi = (std::sqrt(5.0) + 1) * 0.5;
  // The angle advances by 360 / phi, about 222.5 degrees, each step; that is the golden angle of
  // about 137.5 degrees turned the other way.
  const double step = 360 / phi;
  double theta = 0;
  for (int i = 0; i < 7000; ++i, theta += step) {
    const double r = s * std::sqrt(theta);
    const double a = theta * M_PI / 180.0;
    const int32_t x = R + static_cast<int32_t>(std::nearbyint(r * std::cos(a)));
    const int32_t y = R + static_cast<int32_t>(std::nearbyint(r * std::sin(a)));
    // Only points strictly inside radius R are kept.
    if (int64_t(x - R) * (x - R) + int64_t(y - R) * (y - R) >= int64_t(R) * R) continue;
    // The bounds check still matters because the main mask's width and height are not checked
    // against MainSize.
    if (x < 0 || y < 0 || x >= main.Width || y >= main.Height) continue;
    const TColorGray16 v = main.Row<uint16_t>(y)[x];
    // A zero main-mask value lies outside the shape, so no bristle is placed there.
    if (v == 0) continue;
    AddBristleItem(items, x - centre, y - centre, v, CreateBristleMask(BristleSize, BristleClumpiness, BristleProfile));
  }
  SortBristleItems(items);
  return items;
}

}  // namespace velvorin
