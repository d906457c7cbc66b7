#pragma once
// Previews of gradients: the icon stored with a gradient preset, or the gradient
// rendered left to right over the transparency grid. Keeps no state between calls.
#include <memory>

#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

// A background byte v blended toward a colour byte c by mask m (0 keeps v, 255 gives c).
constexpr uint8_t PreviewMaskBlend(uint8_t V, uint8_t C, uint8_t M) {
  if (M == 0) return V;
  if (M == 255) return C;
  return uint8_t((V * (256 - M) + C * M) / 256);
}

class TGradientPreviewGenerator {
 public:
  explicit TGradientPreviewGenerator(std::shared_ptr<IPreferences> Preferences)
      : FPreferences(std::move(Preferences)) {}

  // Null when the item has no stored icon; std::logic_error for an icon that is not RGB8.
  std::unique_ptr<TBitmapSurface> GetIconPreview(IGradientItem& Item, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetRenderedPreview(IGradientItem& Item, const TPreviewSettings& Settings);
  // Color is the start colour and Fill the stop colour; null for an empty size.
  std::unique_ptr<TBitmapSurface> GetRenderedPreview(const TGradientData& Data, const TPreviewSettings& Settings);

  // The icon buffer as a surface (alpha 255); null for an empty buffer.
  static std::unique_ptr<TBitmapSurface> IconSurface(const TPaintCoreBuffer& Icon);

 private:
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
