/*
 * Holds the current shortcut set in memory and moves it between the shortcut files and the
 * callers. Initialize must run first to fill the set, and Release writes it back. Lookups run
 * linearly over the vector in file order. Reading goes through the standard-resources service and
 * writing through a safe file stream.
 */
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"

#include <filesystem>
#include <stdexcept>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/SafeFileStream.h"
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

namespace velvorin {

TKeyboardShortcuts::TKeyboardShortcuts(std::shared_ptr<IStandardResources> Resources)
    : FResources(std::move(Resources)) {}

void TKeyboardShortcuts::Initialize() {
  // The user's file wins. The default file is read only when the user's is missing or unreadable;
  // if both fail, the set stays as it was, empty on a first start.
  if (LoadFromFile(GetKeyboardShortcutsFileName())) return;
  if (!LoadFromFile(GetDefaultKeyboardShortcutsFileName()))
    Log::Warning("No keyboard shortcuts: neither %s nor %s could be read", GetKeyboardShortcutsFileName(),
                 GetDefaultKeyboardShortcutsFileName());
}

void TKeyboardShortcuts::Release() { SaveToFile(GetKeyboardShortcutsFileName()); }

bool TKeyboardShortcuts::LoadFromFile(const std::string& FileName) {
  // An absent file is reported as false without a warning; only a file that exists but does not
  // parse is logged.
  if (!FResources->Exists(FileName)) return false;
  std::unique_ptr<std::istream> stream = FResources->Load(FileName);
  TKeyboardShortcutsVKSReader reader(stream.get());
  if (!reader.ReadFile()) {
    Log::Warning("Failed to load from %s", FileName);
    return false;
  }
  // The set is replaced only after the whole file has been read, so a parse failure leaves the
  // previous set untouched.
  FShortcuts = reader.Items();
  return true;
}

void TKeyboardShortcuts::SaveToFile(const std::string& FileName) {
  // Creates the target folder first, so the first save on a machine with no settings folder yet
  // still succeeds.
  std::filesystem::create_directories(ExtractFileDir(FileName));
  TSafeFileStream stream(FileName);
  // An empty set leaves an empty file, which the next start refuses in favour of
  // the default set.
  TKeyboardShortcutsVKSWriter(&stream).WriteFile(FShortcuts);
  // Commit is what puts the written file in place of the old one; an exception from the writer
  // skips it.
  stream.Commit();
}

int32_t TKeyboardShortcuts::FindShortcut(TShortCut Value) {
  for (size_t i = 0; i < FShortcuts.size(); ++i)
    if (FShortcuts[i].Value == Value) return static_cast<int32_t>(i);
  return -1;
}

int32_t TKeyboardShortcuts::FindShortcutById(TKeyboardShortcutId Id) {
  for (size_t i = 0; i < FShortcuts.size(); ++i)
    if (FShortcuts[i].Id == Id) return static_cast<int32_t>(i);
  return -1;
}

TKeyboardShortcut TKeyboardShortcuts::GetShortcut(int32_t Index) {
  if (Index < 0 || static_cast<size_t>(Index) >= FShortcuts.size())
    throw std::out_of_range("Keyboard shortcut index out of range");
  return FShortcuts[static_cast<size_t>(Index)];
}

}  // namespace velvorin
