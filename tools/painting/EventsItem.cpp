/*
 * Converts a stroke between paint-engine values and the events item's stored forms. Brush settings
 * and samples are kept as raw byte arrays and read back through the engine's loaders. Reset gives
 * every field a default. Assign copies a stroke's settings and preset ids but clears the samples,
 * and Update stores the samples when the stroke is finished. PublishedProperties names the fields
 * the events item exposes.
 */
#include "tools/painting/EventsItem.h"

#include <cstring>

namespace velvorin {

TEventsBrushSettings TEventsBrushSettingsHelper::Create(const TPaintCoreBrushSettings& Settings) {
  // The brush settings value is stored in its byte form.
  return TEventsBrushSettings::FromValue(Settings);
}

TPaintCoreBrushSettings TEventsBrushSettingsHelper::ToBrushSettings(const TEventsBrushSettings& Value) {
  // The stored bytes and their length go to LoadBrushSettings, which builds the settings from
  // them.
  return LoadBrushSettings(Value.Bytes().data(), Value.Length());
}

TEventsPaintPointArray TEventsPaintPointArrayHelper::Create(const std::vector<TPaintCorePaintInput>& Points) {
  // The samples are copied as raw structs, so 3 samples take 3 × sizeof(TPaintCorePaintInput)
  // bytes.
  std::vector<uint8_t> bytes(Points.size() * sizeof(TPaintCorePaintInput));
  // An empty vector skips memcpy, because its data() pointer may be null.
  if (!bytes.empty()) std::memcpy(bytes.data(), Points.data(), bytes.size());
  return TEventsPaintPointArray(std::move(bytes));
}

std::vector<TPaintCorePaintInput> TEventsPaintPointArrayHelper::ToPaintInputs(const TEventsPaintPointArray& Value) {
  return PaintInputsFromBytes(Value.Bytes().data(), Value.Length());
}

void TPaintingToolEventsItem::Reset() {
  // The foreground defaults to black and the background to white.
  FForegroundColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  FBackgroundColor = TEventsColorRGB8Helper::Create(TColorRGB8{255, 255, 255});
  // All five preset ids get a default-constructed TGUID.
  for (TEventsGUID* id : {&FCapturedPreset, &FColorSetPreset, &FGradientPreset, &FPaperPreset, &FImagestampPreset})
    *id = TEventsGUIDHelper::Create(TGUID{});
  FMirrorMode = TPaintCoreMirrorMode::None;
  FMirrorCenter = TEventsPointHelper::Create(TPoint{0, 0});
  FBrushSettings = TEventsBrushSettingsHelper::Create(DefaultBrushSettings());
  FPoints = TEventsPaintPointArray();
}

const TEventsPropertyTable& TPaintingToolEventsItem::PublishedProperties() {
  using T = TPaintingToolEventsItem;
  using K = TEventsPropertyKind;
  // The table is built once, on first use: the base item's properties followed by these, in this
  // order.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("ForegroundColor", &T::FForegroundColor),
                                           Published<K::DynArray>("BackgroundColor", &T::FBackgroundColor),
                                           Published<K::DynArray>("CapturedPreset", &T::FCapturedPreset),
                                           Published<K::DynArray>("ColorSetPreset", &T::FColorSetPreset),
                                           Published<K::DynArray>("GradientPreset", &T::FGradientPreset),
                                           Published<K::DynArray>("PaperPreset", &T::FPaperPreset),
                                           Published<K::DynArray>("ImagestampPreset", &T::FImagestampPreset),
                                           Published<K::Enumeration>("MirrorMode", &T::FMirrorMode),
                                           Published<K::DynArray>("MirrorCenter", &T::FMirrorCenter),
                                           Published<K::DynArray>("BrushSettings", &T::FBrushSettings),
                                           Published<K::DynArray>("Points", &T::FPoints)});
  return table;
}

void TPaintingToolEventsItem::Assign(const TPaintCorePaintSettings& Settings, const TGUID& Captured,
                                     const TGUID& ColorSet, const TGUID& Gradient, const TGUID& Paper,
                                     const TGUID& Imagestamp) {
  FForegroundColor = TEventsColorRGB8Helper::Create(Settings.ForegroundColor);
  FBackgroundColor = TEventsColorRGB8Helper::Create(Settings.BackgroundColor);
  FCapturedPreset = TEventsGUIDHelper::Create(Captured);
  FColorSetPreset = TEventsGUIDHelper::Create(ColorSet);
  FGradientPreset = TEventsGUIDHelper::Create(Gradient);
  FPaperPreset = TEventsGUIDHelper::Create(Paper);
  FImagestampPreset = TEventsGUIDHelper::Create(Imagestamp);
  FMirrorMode = Settings.MirrorMode;
  FMirrorCenter = TEventsPointHelper::Create(Settings.MirrorCenter);
  FBrushSettings = TEventsBrushSettingsHelper::Create(Settings.BrushSettings);
  // Assign leaves the sample array empty, so Update must be called before the item holds a
  // replayable stroke.
  FPoints = TEventsPaintPointArray();
}

void TPaintingToolEventsItem::Update(const std::vector<TPaintCorePaintInput>& Points) {
  // The whole sample array is replaced, not appended to.
  FPoints = TEventsPaintPointArrayHelper::Create(Points);
}

}  // namespace velvorin
