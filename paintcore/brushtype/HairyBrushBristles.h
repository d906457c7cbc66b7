#pragma once
// The bristles of a hairy brush with their paint wells, the layout cache that keeps
// them across strokes, and the cache of sub-pixel-shifted bristle masks.
#include <array>
#include <cstdint>
#include <vector>

#include "paintcore/Bristles.h"
#include "paintcore/PaintPoint.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

class TPaintCoreRegistry;
class TPaintCorePaintData;

struct TPaintCoreHairyBrushBristleItem {
  TPaintCoreBristleItem SetData;
  TColorGray16 OutputAlpha = 0;
  TColorRGBA16 StartColor{0, 0, 0, 0};
  TColorRGB16 Color{0, 0, 0};
  TColorRGB16 OutputColor{0, 0, 0};
  int32_t ResaturationCounter = 0;
  int32_t ResaturationStartValue = 0;
  float ResaturationDecFactor = 0;
  bool BleedColorValid = false;
  TColorRGB16 BleedColor{0, 0, 0};
};

class TPaintCoreHairyBrushBristles {
 public:
  explicit TPaintCoreHairyBrushBristles(TPaintCoreRegistry* Registry) : FRegistry(Registry) {}
  virtual ~TPaintCoreHairyBrushBristles() { Clear(); }
  TPaintCoreHairyBrushBristles(const TPaintCoreHairyBrushBristles&) = delete;
  TPaintCoreHairyBrushBristles& operator=(const TPaintCoreHairyBrushBristles&) = delete;

  virtual void Build(uint16_t MainSize, TPaintCoreBrushProfile MainProfile, uint8_t MainRatio, uint16_t MainAngle,
                     uint16_t BristleCount, uint16_t BristleSize, uint16_t BristleClumpiness,
                     TPaintCoreBrushProfile BristleProfile);
  // At the first dab of a stroke: every bristle's colour and wells start afresh.
  void Initialize(const TPaintCorePaintData& PaintData, const TPaintCorePaintPoint& CurrentPoint);
  void Clear();
  TPaintCoreHairyBrushBristleItem* GetBristles(int32_t Index) { return &FBristles[size_t(Index)]; }
  const TPaintCoreHairyBrushBristleItem* GetBristles(int32_t Index) const { return &FBristles[size_t(Index)]; }
  int32_t GetCount() const { return static_cast<int32_t>(FBristles.size()); }

 protected:
  std::vector<TPaintCoreHairyBrushBristleItem> FBristles;
  TPaintCoreRegistry* FRegistry;
};

// Builds only when one of the eight layout values differs from the last build.
class TPaintCoreHairyBrushCachedBristles : public TPaintCoreHairyBrushBristles {
 public:
  using TPaintCoreHairyBrushBristles::TPaintCoreHairyBrushBristles;
  void Build(uint16_t MainSize, TPaintCoreBrushProfile MainProfile, uint8_t MainRatio, uint16_t MainAngle,
             uint16_t BristleCount, uint16_t BristleSize, uint16_t BristleClumpiness,
             TPaintCoreBrushProfile BristleProfile) override;
  int BuildCount() const { return FBuildCount; }

 private:
  uint16_t FLastMainSize = 0;
  TPaintCoreBrushProfile FLastMainProfile{};
  uint8_t FLastMainRatio = 0;
  uint16_t FLastMainAngle = 0;
  uint16_t FLastBristleCount = 0;
  uint16_t FLastBristleSize = 0;
  uint16_t FLastBristleClumpiness = 0;
  TPaintCoreBrushProfile FLastBristleProfile{};
  int FBuildCount = 0;
};

// Shifted bristle masks by the position's fraction in 25ths of a pixel.
class TPaintCoreHairyBrushCache {
 public:
  TPaintCoreHairyBrushCache() = default;
  ~TPaintCoreHairyBrushCache() { Clear(); }
  TPaintCoreHairyBrushCache(const TPaintCoreHairyBrushCache&) = delete;
  TPaintCoreHairyBrushCache& operator=(const TPaintCoreHairyBrushCache&) = delete;

  // The entry (not a copy) when it holds a Width x Height mask.
  // Inline: it runs at every step of every bristle.
  bool TryGetData(uint8_t X, uint8_t Y, int32_t Width, int32_t Height, const TPaintCoreBuffer*& Data) const {
    if (X > 25 || Y > 25) return false;
    const TPaintCoreBuffer& item = FItems[X][Y];
    // Entries are only ever whole Gray16 masks or nothing.
    if (!item.Data || item.Width != Width || item.Height != Height) return false;
    Data = &item;
    return true;
  }
  // Keeps a copy of Data in entry (X, Y) and returns the entry.
  TPaintCoreBuffer& SetData(uint8_t X, uint8_t Y, int32_t Width, int32_t Height, const TPaintCoreBuffer& Data);
  void Clear();

 private:
  std::array<std::array<TPaintCoreBuffer, 26>, 26> FItems{};
};

}  // namespace velvorin
