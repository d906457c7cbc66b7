/*
 * Walks folders in sorted name order and matches file names against a case-blind wildcard. For
 * each match it either registers the cached entries or loads the module and calls its registration
 * selector. SearchDirectory creates the visited set that SearchFolder shares across its recursion.
 * SearchFile is where each file is checked against the crash guard and then the cache.
 */
#include "pluginhost/core/PluginCollector.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/Folders.h"
#include "platform/Format.h"
#include "pluginhost/core/PluginLoader.h"
#include "services/Log.h"

namespace velvorin {

using Log = TLog<TPluginCollector>;

namespace {

// Entry names of one folder without . and .., sorted bytewise so the walk order repeats; an
// unreadable folder gives an empty list.
std::vector<std::string> SortedNames(const std::string& Directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(Directory.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TPluginCollector::TPluginCollector(TPluginRegistry& Registry, TPluginLoader& Loader)
    : FRegistry(Registry), FLoader(Loader), FCache(Registry) {}

bool TPluginCollector::SearchDirectory(const std::string& Directory, const std::string& Extension) {
  if (!DirectoryExists(Directory)) return false;
  std::set<std::pair<dev_t, ino_t>> visited;
  SearchFolder(Directory, Extension, 0, visited);
  return true;
}

void TPluginCollector::SearchFolder(const std::string& Directory, const std::string& Extension, int Depth,
                                    std::set<std::pair<dev_t, ino_t>>& Visited) {
  struct stat folder {};
  // stat follows links, so a linked folder yields its target's device and inode; a pair already
  // seen ends the visit, which stops link loops.
  if (stat(Directory.c_str(), &folder) != 0 || !Visited.emplace(folder.st_dev, folder.st_ino).second) return;
  for (const std::string& name : SortedNames(Directory)) {
    const std::string path = PathCombine(Directory, name);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // The root is depth 0, so folders down to depth 31 are entered and their files matched.
      if (Depth + 1 < MaxPluginFolderDepth) SearchFolder(path, Extension, Depth + 1, Visited);
    } else if (S_ISREG(st.st_mode) && fnmatch(Extension.c_str(), name.c_str(), FNM_CASEFOLD) == 0) {
      SearchFile(path);
    }
  }
}

bool TPluginCollector::SearchFile(const std::string& FileName) {
  if (!FileExists(FileName)) return false;
  // A module that crashed the program is neither called nor listed from the cache.
  if (FLoader.IsBlocked(FileName)) return false;
  if (OnSearchFile) OnSearchFile(ExtractFileName(FileName));
  std::string key;
  // A hit registers copies of the cached items without loading the module.
  if (FCache.Contains(FileName, key)) return FCache.Register(key);
  try {
    return FLoader.PluginMain(FileName, PLG_SELECTOR_REGISTER);
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to load file %s", FileName));
    return false;
  }
}

}  // namespace velvorin
