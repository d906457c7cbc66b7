/*
 * Decides whether a path lies in a folder by comparing both lexically normalized paths component
 * by component, and applies that test to the program's standard folder to mark shipped files.
 */
#include "presets/libraries/PresetLocation.h"

#include <filesystem>

#include "services/ApplicationFolders.h"

namespace velvorin {

bool IsPathInFolder(const std::string& Path, const std::string& Folder) {
  namespace fs = std::filesystem;
  if (Path.empty() || Folder.empty()) return false;
  const fs::path path = fs::path(Path).lexically_normal();
  fs::path folder = fs::path(Folder).lexically_normal();
  if (!folder.has_filename()) folder = folder.parent_path();  // a trailing "/"
  if (path.is_absolute() != folder.is_absolute()) return false;
  auto p = path.begin();
  // A path with fewer components than the folder fails here.
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p)
    if (p == path.end() || *p != *f) return false;
  return true;
}

bool IsShippedPresetFile(const std::string& FileName) { return IsPathInFolder(FileName, GetStandardFolder()); }

}  // namespace velvorin
