/*
 * Calls ProgramMain and turns any exception that escapes it into a critical message and the
 * closed-on-error exit code.
 */
#include <QtGlobal>
#include <exception>

#include "app/ProgramMain.h"
#include "services/Application.h"

int main(int Argc, char** Argv) {
  try {
    return velvorin::ProgramMain(Argc, Argv);
  } catch (const std::exception& e) {
    qCritical("Velvorin: unhandled exception: %s", e.what());
  } catch (...) {
    qCritical("Velvorin: unhandled exception");
  }
  return velvorin::ExitCodeClosedOnError;
}
