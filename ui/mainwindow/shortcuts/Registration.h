#pragma once
// The container registrations of the keyboard shortcuts.
namespace velvorin {

void RegisterMainWindowShortcutsTypes();

}  // namespace velvorin
