#include <QtGlobal>
#include <exception>

#include "app/ProgramMain.h"
#include "services/Application.h"

int main(int argc, char** argv) {
  try {
    return velvorin::ProgramMain(argc, argv);
  } catch (const std::exception& e) {
    qCritical("Velvorin: unhandled exception: %s", e.what());
  } catch (...) {
    qCritical("Velvorin: unhandled exception");
  }
  return velvorin::ExitCodeClosedOnError;
}
