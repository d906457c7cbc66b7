#pragma once
// Importing preset files (brushes, papers, image stamps, gradients, shapes, colour
// sets) through the preset manager's importer.
#include <string>

namespace velvorin {

class IPresetManagerImportExportHelper {
 public:
  virtual ~IPresetManagerImportExportHelper() = default;
  // Asks for a preset file and imports it; nothing on cancel.
  virtual void ImportPresets() = 0;
  // Imports one preset file with a progress window, then shows the result.
  virtual void ImportPreset(const std::string& FileName) = 0;
};

}  // namespace velvorin
