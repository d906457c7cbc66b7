#pragma once
// The preset data of a stroke (captured tip, paper, image stamp, colour set, gradient
// ramp) handed to the paint engine lazily: nothing is looked up, read, copied or
// rendered until the engine first asks. The data a record produces is held with shared
// ownership by the record's creator, which the stroke's settings keep for the whole
// stroke: a library that replaces or frees its active data meanwhile cannot pull it
// from under the painting thread, and nobody frees data it does not own.
#include <memory>
#include <vector>

#include "document/operations/Gradient.h"
#include "paintcore/Buffer.h"
#include "paintcore/Imagestamp.h"
#include "paintcore/Preset.h"
#include "presets/interfaces/Presets.h"
#include "services/StreamHelper.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// Each channel through the 8-to-16-bit table; empty for an empty set.
std::vector<TColorRGB16> ConvertColorSetData(const std::vector<TColorRGB8>& Colors);
// The gradient along one row of 32,768 pixels with its own type and angle, the two
// colours standing in for its start and stop colours; alpha is not kept.
std::vector<TColorRGB16> ConvertGradientData(const TColorRGB8& StartColor, const TColorRGB8& StopColor,
                                             const TGradientData& Gradient);

class TPaintingToolPreset {
 public:
  explicit TPaintingToolPreset(std::shared_ptr<IPresets> Presets) : FPresets(std::move(Presets)) {}

  // By id: the item, else the library's default item, else a copy of the active data.
  TPaintCorePreset<TPaintCoreBuffer> GetCapturedData(const TGUID& PresetID) const;
  // The active item's data, copied or shared.
  TPaintCorePreset<TPaintCoreBuffer> GetCapturedData(bool AsCopy) const;
  TPaintCorePreset<TPaintCoreBuffer> GetPaperData(const TGUID& PresetID) const;
  TPaintCorePreset<TPaintCoreBuffer> GetPaperData(bool AsCopy) const;
  TPaintCorePreset<TPaintCoreImagestamp> GetImagestampData(const TGUID& PresetID) const;
  TPaintCorePreset<TPaintCoreImagestamp> GetImagestampData(bool AsCopy) const;
  TPaintCorePreset<std::vector<TColorRGB16>> GetColorSetData() const;
  TPaintCorePreset<std::vector<TColorRGB16>> GetGradientData(const TColorRGB8& StartColor,
                                                             const TColorRGB8& StopColor) const;
  static TPaintCorePreset<std::vector<TColorRGB16>> EmptyColorSetData() { return {}; }
  static TPaintCorePreset<TPaintCoreBuffer> EmptyBufferData() { return {}; }
  static TPaintCorePreset<TPaintCoreImagestamp> EmptyImagestampData() { return {}; }

  IPresets* Presets() const { return FPresets.get(); }

 private:
  std::shared_ptr<IPresets> FPresets;
};

// A preset record whose data, made by Make on first use, is kept alive by the record's
// creator (and every copy of it) rather than by the engine.
template <class TData, class TMake>
TPaintCorePreset<TData> KeptPreset(TMake Make) {
  auto kept = std::make_shared<std::shared_ptr<const TData>>();
  return TPaintCorePreset<TData>([kept, Make = std::move(Make)]() -> TData {
    *kept = Make();
    return *kept ? **kept : TData{};
  });
}

// The item's data by id from a library, else its default item, else a copy of the
// active data.
template <class TLibrary>
std::shared_ptr<const typename TLibrary::TData> PresetItemData(TLibrary* Library, const TGUID& PresetID,
                                                               const TGUID& DefaultID) {
  if (!Library) return nullptr;
  auto item = Library->GetItem(PresetID);
  if (!item) item = Library->GetItem(DefaultID);
  if (item) return item->GetData();
  return Library->GetActiveItemData(true);
}

}  // namespace velvorin
