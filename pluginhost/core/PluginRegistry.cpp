/*
 * Owns registry items by unique name and also lists them in registration order. Each item receives
 * an ID from a process-wide atomic counter, and a copy gets a fresh ID. Add takes ownership only
 * when it succeeds. The free functions turn register-block wire flags into the typed sets and
 * entry arrays the items hold.
 */
#include "pluginhost/core/PluginRegistry.h"

#include <atomic>

namespace velvorin {

namespace {

std::atomic<int32_t> NextItemID{0};

}  // namespace

uint32_t WireSelector(TPluginSelector Selector) {
  // Indexed by the ordinal of TPluginSelector, so this order must follow the enum. For example,
  // HostShow (ordinal 1) maps to PLG_SELECTOR_HOST_SHOWN.
  static constexpr uint32_t Wire[] = {PLG_SELECTOR_HOST_START,          PLG_SELECTOR_HOST_SHOWN,
                                      PLG_SELECTOR_HOST_QUIT,           PLG_SELECTOR_DOCUMENT_ACTIVATED,
                                      PLG_SELECTOR_DOCUMENT_CHANGED,    PLG_SELECTOR_DOCUMENT_ALL_CLOSED};
  return Wire[static_cast<int>(Selector)];
}

// Pre-increment from zero makes the first ID 1.
TPluginRegistryItem::TPluginRegistryItem() : ID(++NextItemID) {}

TPluginRegistryItem::TPluginRegistryItem(const TPluginRegistryItem& Item)
    : ID(++NextItemID),
      Name(Item.Name),
      Module(Item.Module),
      Kind(Item.Kind),
      Properties(Item.Properties),
      Selectors(Item.Selectors),
      ColorModes(Item.ColorModes),
      Features(Item.Features),
      Entries(Item.Entries) {}

TPluginRegistryItem::TPluginRegistryItem(const std::string& AName, const std::string& AFileName,
                                         TPluginKind AKind, TPluginProperties AProperties,
                                         TPluginSelectors ASelectors, TPluginColorModes AColorModes,
                                         TPluginFeatures AFeatures, const TPluginEntries& AEntries)
    : ID(++NextItemID),
      Name(AName),
      Module{TPluginModuleVerb::Lib, AFileName, nullptr},
      Kind(AKind),
      Properties(AProperties),
      Selectors(ASelectors),
      ColorModes(AColorModes),
      Features(AFeatures),
      Entries(AEntries) {}

TPluginRegistryItem::TPluginRegistryItem(const std::string& AName, TPLGMain Func, TPluginKind AKind,
                                         TPluginProperties AProperties, TPluginSelectors ASelectors,
                                         TPluginColorModes AColorModes, TPluginFeatures AFeatures,
                                         const TPluginEntries& AEntries)
    : ID(++NextItemID),
      Name(AName),
      Module{TPluginModuleVerb::Func, {}, Func},
      Kind(AKind),
      Properties(AProperties),
      Selectors(ASelectors),
      ColorModes(AColorModes),
      Features(AFeatures),
      Entries(AEntries) {}

bool TPluginRegistry::Add(std::unique_ptr<TPluginRegistryItem>& Item) {
  // On a null item or a taken name, Item stays with the caller unchanged.
  if (!Item || FItems.contains(Item->Name)) return false;
  // The raw pointer is taken before the move. FOrder holds non-owning pointers that stay valid
  // until Clear.
  TPluginRegistryItem* raw = Item.get();
  FItems.emplace(raw->Name, std::move(Item));
  FOrder.push_back(raw);
  return true;
}

TPluginRegistryItem* TPluginRegistry::Get(const std::string& Name) const {
  auto it = FItems.find(Name);
  return it == FItems.end() ? nullptr : it->second.get();
}

bool TPluginRegistry::Contains(const std::string& Name) const { return FItems.contains(Name); }

// Returns a copy of the list, so callers may hold it while the registry grows.
std::vector<TPluginRegistryItem*> TPluginRegistry::GetAll() const { return FOrder; }

void TPluginRegistry::Clear() {
  // The list of pointers is emptied before the items it points to are destroyed.
  FOrder.clear();
  FItems.clear();
}

TPluginProperties PropertiesFromFlags(uint32_t Flags) {
  // Only the Permanent, NoCaching and FullPreview bits survive. Internal (bit 8) is dropped, so
  // wire flags never yield Internal.
  return TPluginProperties::FromBits(Flags & (PLG_PROPERTY_PERMANENT | PLG_PROPERTY_NO_CACHING |
                                              PLG_PROPERTY_FULL_PREVIEW));
}

// Each of the low eight bits stands for one color mode, so 0x1FF gives all eight.
TPluginColorModes ColorModesFromFlags(uint32_t Flags) { return TPluginColorModes::FromBits(Flags & 0xFF); }

// Seven bits cover the seven features. For example, 0x85 masks to 0x05, which gives PixelLayers
// and TextLayers.
TPluginFeatures FeaturesFromFlags(uint32_t Flags) { return TPluginFeatures::FromBits(Flags & 0x7F); }

TPluginColorModes AllPluginColorModes() { return TPluginColorModes::FromBits(0xFF); }

TPluginFeatures AllPluginFeatures() { return TPluginFeatures::FromBits(0x7F); }

TPluginEntries MakeFilterEntries(const std::string& MenuPath, const std::string& MenuCaption) {
  // The entries not set here stay empty strings.
  TPluginEntries entries;
  entries[static_cast<int>(TPluginEntry::MenuItem)] = MenuCaption;
  entries[static_cast<int>(TPluginEntry::MenuPath)] = MenuPath;
  return entries;
}

TPluginEntries MakeFileEntries(const std::string& Description, const std::string& FileExt) {
  TPluginEntries entries;
  entries[static_cast<int>(TPluginEntry::FileDescription)] = Description;
  entries[static_cast<int>(TPluginEntry::FileExtension)] = FileExt;
  return entries;
}

}  // namespace velvorin
