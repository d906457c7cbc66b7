#pragma once
// Sorts file names from the command line, from drops and from a second copy into
// documents, recordings and preset files by extension, and opens one group: the
// first name's kind decides, names of another kind and missing files are dropped.
#include <memory>
#include <string>
#include <vector>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/UserInteraction.h"
#include "tools/interfaces/Tools.h"
#include "ui/dialogs/interfaces/PresetImport.h"
#include "ui/mainwindow/interfaces/CommandLineProcessor.h"

namespace velvorin {

enum class TFileType : uint8_t { Unsupported, Preset, Events, Document };

// By the extension in capitals: preset files, recordings, files never opened this
// way (shortcut sets, plug-ins, settings), every other one a document.
TFileType FileTypeOf(const std::string& FileName);

class TCommandLineProcessor : public ICommandLineProcessor {
 public:
  using TInject = velvorin::TInject<IUserInteraction, ICommandFactory, ITools, IPresetManagerImportExportHelper>;
  TCommandLineProcessor(std::shared_ptr<IUserInteraction> UserInteraction,
                        std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<ITools> Tools,
                        std::shared_ptr<IPresetManagerImportExportHelper> PresetHelper);

  // Ignored, silently, while the program is busy (blocked, or the active tool in use).
  void Process(std::vector<std::string>& Params) override;
  void Process(const std::string& Param) override;
  void ProcessParams() override;

 private:
  using Log = TLog<TCommandLineProcessor>;
  void Open(TFileType FileType, const std::vector<std::string>& Names);

  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPresetManagerImportExportHelper> FPresetHelper;
};

}  // namespace velvorin
