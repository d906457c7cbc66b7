#pragma once
// The filter modules found on disk: one property list per description resource,
// sorted by category and name. A list entry's position is the filter's index for the
// whole run.
#include <memory>
#include <string>
#include <vector>

#include "filter/PIPLManager.h"

namespace velvorin::filter {

// Folder walks stop this deep; links are followed but each folder is entered once.
inline constexpr int MaxFilterFolderDepth = 32;

class TPSPluginList {
 public:
  void LoadFromDir(const std::string& Dir, bool Recurse);
  void ReadPluginInfo(const std::string& PluginName);
  // Sorts by category, then name, ordinally on UTF-16 code units.
  void Sort();

  TPIPLManager& GetManager(int Index);  // raises std::out_of_range outside the list
  int Count() const { return static_cast<int>(FList.size()); }
  void Clear() { FList.clear(); }

 private:
  std::vector<std::unique_ptr<TPIPLManager>> FList;
  std::string FPluginName;
};

}  // namespace velvorin::filter
