#include "files/recovery/Registration.h"

#include "files/recovery/RecoveryInformation.h"
#include "files/recovery/RecoveryMessage.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterFilesRecoveryTypes() {
  TTypesRegistry::Add<IRecoveryInformation, TRecoveryInformation>().AsSingleton();
  // Offered by the start-up sequence once the main window is shown.
  TTypesRegistry::Add<IStartupWelcomeMessage, TRecoveryMessage>("TRecoveryMessage");
}

}  // namespace velvorin
