/*
 * Registers the keyboard-shortcut services with the type registry, each as a singleton, so every
 * consumer resolved from the container shares one shortcut set, menu service, helper and
 * processor.
 */
#include "ui/mainwindow/shortcuts/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcutsProcessor.h"
#include "ui/mainwindow/shortcuts/MenuService.h"

namespace velvorin {

void RegisterMainWindowShortcutsTypes() {
  TTypesRegistry::Add<IKeyboardShortcuts, TKeyboardShortcuts>().AsSingleton();
  // The menu service is registered under its own class rather than an interface, so it is resolved
  // by that class.
  TTypesRegistry::Add<TMenuService, TMenuService>().AsSingleton();
  TTypesRegistry::Add<IKeyboardShortcutsHelper, TKeyboardShortcutsHelper>().AsSingleton();
  TTypesRegistry::Add<IKeyboardShortcutsProcessor, TKeyboardShortcutsProcessor>().AsSingleton();
}

}  // namespace velvorin
