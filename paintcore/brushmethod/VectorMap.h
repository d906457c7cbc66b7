#pragma once
// Displacement fields of the warp method, in 16.16 fixed-point vectors: a small dense
// grid (the brush's vector pattern, the per-dab double buffer) and a layer-sized grid
// kept in the tile engine's tiles, read and written through one loaded rectangle.
#include <cstdint>
#include <vector>

#include "paintcore/Types.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselTileManager;
struct TTesselTile;

using TPaintCoreArrayOfFixedVector = std::vector<TPaintCoreFixedPoint>;

class TPaintCoreVectorMap : public TTesselThreadPersistent {
 public:
  TPaintCoreVectorMap() = default;
  ~TPaintCoreVectorMap() override;

  // Nothing when the size is unchanged; otherwise the cells start again at (0, 0).
  // Negative sizes count as 0.
  void SetSize(int32_t NewWidth, int32_t NewHeight);
  void Clear();
  TRect BoundsRect() const { return TRect{0, 0, FWidth, FHeight}; }

  // The caller keeps X, Y inside the map.
  TPaintCoreFixedPoint GetFixedVector(int32_t X, int32_t Y) const { return FVectors[Index(X, Y)]; }
  void SetFixedVector(int32_t X, int32_t Y, const TPaintCoreFixedPoint& Point) { FVectors[Index(X, Y)] = Point; }
  // (0, 0) outside the map; writes outside are ignored.
  TPaintCoreFixedPoint GetFixedVectorS(int32_t X, int32_t Y) const {
    return Inside(X, Y) ? GetFixedVector(X, Y) : TPaintCoreFixedPoint{};
  }
  void SetFixedVectorS(int32_t X, int32_t Y, const TPaintCoreFixedPoint& Point) {
    if (Inside(X, Y)) SetFixedVector(X, Y, Point);
  }
  TPaintCoreFloatPoint GetFloatVector(int32_t X, int32_t Y) const;
  TPaintCoreFloatPoint GetFloatVectorS(int32_t X, int32_t Y) const;
  void SetFloatVector(int32_t X, int32_t Y, const TPaintCoreFloatPoint& Point);
  void SetFloatVectorS(int32_t X, int32_t Y, const TPaintCoreFloatPoint& Point);

  TPaintCoreArrayOfFixedVector& Vectors() { return FVectors; }
  const TPaintCoreArrayOfFixedVector& Vectors() const { return FVectors; }
  int32_t Height() const { return FHeight; }
  int32_t Width() const { return FWidth; }

 private:
  size_t Index(int32_t X, int32_t Y) const { return size_t(X) + size_t(Y) * size_t(FWidth); }
  bool Inside(int32_t X, int32_t Y) const { return X >= 0 && Y >= 0 && X < FWidth && Y < FHeight; }

  int32_t FHeight = 0;
  int32_t FWidth = 0;
  TPaintCoreArrayOfFixedVector FVectors;
};

class TPaintCoreTiledVectorMap : public TTesselThreadPersistent {
 public:
  TPaintCoreTiledVectorMap() = default;
  ~TPaintCoreTiledVectorMap() override;

  // A new, all-zero field of that size (none when a side is not above 0); the previous
  // field is lost.
  void SetSize(int32_t NewWidth, int32_t NewHeight);
  // Loads the half-open rectangle of the field as the working copy; an empty
  // rectangle leaves nothing loaded.
  void LoadVectors(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // The same, limited to the field: the left and top edges to 0, the right and bottom
  // edges to the last column and row, which stay out of the loaded rectangle.
  void LoadVectorsS(int32_t X1, int32_t Y1, int32_t X2, int32_t Y2);
  // Writes the working copy back to the tiles; the second form only the part of it
  // inside Area.
  void FlushVectors();
  void FlushVectors(const TRect& Area);

  // Map coordinates inside the loaded rectangle; the caller keeps them there.
  TPaintCoreFixedPoint GetFixedVector(int32_t X, int32_t Y) const { return FVectors[Index(X, Y)]; }
  void SetFixedVector(int32_t X, int32_t Y, const TPaintCoreFixedPoint& Point) { FVectors[Index(X, Y)] = Point; }
  // (0, 0) outside the loaded rectangle; writes outside are ignored.
  TPaintCoreFixedPoint GetFixedVectorS(int32_t X, int32_t Y) const {
    return Loaded(X, Y) ? GetFixedVector(X, Y) : TPaintCoreFixedPoint{};
  }
  void SetFixedVectorS(int32_t X, int32_t Y, const TPaintCoreFixedPoint& Point) {
    if (Loaded(X, Y)) SetFixedVector(X, Y, Point);
  }
  // The bilinear sample of the loaded field at a 16.16 position. The position is
  // 64-bit so that layers wider than 32767 pixels do not wrap.
  TPaintCoreFixedPoint GetFixedVectorXS(int64_t X, int64_t Y) const;

  TPaintCoreArrayOfFixedVector& Vectors() { return FVectors; }
  const TRect& VectorsArea() const { return FVectorsArea; }
  int32_t Height() const { return FHeight; }
  int32_t Width() const { return FWidth; }
  TTesselTileManager* TileManager() const { return FTileManager; }

  // The tile manager's validation handler: a new tile holds zero vectors.
  static void ClearVectorTile(TTesselTileManager* TileManager, TTesselTile* Tile, void* UserData);

 private:
  size_t Index(int32_t X, int32_t Y) const {
    return size_t(X - FVectorsArea.Left) + size_t(Y - FVectorsArea.Top) * size_t(FVectorsArea.Width());
  }
  bool Loaded(int32_t X, int32_t Y) const {
    return X >= FVectorsArea.Left && Y >= FVectorsArea.Top && X < FVectorsArea.Right && Y < FVectorsArea.Bottom;
  }
  void DiscardVectors();

  int32_t FHeight = 0;
  int32_t FWidth = 0;
  TTesselTileManager* FTileManager = nullptr;
  TPaintCoreArrayOfFixedVector FVectors;
  TRect FVectorsArea;
};

}  // namespace velvorin
