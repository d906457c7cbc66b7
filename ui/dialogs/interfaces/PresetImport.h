#pragma once
// Importing preset files (brushes, papers, image stamps, gradients, shapes, colour
// sets) through the preset manager's importer, and exporting one preset.
#include <string>

#include "platform/GUID.h"
#include "presets/interfaces/PresetsExporter.h"

namespace velvorin {

class IPresetManagerImportExportHelper {
 public:
  virtual ~IPresetManagerImportExportHelper() = default;
  // Asks for a preset file and imports it; nothing on cancel.
  virtual void ImportPresets() = 0;
  // Imports one preset file with a progress window, then shows the result.
  virtual void ImportPreset(const std::string& FileName) = 0;
  // Asks for a file and exports the preset Value of the kind into it; says when that failed.
  virtual void ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) {
    (void)Preset;
    (void)Value;
  }
};

}  // namespace velvorin
