/*
 * Creates, copies, frees and cuts image stamps: RGBA8 pixel buffers holding equal-size segments
 * laid row by row. Segment positions come from stepping across the stamp one segment width at a
 * time and wrapping once X reaches the width. PaintCoreImagestampUsableCount and
 * GetPaintCoreImagestampSegment both rely on that wrapping. Each cut segment is copied, centred,
 * into a new zeroed square buffer, and R and B are swapped on the way.
 */
#include "paintcore/Imagestamp.h"

#include <algorithm>
#include <cstring>

namespace velvorin {

void ClearPaintCoreImagestamp(TPaintCoreImagestamp& Stamp) { Stamp = TPaintCoreImagestamp{}; }

TPaintCoreImagestamp CreatePaintCoreImagestamp(int32_t Width, int32_t Height, int32_t SegmentWidth,
                                               int32_t SegmentHeight, int32_t SegmentCount) {
  TPaintCoreImagestamp s;
  s.SegmentSize = TSize{SegmentWidth, SegmentHeight};
  s.SegmentCount = SegmentCount;
  // The count is derived only when the segment size is positive and uses whole segments only, so
  // 100 x 64 with 32 x 32 segments gives 3 x 2 = 6.
  if (SegmentCount == 0 && SegmentWidth > 0 && SegmentHeight > 0)
    s.SegmentCount = (Width / SegmentWidth) * (Height / SegmentHeight);
  s.Stamp = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::RGBA8);
  return s;
}

bool CreatePaintCoreImagestampFromData(int32_t Width, int32_t Height, int32_t SegmentWidth, int32_t SegmentHeight,
                                       int32_t SegmentCount, const void* Data, int64_t Length,
                                       TPaintCoreImagestamp& Stamp) {
  if (!Data || Width <= 0 || Height <= 0 || SegmentWidth <= 0 || SegmentHeight <= 0 || SegmentCount < 0)
    return false;
  // The product is formed in 64 bits so a large size cannot overflow before the check. For
  // example, 8 x 2 pixels needs exactly 64 bytes.
  if (Length != int64_t(Width) * Height * 4) return false;
  Stamp = CreatePaintCoreImagestamp(Width, Height, SegmentWidth, SegmentHeight, SegmentCount);
  std::memcpy(Stamp.Stamp.Data, Data, static_cast<size_t>(Length));
  return true;
}

TPaintCoreImagestamp CopyPaintCoreImagestamp(const TPaintCoreImagestamp& Source) {
  TPaintCoreImagestamp s;
  s.SegmentSize = Source.SegmentSize;
  s.SegmentCount = Source.SegmentCount;
  s.Stamp = CopyPaintCoreBuffer(Source.Stamp);
  return s;
}

void FreePaintCoreImagestamp(TPaintCoreImagestamp& Stamp) {
  FreePaintCoreBuffer(Stamp.Stamp);
  Stamp.SegmentSize = TSize{};
  Stamp.SegmentCount = 0;
}

int32_t GetPaintCoreImagestampBpp(const TPaintCoreImagestamp& Stamp) { return Stamp.Stamp.Bpp; }

bool IsPaintCoreImagestampEmpty(const TPaintCoreImagestamp& Stamp) { return IsPaintCoreBufferEmpty(Stamp.Stamp); }

void ZeroPaintCoreImagestamp(TPaintCoreImagestamp& Stamp) {
  // A stamp without data is left untouched.
  if (Stamp.Stamp.Data) std::memset(Stamp.Stamp.Data, 0, static_cast<size_t>(PaintCoreBufferSize(Stamp.Stamp)));
}

namespace {

bool IsStampStrip(const TPaintCoreImagestamp& Stamp) {
  return !IsPaintCoreImagestampEmpty(Stamp) && Stamp.Stamp.Format == TTesselColorFormat::RGBA8 &&
         Stamp.Stamp.Bpp == 4 && Stamp.SegmentSize.Width > 0 && Stamp.SegmentSize.Height > 0;
}

}  // namespace

int32_t PaintCoreImagestampUsableCount(const TPaintCoreImagestamp& Stamp) {
  if (!IsStampStrip(Stamp) || Stamp.SegmentCount <= 0) return 0;
  // Positions wrap once they start at or beyond the width, so a row holds the
  // positions left of it; rows must fit below.
  const int64_t perRow = (int64_t(Stamp.Stamp.Width) + Stamp.SegmentSize.Width - 1) / Stamp.SegmentSize.Width;
  const int64_t rows = Stamp.Stamp.Height / Stamp.SegmentSize.Height;
  return static_cast<int32_t>(std::min<int64_t>(Stamp.SegmentCount, perRow * rows));
}

TPoint PaintCoreImagestampSegmentPosition(const TPaintCoreImagestamp& Stamp, int32_t Index) {
  TPoint p;
  // The cost is one step per index. For a width of 100 and 32 x 32 segments, index 5 passes X =
  // 32, 64, 96, wraps at 128 to (0, 32), then reaches (32, 32).
  for (int32_t i = 0; i < Index; ++i) {
    p.X += Stamp.SegmentSize.Width;
    if (p.X >= Stamp.Stamp.Width) {
      p.X = 0;
      p.Y += Stamp.SegmentSize.Height;
    }
  }
  return p;
}

TPaintCoreBuffer GetPaintCoreImagestampSegment(const TPaintCoreImagestamp& Stamp, int32_t Index) {
  const int32_t cx = Stamp.SegmentSize.Width, cy = Stamp.SegmentSize.Height;
  // The check uses the stated count, not the usable one, so the bounds check below still has to
  // reject positions that fit the count but not the pixels.
  if (Index < 0 || Index >= Stamp.SegmentCount || !IsStampStrip(Stamp)) return TPaintCoreBuffer{};
  const TPoint src = PaintCoreImagestampSegmentPosition(Stamp, Index);
  // A count beyond the grid would address pixels outside the stamp.
  if (src.X + cx > Stamp.Stamp.Width || src.Y + cy > Stamp.Stamp.Height) return TPaintCoreBuffer{};
  const int32_t side = std::max(cx, cy);
  TPaintCoreBuffer result = CreateZeroPaintCoreBuffer(side, side, TTesselColorFormat::RGBA8);
  // A 32 x 20 segment gives side 32, left 0 and top 6, which centres it vertically.
  const int32_t left = (side - cx) / 2, top = (side - cy) / 2;
  for (int32_t row = 0; row < cy; ++row) {
    const uint8_t* s = Stamp.Stamp.Row(src.Y + row) + src.X * 4;
    uint8_t* d = result.Row(top + row) + left * 4;
    for (int32_t col = 0; col < cx; ++col, s += 4, d += 4) {
      // Fully transparent source pixels are skipped and stay zero from the zeroed buffer, so their
      // colour bytes are never copied.
      if (s[3] == 0) continue;
      // The source is stored R, G, B, A, so bytes 0 and 2 swap to give B, G, R, A.
      d[0] = s[2];
      d[1] = s[1];
      d[2] = s[0];
      d[3] = s[3];
    }
  }
  return result;
}

}  // namespace velvorin
