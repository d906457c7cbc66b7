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
  static TTypesRegistryType Add(const std::string& Name = {}) {
    return Instance().InternalAdd(typeid(TService), typeid(TImpl), Name,
                                  MakeServiceFactory<TService, TImpl>());
  }
  // A class registered as its own service, under its class name.
  template <class TImpl>
  static TTypesRegistryType AddNamed() {
    return Add<TImpl, TImpl>(TypeNameOf<TImpl>());
  }

  TTypesRegistryType InternalAdd(std::type_index Service, std::type_index Component,
                                 const std::string& Name, TServiceFactory Factory);
  TTypesRegistryItem GetItem(int Index) const;  // throws std::out_of_range
  void SetItem(int Index, const TTypesRegistryItem& Item);
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear();

  // Copies every item into the container (singletons flagged), clears the list and
  // builds the container; does nothing at all when the list is empty.
  void CopyInto(TContainer& Container);

 private:
  TTypesRegistry();
  std::vector<TTypesRegistryItem> FItems;
};

}  // namespace velvorin
