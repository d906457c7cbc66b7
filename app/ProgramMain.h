#pragma once
// The program's entry routine.
namespace velvorin {

class TContainer;

// Registers every folder's types, builds the container, refuses a second copy
// (handing it over to the first), shows the splash window that runs start-up and
// runs the event loop. Returns the process exit code: 0 after a normal run or a
// hand-over to the first copy.
int ProgramMain(int Argc, char** Argv);

// Adds every folder's registrations to the types registry, in subsystem order.
void RegisterProgramTypes();

// Once the container is built (main thread, application object made): the language,
// the shared images and the splash window, which runs the start-up steps from the
// event loop and then shows the main window.
void ShowStartupForm(TContainer& Container);

}  // namespace velvorin
