/*
 * Implements both displacement maps. The dense map keeps a plain row-major array of vectors. The
 * tiled map keeps its field in RGBA16 tiles of a tile manager and works through one rectangle:
 * LoadVectors copies it out, it is edited in memory, and FlushVectors writes it back, so reads and
 * writes between those calls see only the copy. New tiles are zeroed by the validation handler, so
 * parts of the field never written read as no displacement. Float vectors convert to and from
 * 16.16 by multiplying or dividing by 65536.
 */
#include "paintcore/brushmethod/VectorMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// The copies between tiles and the vector array rely on this: one vector is one 8-byte pixel, and
// one row is width × 8 bytes.
static_assert(sizeof(TPaintCoreFixedPoint) == 8, "one vector fills one RGBA16 tile pixel");

// Rounds half to even by default: 0.25 becomes 16384.
int32_t RoundToFixed(float Component) { return static_cast<int32_t>(std::nearbyint(double(Component) * 65536.0)); }

TPaintCoreFloatPoint ToFloat(const TPaintCoreFixedPoint& P) {
  return TPaintCoreFloatPoint{static_cast<float>(P.X / 65536.0), static_cast<float>(P.Y / 65536.0)};
}

// One component of a bilinear step: Round(A + (B - A) x 2^-16 x Fraction).
int64_t Between(int64_t A, int64_t B, int64_t Fraction) {
  // For example, A = 0, B = 65536 and Fraction 32768 (one half) give 32768; the double arithmetic
  // does not overflow anywhere in the 32-bit range of a component.
  return static_cast<int64_t>(std::nearbyint(double(A) + double(B - A) * (1.0 / 65536.0) * double(Fraction)));
}

}  // namespace

// ---- dense map ------------------------------------------------------------------------

TPaintCoreVectorMap::~TPaintCoreVectorMap() {
  // Releases the storage between Lock and Unlock.
  BeginUpdate();
  Lock();
  SetSize(0, 0);
  Unlock();
}

void TPaintCoreVectorMap::SetSize(int32_t NewWidth, int32_t NewHeight) {
  NewWidth = NewWidth > 0 ? NewWidth : 0;
  NewHeight = NewHeight > 0 ? NewHeight : 0;
  // An unchanged size keeps the contents; any other size zeroes every cell.
  if (NewWidth == FWidth && NewHeight == FHeight) return;
  if (NewWidth > 0 && NewHeight > 0) {
    // Reuses the storage of an earlier size: dabs change size all along a stroke.
    FVectors.assign(size_t(NewWidth) * size_t(NewHeight), TPaintCoreFixedPoint{});
  } else {
    // A zero area frees the memory instead of keeping the capacity.
    FVectors.clear();
    FVectors.shrink_to_fit();
  }
  FWidth = NewWidth;
  FHeight = NewHeight;
}

// Zeroes every cell without changing the size.
void TPaintCoreVectorMap::Clear() { std::fill(FVectors.begin(), FVectors.end(), TPaintCoreFixedPoint{}); }

TPaintCoreFloatPoint TPaintCoreVectorMap::GetFloatVector(int32_t X, int32_t Y) const {
  return ToFloat(GetFixedVector(X, Y));
}

TPaintCoreFloatPoint TPaintCoreVectorMap::GetFloatVectorS(int32_t X, int32_t Y) const {
  return ToFloat(GetFixedVectorS(X, Y));
}

void TPaintCoreVectorMap::SetFloatVector(int32_t X, int32_t Y, const TPaintCoreFloatPoint& Point) {
  SetFixedVector(X, Y, TPaintCoreFixedPoint{RoundToFixed(Point.X), RoundToFixed(Point.Y)});
}

void TPaintCoreVectorMap::SetFloatVectorS(int32_t X, int32_t Y, const TPaintCoreFloatPoint& Point) {
  SetFixedVectorS(X, Y, TPaintCoreFixedPoint{RoundToFixed(Point.X), RoundToFixed(Point.Y)});
}

// ---- tiled map ------------------------------------------------------------------------

TPaintCoreTiledVectorMap::~TPaintCoreTiledVectorMap() {
  BeginUpdate();
  Lock();
  DiscardVectors();
  SetSize(0, 0);
  Unlock();
}

// Tiles without data are left alone; otherwise every byte is set to zero, which is the zero
// vector.
void TPaintCoreTiledVectorMap::ClearVectorTile(TTesselTileManager*, TTesselTile* Tile, void*) {
  if (Tile && Tile->Data) std::memset(Tile->Data, 0, Tile->Size);
}

