#pragma once
// The start-up and shut-down steps.
namespace velvorin {

// The steps whose collaborators the services folders provide; the program calls it
// after every services folder has registered.
void RegisterStartupStepTypes();

// The steps whose collaborators other libraries register (the paint engine, the fonts
// manager, the plug-in host, the presets); the program calls it after those libraries
// have registered theirs.
void RegisterModuleStepTypes();

}  // namespace velvorin
