/*
 * Seeds command tests with preset libraries kept only in memory. TMemoryPresets holds one fake per
 * library as public fields, which tests fill directly while commands reach the same objects
 * through the IPresets getters. TMemoryPresetLibrary, parameterised by the library interface and
 * its concrete item class, keeps items in insertion order and finds them by a linear Id search.
 * Each item copies data in through TPresetDataTraits and hands out a further copy on every
 * GetData, so the stored copy is never shared. File and session loading and saving always return
 * false.
 */
#pragma once
// Preset libraries in memory for the capture and preset editing commands: items keep
// a deep copy of what was added, an item can be refused like the file libraries
// refuse empty data, and a brush library of one category.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/Presets.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::command_testing {

// Declared but never defined, so calling it for a data type without one of the specialisations
// below fails at link time.
template <class TData>
bool EmptyPresetData(const TData& Data);
template <>
inline bool EmptyPresetData(const TPaintCoreBuffer& Data) {
  // A buffer with a data pointer but width 3 and height 0 still counts as empty.
  return !Data.Data || Data.Width <= 0 || Data.Height <= 0;
}
template <>
inline bool EmptyPresetData(const TPaintCoreImagestamp& Data) {
  return IsPaintCoreImagestampEmpty(Data);
}
template <>
inline bool EmptyPresetData(const TGradientData& Data) {
  // A gradient needs at least one segment; the one-segment Ramp of the gradient tests passes.
  return !Data.Segments || Data.Segments->empty();
}

template <class TItemInterface, class TData>
class TMemoryPresetItem : public TItemInterface {
 public:
  // The copy is made here, so the caller may free Data as soon as the constructor returns.
  TMemoryPresetItem(const TGUID& Id, std::string Name, const TData& Data)
      : FId(Id), FName(std::move(Name)), FData(MakePresetData(TPresetDataTraits<TData>::Copy(Data))) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override { FName = Value; }
  bool IsReadOnly() override { return false; }
  // Returns a new copy on each call, so changing what comes back leaves FData as it was.
  std::shared_ptr<TData> GetData() override { return MakePresetData(TPresetDataTraits<TData>::Copy(*FData)); }
  // Reads the kept data without copying, for tests that check what was stored.
  const TData& Stored() const { return *FData; }

 protected:
  TGUID FId;
  std::string FName;
  std::shared_ptr<TData> FData;
};

class TMemoryPaperItem : public TMemoryPresetItem<IPaperItem, TPaintCoreBuffer> {
 public:
  using TMemoryPresetItem::TMemoryPresetItem;
  // Returns the same kind of copy as GetData. Contrast, brightness and invert are fixed, and only
  // the scale set through TMemoryPaperLibrary's seven-argument AddItem varies.
  std::shared_ptr<TPaintCoreBuffer> GetRawData() override { return GetData(); }
  float GetScale() override { return FScale; }
  int16_t GetContrast() override { return 0; }
  int16_t GetBrightness() override { return 0; }
  bool GetInvert() override { return false; }
  float FScale = 1.0f;
};

class TMemoryGradientItem : public TMemoryPresetItem<IGradientItem, TGradientData> {
 public:
  using TMemoryPresetItem::TMemoryPresetItem;
  // Edits are ignored, so an item's gradient stays as added.
  void SetData(const TGradientData&) override {}
  void SetType(TGradientType) override {}
  TPaintCoreBuffer GetPreview() override { return {}; }
};

