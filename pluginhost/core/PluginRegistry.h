#pragma once
// The plug-in registry: one item per entry a plug-in module (or the program itself)
// offers, keyed by its unique 8-bit name, with the module that serves it and what it
// supports.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/EnumSet.h"
#include "pluginhost/api/PluginApi.h"

namespace velvorin {

enum class TPluginKind : uint8_t { FileOpen, FileSave, Core, Filter, Dummy };

// Bit values follow the wire flags: Permanent 1, NoCaching 2, (4 unused), Internal 8,
// FullPreview 16.
enum class TPluginProperty : uint8_t { Permanent = 0, NoCaching = 1, Internal = 3, FullPreview = 4 };
using TPluginProperties = TEnumSet<TPluginProperty>;

enum class TPluginSelector : uint8_t {
  HostStart,
  HostShow,
  HostQuit,
  DocumentActivated,
  DocumentChanged,
  DocumentAllClosed
};
using TPluginSelectors = TEnumSet<TPluginSelector>;

enum class TPluginColorMode : uint8_t {
  RGB8,
  RGBA8,
  RGBImpasto8,
  RGBAImpasto8,
  RGB16,
  RGBA16,
  RGBImpasto16,
  RGBAImpasto16
};
using TPluginColorModes = TEnumSet<TPluginColorMode>;

enum class TPluginFeature : uint8_t {
  PixelLayers,
  Channels,
  TextLayers,
  Impasto,
  Mode16Bit,
  GroupLayers,
  Metadata
};
using TPluginFeatures = TEnumSet<TPluginFeature>;

enum class TPluginEntry : uint8_t { MenuItem, MenuPath, About, FileDescription, FileExtension };
constexpr int PluginEntryCount = 5;
using TPluginEntries = std::array<std::string, PluginEntryCount>;

enum class TPluginModuleVerb : uint8_t { Lib, Func };

// How an entry is called. A Lib entry is the export of the module file Path. A Func
// entry is a function of the program itself, kept as a function pointer only: it is
// never written to or read from a file.
struct TPluginModule {
  TPluginModuleVerb Verb = TPluginModuleVerb::Lib;
  std::string Path;
  TPLGMain Func = nullptr;
};

// The wire number of a permanent selector.
uint32_t WireSelector(TPluginSelector Selector);

class TPluginRegistryItem {
 public:
  TPluginRegistryItem();
  // A copy with every field but ID.
  TPluginRegistryItem(const TPluginRegistryItem& Item);
  TPluginRegistryItem(const std::string& AName, const std::string& AFileName, TPluginKind AKind,
                      TPluginProperties AProperties, TPluginSelectors ASelectors,
                      TPluginColorModes AColorModes, TPluginFeatures AFeatures,
                      const TPluginEntries& AEntries);
  TPluginRegistryItem(const std::string& AName, TPLGMain Func, TPluginKind AKind,
                      TPluginProperties AProperties, TPluginSelectors ASelectors,
                      TPluginColorModes AColorModes, TPluginFeatures AFeatures,
                      const TPluginEntries& AEntries);
  TPluginRegistryItem& operator=(const TPluginRegistryItem&) = delete;

  int32_t ID;
  std::string Name;
  TPluginModule Module;
  TPluginKind Kind = TPluginKind::Dummy;
  TPluginProperties Properties;
  TPluginSelectors Selectors;
  TPluginColorModes ColorModes;
  TPluginFeatures Features;
  TPluginEntries Entries;

  const std::string& Entry(TPluginEntry E) const { return Entries[static_cast<int>(E)]; }
  std::string& Entry(TPluginEntry E) { return Entries[static_cast<int>(E)]; }
};

// Names compare byte for byte. The registry owns its items.
class TPluginRegistry {
 public:
  // False when the name exists; the caller then keeps the item.
  bool Add(std::unique_ptr<TPluginRegistryItem>& Item);
  TPluginRegistryItem* Get(const std::string& Name) const;
  bool Contains(const std::string& Name) const;
  std::vector<TPluginRegistryItem*> GetAll() const;
  void Clear();

 private:
  std::map<std::string, std::unique_ptr<TPluginRegistryItem>> FItems;
  std::vector<TPluginRegistryItem*> FOrder;  // registration order, for GetAll
};

// Flag conversions of the register block.
TPluginProperties PropertiesFromFlags(uint32_t Flags);
TPluginColorModes ColorModesFromFlags(uint32_t Flags);
TPluginFeatures FeaturesFromFlags(uint32_t Flags);
TPluginColorModes AllPluginColorModes();
TPluginFeatures AllPluginFeatures();
TPluginEntries MakeFilterEntries(const std::string& MenuPath, const std::string& MenuCaption);
TPluginEntries MakeFileEntries(const std::string& Description, const std::string& FileExt);

}  // namespace velvorin
