#pragma once
// The filter host object: its settings (on/off switch and up to four folders, kept
// in the program's plug-in settings), the filters found in those folders and their
// registration as menu entries. Lives from registration to host quit.
#include <array>
#include <cstdint>
#include <string>

#include "filter/PSPluginList.h"
#include "filter/PluginFilter.h"

namespace velvorin::filter {

inline constexpr const char* MosfilPluginName = "VELVORIN_DEFAULT_EXTENSION_MOSFIL";
inline constexpr const char* MosfilPreferencesName = "VELVORIN_DEFAULT_EXTENSION_MOSFIL_PREFERENCES";
inline constexpr const char* MosfilItemPrefix = "VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM";

// The name of the filter item at a list position.
std::string MakeItemName(int32_t Index);
// The position an item name carries: the exact prefix followed by decimal digits
// only, without a leading zero, within the list's range of int32; -1 otherwise.
int32_t ParseItemIndex(const std::string& Name);
// The filter's name without any "." and without surrounding blanks.
std::u16string MakeFilterCaption(const std::string& FilterName);
// Whether the filter is registered, with the colour modes it gets.
bool GetFilterColorModes(const TPIPLManager& Filter, uint32_t& Mask);
// The program's own folder followed by "Plugins".
std::string DefaultFilterFolder();

class TMosfilHost {
 public:
  bool Enabled = true;
  std::array<std::string, 4> PluginFolders;
  TPSPluginList PluginList;
  uint64_t HostHandle = 0;

  void LoadSettings(TPluginFilterBlocks& Blocks);
  void SaveSettings(TPluginFilterBlocks& Blocks);
  bool LoadPlugIns();

  void RegisterFilters(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper);
  int32_t RegisterPreferencesPage(TPluginFilterBlocks& Blocks, TPluginFilterHelper& Helper);
};

}  // namespace velvorin::filter
