/*
 * Runs InitializeFramework and turns off the native menu bar, keeping it inside the window.
 */
#include "ui/controls/MainMenu.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLMainMenu::TQDLMainMenu(QWidget* parent) : QMenuBar(parent) {
  InitializeFramework();
  setNativeMenuBar(false);
}

}  // namespace velvorin
