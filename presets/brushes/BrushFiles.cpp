/*
 * Gives the base name of a file or folder path; a trailing delimiter is dropped first, so
 * "Brushes/Oils/" yields "Oils" rather than an empty stem.
 */
#include "presets/brushes/BrushFiles.h"

#include <filesystem>

#include "platform/Folders.h"

namespace velvorin {

std::string BaseNameOf(const std::string& FileName) {
  return std::filesystem::path(ExcludeTrailingPathDelimiter(FileName)).stem().string();
}

}  // namespace velvorin
