/*
 * Implements the grey mask algorithms. The mask functions check for a Gray8 or Gray16 bitmap, wrap
 * their edits in ChangeMask so the bitmap sends one change notice, and return the rectangle the
 * mask covers afterwards. The reading passes (trim, maximum) walk only tiles marked valid through
 * ForEachValidTile, since untouched tiles read 0. The writing passes either run per tile (invert)
 * or go through StretchTransferTiled with a line routine as combine callback (resize, add).
 * AddMaskBitmap calls ResizeMaskBitmap to grow the mask before combining, and TrimMaskBitmap calls
 * it to shrink the mask.
 */
#include "tessel/SelectionMask.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "tessel/BitmapHelper.h"
#include "tessel/Composite.h"
#include "tessel/EngineNames.h"
#include "tessel/ItemList.h"
#include "tessel/LowLevel.h"
#include "tessel/Parallel.h"
#include "tessel/TileManager.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;

// Empty bitmaps count as non-grey, so the algorithms leave them alone, except where AddMaskBitmap
// handles an empty mask itself.
bool IsGreyMask(const TTesselBitmap& Mask) {
  return !Mask.Empty() && (Mask.ColorFormat() == F::Gray8 || Mask.ColorFormat() == F::Gray16);
}

// RoundHalfEven's result is clamped into the int32 range before narrowing, so huge float
// coordinates saturate instead of wrapping; 2.5 gives 2, 3.5 gives 4.
int32_t RoundToInt(double V) {
  return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfEven(V), INT32_MIN, INT32_MAX));
}

TFloatRect ToFloatRect(const TRect& R) { return TFloatRect{float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)}; }

// A change of the mask bitmap inside its update bracket, notified once after it.
template <class TChange>
void ChangeMask(TTesselBitmap& Mask, TChange Change) {
  // If Change throws, the update bracket still closes but Changed is not reached, so listeners
  // hear nothing of a half-done change.
  InsideUpdate(Mask, Change);
  Mask.Changed();
}

// Visits every valid tile (locked for reading) with its top-left pixel; tiles never
// validated hold only the fill value 0 and are skipped without a lock.
template <class TVisit>
void ForEachValidTile(TTesselBitmap& Mask, TVisit Visit) {
  TTesselTileManager* manager = Mask.TileManager();
  for (int32_t y = 0; y < Mask.Height(); y += TesselTileSize)
    for (int32_t x = 0; x < Mask.Width(); x += TesselTileSize) {
      // Option 0 only looks the tile up so its Valid flag can be tested; the read lock is taken by
      // the second GetTile.
      TTesselTile* tile = manager->GetTile(x, y, 0);
      if (!tile || !tile->Has(TTesselTileFlag::Valid)) continue;
      tile = manager->GetTile(x, y, TileOptionsRead);
      if (!tile) continue;
      // A throwing Visit must not leave the tile locked, so the tile is released before the
      // exception passes on.
      try {
        if (tile->Data) Visit(tile, x, y);
      } catch (...) {
        manager->ReleaseTile(tile);
        throw;
      }
      manager->ReleaseTile(tile);
    }
}

// The values of a tile as 16-bit numbers, row by row.
template <class TValue, class TVisit>
void ScanTileValues(const TTesselTile* Tile, TVisit Visit) {
  // Values are indexed as row times tile width plus column, so R and C are tile-local and callers
  // add the tile origin.
  const auto* values = static_cast<const TValue*>(Tile->Data);
  for (int r = 0; r < Tile->Height; ++r)
    for (int c = 0; c < Tile->Width; ++c) Visit(r, c, uint16_t(values[r * Tile->Width + c]));
}

template <class TVisit>
void ScanTile(F Format, const TTesselTile* Tile, TVisit Visit) {
  if (Format == F::Gray8)
    ScanTileValues<uint8_t>(Tile, Visit);
  else
    ScanTileValues<uint16_t>(Tile, Visit);
}

