#pragma once
// The recorded form of one painting-tool stroke: colours, presets, mirror, the 98
// bytes of brush settings and every sample the paint engine received (24 bytes each,
// the Start sample first and the Stop sample last), so the stroke replays exactly.
#include <vector>

#include "document/ToolSettings.h"
#include "files/events/Item.h"
#include "paintcore/BrushSettings.h"
#include "paintcore/PaintInput.h"
#include "paintcore/PaintSettings.h"

namespace velvorin {

using TEventsBrushSettings = TEventsByteArray<struct TEventsBrushSettingsTag>;
using TEventsPaintPointArray = TEventsByteArray<struct TEventsPaintPointArrayTag>;

struct TEventsBrushSettingsHelper {
  static TEventsBrushSettings Create(const TPaintCoreBrushSettings& Settings);
  // The default settings overwritten by the stored bytes (at most 98), then sanitised,
  // so a damaged recording cannot hand the engine values it has no procedure for.
  static TPaintCoreBrushSettings ToBrushSettings(const TEventsBrushSettings& Value);
};

struct TEventsPaintPointArrayHelper {
  static TEventsPaintPointArray Create(const std::vector<TPaintCorePaintInput>& Points);
  // Length div 24 samples; a trailing part is ignored.
  static std::vector<TPaintCorePaintInput> ToPaintInputs(const TEventsPaintPointArray& Value);
};

class TPaintingToolEventsItem : public TEventsItem {
 public:
  TEventsColorRGB8 FForegroundColor;
  TEventsColorRGB8 FBackgroundColor;
  TEventsGUID FCapturedPreset;
  TEventsGUID FColorSetPreset;
  TEventsGUID FGradientPreset;
  TEventsGUID FPaperPreset;
  TEventsGUID FImagestampPreset;
  TPaintCoreMirrorMode FMirrorMode = TPaintCoreMirrorMode::None;
  TEventsPoint FMirrorCenter;
  TEventsBrushSettings FBrushSettings;
  TEventsPaintPointArray FPoints;

  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();

  // Colours, mirror and brush settings of a stroke, the preset ids it used, no points.
  void Assign(const TPaintCorePaintSettings& Settings, const TGUID& Captured, const TGUID& ColorSet,
              const TGUID& Gradient, const TGUID& Paper, const TGUID& Imagestamp);
  void Update(const std::vector<TPaintCorePaintInput>& Points);
};

}  // namespace velvorin
