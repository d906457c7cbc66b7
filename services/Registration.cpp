#include "services/Registration.h"

#include "services/Messenger.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterServicesTypes() {
  TTypesRegistry::Add<IMessenger, TMessenger>().AsSingleton();
}

}  // namespace velvorin
