#pragma once
// The one application object of the platform_ui tests (offscreen platform).
#include "platform/ui/QtApplication.h"

namespace velvorin::testing {

inline TQtApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

}  // namespace velvorin::testing
