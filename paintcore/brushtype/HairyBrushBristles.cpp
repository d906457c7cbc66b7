/*
 * Turns the shared bristle layout into hairy-brush bristles, rebuilds only when a layout value
 * changes, starts each bristle's colour and well at a stroke's first dab, and keeps the cache of
 * shifted Gray16 masks. Build always releases the previous bristles through Clear before filling
 * the list again. Initialize works only on bristles already built, so it must come after Build.
 */
#include "paintcore/brushtype/HairyBrushBristles.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "paintcore/Colors.h"
#include "paintcore/PaintData.h"
#include "paintcore/Random.h"
#include "paintcore/Registry.h"

namespace velvorin {

void TPaintCoreHairyBrushBristles::Clear() {
  // Each bristle owns the buffer in SetData.Data, so it is freed before the items themselves are
  // dropped.
  for (TPaintCoreHairyBrushBristleItem& b : FBristles) FreePaintCoreBuffer(b.SetData.Data);
  FBristles.clear();
}

void TPaintCoreHairyBrushBristles::Build(uint16_t MainSize, TPaintCoreBrushProfile MainProfile, uint8_t MainRatio,
                                         uint16_t MainAngle, uint16_t BristleCount, uint16_t BristleSize,
                                         uint16_t BristleClumpiness, TPaintCoreBrushProfile BristleProfile) {
  // Clearing first releases the buffers of the previous layout before the new items replace them.
  Clear();
  const TPaintCoreBristleItems items = BuildBristleItems(MainSize, MainProfile, MainRatio, MainAngle, BristleCount,
                                                         BristleSize, BristleClumpiness, BristleProfile);
  FBristles.reserve(items.size());
  for (const TPaintCoreBristleItem& item : items) {
    TPaintCoreHairyBrushBristleItem bristle;
    // Only the layout is copied; colour and well fields keep their defaults until Initialize sets
    // them.
    bristle.SetData = item;
    FBristles.push_back(bristle);
  }
}

void TPaintCoreHairyBrushCachedBristles::Build(uint16_t MainSize, TPaintCoreBrushProfile MainProfile,
                                               uint8_t MainRatio, uint16_t MainAngle, uint16_t BristleCount,
                                               uint16_t BristleSize, uint16_t BristleClumpiness,
                                               TPaintCoreBrushProfile BristleProfile) {
  // The FBuildCount check makes the first call build even when every value equals the zero
  // defaults of the remembered fields.
  if (FBuildCount > 0 && MainSize == FLastMainSize && MainProfile == FLastMainProfile &&
      MainRatio == FLastMainRatio && MainAngle == FLastMainAngle && BristleCount == FLastBristleCount &&
      BristleSize == FLastBristleSize && BristleClumpiness == FLastBristleClumpiness &&
      BristleProfile == FLastBristleProfile)
    return;
  // The qualified call runs the base Build rather than this override, so it does not recurse.
  TPaintCoreHairyBrushBristles::Build(MainSize, MainProfile, MainRatio, MainAngle, BristleCount, BristleSize,
                                      BristleClumpiness, BristleProfile);
  FLastMainSize = MainSize;
  FLastMainProfile = MainProfile;
  FLastMainRatio = MainRatio;
  FLastMainAngle = MainAngle;
  FLastBristleCount = BristleCount;
  FLastBristleSize = BristleSize;
  FLastBristleClumpiness = BristleClumpiness;
  FLastBristleProfile = BristleProfile;
  ++FBuildCount;
}

void TPaintCoreHairyBrushBristles::Initialize(const TPaintCorePaintData& PaintData,
                                              const TPaintCorePaintPoint& CurrentPoint) {
  const TPaintCoreColors* colors = FRegistry->Get<TPaintCoreColors>();
  const TPaintCoreBrushSettings& s = PaintData.BrushSettings();
  const TPaintCoreColorTable& table = colors->ColorTable();
  // The canvas colour is picked once at the dab position and shared as every bristle's StartColor.
  const TColorRGBA16 start = PickColor(PaintData, CurrentPoint.XPos, CurrentPoint.YPos);
  for (size_t i = 0; i < FBristles.size(); ++i) {
    TPaintCoreHairyBrushBristleItem& b = FBristles[i];
    b.OutputAlpha = b.SetData.Alpha;
    // Three in four bristles carry the foreground colour, the others one from the
    // colour table (every entry, the last one included, can be picked).
    if (TPaintCoreRandom::Value(0, 99) % 4 != 0)
      b.Color = colors->ForegroundColor();
    else
      b.Color = table.Count() > 0 ? table.GetItem(static_cast<int32_t>(i % size_t(table.Count())))
                                  : colors->ForegroundColor();
    // Clone colour overrides both the foreground and the table choice.
    if (s.Color_Clone) b.Color = colors->Color();
    // With a controller driving resaturation the well starts full at 32768; otherwise a random
    // draw lowers it, e.g. a draw of 25 gives floor(32768 - 0.25 * 32768) = 24576.
    b.ResaturationCounter =
        s.Well_ResatController != TPaintCoreInputController::None
            ? 32768
            : static_cast<int32_t>(std::floor(32768 - TPaintCoreRandom::Value(0, s.Well_Resat) / 100.0 * 32768));
    b.ResaturationDecFactor = TPaintCoreRandom::Value(0.0f, 1.0f);
    b.ResaturationStartValue = 32768;
    b.StartColor = start;
    // The bleed colour starts from the bristle's own colour and stays marked invalid until the
    // canvas has been read.
    b.BleedColorValid = false;
    b.BleedColor = b.Color;
  }
}

TPaintCoreBuffer& TPaintCoreHairyBrushCache::SetData(uint8_t X, uint8_t Y, int32_t Width, int32_t Height,
                                                     const TPaintCoreBuffer& Data) {
  // Fractions above 25 are clamped into the last slot, whereas TryGetData refuses them; a write at
  // 30 lands in slot 25.
  TPaintCoreBuffer& item = FItems[std::min<uint8_t>(X, 25)][std::min<uint8_t>(Y, 25)];
  // An entry is reallocated only when it is empty or its size differs, and always as Gray16.
  if (IsPaintCoreBufferEmpty(item) || item.Width != Width || item.Height != Height) {
    FreePaintCoreBuffer(item);
    item = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::Gray16);
  }
  // The copy is the entry's full size, so Data must hold at least Width x Height Gray16 pixels.
  std::memcpy(item.Data, Data.Data, size_t(PaintCoreBufferSize(item)));
  return item;
}

void TPaintCoreHairyBrushCache::Clear() {
  for (auto& row : FItems)
    for (TPaintCoreBuffer& item : row)
      if (item.Data) FreePaintCoreBuffer(item);
}

}  // namespace velvorin
