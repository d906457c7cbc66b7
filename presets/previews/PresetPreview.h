#pragma once
// The preview service: previews come from the preview cache when it holds them for
// the preset and size, else from the generator, and go into the cache for next time
// (placeholders never do). Fitted kinds are scaled into the requested size.
#include <memory>

#include "platform/Container.h"
#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/PresetPreview.h"
#include "presets/interfaces/Presets.h"
#include "presets/previews/PresetPreviewGenerator.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TPresetPreview : public IPresetPreview {
 public:
  using TInject = velvorin::TInject<IBitmapCache, IPresets, IStandardResources, IPreferences>;
  TPresetPreview(std::shared_ptr<IBitmapCache> BitmapCache, std::shared_ptr<IPresets> Presets,
                 std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IPreferences> Preferences);

  std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID& CategoryID, const TGUID& VariantID,
                                                  const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  TSurfaceJob PrepareBrushVariantPreview(const TGUID& ID, const TPreviewSettings& Settings) override;
  void StoreBrushVariantPreview(const TGUID& ID, const TPreviewSettings& Settings, const TBitmapSurface& Surface) override;

  // The generated picture scaled into Size, centred over Fill, keeping its shape.
  static std::unique_ptr<TBitmapSurface> Fitted(const TBitmapSurface& Source, const TPreviewSettings& Settings);
  // A crossed frame of Size in Color over Fill.
  static std::unique_ptr<TBitmapSurface> Placeholder(TPreviewSize Size, const TPreviewSettings& Settings);

 private:
  template <class TGenerate>
  std::unique_ptr<TBitmapSurface> Get(TBitmapCacheGroup Group, const TGUID& ID, const TPreviewSettings& Settings,
                                      bool Fit, bool Cache, TGenerate Generate);

  std::shared_ptr<IBitmapCache> FBitmapCache;
  std::shared_ptr<IPresets> FPresets;
  TPresetPreviewGenerator FGenerator;
};

}  // namespace velvorin
