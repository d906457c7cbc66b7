/*
 * Connects preset files to the user through a table of file kinds, the file dialog, the importer
 * or exporter and the message dialogs. FileTypes feeds the import filter directly and, through
 * ExportTypes, the export filter and default extension. An import shows the progress window only
 * while the importer runs, then Report chooses the message: brush names first, else the count of
 * the first non-empty kind, else the unsupported-file error, with any refused parts listed below.
 * An export reports the writing-file error whenever nothing was written. Each service pointer is
 * tested before use.
 */
#include "ui/dialogs/presets/ImportExportHelper.h"

#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/Format.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// The file kinds in the order of the filter list; the last two are read only.
struct TPresetFileType {
  // Entry is the dialog's "label|pattern" text; Extension is empty for the two kinds that can only
  // be read.
  const char* Entry;
  const char* Extension;
};
constexpr TPresetFileType FileTypes[] = {
    {"Brushes (*.Pbv)|*.pbv", "pbv"},  {"ABR Brushes (*.Abr)|*.abr", ""}, {"Papers (*.Pap)|*.pap", "pap"},
    {"Imagestamps (*.Ims)|*.ims", "ims"}, {"Captured (*.Cbr)|*.cbr", "cbr"}, {"Gradients (*.Grd)|*.grd", "grd"},
    {"Custom Shapes (*.Vsh)|*.vsh", ""}};

// The file type of each exported kind, in the order of TPresetsExporterPreset.
constexpr int ExportTypes[] = {0, 2, 3, 4, 5};

// Maps the preset's ordinal through ExportTypes, so ordinal 1 gives FileTypes[2], Papers with
// "pap". Ordinal 5 or more throws invalid_argument before any dialog opens.
const TPresetFileType& ExportType(TPresetsExporterPreset Preset) {
  const auto index = size_t(Preset);
  if (index >= std::size(ExportTypes)) throw std::invalid_argument(Format("Export preset %d", int(Preset)));
  return FileTypes[ExportTypes[index]];
}

// What an import reports when no brush came in: the first kind that did, by count.
struct TImportCount {
  std::vector<std::string> TPresetsImporterResult::*List;
  const char* Text;
};
constexpr TImportCount ImportCounts[] = {
    {&TPresetsImporterResult::Paper, "%d new paper items were successfully imported."},
    {&TPresetsImporterResult::Imagestamp, "%d new imagestamp items were successfully imported."},
    {&TPresetsImporterResult::Gradient, "%d new gradient items were successfully imported."},
    {&TPresetsImporterResult::Captured, "%d new captured items were successfully imported."},
    {&TPresetsImporterResult::CustomShape, "%d new custom shape items were successfully imported."},
    {&TPresetsImporterResult::ColorSet, "%d new color set swatches were successfully imported."}};

constexpr const char* NothingImported =
    "Could not complete your request because the preset file is not supported or does not contain any items.";

// Prefixes each line with a bullet and joins them with CRLF. An empty list gives an empty string,
// which Report uses to decide whether a "Not imported" part is shown at all.
std::string BulletLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) {
    if (!text.empty()) text += "\r\n";
    text += "\u2022 " + line;
  }
  return text;
}

// Hides the progress window on every way out.
class TProgressShown {
 public:
  // A null Progress makes both Show and Hide no-ops. The window is shown with 0 as its second
  // argument.
  TProgressShown(IProgress* Progress, const std::string& Text) : FProgress(Progress) {
    if (FProgress) FProgress->Show(Text, 0);
  }
  ~TProgressShown() {
    if (FProgress) FProgress->Hide();
  }
  TProgressShown(const TProgressShown&) = delete;
  TProgressShown& operator=(const TProgressShown&) = delete;

 private:
  IProgress* FProgress;
};

}  // namespace

// Builds "All Formats|*.pbv;*.abr;…;*.vsh" followed by "|Brushes (*.Pbv)|*.pbv|…" for all seven
// kinds. Only the part after the first bar of each translated entry is collected into the first
// pattern. If a translation drops the bar, the whole entry is used.
std::string PresetsImportFilter(const std::function<std::string(const std::string&)>& Translate) {
  std::string patterns = Translate("All Formats") + "|", entries;
  for (const TPresetFileType& type : FileTypes) {
    const std::string entry = Translate(type.Entry);
    const size_t bar = entry.find('|');
    patterns += (bar == std::string::npos ? entry : entry.substr(bar + 1)) + ";";
    entries += "|" + entry;
  }
  // Drops the semicolon the loop leaves after the last pattern.
  patterns.pop_back();
  return patterns + entries;
}

