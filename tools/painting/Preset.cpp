/*
 * Each preset getter resolves its library when called but wraps the data lookup in a maker that
 * runs only when the record is used. The by-id getters and the active-item getters go through
 * DataById and ActiveData, which build on KeptPreset. The colour-set and gradient getters capture
 * the library and build 16-bit data inside their own maker. A null presets service or a missing
 * library gives a record whose maker yields empty data.
 */
#include "tools/painting/Preset.h"

#include <cmath>

#include "document/operations/GradientRenderer.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

// Each 8-bit channel is looked up in the conversion table rather than scaled, and B, G and R are
// converted one by one.
std::vector<TColorRGB16> ConvertColorSetData(const std::vector<TColorRGB8>& Colors) {
  std::vector<TColorRGB16> result(Colors.size());
  for (size_t i = 0; i < Colors.size(); ++i) {
    result[i].B = Channel8To16Table[Colors[i].B];
    result[i].G = Channel8To16Table[Colors[i].G];
    result[i].R = Channel8To16Table[Colors[i].R];
  }
  return result;
}

std::vector<TColorRGB16> ConvertGradientData(const TColorRGB8& StartColor, const TColorRGB8& StopColor,
                                             const TGradientData& Gradient) {
  // One pixel per ramp entry, in a renderer one row high.
  constexpr int32_t Width = 32768;
  TGradientRenderer renderer(Gradient, TGradientColor::FromRGB8(StartColor), TGradientColor::FromRGB8(StopColor),
                             Width, 1);
  std::vector<TColorRGB16> ramp(Width);
  // Rounds a float channel onto 0 .. 32768: 0.5 gives 16384 and 1.0 gives 32768.
  const auto channel = [](float V) { return static_cast<uint16_t>(std::nearbyint(V * 32768.0f)); };
  for (int32_t x = 0; x < Width; ++x) {
    const TGradientColor c = renderer.GetColorAt(x, 0);
    ramp[size_t(x)].B = channel(c.B);
    ramp[size_t(x)].G = channel(c.G);
    ramp[size_t(x)].R = channel(c.R);
  }
  return ramp;
}

namespace {

// The library and the flag are captured, so the active item is asked for only when the maker runs,
// and that may be after the active item has changed.
template <class TLibrary>
auto ActiveData(std::shared_ptr<TLibrary> Library, bool AsCopy) {
  using TData = typename TLibrary::TData;
  return KeptPreset<TData>([Library, AsCopy]() -> std::shared_ptr<const TData> {
    return Library ? Library->GetActiveItemData(AsCopy) : nullptr;
  });
}

// The ids are copied into the maker, and the lookup order is the one in PresetItemData.
template <class TLibrary>
auto DataById(std::shared_ptr<TLibrary> Library, const TGUID& PresetID, const TGUID& DefaultID) {
  using TData = typename TLibrary::TData;
  return KeptPreset<TData>(
      [Library, PresetID, DefaultID] { return PresetItemData(Library.get(), PresetID, DefaultID); });
}

}  // namespace

TPaintCorePreset<TPaintCoreBuffer> TPaintingToolPreset::GetCapturedData(const TGUID& PresetID) const {
  // A null service passes a null library, which PresetItemData turns into a null result and so
  // into empty data.
  return DataById(FPresets ? FPresets->Captured() : nullptr, PresetID, DefaultCapturedId);
}

TPaintCorePreset<TPaintCoreBuffer> TPaintingToolPreset::GetCapturedData(bool AsCopy) const {
  return ActiveData(FPresets ? FPresets->Captured() : nullptr, AsCopy);
}

TPaintCorePreset<TPaintCoreBuffer> TPaintingToolPreset::GetPaperData(const TGUID& PresetID) const {
  return DataById(FPresets ? FPresets->Paper() : nullptr, PresetID, DefaultPaperId);
}

TPaintCorePreset<TPaintCoreBuffer> TPaintingToolPreset::GetPaperData(bool AsCopy) const {
  return ActiveData(FPresets ? FPresets->Paper() : nullptr, AsCopy);
}

TPaintCorePreset<TPaintCoreImagestamp> TPaintingToolPreset::GetImagestampData(const TGUID& PresetID) const {
  return DataById(FPresets ? FPresets->Imagestamp() : nullptr, PresetID, DefaultImagestampId);
}

TPaintCorePreset<TPaintCoreImagestamp> TPaintingToolPreset::GetImagestampData(bool AsCopy) const {
  return ActiveData(FPresets ? FPresets->Imagestamp() : nullptr, AsCopy);
}

TPaintCorePreset<std::vector<TColorRGB16>> TPaintingToolPreset::GetColorSetData() const {
  std::shared_ptr<IColorSetLibrary> library = FPresets ? FPresets->ColorSet() : nullptr;
  // The library is captured by shared pointer, so it stays alive as long as any copy of the record
  // does.
  return TPaintCorePreset<std::vector<TColorRGB16>>([library] {
    return library ? ConvertColorSetData(library->Swatches()) : std::vector<TColorRGB16>{};
  });
}

TPaintCorePreset<std::vector<TColorRGB16>> TPaintingToolPreset::GetGradientData(const TColorRGB8& StartColor,
                                                                                const TColorRGB8& StopColor) const {
  std::shared_ptr<IGradientLibrary> library = FPresets ? FPresets->Gradient() : nullptr;
  // The two colours are captured by value at the call, so a later colour change does not reach
  // this ramp.
  return TPaintCorePreset<std::vector<TColorRGB16>>([library, StartColor, StopColor] {
    // The active gradient is taken without copying and held only until its ramp has been rendered.
    const std::shared_ptr<const TGradientData> gradient = library ? library->GetActiveItemData(false) : nullptr;
    return gradient ? ConvertGradientData(StartColor, StopColor, *gradient) : std::vector<TColorRGB16>{};
  });
}

}  // namespace velvorin
