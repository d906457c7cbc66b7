#include "presets/brushes/BrushFiles.h"

#include <filesystem>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"

namespace velvorin {

bool IsInstalledFile(const std::string& FileName) {
  return SameFolder(FileName, IncludeTrailingPathDelimiter(GetProgramFolder()));
}

std::string BaseNameOf(const std::string& FileName) {
  return std::filesystem::path(ExcludeTrailingPathDelimiter(FileName)).stem().string();
}

}  // namespace velvorin
