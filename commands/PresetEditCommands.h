/*
 * Declares the parameter that names a preset by kind and GUID together with a proposed document
 * name, and the two commands that act on it. Each command receives its services through its
 * constructor, in the order of its TInject list. TEditPresetCommand keeps the document it builds
 * in a member between Execute and Update. TShowPresetManagerCommand holds only the form it shows
 * and carries no state between calls.
 */
#pragma once
// The preset manager's commands: EditPreset opens a captured tip, paper or image stamp
// as a new document to paint on; ShowPresetManager opens the preset manager.
#include <memory>
#include <string>

#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "platform/Container.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// Chooses which preset library an edit reads from. The switches in PresetEditCommands.cpp handle
// each of these three values.
enum class TEditPresetPreset : uint8_t { Captured, Paper, Imagestamp };

class TEditPresetCommandParameter : public TCommandParameter {
 public:
  TEditPresetCommandParameter(std::string Name, TEditPresetPreset Preset, const TGUID& Id)
      : FName(std::move(Name)), FPreset(Preset), FID(Id) {}
  // Proposed document name; Execute passes it through UniqueDocumentName before use.
  std::string FName;
  TEditPresetPreset FPreset;
  // GUID of the item within the library chosen by FPreset.
  TGUID FID;
};

class TEditPresetCommand : public ICommand {
 public:
  using TInject =
      velvorin::TInject<IDocuments, ILocalization, IPreferences, ICheck, IProgress, IFrames, IPresets>;
  TEditPresetCommand(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                     std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ICheck> Check,
                     std::shared_ptr<IProgress> Progress, std::shared_ptr<IFrames> Frames,
                     std::shared_ptr<IPresets> Presets)
      : FDocuments(std::move(Documents)), FLocalization(std::move(Localization)),
        FPreferences(std::move(Preferences)), FCheck(std::move(Check)), FProgress(std::move(Progress)),
        FFrames(std::move(Frames)), FPresets(std::move(Presets)) {}
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  bool Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) override;
  void Update(std::shared_ptr<IDocument>& Document) override;

 private:
  // True when the library named by the parameter's kind holds an item with its GUID.
  bool Exists(const TEditPresetCommandParameter& Parameter);

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IPresets> FPresets;
  // Document made by the last successful Execute, waiting for Update to open it. It is null until
  // then.
  std::unique_ptr<TDocumentData> FData;
};

class TShowPresetManagerCommand : public ICommand {
 public:
  using TInject = velvorin::TInject<IPresetManagerForm>;
  explicit TShowPresetManagerCommand(std::shared_ptr<IPresetManagerForm> Form) : FForm(std::move(Form)) {}
  // Always allowed; neither the document nor the parameter is looked at.
  TCanExecuteResult CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter*) override {
    return TCanExecuteResult::Ok;
  }
  // Shows the preset manager form and always reports success. Update then has nothing to refresh.
  bool Execute(const std::shared_ptr<IDocument>&, TCommandParameter*) override {
    FForm->Show();
    return true;
  }
  void Update(std::shared_ptr<IDocument>&) override {}

 private:
  std::shared_ptr<IPresetManagerForm> FForm;
};

}  // namespace velvorin
