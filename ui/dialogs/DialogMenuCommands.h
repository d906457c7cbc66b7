#pragma once
// The menu commands that open this folder's command dialogs, as rows of the menu
// command table: each is visible once its dialog is registered.
#include <span>

#include "ui/mainwindow/menucommands/MenuCommandTable.h"

namespace velvorin {

std::span<const TMenuCommandRow> DialogMenuCommands();

}  // namespace velvorin