// TItem must derive from TLibrary::TItem and be constructible from an id, a name and the data, as
// AddItem builds it.
template <class TLibrary, class TItem>
class TMemoryPresetLibrary : public TLibrary {
 public:
  using TItemInterface = typename TLibrary::TItem;
  using TData = typename TLibrary::TData;
  bool LoadPresets(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  // Clear is the only member that removes items; RemoveItem below ignores its argument.
  void Clear() override { FItems.clear(); }
  TGUID GetActiveItem() override { return FActive; }
  void SetActiveItem(const TGUID& Value) override { FActive = Value; }
  std::vector<TGUID> AddItems(const std::string&) override { return {}; }
  void ArrangeItem(const TGUID&, TPresetLibraryArrangePosition) override {}
  void RemoveItem(const TGUID&) override {}
  // Converts the concrete pointers to the interface type; the items themselves are shared, not
  // copied.
  std::vector<std::shared_ptr<TItemInterface>> Items() override { return {FItems.begin(), FItems.end()}; }
  std::shared_ptr<TItemInterface> GetItem(const TGUID& Value) override { return Find(Value); }
  // The flag is ignored. nullptr comes back when no item carries the active id, for example before
  // SetActiveItem is called with a known id.
  std::shared_ptr<const TData> GetActiveItemData(bool) override {
    auto item = Find(FActive);
    return item ? item->GetData() : nullptr;
  }
  TGUID AddItem(const TGUID& Value, const std::string& Name, const TData& ItemData) override {
    // Refused data adds nothing and returns a value-initialised TGUID rather than Value.
    if (EmptyPresetData(ItemData)) return TGUID{};
    // An id already present is not replaced: a second item is appended, and Find keeps returning
    // the first one.
    FItems.push_back(std::make_shared<TItem>(Value, Name, ItemData));
    return Value;
  }
  std::shared_ptr<TItem> Find(const TGUID& Value) {
    for (auto& item : FItems)
      if (item->Id() == Value) return item;
    return nullptr;
  }
  std::vector<std::shared_ptr<TItem>> FItems;
  TGUID FActive{};
};

using TMemoryCapturedLibrary =
    TMemoryPresetLibrary<ICapturedLibrary, TMemoryPresetItem<ICapturedItem, TPaintCoreBuffer>>;
using TMemoryImagestampLibrary =
    TMemoryPresetLibrary<IImagestampLibrary, TMemoryPresetItem<IImagestampItem, TPaintCoreImagestamp>>;
using TMemoryGradientLibrary = TMemoryPresetLibrary<IGradientLibrary, TMemoryGradientItem>;

class TMemoryPaperLibrary : public TMemoryPresetLibrary<IPaperLibrary, TMemoryPaperItem> {
 public:
  using TMemoryPresetLibrary::AddItem;
  // The using declaration above brings the three-argument AddItem into scope, which this overload
  // would otherwise hide and which it calls. Contrast, brightness and invert are dropped; only
  // Scale is kept, on the item Find returns for the returned id.
  TGUID AddItem(const TGUID& Value, const std::string& Name, const TPaintCoreBuffer& Data, float Scale, int16_t,
                int16_t, bool) override {
    const TGUID added = AddItem(Value, Name, Data);
    if (auto item = Find(added)) item->FScale = Scale;
    return added;
  }
  void AdjustActiveItem(float, int16_t, int16_t, bool) override {}
};

// Input is always the default and is never stored; presets and settings are kept as set.
class TMemoryBrushVariant : public IBrushVariant {
 public:
  TMemoryBrushVariant(const TGUID& Id, std::string Name) : FId(Id), FName(std::move(Name)) {}
  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  void SetName(const std::string& Value) override { FName = Value; }
  bool IsReadOnly() override { return false; }
  TBrushVariantInput GetInput() override { return DefaultBrushVariantInput(); }
  void SetInput(const TBrushVariantInput&) override {}
  TBrushVariantPresets GetPresets() override { return FPresets; }
  void SetPresets(const TBrushVariantPresets& Value) override { FPresets = Value; }
  TPaintCoreBrushSettings GetSettings() override { return FSettings; }
  void SetSettings(const TPaintCoreBrushSettings& Value) override { FSettings = Value; }

  TGUID FId;
  std::string FName;
  TBrushVariantPresets FPresets = DefaultBrushVariantPresets();
  TPaintCoreBrushSettings FSettings{};
};

// Variants without categories: AddVariant copies a variant under a new name.
class TMemoryBrushLibrary : public IBrushLibrary {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return false; }
  bool LoadSession(const TSessionValues*) override { return false; }
  bool SaveSession(TSessionValues*) override { return false; }
  const TBrushCategoryList& Categories() override { return FCategories; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return FActive; }
  void SetActiveVariant(const TGUID& Value) override { FActive = Value; }
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Value) override { return Find(Value); }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  // Copies presets and settings but not the id. D1 is XORed with 0x5A5A5A5A plus the variant count
  // before this copy; for example, D1 = 1 with one variant gives 1 ^ 0x5A5A5A5B = 0x5A5A5A5A. An
  // unknown Source returns a value-initialised TGUID and adds nothing.
  TGUID AddVariant(const TGUID& Source, const std::string& NewName, const TGUID& Destination) override {
    auto source = Find(Source);
    if (!source) return {};
    TGUID id = Source;
    id.D1 ^= 0x5A5A5A5Au + uint32_t(FVariants.size());
    auto copy = std::make_shared<TMemoryBrushVariant>(id, NewName);
    copy->FPresets = source->FPresets;
    copy->FSettings = source->FSettings;
    FVariants.push_back(copy);
    // Only recorded, for tests to read; the library has no categories to place the copy in.
    FDestination = Destination;
    return id;
  }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  // Appends each call's id, repeats included, so a test can check which variants were set and in
  // what order.
  void SetDefaultVariant(const TGUID& Value) override { FDefaulted.push_back(Value); }
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}

  std::shared_ptr<TMemoryBrushVariant> Find(const TGUID& Value) {
    for (auto& variant : FVariants)
      if (variant->Id() == Value) return variant;
    return nullptr;
  }
  std::vector<std::shared_ptr<TMemoryBrushVariant>> FVariants;
  // Never filled, so Categories always returns an empty list.
  TBrushCategoryList FCategories;
  TGUID FActive{};
  TGUID FDestination{};
  std::vector<TGUID> FDefaulted;
};

