/*
 * Hands the file to the first format accepting its extension, dot included; a missing file or an
 * unclaimed extension gives an empty result.
 */
#include "presets/transfer/PresetsImporter.h"

#include <filesystem>

#include "platform/Folders.h"

namespace velvorin {

TPresetsImporterResult TPresetsImporter::Import(const std::string& FileName) {
  const std::string extension = std::filesystem::path(FileName).extension().string();
  for (const auto& format : FFormats) {
    if (!format->CanImport(extension)) continue;
    return FileExists(FileName) ? format->Import(FileName) : TPresetsImporterResult::Empty();
  }
  return TPresetsImporterResult::Empty();
}

}  // namespace velvorin
