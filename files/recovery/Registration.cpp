#include "files/recovery/Registration.h"

#include "files/recovery/RecoveryInformation.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterFilesRecoveryTypes() { TTypesRegistry::Add<IRecoveryInformation, TRecoveryInformation>().AsSingleton(); }

}  // namespace velvorin
