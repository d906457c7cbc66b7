/*
 * Keeps an ordered list of service registrations behind one recursive mutex and turns them into
 * objects on request. A registration carries either a factory or a ready instance. ResolveRaw and
 * ResolveAllRaw look registrations up, then either build a transient object with the lock released
 * or go through Produce, which stores singletons and records their creation order. The mutex is
 * recursive because on the singleton path a factory runs with the lock held and may itself resolve
 * or register. Clear releases the recorded singletons newest first, after dropping the lock.
 */
#include "platform/Container.h"

namespace velvorin {

TContainer::~TContainer() { Clear(); }

// The returned index is what AsSingleton expects; it stays valid until Clear, since registrations
// are only ever appended.
size_t TContainer::RegisterFactory(std::type_index Service, std::type_index Component,
                                   std::string Name, TServiceFactory Factory) {
  std::lock_guard lock(FLock);
  FRegistrations.push_back(
      TContainerRegistration{Service, Component, std::move(Name), false, std::move(Factory), {}});
  return FRegistrations.size() - 1;
}

void TContainer::AsSingleton(size_t Index) {
  std::lock_guard lock(FLock);
  if (Index >= FRegistrations.size()) throw EContainerError("Registration index out of range");
  FRegistrations[Index].Singleton = true;
}

void TContainer::RegisterInstanceRaw(std::type_index Service, std::shared_ptr<void> Instance,
                                     std::string Name) {
  std::lock_guard lock(FLock);
  // A ready instance counts as a singleton whose component type is the service itself. It is never
  // added to FCreatedSingletons, so Clear releases it with the registration list, not in creation
  // order.
  FRegistrations.push_back(
      TContainerRegistration{Service, Service, std::move(Name), true, {}, std::move(Instance)});
}

void TContainer::Build() {
  std::lock_guard lock(FLock);
  FBuilt = true;
}

bool TContainer::IsBuilt() const {
  std::lock_guard lock(FLock);
  return FBuilt;
}

// An exact name wins; an empty name with no unnamed registration takes the latest one.
const TContainerRegistration* TContainer::Find(std::type_index Service,
                                               const std::string& Name) const {
  const TContainerRegistration* latest = nullptr;
  for (const auto& item : FRegistrations) {
    if (item.ServiceType != Service) continue;
    if (item.Name == Name) return &item;
    latest = &item;
  }
  return Name.empty() ? latest : nullptr;
}

std::shared_ptr<void> TContainer::Produce(size_t Index) {
  // Copy what is needed: a factory may register or resolve while it runs.
  TContainerRegistration& item = FRegistrations[Index];
  if (item.Instance) return item.Instance;
  TServiceFactory factory = item.Factory;
  const bool singleton = item.Singleton;
  std::shared_ptr<void> object = factory(*this);
  if (singleton) {
    // Index again after the factory: a nested registration may have reallocated the vector, and a
    // nested resolution of the same singleton may already have stored an instance, which then wins
    // over this object.
    TContainerRegistration& again = FRegistrations[Index];
    if (again.Instance) return again.Instance;
    again.Instance = object;
    FCreatedSingletons.push_back(object);
  }
  return object;
}

std::shared_ptr<void> TContainer::ResolveRaw(std::type_index Service, const std::string& Name) {
  std::unique_lock lock(FLock);
  const TContainerRegistration* item = Find(Service, Name);
  if (!item) {
    throw EContainerError("No implementation registered for " + SimpleTypeName(Service) +
                          (Name.empty() ? std::string() : " named \"" + Name + "\""));
  }
  // Produce takes an index, not a pointer, because the vector may grow while a factory runs.
  const size_t index = static_cast<size_t>(item - FRegistrations.data());
  if (item->Instance || item->Singleton) return Produce(index);
  TServiceFactory factory = item->Factory;
  lock.unlock();  // transient objects are built without holding the lock
  return factory(*this);
}

std::vector<std::shared_ptr<void>> TContainer::ResolveAllRaw(std::type_index Service) {
  std::vector<size_t> indexes;
  {
    std::lock_guard lock(FLock);
    for (size_t i = 0; i < FRegistrations.size(); ++i)
      if (FRegistrations[i].ServiceType == Service) indexes.push_back(i);
  }
  std::vector<std::shared_ptr<void>> result;
  result.reserve(indexes.size());
  for (size_t index : indexes) {
    // The lock is taken again for each item, so registrations that a factory adds during this loop
    // are not in the result.
    std::unique_lock lock(FLock);
    const TContainerRegistration& item = FRegistrations[index];
    if (item.Instance || item.Singleton) {
      result.push_back(Produce(index));
    } else {
      TServiceFactory factory = item.Factory;
      lock.unlock();
      result.push_back(factory(*this));
    }
  }
  return result;
}

// Exact names only: unlike Find, an empty name does not fall back to a named registration.
bool TContainer::IsRegisteredRaw(std::type_index Service, const std::string& Name) const {
  std::lock_guard lock(FLock);
  for (const auto& item : FRegistrations)
    if (item.ServiceType == Service && item.Name == Name) return true;
  return false;
}

bool TContainer::IsRegisteredAnyRaw(std::type_index Service) const {
  std::lock_guard lock(FLock);
  for (const auto& item : FRegistrations)
    if (item.ServiceType == Service) return true;
  return false;
}

std::vector<std::pair<std::type_index, std::string>> TContainer::Registrations() const {
  std::lock_guard lock(FLock);
  std::vector<std::pair<std::type_index, std::string>> result;
  result.reserve(FRegistrations.size());
  for (const auto& item : FRegistrations) result.emplace_back(item.ServiceType, item.Name);
  return result;
}

void TContainer::Clear() {
  std::vector<std::shared_ptr<void>> created;
  {
    std::lock_guard lock(FLock);
    // Singletons are moved out under the lock and released after it, so their destructors may call
    // back into the container.
    created.swap(FCreatedSingletons);
    for (auto& item : FRegistrations) item.Instance.reset();
    FRegistrations.clear();
    FBuilt = false;
  }
  while (!created.empty()) created.pop_back();  // newest first
}

}  // namespace velvorin