void TPaintCoreTiledVectorMap::SetSize(int32_t NewWidth, int32_t NewHeight) {
  // Drops this map's reference to the old manager, together with the loaded copy, which belonged
  // to the old field.
  if (FTileManager) TTesselTileManager::Unref(FTileManager);
  DiscardVectors();
  FWidth = 0;
  FHeight = 0;
  if (NewWidth <= 0 || NewHeight <= 0) return;
  FTileManager = new TTesselTileManager(NewWidth, NewHeight, TTesselColorFormat::RGBA16);
  FTileManager->SetUserData(this);
  // Each tile is zeroed as it is validated, so a fresh field reads as no displacement.
  FTileManager->SetOnValidateTile(&ClearVectorTile);
  FWidth = NewWidth;
  FHeight = NewHeight;
}

void TPaintCoreTiledVectorMap::DiscardVectors() {
  FVectors.clear();
  FVectorsArea = TRect{};
}

void TPaintCoreTiledVectorMap::LoadVectors(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  // Without a field nothing changes, not even the current loaded copy.
  if (!FTileManager) return;
  DiscardVectors();
  // The differences are taken in 64 bits, so extreme corners do not overflow.
  if (int64_t(X2) - X1 <= 0 || int64_t(Y2) - Y1 <= 0) return;
  const TRect area{X1, Y1, X2, Y2};
  // Zeroed first: the parts of the rectangle outside the field read as no displacement.
  FVectors.assign(size_t(area.Width()) * size_t(area.Height()), TPaintCoreFixedPoint{});
  // ReadTileData takes inclusive corners, hence X2 - 1 and Y2 - 1; the stride is the rectangle's
  // width in 8-byte vectors.
  FTileManager->ReadTileData(X1, Y1, X2 - 1, Y2 - 1, FVectors.data(), int64_t(area.Width()) * 8);
  FVectorsArea = area;
}

void TPaintCoreTiledVectorMap::LoadVectorsS(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2) {
  X1 = X1 > 0 ? X1 : 0;
  Y1 = Y1 > 0 ? Y1 : 0;
  // For a field 100 wide, X2 = 150 becomes 99, so the loaded columns end at 98.
  if (X2 >= FWidth) X2 = FWidth - 1;
  if (Y2 >= FHeight) Y2 = FHeight - 1;
  LoadVectors(X1, Y1, X2, Y2);
}

void TPaintCoreTiledVectorMap::FlushVectors() { FlushVectors(FVectorsArea); }

void TPaintCoreTiledVectorMap::FlushVectors(const TRect& Area) {
  const TRect& v = FVectorsArea;
  // Only the intersection of Area with the loaded rectangle is written. An empty intersection, no
  // field or no loaded copy writes nothing.
  const TRect part{std::max(Area.Left, v.Left), std::max(Area.Top, v.Top), std::min(Area.Right, v.Right),
                   std::min(Area.Bottom, v.Bottom)};
  if (!FTileManager || FVectors.empty() || part.IsEmpty()) return;
  // The first cell of the intersection inside the loaded copy; the stride stays the full width of
  // the loaded rectangle.
  const TPaintCoreFixedPoint* first = &FVectors[Index(part.Left, part.Top)];
  FTileManager->WriteTileData(part.Left, part.Top, part.Right - 1, part.Bottom - 1, first, int64_t(v.Width()) * 8);
}

TPaintCoreFixedPoint TPaintCoreTiledVectorMap::GetFixedVectorXS(int64_t X, int64_t Y) const {
  // The arithmetic shift floors negative positions: X = -16384 (-0.25) gives column -1 and
  // fraction 49152 (0.75).
  const int64_t ix = X >> 16, iy = Y >> 16;
  const int64_t fx = X & 65535, fy = Y & 65535;
  const auto at = [this](int64_t Cx, int64_t Cy) {
    // Cells beyond the int32 range read as no displacement, just as cells outside the loaded
    // rectangle do.
    if (Cx < INT32_MIN || Cx > INT32_MAX || Cy < INT32_MIN || Cy > INT32_MAX) return TPaintCoreFixedPoint{};
    return GetFixedVectorS(int32_t(Cx), int32_t(Cy));
  };
  const TPaintCoreFixedPoint a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  const auto mix = [&](int64_t A, int64_t B, int64_t C, int64_t D) {
    // Interpolates along x on both rows first, then along y between the two results.
    const int64_t top = Between(A, B, fx), bottom = Between(C, D, fx);
    return static_cast<TPaintCoreFixed>(Between(top, bottom, fy));
  };
  return TPaintCoreFixedPoint{mix(a.X, b.X, c.X, d.X), mix(a.Y, b.Y, c.Y, d.Y)};
}

}  // namespace velvorin
