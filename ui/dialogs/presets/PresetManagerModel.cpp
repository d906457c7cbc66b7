/*
 * Gives the preset manager window import, export and an import report without touching any widget.
 * Import and Export forward to the importer and exporter services and fall back to an empty result
 * or false when a service is null. Export and ExportExtension index fixed arrays by the page's
 * enum value, so both arrays must follow the order of TPresetManagerPage. ImportReport turns an
 * importer result into one line per imported kind, a notice for an empty result and one line per
 * refused entry.
 */
#include "ui/dialogs/presets/PresetManagerModel.h"

#include "platform/Format.h"

namespace velvorin {

TPresetManagerModel::TPresetManagerModel(std::shared_ptr<IPresets> Presets, std::shared_ptr<IPresetsImporter> Importer,
                                         std::shared_ptr<IPresetsExporter> Exporter,
                                         std::shared_ptr<ILocalization> Localization)
    : FPresets(std::move(Presets)),
      FImporter(std::move(Importer)),
      FExporter(std::move(Exporter)),
      FLocalization(std::move(Localization)) {}

// With no localization service the text comes back unchanged.
std::string TPresetManagerModel::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

// Any value the switch does not name falls back to the Brushes page.
TPresetManagerPage TPresetManagerModel::PageOf(TPresetsExporterPreset Preset) {
  switch (Preset) {
    case TPresetsExporterPreset::Brush: return TPresetManagerPage::Brushes;
    case TPresetsExporterPreset::Paper: return TPresetManagerPage::Papers;
    case TPresetsExporterPreset::Imagestamp: return TPresetManagerPage::Imagestamps;
    case TPresetsExporterPreset::Captured: return TPresetManagerPage::Captured;
    case TPresetsExporterPreset::Gradient: return TPresetManagerPage::Gradients;
  }
  return TPresetManagerPage::Brushes;
}

TPresetsImporterResult TPresetManagerModel::Import(const std::string& FileName) {
  return FImporter ? FImporter->Import(FileName) : TPresetsImporterResult::Empty();
}

// The page's enum value picks the exporter kind, e.g. Papers (value 2) gives Paper. A new page
// needs a matching entry here and in ExportExtension.
bool TPresetManagerModel::Export(TPresetManagerPage Page, const TGUID& Id, const std::string& FileName) {
  if (!FExporter) return false;
  static const TPresetsExporterPreset kinds[] = {TPresetsExporterPreset::Brush, TPresetsExporterPreset::Captured,
                                                 TPresetsExporterPreset::Paper, TPresetsExporterPreset::Imagestamp,
                                                 TPresetsExporterPreset::Gradient};
  return FExporter->Export(kinds[size_t(Page)], Id, FileName);
}

std::string TPresetManagerModel::ExportExtension(TPresetManagerPage Page) {
  // Same order as the kinds array in Export, so each page's extension matches the kind it exports.
  static const char* const extensions[] = {".pbv", ".cbr", ".pap", ".ims", ".grd"};
  return extensions[size_t(Page)];
}

std::string TPresetManagerModel::ImportReport(const TPresetsImporterResult& Result) const {
  const auto text = [this](const char* Source) {
    return FLocalization ? FLocalization->TranslateText(Source) : std::string(Source);
  };
  std::string report;
  // A kind with a count of 0 or less adds no line. For example, 3 brushes and no papers yields
  // only the brushes line, "3 brushes imported" before any translation.
  const auto line = [&](int32_t Count, const char* Source) {
    if (Count > 0) report += FormatTranslated(text(Source), Source, Count) + "\n";
  };
  line(Result.BrushesCount(), "%d brushes imported");
  line(Result.CapturedCount(), "%d captured brushes imported");
  line(Result.PaperCount(), "%d papers imported");
  line(Result.ImagestampCount(), "%d image stamps imported");
  line(Result.GradientCount(), "%d gradients imported");
  line(Result.CustomShapeCount(), "%d custom shapes imported");
  // The notice is added after any count lines, and any refusals are still listed after it.
  if (Result.IsEmpty()) report += text("The file is not supported or holds no presets.") + "\n";
  for (const std::string& refused : Result.Refused) report += text("Not imported:") + " " + refused + "\n";
  return report;
}

}  // namespace velvorin