// Union of coverage: d becomes dv + (Full - dv) * sv / Full, with the division done as a shift.
// For 16-bit, dv = sv = 16384 gives (16384*32768 + 16384*16384) >> 15 = 24576. A full source sets
// Full directly; a zero source leaves d untouched.
template <uint32_t Full, unsigned Shift, class TValue>
void AddLine(const void* Src, void* Dst, uint32_t Count) {
  const auto* s = static_cast<const TValue*>(Src);
  auto* d = static_cast<TValue*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) {
    const uint32_t sv = s[i];
    if (sv == 0) continue;
    // Clamping dv to Full keeps Full - dv from wrapping in unsigned arithmetic.
    const uint32_t dv = std::min<uint32_t>(d[i], Full);
    d[i] = TValue(sv >= Full ? Full : (dv * (1u << Shift) + (Full - dv) * sv) >> Shift);
  }
}

// Removal: d becomes dv * (1 - sv / Full); for 16-bit, dv = 32768 and sv = 16384 give 16384, and a
// full source clears the value.
template <uint32_t Full, unsigned Shift, class TValue>
void SubtractLine(const void* Src, void* Dst, uint32_t Count) {
  const auto* s = static_cast<const TValue*>(Src);
  auto* d = static_cast<TValue*>(Dst);
  for (uint32_t i = 0; i < Count; ++i) {
    const uint32_t sv = s[i];
    if (sv == 0) continue;
    const uint32_t dv = d[i];
    d[i] = TValue(sv >= Full ? 0 : (dv * (1u << Shift) - dv * sv) >> Shift);
  }
}

}  // namespace

TRect RoundedRect(const TFloatRect& R) {
  return TRect{RoundToInt(R.Left), RoundToInt(R.Top), RoundToInt(R.Right), RoundToInt(R.Bottom)};
}

// Returns Location unchanged when the mask is not grey or nothing needs moving, else NewLocation.
TFloatRect ResizeMaskBitmap(TTesselBitmap& Mask, const TFloatRect& Location, const TFloatRect& NewLocation, bool Clear) {
  if (!IsGreyMask(Mask)) return Location;
  const int32_t width = RoundToInt(double(NewLocation.Right) - double(NewLocation.Left));
  const int32_t height = RoundToInt(double(NewLocation.Bottom) - double(NewLocation.Top));
  // dx, dy is where old pixel (0, 0) lands in the new bitmap: old left 10 and new left 4 give dx =
  // 6, so old column 0 becomes new column 6, both at document x 10.
  const int32_t dx = RoundToInt(double(Location.Left) - double(NewLocation.Left));
  const int32_t dy = RoundToInt(double(Location.Top) - double(NewLocation.Top));
  // A mask of the same size that moved must still move its values.
  if (width == Mask.Width() && height == Mask.Height() && dx == 0 && dy == 0) return Location;
  // The old values are copied aside because the mask itself is sized anew before they are drawn
  // back.
  TTesselBitmap old;
  old.Assign(&Mask);
  const F format = Mask.ColorFormat();
  const int32_t oldWidth = old.Width(), oldHeight = old.Height();
  ChangeMask(Mask, [&] {
    // Fresh storage also when the size stays: the area the values leave reads 0.
    if (!Mask.SetSize(width, height, format)) {
      Mask.SetSize(0, 0, F::None);
      Mask.SetSize(width, height, format);
    }
    if (Clear) {
      if (format == F::Gray8)
        TTesselBitmapHelper::Clear(Mask, uint8_t(0));
      else
        TTesselBitmapHelper::Clear(Mask, uint16_t(0));
    }
    // Old pixels are copied with the Raw blend mode into the old bounds offset by dx, dy.
    TTesselStretchTransferParams p;
    p.DstRect = OffsetRect(TRect{0, 0, oldWidth, oldHeight}, dx, dy);
    p.DstClip = p.DstRect;
    p.SrcRect = TRect{0, 0, oldWidth, oldHeight};
    p.CombineCallBack = CompositeLineProcs(format, format, TTesselBlendMode::Raw);
    StretchTransferTiled(Mask, old, p, ResizeParallelMode);
  });
  return NewLocation;
}

