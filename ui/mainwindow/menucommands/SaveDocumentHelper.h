#pragma once
// How the active document is saved: under its name, under a name and format the user
// picks, or under the next free numbered name beside its file. Asks for a name when
// one is needed, warns when the chosen format cannot keep everything, and hands the
// writing to the document command SaveDocument. The Sync forms have finished when
// they return (a window's close question reads the modified flag right after).
#include <memory>

#include "commands/DocumentFileCommands.h"
#include "platform/Container.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/FileDialogs.h"
#include "ui/mainwindow/menucommands/FileDialogsHelper.h"

namespace velvorin {

class TSaveDocumentHelper {
 public:
  using TInject =
      velvorin::TInject<ICommandFactory, IDocuments, TFileDialogsHelper, IDialogs, ILocalization, IFileDialogs>;
  TSaveDocumentHelper(std::shared_ptr<ICommandFactory> CommandFactory, std::shared_ptr<IDocuments> Documents,
                      std::shared_ptr<TFileDialogsHelper> FileDialogsHelper, std::shared_ptr<IDialogs> Dialogs,
                      std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFileDialogs> FileDialogs);

  void SaveSync() { SaveInternal(TCommandOptions{TCommandOption::ExecuteSynchronous}); }
  void SaveAsync() { SaveInternal({}); }
  void SaveAsSync() { SaveAsInternal(TCommandOptions{TCommandOption::ExecuteSynchronous}); }
  void SaveAsAsync() { SaveAsInternal({}); }
  void SaveIterativeSync() { SaveIterativeInternal(TCommandOptions{TCommandOption::ExecuteSynchronous}); }
  void SaveIterativeAsync() { SaveIterativeInternal({}); }

  // The lines of the warning before a Save As ("• Layers"), empty when the format
  // keeps everything.
  std::string UnsupportedFeaturesText(const std::string& FileName, const TDocumentData* Document);

 private:
  void SaveInternal(TCommandOptions Options);
  void SaveAsInternal(TCommandOptions Options);
  void SaveIterativeInternal(TCommandOptions Options);
  // Whether the document's file exists in a format that keeps all it holds.
  bool CanSaveInPlace(const TDocumentData& Document);
  void RunSave(const std::shared_ptr<IDocument>& Document, const std::string& FileName,
               TSaveDocumentCommandOptions SaveOptions, TCommandOptions Options);
  void WarnUnsupported(const std::string& FileName, const TDocumentData* Document);

  std::shared_ptr<ICommandFactory> FCommandFactory;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<TFileDialogsHelper> FFileDialogsHelper;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFileDialogs> FFileDialogs;
};

}  // namespace velvorin
