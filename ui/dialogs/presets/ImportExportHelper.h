#pragma once
// The user's side of preset files: the file dialogs, the progress window while the
// libraries read or write, and what came of it. An import tells the imported brushes
// by name, else how many items of the first kind it brought, and an unsupported file
// with the error icon; an export that could not be written is the error of writing a
// file.
#include <functional>
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/interfaces/PresetsImporter.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "workspace/interfaces/Progress.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"

namespace velvorin {

// The import filter: "All Formats" with every pattern, then the seven kinds. Translate
// turns each text into the user's language.
std::string PresetsImportFilter(const std::function<std::string(const std::string&)>& Translate);
// The single filter entry of an exported kind and its extension without the dot.
std::string PresetsExportFilter(TPresetsExporterPreset Preset);
std::string PresetsExportExtension(TPresetsExporterPreset Preset);

class TPresetManagerImportExportHelper : public IPresetManagerImportExportHelper {
 public:
  using TInject = velvorin::TInject<IPresetsImporter, IPresetsExporter, ILocalization, IDialogs, IProgress,
                                    IErrorHandler, IFileDialogs>;
  TPresetManagerImportExportHelper(std::shared_ptr<IPresetsImporter> Importer,
                                   std::shared_ptr<IPresetsExporter> Exporter,
                                   std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs,
                                   std::shared_ptr<IProgress> Progress, std::shared_ptr<IErrorHandler> ErrorHandler,
                                   std::shared_ptr<IFileDialogs> FileDialogs);
  void ImportPresets() override;
  void ImportPreset(const std::string& FileName) override;
  void ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) override;

 private:
  using Log = TLog<TPresetManagerImportExportHelper>;
  std::string Translate(const std::string& Text) const;
  void Report(const TPresetsImporterResult& Result);

  std::shared_ptr<IPresetsImporter> FPresetsImporter;
  std::shared_ptr<IPresetsExporter> FPresetsExporter;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IFileDialogs> FFileDialogs;
};

}  // namespace velvorin
