#pragma once
// Makes the picture of one preset from its data: brush category pictures, brush
// variant tips, captured tips, papers, image stamps and gradients. Surfaces are
// 32-bit blue, green, red, alpha; null when the preset has nothing to show.
#include <functional>
#include <memory>
#include <mutex>

#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetPreview.h"
#include "presets/interfaces/Presets.h"
#include "presets/previews/GradientPreviewGenerator.h"
#include "services/interfaces/Preferences.h"
#include "services/TransparencyGrid.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TDocumentData;
class TPaintCore;
struct TPaintCorePaintSettings;
struct TPaintCoreBrushSettings;

// What a stroke preview is painted over, read from the preferences on the main thread:
// the transparency checkerboard and, for brushes that only move paint, stripes of its
// darker grey for them to move.
struct TStrokeGround {
  int Shift = 0;
  TTransparencyGridColors Colors{204, 255};
  bool Stripes = false;
};

class TPresetPreviewGenerator {
 public:
  TPresetPreviewGenerator(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IPresets> Presets,
                          std::shared_ptr<IPreferences> Preferences);
  ~TPresetPreviewGenerator();

  std::unique_ptr<TBitmapSurface> GetPreview(IBrushCategory* Category, const TPreviewSettings& Settings);
  // The tip drawn once in the middle, or with the Stroke flag a sample stroke painted
  // along a sine wave by the generator's own paint engine.
  std::unique_ptr<TBitmapSurface> GetPreview(IBrushVariant* Variant, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetTipPreview(IBrushVariant* Variant, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetStrokePreview(IBrushVariant* Variant, const TPreviewSettings& Settings);
  // The stroke in two steps: the variant and its presets' items are read now (main
  // thread); the job paints on any thread with an engine of the jobs' own. Null
  // without a variant.
  std::function<std::unique_ptr<TBitmapSurface>()> PrepareStrokePreview(IBrushVariant* Variant,
                                                                         const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetPreview(ICapturedItem* Item, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetPreview(IPaperItem* Item, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetPreview(IImagestampItem* Item, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetPreview(IGradientItem* Item, const TPreviewSettings& Settings);
  std::unique_ptr<TBitmapSurface> GetPreview(ICustomShapeItem* Item, const TPreviewSettings& Settings);

 private:
  struct TPaintSettingsHolder;
  // What tips and strokes share: the variant's settings, colours and preset data.
  void PreparePaintSettings(IBrushVariant& Variant, const TPreviewSettings& Settings, TPaintCorePaintSettings& Paint);
  // A stroke's settings besides: the built-in clone source for a brush that clones, and
  // the ground it is painted over.
  void PrepareStroke(IBrushVariant& Variant, const TPreviewSettings& Settings, TPaintCorePaintSettings& Paint,
                     TStrokeGround& Ground);
  // A paint engine of the generator's own for brush tips, made at first use, so
  // previews never wait for the painting lock of the user's stroke.
  TPaintCore& Engine();

  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<IPreferences> FPreferences;
  TGradientPreviewGenerator FGradient;
  std::mutex FEngineLock;
  std::unique_ptr<TPaintCore> FPaintCore;
  // The engine of the stroke jobs, one job at a time; shared with jobs that outlive the
  // generator.
  struct TJobEngine;
  std::shared_ptr<TJobEngine> FJobEngine;
};

// Whether a stroke of Brush paints from a clone source: it clones colour, or its type
// offers methods and its method is Clone.
bool NeedsPreviewCloneSource(TPaintCore& Engine, const TPaintCoreBrushSettings& Brush);
// The built-in picture clone brushes paint from in previews, as a one-layer document,
// or null when the picture cannot be read. Any thread.
std::unique_ptr<TDocumentData> NewPreviewCloneSource();

// Grey mask byte M blends a surface pixel's blue, green and red toward Color; alpha 255.
void BlendMaskPixel(uint8_t* Pixel, TAlphaColor Color, uint8_t M);
// A surface cleared with an ARGB colour.
std::unique_ptr<TBitmapSurface> FilledSurface(int32_t Width, int32_t Height, TAlphaColor Fill);

}  // namespace velvorin
