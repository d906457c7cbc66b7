#pragma once
// The named keyboard-shortcut sets: ".vks" files in the shipped "Keyboard Shortcuts"
// folder (also found inside the packed standard resources) and in the user's own.
// The list is read once, at first use; saving and deleting change the files at once.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/StandardResources.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"

namespace velvorin {

class TKeyboardShortcutsSets : public IKeyboardShortcutsSets {
 public:
  using TInject = velvorin::TInject<IStandardResources>;
  // The program's standard and user folders.
  explicit TKeyboardShortcutsSets(std::shared_ptr<IStandardResources> Resources);
  TKeyboardShortcutsSets(std::shared_ptr<IStandardResources> Resources, std::string StandardFolder,
                         std::string UserFolder, std::string UserDataFolder);

  std::vector<std::string> GetSets() override;
  bool CanAddSet(const std::string& Name) override;
  int32_t AddSet(const std::string& Name, const std::vector<TKeyboardShortcut>& Shortcuts) override;
  bool CanDeleteSet(int32_t Index) override;
  void DeleteSet(int32_t Index) override;
  std::vector<TKeyboardShortcut> LoadSet(int32_t Index) override;
  int32_t Count() override;

  // A set's display name: its file name without the extension.
  static std::string DisplayName(const std::string& Path);

 private:
  const std::vector<std::string>& Sets();
  const std::string& At(int32_t Index);

  std::shared_ptr<IStandardResources> FResources;
  std::string FStandardFolder;
  std::string FUserFolder;
  std::string FUserDataFolder;
  std::vector<std::string> FSets;
  bool FListed = false;
};

}  // namespace velvorin
