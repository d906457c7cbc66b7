#include "ui/mainwindow/forms/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/forms/DialogBoxes.h"
#include "ui/mainwindow/forms/ErrorBox.h"
#include "ui/mainwindow/forms/WindowScreenshot.h"

namespace velvorin {

void RegisterMainWindowFormsTypes() {
  TTypesRegistry::Add<IErrorBox, TErrorBox>().AsSingleton();
  TTypesRegistry::Add<IDialogBoxes, TDialogBoxes>().AsSingleton();
  TTypesRegistry::Add<IWindowScreenshot, TWindowScreenshot>().AsSingleton();
}

}  // namespace velvorin
