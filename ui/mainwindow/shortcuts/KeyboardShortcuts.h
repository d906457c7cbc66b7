#pragma once
// The current keyboard-shortcut set: read at start-up from the user's file, or from
// the default set shipped with the program when the user has none (or it is
// damaged), and written back to the user's file at shut-down. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/StandardResources.h"
#include "ui/mainwindow/interfaces/KeyboardShortcuts.h"

namespace velvorin {

class TKeyboardShortcuts : public IKeyboardShortcuts {
 public:
  using TInject = velvorin::TInject<IStandardResources>;
  explicit TKeyboardShortcuts(std::shared_ptr<IStandardResources> Resources);

  void Initialize() override;
  // Replaces the user's file as a whole (a new file renamed over it), so a failed
  // write leaves the previous set; raises when the file cannot be written.
  void Release() override;
  int32_t FindShortcut(TShortCut Value) override;
  int32_t FindShortcutById(TKeyboardShortcutId Id) override;
  TKeyboardShortcut GetShortcut(int32_t Index) override;
  std::vector<TKeyboardShortcut> GetShortcuts() override { return FShortcuts; }
  void SetShortcuts(const std::vector<TKeyboardShortcut>& Shortcuts) override { FShortcuts = Shortcuts; }

  // False, keeping the set, for a missing or unusable file.
  bool LoadFromFile(const std::string& FileName);
  // Writes the set to FileName through a temporary file in its folder.
  void SaveToFile(const std::string& FileName);

 private:
  using Log = TLog<TKeyboardShortcuts>;
  std::shared_ptr<IStandardResources> FResources;
  std::vector<TKeyboardShortcut> FShortcuts;
};

}  // namespace velvorin
