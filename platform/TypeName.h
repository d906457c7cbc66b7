#pragma once
// Readable class names for logging and registration: the demangled name without
// namespaces or template arguments' namespaces ("velvorin::TMessenger" -> "TMessenger").
#include <string>
#include <typeindex>
#include <typeinfo>

namespace velvorin {

std::string DemangledName(const char* Mangled);
std::string SimpleTypeName(const char* Mangled);
inline std::string SimpleTypeName(const std::type_info& Type) { return SimpleTypeName(Type.name()); }
inline std::string SimpleTypeName(std::type_index Type) { return SimpleTypeName(Type.name()); }

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}

}  // namespace velvorin
