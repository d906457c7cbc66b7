#pragma once
// Import and export of preset files for the preset windows, without a window: the
// importer's result told as the user reads it, and one preset exported by kind.
#include <cstdint>
#include <memory>
#include <string>

#include "presets/interfaces/Presets.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/interfaces/PresetsImporter.h"
#include "services/interfaces/Localization.h"

namespace velvorin {

// The export kinds in the order of their file extensions.
enum class TPresetManagerPage : uint8_t { Brushes, Captured, Papers, Imagestamps, Gradients };

class TPresetManagerModel {
 public:
  TPresetManagerModel(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                      std::shared_ptr<IPresetsExporter> Exporter, std::shared_ptr<ILocalization> Localization);

  TPresetsImporterResult Import(const std::string& FileName);
  bool Export(TPresetManagerPage Page, const TGUID& Id, const std::string& FileName);
  // The extension export writes for a page: ".pbv" for brushes, else the library's.
  static std::string ExportExtension(TPresetManagerPage Page);
  static TPresetManagerPage PageOf(TPresetsExporterPreset Preset);
  std::string Translate(const std::string& Text) const;
  // What to tell the user after an import: counts by kind and the refusals.
  std::string ImportReport(const TPresetsImporterResult& Result) const;

 private:
  std::shared_ptr<IPresets> FPresets;
  std::shared_ptr<IPresetsImporter> FImporter;
  std::shared_ptr<IPresetsExporter> FExporter;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
