#pragma once
// Maps a component class to its one instance (not owned), so components find their
// siblings through the engine they were created with.
#include <typeindex>
#include <unordered_map>

namespace velvorin {

class TPaintCoreRegistry {
 public:
  virtual ~TPaintCoreRegistry() = default;

  void RegisterComponent(std::type_index Key, void* Instance) { FItems[Key] = Instance; }
  void* GetComponent(std::type_index Key) const {
    const auto it = FItems.find(Key);
    return it == FItems.end() ? nullptr : it->second;
  }
  template <class T>
  void Register(T* Instance) {
    RegisterComponent(typeid(T), Instance);
  }
  template <class T>
  T* Get() const {
    return static_cast<T*>(GetComponent(typeid(T)));
  }

 private:
  std::unordered_map<std::type_index, void*> FItems;
};

}  // namespace velvorin
