/*
 * Classifies file names by their upper-cased extension, keeps only the existing files of the first
 * name's kind, and hands the opening to the command factory as a callable. Open imports preset
 * files one at a time through the preset helper, and sends all documents or all recordings as the
 * parameters of one command. Both single-name Process and ProcessParams wrap their input in a
 * vector and take the same path.
 */
#include "ui/mainwindow/menucommands/CommandLineProcessor.h"

#include <QString>
#include <algorithm>

#include "commands/DocumentFileCommands.h"
#include "commands/interfaces/OpenDocument.h"
#include "platform/Folders.h"
#include "services/Application.h"
#include "ui/mainwindow/menucommands/FileDialogsHelper.h"

namespace velvorin {

namespace {

// Entries must be in capitals with the leading dot, because FileTypeOf upper-cases the extension
// before comparing.
constexpr const char* PresetExtensions[] = {".PAP", ".IMS", ".GRD", ".PBV", ".CBR", ".VSH", ".ACO", ".ABR"};
constexpr const char* UnsupportedExtensions[] = {".VSL", ".VKS", ".PLG", ".XML", ".VLTEAM"};

// Exact string comparison against each table entry; the array reference keeps the table's size in
// the template.
template <size_t N>
bool Holds(const char* const (&Extensions)[N], const std::string& Extension) {
  return std::any_of(std::begin(Extensions), std::end(Extensions), [&](const char* E) { return Extension == E; });
}

}  // namespace

TFileType FileTypeOf(const std::string& FileName) {
  // For example, "brush.abr" gives ".ABR" and is classed as a preset.
  const std::string extension = QString::fromStdString(FileExtensionOf(FileName)).toUpper().toStdString();
  if (Holds(PresetExtensions, extension)) return TFileType::Preset;
  if (extension == ".VLE") return TFileType::Events;
  if (Holds(UnsupportedExtensions, extension)) return TFileType::Unsupported;
  // Any extension not listed above, including an empty one, is treated as a document.
  return TFileType::Document;
}

TCommandLineProcessor::TCommandLineProcessor(std::shared_ptr<IUserInteraction> UserInteraction,
                                             std::shared_ptr<ICommandFactory> CommandFactory,
                                             std::shared_ptr<ITools> Tools,
                                             std::shared_ptr<IPresetManagerImportExportHelper> PresetHelper)
    : FUserInteraction(std::move(UserInteraction)),
      FCommandFactory(std::move(CommandFactory)),
      FTools(std::move(Tools)),
      FPresetHelper(std::move(PresetHelper)) {}

void TCommandLineProcessor::Process(const std::string& Param) {
  std::vector<std::string> params{Param};
  Process(params);
}

// The program's own arguments go through the same filtering as drops and names passed from a
// second copy.
void TCommandLineProcessor::ProcessParams() {
  std::vector<std::string> params = TApplicationHelper::Arguments();
  Process(params);
}

void TCommandLineProcessor::Process(std::vector<std::string>& Params) {
  if (Params.empty()) return;
  // FTools may be null; then only the application-wide interaction block can stop processing.
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  if (FUserInteraction->IsBlocked(TInteraction::Application) || (tool && tool->GetInUse())) return;
  // The first name decides the kind even if it is itself missing and gets removed below. For
  // example, [a.vld, b.abr, c.vld] keeps a.vld and c.vld.
  const TFileType fileType = FileTypeOf(Params.front());
  // Filtering happens in place, so the caller's vector ends up holding only the kept names.
  std::erase_if(Params,
                [fileType](const std::string& Name) { return !FileExists(Name) || FileTypeOf(Name) != fileType; });
  if (Params.empty()) return;
  // The callable holds its own copy of the names, so it does not depend on the caller's vector,
  // whenever the factory runs it.
  const std::vector<std::string> names = Params;
  FCommandFactory->Execute(false, [this, fileType, names] { Open(fileType, names); });
}

void TCommandLineProcessor::Open(TFileType FileType, const std::vector<std::string>& Names) {
  // These options let the commands below run even when user interaction is blocked at the time
  // they start.
  const TCommandOptions options{TCommandOption::IgnoreBlockedUserInteraction};
  TCommandParameters parameters;
  switch (FileType) {
    case TFileType::Preset: {
      Log::Info("Opening preset files (%d)", static_cast<int>(Names.size()));
      // Each preset file is imported separately, and no command is created for them.
      for (const std::string& name : Names) FPresetHelper->ImportPreset(name);
      return;
    }
    case TFileType::Events:
      Log::Info("Opening events files (%d)", static_cast<int>(Names.size()));
      // All recordings become parameters of a single OpenEvents command.
      for (const std::string& name : Names) parameters.push_back(std::make_unique<TOpenEventsCommandParameter>(name));
      FCommandFactory->Execute(nullptr, CommandNameText(TCommandName::OpenEvents), std::move(parameters), options,
                               nullptr);
      return;
    case TFileType::Document:
      Log::Info("Opening document files (%d)", static_cast<int>(Names.size()));
      for (const std::string& name : Names)
        parameters.push_back(std::make_unique<TOpenDocumentCommandParameter>(name, true));
      FCommandFactory->Execute(nullptr, CommandNameText(TCommandName::OpenDocument), std::move(parameters), options,
                               nullptr);
      return;
    case TFileType::Unsupported:
      // An unsupported batch opens nothing; only the first name is logged.
      Log::Warning("Unsupported file type %s", ExtractFileName(Names.front()));
      return;
  }
}

}  // namespace velvorin