void InvertMaskBitmap(TTesselBitmap& Mask) {
  if (!IsGreyMask(Mask)) return;
  const bool gray8 = Mask.ColorFormat() == F::Gray8;
  // 8-bit values invert as 255 - v through the bitwise not, 16-bit values as 32768 - v, so 0 and
  // full swap in both depths.
  ChangeMask(Mask, [&] {
    TTesselParallel::ForEachTileST(Mask.TileManager(), TileOptionsReadWrite, [gray8](TTesselTile* Tile) {
      if (!Tile->Data) return;
      const size_t count = size_t(Tile->Width) * Tile->Height;
      if (gray8) {
        auto* v = static_cast<uint8_t*>(Tile->Data);
        for (size_t i = 0; i < count; ++i) v[i] = uint8_t(~v[i]);
      } else {
        auto* v = static_cast<uint16_t*>(Tile->Data);
        for (size_t i = 0; i < count; ++i) v[i] = uint16_t(32768 - v[i]);
      }
    });
  });
}

TFloatRect TrimMaskBitmap(TTesselBitmap& Mask, const TFloatRect& Location) {
  if (!IsGreyMask(Mask)) return Location;
  // Right and Bottom track the largest set column and row inclusively; the increment below makes
  // them exclusive: set columns 3 and 7 give Left 3, Right 8.
  TRect b{INT32_MAX, INT32_MAX, 0, 0};
  const F format = Mask.ColorFormat();
  ForEachValidTile(Mask, [&](const TTesselTile* Tile, int32_t X, int32_t Y) {
    ScanTile(format, Tile, [&](int R, int C, uint16_t V) {
      if (V == 0) return;
      b.Left = std::min(b.Left, X + C), b.Top = std::min(b.Top, Y + R);
      b.Right = std::max(b.Right, X + C), b.Bottom = std::max(b.Bottom, Y + R);
    });
  });
  ++b.Right, ++b.Bottom;
  // This sentinel means no non-zero value was found, so the mask is emptied and an empty rectangle
  // returned.
  if (b == TRect{INT32_MAX, INT32_MAX, 1, 1}) {
    ChangeMask(Mask, [&] { Mask.SetSize(0, 0, format); });
    return TFloatRect{};
  }
  if (b.IsEmpty()) return Location;
  // The bounds are in mask pixels; adding the rounded location turns them into document
  // coordinates. Clear is false because every set value lies inside the new bounds.
  b = OffsetRect(b, RoundToInt(Location.Left), RoundToInt(Location.Top));
  return ResizeMaskBitmap(Mask, Location, ToFloatRect(b), false);
}

uint16_t MaskMaximum(TTesselBitmap& Mask) {
  if (!IsGreyMask(Mask)) return 0;
  uint16_t highest = 0;
  // Tiles never validated hold only 0 and cannot raise the maximum, so skipping them changes
  // nothing.
  ForEachValidTile(Mask, [&](const TTesselTile* Tile, int32_t, int32_t) {
    ScanTile(Mask.ColorFormat(), Tile, [&](int, int, uint16_t V) { highest = std::max(highest, V); });
  });
  return highest;
}

