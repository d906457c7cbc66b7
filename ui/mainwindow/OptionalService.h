#pragma once
// The windows find their collaborators in the container and do without those a run
// lacks (a test, a program before a later folder exists).
#include <memory>

#include "platform/Container.h"
#include "platform/TypeName.h"

namespace velvorin {

// The service registered for T, or null. A class registered as its own service under
// its class name (TTypesRegistry::AddNamed) is found too.
template <class T>
std::shared_ptr<T> OptionalService(const std::shared_ptr<TContainer>& Container) {
  if (!Container) return nullptr;
  if (Container->IsRegistered<T>()) return Container->Resolve<T>();
  if (Container->IsRegistered<T>(TypeNameOf<T>())) return Container->Resolve<T>(TypeNameOf<T>());
  return nullptr;
}

}  // namespace velvorin
