#include "ui/dialogs/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/dialogs/Progress.h"

namespace velvorin {

void RegisterDialogsTypes() { TTypesRegistry::Add<IProgress, TProgress>().AsSingleton(); }

}  // namespace velvorin
