#pragma once
// The container registrations of the main menu: its status, command factory, menu
// helper, branch builders and plug-in entries.
namespace velvorin {

void RegisterMainWindowMenusTypes();

}  // namespace velvorin