// The colour set's capture as the real one does it in spirit: distinct colours of the
// area, appended or in place of the list.
class TMemoryColorSet : public IColorSetLibrary {
 public:
  void LoadDefault(bool) override {}
  bool LoadFromFile(const std::string&, bool) override { return false; }
  bool SaveToFile(const std::string&) override { return false; }
  // Returns the new swatch's index, which is one less than the count after adding.
  int32_t AddSwatch(const TColorRGB8& Color) override {
    FSwatches.push_back(Color);
    return int32_t(FSwatches.size()) - 1;
  }
  // at throws std::out_of_range for an index past the end. A negative index converts to a huge
  // size_t and throws too.
  TColorRGB8 GetSwatch(int32_t Index) override { return FSwatches.at(size_t(Index)); }
  bool SetSwatch(int32_t, const TColorRGB8&) override { return false; }
  bool DeleteSwatch(int32_t) override { return false; }
  int32_t SwatchCount() override { return int32_t(FSwatches.size()); }
  std::vector<TColorRGB8> Swatches() override { return FSwatches; }
  bool SortSwatches(TColorSetSortOrder, bool) override { return false; }
  bool CaptureSwatches(TTesselBitmap* Bitmap, const TRect& Area, uint8_t Tolerance, bool Append) override {
    // The arguments are recorded before the checks, so a test can inspect even a refused call; a
    // null bitmap records TTesselColorFormat::None.
    FLastArea = Area;
    FLastTolerance = Tolerance;
    FLastFormat = Bitmap ? Bitmap->ColorFormat() : TTesselColorFormat::None;
    if (!Bitmap || Area.IsEmpty()) return false;
    if (!Append) FSwatches.clear();
    // One fixed swatch stands for whatever colours the area holds.
    FSwatches.push_back(TColorRGB8{1, 1, 1});
    return true;
  }
  // Starts with one swatch so that replacing and appending differ: a capture with Append false
  // leaves 1 swatch, and one with Append true leaves 2.
  std::vector<TColorRGB8> FSwatches{TColorRGB8{9, 9, 9}};
  TRect FLastArea{};
  uint8_t FLastTolerance = 0;
  TTesselColorFormat FLastFormat = TTesselColorFormat::None;
};

// The facade over the libraries above (those the commands here use).
class TMemoryPresets : public IPresets {
 public:
  // These three have no fake and return nullptr.
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return nullptr; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return FBrushes; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return FCaptured; }
  std::shared_ptr<IPaperLibrary> Paper() override { return FPaper; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return FImagestamp; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return FGradient; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return FColorSet; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return nullptr; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return nullptr; }

  // Public so tests can seed and inspect the concrete fakes directly; the getters above hand out
  // these same objects.
  std::shared_ptr<TMemoryBrushLibrary> FBrushes = std::make_shared<TMemoryBrushLibrary>();
  std::shared_ptr<TMemoryCapturedLibrary> FCaptured = std::make_shared<TMemoryCapturedLibrary>();
  std::shared_ptr<TMemoryPaperLibrary> FPaper = std::make_shared<TMemoryPaperLibrary>();
  std::shared_ptr<TMemoryImagestampLibrary> FImagestamp = std::make_shared<TMemoryImagestampLibrary>();
  std::shared_ptr<TMemoryGradientLibrary> FGradient = std::make_shared<TMemoryGradientLibrary>();
  std::shared_ptr<TMemoryColorSet> FColorSet = std::make_shared<TMemoryColorSet>();
};

}  // namespace velvorin::command_testing
