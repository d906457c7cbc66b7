/*
 * Registers the custom palettes' service types with the type registry, then adds the one Window
 * menu row that opens the manage window. The row's first lambda enables the command only while the
 * status is unlocked. Its second builds a modal manage form on the main thread, parented to and
 * centred on the main form.
 */
#include "ui/palettes/custom/Registration.h"

#include "platform/ui/ModalPolicy.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/ErrorHandler.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/menucommands/MenuCommandTable.h"
#include "ui/palettes/custom/CustomPalette.h"
#include "ui/palettes/custom/CustomPaletteForms.h"

namespace velvorin {

namespace {

using C = TMenuCommandContext;

// Window > Custom Palettes...: the manage window, at once under the command gate.
const TMenuCommandRow ManageRows[] = {
    {"TManageCustomPalettesCommand", nullptr, [](const C& X) { return X.Status().IsUnlocked(); },
     [](const C& X) {
       X.RunAction([&X] {
         RunOnMainThread([&X] {
           // The form is built inside RunOnMainThread because it is a widget, and widgets belong
           // to the main thread.
           TManageCustomPalettesForm form(X.Service<IPalettes>(), X.Service<IManageCustomPalettesHelper>(),
                                          X.Service<IErrorHandler>(), MainFormWidget());
           CenterOnMainForm(&form);
           ExecModal(form);
         });
       });
     }},
};

}  // namespace

void RegisterCustomPalettesTypes() {
  TTypesRegistry::Add<ICustomPalettesFactory, TCustomPalettesFactory>();
  // Only this registration is named and made a singleton, so every lookup of IBlockablePalette
  // shares one blocking object.
  TTypesRegistry::Add<IBlockablePalette, TCustomFrameBlockablePalette>("TCustomFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IAddCustomPaletteForm, TAddCustomPaletteFormAccess>();
  TTypesRegistry::Add<IManageCustomPalettesHelper, TManageCustomPalettesHelper>();
  RegisterMenuCommandRows(ManageRows);
}

}  // namespace velvorin