TFloatRect AddMaskBitmap(TTesselBitmap& Mask, TTesselBitmap& Data, const TFloatRect& Location, const TRect& SrcRect,
                         TTesselSelectionAddMode Mode, bool Extend) {
  if (!IsGreyMask(Data)) return Location;
  // An empty mask has nothing to combine with, so every mode becomes a plain copy.
  if (Mask.Empty()) Mode = TTesselSelectionAddMode::Normal;
  if (Mode == TTesselSelectionAddMode::Normal) {
    ChangeMask(Mask, [&] {
      if (!Mask.Empty()) Mask.SetSize(0, 0, F::None);
      Mask.Assign(&Data);
    });
    // With Normal the mask is now Data, so its location is SrcRect.
    return ToFloatRect(SrcRect);
  }
  if (!IsGreyMask(Mask)) return Location;
  TFloatRect location = Location;
  // Union in document pixels of the mask and Data; the mask grows to it only with Extend, and only
  // when the union is wider or taller than the mask.
  const TRect u = UnionRect(RoundedRect(Location), SrcRect);
  if (Extend && (u.Width() > Mask.Width() || u.Height() > Mask.Height()))
    location = ResizeMaskBitmap(Mask, location, ToFloatRect(u), false);
  // d is SrcRect in mask pixels: location left 10 and SrcRect left 15 give d.Left = 5.
  const TRect d = OffsetRect(SrcRect, -RoundToInt(location.Left), -RoundToInt(location.Top));
  const F format = Mask.ColorFormat();
  const bool gray8 = format == F::Gray8;

  // The line routines work on equal pixel widths: Data of the other depth is
  // converted to the mask's depth first.
  TTesselBitmap converted;
  TTesselBitmap* source = &Data;
  if (Data.ColorFormat() != format) {
    converted.SetSize(Data.Width(), Data.Height(), format);
    TTesselStretchTransferParams p;
    p.DstRect = p.DstClip = p.SrcRect = Data.BoundsRect();
    p.CombineCallBack = CompositeLineProcs(Data.ColorFormat(), format, TTesselBlendMode::Raw);
    StretchTransfer(converted, Data, p);
    source = &converted;
  }

  TLineCombineEvent line;
  switch (Mode) {
    case TTesselSelectionAddMode::Add: line = gray8 ? &MaskAddLine8 : &MaskAddLine16; break;
    case TTesselSelectionAddMode::Subtract: line = gray8 ? &MaskSubtractLine8 : &MaskSubtractLine16; break;
    // Cut, and any mode other than Add and Subtract, uses the intersection routines.
    default: line = gray8 ? &MaskCutLine8 : &MaskCutLine16; break;
  }
  ChangeMask(Mask, [&] {
    if (Mode == TTesselSelectionAddMode::Cut) {
      const int32_t w = Mask.Width(), h = Mask.Height();
      // Left strip, top and bottom strips over d's columns, and right strip together cover the
      // mask outside d, which is zeroed because an intersection with Data leaves nothing there.
      const TRect outside[4] = {{0, 0, d.Left, h}, {d.Left, 0, d.Right, d.Top}, {d.Left, d.Bottom, d.Right, h}, {d.Right, 0, w, h}};
      for (const TRect& r : outside) {
        if (gray8)
          TTesselBitmapHelper::FillRectGray8(Mask, r.Left, r.Top, r.Right, r.Bottom, 0);
        else
          TTesselBitmapHelper::FillRectGray16(Mask, r.Left, r.Top, r.Right, r.Bottom, 0);
      }
    }
    TTesselStretchTransferParams p;
    p.DstRect = p.DstClip = d;
    // The whole source is placed onto d and combined line by line with the mask values already
    // there.
    p.SrcRect = TRect{0, 0, source->Width(), source->Height()};
    p.CombineCallBack = line;
    StretchTransferTiled(Mask, *source, p, CombineParallelMode);
  });
  return location;
}

void MaskAddLine8(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  AddLine<255, 8, uint8_t>(Src, Dst, Count);
}
void MaskAddLine16(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  AddLine<32768, 15, uint16_t>(Src, Dst, Count);
}
void MaskSubtractLine8(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  SubtractLine<255, 8, uint8_t>(Src, Dst, Count);
}
void MaskSubtractLine16(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  SubtractLine<32768, 15, uint16_t>(Src, Dst, Count);
}
void MaskCutLine8(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  const auto* s = static_cast<const uint8_t*>(Src);
  auto* d = static_cast<uint8_t*>(Dst);
  // The product of both values, at most 255 * 255, indexes Div255Table.
  for (uint32_t i = 0; i < Count; ++i) d[i] = Div255Table[uint32_t(d[i]) * s[i]];
}
void MaskCutLine16(const void* Src, void* Dst, uint32_t Count, uint16_t, TTesselPersistent*) {
  const auto* s = static_cast<const uint16_t*>(Src);
  auto* d = static_cast<uint16_t*>(Dst);
  // Product shifted by 15: d = 32768 and s = 16384 give 16384; a zero source clears the value.
  for (uint32_t i = 0; i < Count; ++i) d[i] = uint16_t((uint32_t(d[i]) * s[i]) >> 15);
}

}  // namespace velvorin
