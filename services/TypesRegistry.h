#pragma once
// Collects every module's registrations before the container exists. Each folder's
// RegisterTypes() adds its items here; the program copies them into the container
// at start-up and clears the list.
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Container.h"

namespace velvorin {

struct TTypesRegistryItem {
  std::type_index ServiceType = typeid(void);
  std::type_index ComponentType = typeid(void);
  std::string RegisterName;
  bool AsSingleton = false;
  TServiceFactory Factory;
};

struct TTypesRegistryType {
  int FIndex = -1;
  void AsSingleton() const;
};

class TTypesRegistry {
 public:
  static TTypesRegistry& Instance();
  static bool Exists();

  template <class TService, class TImpl>
  static TTypesRegistryType Add(const std::string& name = {}) {
    return Instance().InternalAdd(typeid(TService), typeid(TImpl), name,
                                  MakeServiceFactory<TService, TImpl>());
  }
  // A class registered as its own service, under its class name.
  template <class TImpl>
  static TTypesRegistryType AddNamed() {
    return Add<TImpl, TImpl>(TypeNameOf<TImpl>());
  }

  TTypesRegistryType InternalAdd(std::type_index service, std::type_index component,
                                 const std::string& name, TServiceFactory factory);
  TTypesRegistryItem GetItem(int index) const;  // throws std::out_of_range
  void SetItem(int index, const TTypesRegistryItem& item);
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear();

  // Copies every item into the container (singletons flagged), clears the list and
  // builds the container; does nothing at all when the list is empty.
  void CopyInto(TContainer& container);

 private:
  TTypesRegistry();
  std::vector<TTypesRegistryItem> FItems;
};

}  // namespace velvorin
