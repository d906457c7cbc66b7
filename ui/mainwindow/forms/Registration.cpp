#include "ui/mainwindow/forms/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/mainwindow/forms/ErrorBox.h"

namespace velvorin {

void RegisterMainWindowFormsTypes() { TTypesRegistry::Add<IErrorBox, TErrorBox>().AsSingleton(); }

}  // namespace velvorin
