#pragma once
// The brush tool's one access to the active brush variant of the brush library: its
// settings and input options, and the complete paint settings of a stroke (variant,
// colours, presets, the document's mirror, the clone source). The tool keeps no brush
// parameters of its own.
#include <memory>

#include "paintcore/PaintSettings.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/Localization.h"
#include "tools/painting/Outline.h"
#include "tools/painting/Preset.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin {

class TBrushToolCloneSource;

struct TBrushToolVariantPresets {
  TGUID Captured, ColorSet, Gradient, Paper, Imagestamp;
};

class TBrushToolBrushVariant : public IPaintingToolCursorSource {
 public:
  TBrushToolBrushVariant(TBrushToolCloneSource* CloneSource, std::shared_ptr<IColors> Colors,
                         std::shared_ptr<IPresets> Presets, std::shared_ptr<ILocalization> Localization);

  // Each raises std::logic_error "There is no active brush variant for brush tool"
  // when the library has no active variant.
  TPaintCoreBrushSettings GetSettings();
  void SetSettings(const TPaintCoreBrushSettings& Value);
  TBrushVariantInput GetInput();
  TPaintCorePaintSettings GetPaintSettings(TDocumentData* Document);
  TPaintCorePaintSettings GetCursorSettings() override;
  TBrushToolVariantPresets GetPresets();
  TGUID GetActiveVariantID();

 private:
  std::shared_ptr<IBrushVariant> ActiveVariant();

  TPaintingToolPreset FPaintPreset;
  TBrushToolCloneSource* FCloneSource;
  std::shared_ptr<IColors> FColors;
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
