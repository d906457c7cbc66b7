#include "services/TypesRegistry.h"

#include <memory>
#include <stdexcept>

namespace velvorin {

namespace {
std::unique_ptr<TTypesRegistry>& RegistryInstance() {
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

TTypesRegistryType TTypesRegistry::InternalAdd(std::type_index service,
                                               std::type_index component,
                                               const std::string& name,
                                               TServiceFactory factory) {
  FItems.push_back(TTypesRegistryItem{service, component, name, false, std::move(factory)});
  return TTypesRegistryType{Count() - 1};
}

TTypesRegistryItem TTypesRegistry::GetItem(int index) const {
  if (index < 0 || index >= Count()) throw std::out_of_range("Argument out of range");
  return FItems[static_cast<size_t>(index)];
}

void TTypesRegistry::SetItem(int index, const TTypesRegistryItem& item) {
  if (index < 0 || index >= Count()) throw std::out_of_range("Argument out of range");
  FItems[static_cast<size_t>(index)] = item;
}

void TTypesRegistry::Clear() { FItems.clear(); }

void TTypesRegistry::CopyInto(TContainer& container) {
  if (FItems.empty()) return;
  for (const auto& item : FItems) {
    const size_t index = container.RegisterFactory(item.ServiceType, item.ComponentType,
                                                   item.RegisterName, item.Factory);
    if (item.AsSingleton) container.AsSingleton(index);
  }
  Clear();
  container.Build();
}

void TTypesRegistryType::AsSingleton() const {
  if (!TTypesRegistry::Exists()) return;
  auto& registry = TTypesRegistry::Instance();
  TTypesRegistryItem item = registry.GetItem(FIndex);
  if (item.AsSingleton) return;
  item.AsSingleton = true;
  registry.SetItem(FIndex, item);
}

}  // namespace velvorin
