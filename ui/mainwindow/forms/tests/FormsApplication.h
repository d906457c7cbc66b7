#pragma once
// The one application object of the forms tests (offscreen platform).
#include "platform/ui/QtApplication.h"

namespace velvorin::testing {

inline TQtApplication& FormsApplication() {
  static int argc = 1;
  static char name[] = "forms_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

}  // namespace velvorin::testing
