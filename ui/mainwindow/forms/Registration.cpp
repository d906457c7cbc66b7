#include "ui/mainwindow/forms/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/forms/ActiveForm.h"
#include "ui/mainwindow/forms/DialogBoxes.h"
#include "ui/mainwindow/forms/ErrorBox.h"
#include "ui/mainwindow/forms/WindowScreenshot.h"

namespace velvorin {

void RegisterMainWindowFormsTypes() {
  TTypesRegistry::Add<IErrorBox, TErrorBox>().AsSingleton();
  TTypesRegistry::Add<IDialogBoxes, TDialogBoxes>().AsSingleton();
  TTypesRegistry::Add<IWindowScreenshot, TWindowScreenshot>().AsSingleton();
  TTypesRegistry::Add<IActiveForm, TActiveForm>().AsSingleton();
}

}  // namespace velvorin
