#pragma once
// Dependency-injection container. A class announces the services its constructor
// takes with `using TInject = velvorin::TInject<IA, TArrayOf<IB>>;` and receives
// std::shared_ptr<IA> and std::vector<std::shared_ptr<IB>> (every registration of
// IB, in registration order). Registrations without the singleton flag give a new
// object per resolution; singletons are released in reverse creation order.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/TypeName.h"

namespace velvorin {

class EContainerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <class... TServices>
struct TInject {};

// Marks a constructor parameter that receives every implementation of T.
template <class T>
struct TArrayOf {};

class TContainer;

// Creates one object for a service; the result points at the service interface.
using TServiceFactory = std::function<std::shared_ptr<void>(TContainer&)>;

struct TContainerRegistration {
  std::type_index ServiceType;
  std::type_index ComponentType;
  std::string Name;
  bool Singleton = false;
  TServiceFactory Factory;
  std::shared_ptr<void> Instance;  // the singleton or the registered instance
};

namespace detail {

template <class T>
struct TInjectArgument {
  static std::shared_ptr<T> Get(TContainer& Container);
};

template <class T>
struct TInjectArgument<TArrayOf<T>> {
  static std::vector<std::shared_ptr<T>> Get(TContainer& Container);
};

template <class TImpl, class = void>
struct TInjectListOf {
  using type = TInject<>;
};
template <class TImpl>
struct TInjectListOf<TImpl, std::void_t<typename TImpl::TInject>> {
  using type = typename TImpl::TInject;
};

template <class TImpl, class... TArgs>
std::shared_ptr<TImpl> Construct(TContainer& Container, TInject<TArgs...>*) {
  return std::make_shared<TImpl>(TInjectArgument<TArgs>::Get(Container)...);
}

}  // namespace detail

// Builds a factory that makes TImpl from its declared dependencies and hands it
// out as TService.
template <class TService, class TImpl>
TServiceFactory MakeServiceFactory() {
  static_assert(std::is_base_of_v<TService, TImpl> || std::is_same_v<TService, TImpl>,
                "the component must implement the service");
  return [](TContainer& Container) -> std::shared_ptr<void> {
    using TList = typename detail::TInjectListOf<TImpl>::type;
    std::shared_ptr<TService> service =
        detail::Construct<TImpl>(Container, static_cast<TList*>(nullptr));
    return std::static_pointer_cast<void>(service);
  };
}

class TContainer {
 public:
  TContainer() = default;
  ~TContainer();
  TContainer(const TContainer&) = delete;
  TContainer& operator=(const TContainer&) = delete;

  // Registers a component; returns the index of the registration.
  size_t RegisterFactory(std::type_index Service, std::type_index Component, std::string Name,
                         TServiceFactory Factory);
  void AsSingleton(size_t Index);

  template <class TService, class TImpl>
  size_t RegisterType(std::string Name = {}) {
    return RegisterFactory(typeid(TService), typeid(TImpl), std::move(Name),
                           MakeServiceFactory<TService, TImpl>());
  }

  template <class TService>
  void RegisterInstance(std::shared_ptr<TService> Instance, std::string Name = {}) {
    RegisterInstanceRaw(typeid(TService), std::static_pointer_cast<void>(Instance),
                        std::move(Name));
  }

  void Build();
  bool IsBuilt() const;

  template <class TService>
  std::shared_ptr<TService> Resolve(const std::string& Name = {}) {
    return std::static_pointer_cast<TService>(ResolveRaw(typeid(TService), Name));
  }

  template <class TService>
  std::vector<std::shared_ptr<TService>> ResolveAll() {
    std::vector<std::shared_ptr<TService>> result;
    for (auto& item : ResolveAllRaw(typeid(TService)))
      result.push_back(std::static_pointer_cast<TService>(item));
    return result;
  }

  template <class TService>
  bool IsRegistered(const std::string& Name = {}) const {
    return IsRegisteredRaw(typeid(TService), Name);
  }

  template <class TService>
  bool IsRegisteredAny() const {
    return IsRegisteredAnyRaw(typeid(TService));
  }

  // Releases every singleton, newest first, and forgets all registrations.
  void Clear();

  void RegisterInstanceRaw(std::type_index Service, std::shared_ptr<void> Instance,
                           std::string Name);
  std::shared_ptr<void> ResolveRaw(std::type_index Service, const std::string& Name);
  std::vector<std::shared_ptr<void>> ResolveAllRaw(std::type_index Service);
  bool IsRegisteredRaw(std::type_index Service, const std::string& Name) const;
  bool IsRegisteredAnyRaw(std::type_index Service) const;
  // Every registration's service and name, in registration order.
  std::vector<std::pair<std::type_index, std::string>> Registrations() const;

 private:
  std::shared_ptr<void> Produce(size_t Index);
  const TContainerRegistration* Find(std::type_index Service, const std::string& Name) const;

  mutable std::recursive_mutex FLock;
  std::vector<TContainerRegistration> FRegistrations;
  std::vector<std::shared_ptr<void>> FCreatedSingletons;  // creation order
  bool FBuilt = false;
};

namespace detail {

template <class T>
std::shared_ptr<T> TInjectArgument<T>::Get(TContainer& Container) {
  return Container.Resolve<T>();
}

template <class T>
std::vector<std::shared_ptr<T>> TInjectArgument<TArrayOf<T>>::Get(TContainer& Container) {
  return Container.ResolveAll<T>();
}

}  // namespace detail

}  // namespace velvorin
