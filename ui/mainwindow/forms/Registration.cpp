/*
 * Registers the main window's form services with the type registry. The first four use
 * AsSingleton, so one instance is shared. The four form access types have no lifetime call, so the
 * registry's default lifetime applies to them.
 */
#include "ui/mainwindow/forms/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/forms/ActiveForm.h"
#include "ui/mainwindow/forms/DialogBoxes.h"
#include "ui/mainwindow/forms/ErrorBox.h"
#include "ui/mainwindow/forms/ErrorForm.h"
#include "ui/mainwindow/forms/SystemInformationForm.h"
#include "ui/mainwindow/forms/UpdateAvailableForm.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"
#include "ui/mainwindow/forms/WelcomeMessageForm.h"
#include "ui/mainwindow/forms/WindowScreenshot.h"

namespace velvorin {

void RegisterMainWindowFormsTypes() {
  TTypesRegistry::Add<IErrorBox, TErrorBox>().AsSingleton();
  TTypesRegistry::Add<IDialogBoxes, TDialogBoxes>().AsSingleton();
  TTypesRegistry::Add<IWindowScreenshot, TWindowScreenshot>().AsSingleton();
  TTypesRegistry::Add<IActiveForm, TActiveForm>().AsSingleton();
  // The program's own windows: one window per call, from any thread.
  TTypesRegistry::Add<IFatalErrorForm, TFatalErrorFormAccess>();
  TTypesRegistry::Add<IWelcomeMessageForm, TWelcomeMessageFormAccess>();
  TTypesRegistry::Add<ISystemInformationForm, TSystemInformationFormAccess>();
  TTypesRegistry::Add<IUpdateAvailableForm, TUpdateAvailableFormAccess>();
  // These last two go under the given names. The start-up message and the preferences page then
  // sit beside other implementations of the same interface.
  TTypesRegistry::Add<IStartupWelcomeMessage, TUpdateAvailableMessage>("TUpdateAvailableMessage");
  TTypesRegistry::Add<IPreferencesEntry, TUpdatePreferencesFrame>("TUpdatePreferencesFrame");
}

}  // namespace velvorin
