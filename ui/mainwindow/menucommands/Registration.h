#pragma once
// The container registrations of the menu commands, saving, the file dialogs and the
// command-line processor.
namespace velvorin {

void RegisterMainWindowMenuCommandsTypes();

}  // namespace velvorin
