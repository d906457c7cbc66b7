#pragma once
// The one application object of the platform_ui tests (offscreen platform).
#include "platform/ui/QtApplication.h"

namespace velvorin::testing {

inline TQtApplication& TestApplication() {
  // Tests never need a display: without a platform named, they draw offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

}  // namespace velvorin::testing
