#pragma once
// Container registrations of the program skeleton's services: error handler,
// unhandled-exception handler, single instance, the start-up driver and those of
// its steps whose collaborators all exist.
namespace velvorin {

void RegisterStartupTypes();

}  // namespace velvorin
