#pragma once
// Two-dimensional maps for content-aware resizing: typed maps in memory and a map
// view of a tiled bitmap that keeps the tile it last touched. Every map is indexed
// by Row x Width + Column.
#include <cstdint>
#include <vector>

#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

struct TTesselTile;

template <class T>
class TBaseMap {
 public:
  TBaseMap(int32_t Width, int32_t Height) : FWidth(Width < 0 ? 0 : Width), FHeight(Height < 0 ? 0 : Height) {}
  virtual ~TBaseMap() = default;
  TBaseMap(const TBaseMap&) = delete;
  TBaseMap& operator=(const TBaseMap&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }

  virtual T GetValue(int64_t Index) = 0;
  virtual void SetValue(int64_t Index, T Value) = 0;
  virtual void Clear() = 0;

 protected:
  int32_t FWidth;
  int32_t FHeight;
};

// Zero-filled at creation; no range checks.
template <class T>
class TMemoryMap : public TBaseMap<T> {
 public:
  TMemoryMap(int32_t Width, int32_t Height)
      : TBaseMap<T>(Width, Height), FData(size_t(this->FWidth) * size_t(this->FHeight)) {}

  T GetValue(int64_t Index) override { return FData[size_t(Index)]; }
  void SetValue(int64_t Index, T Value) override { FData[size_t(Index)] = Value; }
  void Clear() override { std::fill(FData.begin(), FData.end(), T{}); }
  // The elements, for loops that must not pay a call per element.
  T* Data() { return FData.data(); }
  const T* Data() const { return FData.data(); }

 private:
  std::vector<T> FData;
};

class TMemoryByteMap : public TMemoryMap<uint8_t> {
  using TMemoryMap::TMemoryMap;
};
class TMemorySmallIntMap : public TMemoryMap<int16_t> {
  using TMemoryMap::TMemoryMap;
};
class TMemoryIntegerMap : public TMemoryMap<int32_t> {
  using TMemoryMap::TMemoryMap;
};

template <class T>
class TBaseTiledMap : public TBaseMap<T> {
 public:
  using TBaseMap<T>::TBaseMap;
  void Clear() override {}
};

// A view of a tiled bitmap whose values are pixel addresses. It holds at most one
// tile locked at a time (read-only or for writing), changing it only when an index
// falls into another tile, and releases it when it goes.
class TProxyPixelMap : public TBaseTiledMap<void*> {
 public:
  TProxyPixelMap(TTesselBitmap* Bitmap, bool ReadOnly);
  ~TProxyPixelMap() override;

  TTesselColorFormat ColorFormat() const { return FColorFormat; }
  int32_t Bpp() const { return FBpp; }

  // The address of the pixel at Index, valid until the view moves to another tile.
  void* GetValue(int64_t Index) override { return PixelAt(int32_t(Index % FWidth), int32_t(Index / FWidth)); }
  // Copies one pixel (Bpp bytes) from Value.
  void SetValue(int64_t Index, void* Value) override;
  uint8_t* PixelAt(int32_t X, int32_t Y) {
    const int32_t col = X >> 6, row = Y >> 6;
    if (col != FCol || row != FRow) Move(col, row);
    return FBits + (int64_t(Y & 63) * FTileWidth + (X & 63)) * FBpp;
  }

 private:
  void Move(int32_t Col, int32_t Row);
  void Release();

  TTesselBitmap* FData;
  TTesselColorFormat FColorFormat;
  int32_t FBpp;
  bool FReadOnly;
  TTesselTile* FTile = nullptr;
  uint8_t* FBits = nullptr;
  int32_t FTileWidth = 0;
  int32_t FCol = -1;
  int32_t FRow = -1;
};

}  // namespace velvorin
