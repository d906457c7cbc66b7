#pragma once
// One property list of one filter module: its typed properties (name, category,
// entry point, supported modes, ...) read from the module's description resource.
#include <cstdint>
#include <string>
#include <vector>

#include "filter/api/PiPL.h"

namespace velvorin::filter {

enum class TPIPropertyKind : uint8_t { pkNone, pkInteger, pkString, pkStringEx, pkVersion, pkType, pkFlags, pkFICI };

// Property lists of more properties than this are refused.
inline constexpr int32_t MaxPIProperties = 1024;

struct TPIKnownKey {
  uint32_t Key;
  const char* Text;
  TPIPropertyKind Kind;
};
const std::vector<TPIKnownKey>& KnownPIKeys();
TPIPropertyKind KindOfPIKey(uint32_t Key);

inline constexpr uint32_t PIKindKey = PIPL_FOURCC('k', 'i', 'n', 'd');
inline constexpr uint32_t PINameKey = PIPL_FOURCC('n', 'a', 'm', 'e');
inline constexpr uint32_t PICategoryKey = PIPL_FOURCC('c', 'a', 't', 'g');
inline constexpr uint32_t PIEnableInfoKey = PIPL_FOURCC('e', 'n', 'b', 'l');
inline constexpr uint32_t PIEntrypointKey = PIPL_FOURCC('8', '6', '6', '4');
inline constexpr uint32_t PIModesKey = PIPL_FOURCC('m', 'o', 'd', 'e');
inline constexpr uint32_t PIVersionKey = PIPL_FOURCC('v', 'e', 'r', 's');
inline constexpr uint32_t PIHostKey = PIPL_FOURCC('h', 'o', 's', 't');
inline constexpr uint32_t PIFilterKind = PIPL_FOURCC('8', 'B', 'F', 'M');

class TPIPLManager {
 public:
  // Clears, then copies every property of a list (the resource after its first 2
  // bytes). False, with the list left empty, when the count is negative or above the
  // cap or a property runs past the data.
  bool LoadPropertyList(const void* Data, size_t Size);

  int IndexOf(uint32_t Key) const;
  const TPIPropertyHeader* FindProperty(uint32_t Key) const;
  const uint8_t* PropertyPtr(uint32_t Key) const;
  int32_t PropertySize(int Index) const;
  int32_t GetDataSize() const;
  std::string PropertyAsString(uint32_t Key) const;
  std::string PropertyAsStringEx(uint32_t Key) const;
  int32_t PropertyAsInteger(uint32_t Key) const;
  uint32_t PropertyAsPIType(uint32_t Key) const;

  void AddProperty(uint32_t Key, const void* Data, int32_t Length);
  void AddProperty(uint32_t Key, const std::string& LengthPrefixed);
  void AddProperty(uint32_t Key, int32_t Value);
  void AddPropertyEx(uint32_t Key, const std::string& Text);
  void AddDefaultProperty(uint32_t Key);
  void RemoveProperty(uint32_t Key);
  void DeleteProperty(int Index);
  void Clear() { FList.clear(); }
  int Count() const { return static_cast<int>(FList.size()); }
  const std::vector<uint8_t>& GetItem(int Index) const { return FList.at(static_cast<size_t>(Index)); }

  // Typed properties.
  std::string Name() const { return PropertyAsString(PINameKey); }
  void SetName(const std::string& Value) { AddProperty(PINameKey, Value); }
  bool HasCategory() const { return IndexOf(PICategoryKey) >= 0; }
  std::string Category() const { return PropertyAsString(PICategoryKey); }
  void SetCategory(const std::string& Value) { AddProperty(PICategoryKey, Value); }
  std::string EnableInfo() const;
  void SetEnableInfo(const std::string& Value) { AddPropertyEx(PIEnableInfoKey, Value); }
  std::string Entrypoint() const;
  void SetEntrypoint(const std::string& Value) { AddPropertyEx(PIEntrypointKey, Value); }
  int32_t Modes() const { return IndexOf(PIModesKey) >= 0 ? PropertyAsInteger(PIModesKey) : 16; }
  void SetModes(int32_t Value) { AddProperty(PIModesKey, Value); }
  int32_t Version() const { return PropertyAsInteger(PIVersionKey); }
  uint32_t Host() const { return PropertyAsPIType(PIHostKey); }

  std::string PluginName;  // the module's full file name
  uint64_t PluginData = 0;

 private:
  std::vector<std::vector<uint8_t>> FList;  // each: header and data
};

}  // namespace velvorin::filter
