/*
 * Keeps one process-wide list of service registrations, created by the first Instance() call. Add
 * appends an entry with its factory and returns a handle that holds only the entry's index;
 * AsSingleton on that handle sets the flag in place. CopyInto passes every entry to a TContainer,
 * empties the list and builds the container, so handles obtained earlier stop pointing at their
 * entries.
 */
#include "services/TypesRegistry.h"

#include <memory>
#include <stdexcept>

namespace velvorin {

namespace {
std::unique_ptr<TTypesRegistry>& RegistryInstance() {
  // A function-local static, so Exists can test for the registry without creating it.
  static std::unique_ptr<TTypesRegistry> instance;
  return instance;
}
}  // namespace

TTypesRegistry::TTypesRegistry() { FItems.reserve(539); }

TTypesRegistry& TTypesRegistry::Instance() {
  auto& instance = RegistryInstance();
  if (!instance) instance.reset(new TTypesRegistry());
  return *instance;
}

bool TTypesRegistry::Exists() { return RegistryInstance() != nullptr; }

TTypesRegistryType TTypesRegistry::InternalAdd(std::type_index Service,
                                               std::type_index Component,
                                               const std::string& Name,
                                               TServiceFactory Factory) {
  FItems.push_back(TTypesRegistryItem{Service, Component, Name, false, std::move(Factory)});
  // The handle's index is the slot just pushed; the first Add returns index 0.
  return TTypesRegistryType{Count() - 1};
}

TTypesRegistryItem TTypesRegistry::GetItem(int Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  // Returns a copy; a change to it takes effect only through SetItem.
  return FItems[static_cast<size_t>(Index)];
}

void TTypesRegistry::SetItem(int Index, const TTypesRegistryItem& Item) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Argument out of range");
  FItems[static_cast<size_t>(Index)] = Item;
}

void TTypesRegistry::Clear() { FItems.clear(); }

void TTypesRegistry::CopyInto(TContainer& Container) {
  if (FItems.empty()) return;
  for (const auto& item : FItems) {
    const size_t index = Container.RegisterFactory(item.ServiceType, item.ComponentType,
                                                   item.RegisterName, item.Factory);
    // The singleton flag is applied through the index that RegisterFactory returned, not through
    // the registry's own index.
    if (item.AsSingleton) Container.AsSingleton(index);
  }
  // Cleared before Build. After this, an old handle's AsSingleton calls GetItem with an index past
  // the end, which throws std::out_of_range unless new items have filled that slot.
  Clear();
  Container.Build();
}

void TTypesRegistryType::AsSingleton() const {
  // With no registry, it returns without creating one.
  if (!TTypesRegistry::Exists()) return;
  auto& registry = TTypesRegistry::Instance();
  TTypesRegistryItem item = registry.GetItem(FIndex);
  // Already flagged: no write back.
  if (item.AsSingleton) return;
  item.AsSingleton = true;
  registry.SetItem(FIndex, item);
}

}  // namespace velvorin