std::string PresetsExportFilter(TPresetsExporterPreset Preset) { return ExportType(Preset).Entry; }
std::string PresetsExportExtension(TPresetsExporterPreset Preset) { return ExportType(Preset).Extension; }

TPresetManagerImportExportHelper::TPresetManagerImportExportHelper(
    std::shared_ptr<IPresetsImporter> Importer, std::shared_ptr<IPresetsExporter> Exporter,
    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<IProgress> Progress,
    std::shared_ptr<IErrorHandler> ErrorHandler, std::shared_ptr<IFileDialogs> FileDialogs)
    : FPresetsImporter(std::move(Importer)),
      FPresetsExporter(std::move(Exporter)),
      FLocalization(std::move(Localization)),
      FDialogs(std::move(Dialogs)),
      FProgress(std::move(Progress)),
      FErrorHandler(std::move(ErrorHandler)),
      FFileDialogs(std::move(FileDialogs)) {}

std::string TPresetManagerImportExportHelper::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

void TPresetManagerImportExportHelper::ImportPresets() {
  if (!FFileDialogs) return;
  TFileDialogRequest request;
  request.Title = Translate("Import Presets");
  request.Filter = PresetsImportFilter([this](const std::string& Text) { return Translate(Text); });
  std::vector<std::string> files;
  // A cancelled dialog or an empty selection ends quietly; only the first chosen file is imported.
  if (!FFileDialogs->Execute(request, files) || files.empty()) return;
  ImportPreset(files.front());
}

void TPresetManagerImportExportHelper::ImportPreset(const std::string& FileName) {
  TPresetsImporterResult result;
  {
    const TProgressShown progress(FProgress.get(), Translate("Processing command"));
    if (FPresetsImporter) result = FPresetsImporter->Import(FileName);
  }
  Report(result);
}

void TPresetManagerImportExportHelper::Report(const TPresetsImporterResult& Result) {
  if (!FDialogs) return;
  const TQDLMsgDlgButtons ok{TQDLMsgDlgBtn::OK};
  // Parts of the file that were refused are told under the message.
  const std::string refused = BulletLines(Result.Refused);
  // Imported brushes take precedence over every other kind and are listed by name, with refused
  // parts after a blank line.
  if (!Result.Brushes.empty()) {
    std::string details = BulletLines(Result.Brushes);
    if (!refused.empty()) details += "\r\n\r\n" + Translate("Not imported:") + "\r\n" + refused;
    FDialogs->NotificationBox(Translate("New brushes were imported:"), details, TQDLMsgDlgType::Information, ok);
    return;
  }
  std::string message;
  TQDLMsgDlgType type = TQDLMsgDlgType::Error;
  // The first non-empty list in ImportCounts order wins. For example, 3 gradients and 2 papers
  // report only "2 new paper items". Finding any such list switches the icon from error to
  // information.
  for (const TImportCount& count : ImportCounts) {
    const auto& list = Result.*count.List;
    if (list.empty()) continue;
    message = FormatTranslated(Translate(count.Text), count.Text, int32_t(list.size()));
    type = TQDLMsgDlgType::Information;
    break;
  }
  if (message.empty()) message = Translate(NothingImported);
  if (refused.empty())
    FDialogs->MessageBox(message, type, ok);
  else
    FDialogs->NotificationBox(message, Translate("Not imported:") + "\r\n" + refused, type, ok);
}

void TPresetManagerImportExportHelper::ExportPreset(TPresetsExporterPreset Preset, const TGUID& Value) {
  // Resolved before the file dialog check, so an unknown preset throws even when there is no file
  // dialog service.
  const TPresetFileType& type = ExportType(Preset);
  if (!FFileDialogs) return;
  TFileDialogRequest request;
  request.Title = Translate("Export Preset");
  request.Filter = Translate(type.Entry);
  request.DefaultExt = type.Extension;
  request.Save = true;
  std::vector<std::string> files;
  if (!FFileDialogs->Execute(request, files) || files.empty()) return;
  const std::string& file = files.front();
  // Stays false when the exporter is missing, returns false, or throws. All three cases end in the
  // same WritingFile error for the chosen file.
  bool written = false;
  {
    const TProgressShown progress(FProgress.get(), Translate("Processing command"));
    try {
      written = FPresetsExporter && FPresetsExporter->Export(Preset, Value, file);
    } catch (const std::exception& e) {
      // A file that cannot be opened or written is the same failure for the user.
      Log::Error(e, Format("Failed to export to %s", file));
    }
  }
  if (!written && FErrorHandler) FErrorHandler->ShowError(TErrorCode::WritingFile, TErrorArgs{file});
}

}  // namespace velvorin
