#pragma once
// Readable class names for logging and registration: the demangled name without
// namespaces or template arguments' namespaces ("velvorin::TMessenger" -> "TMessenger").
#include <string>
#include <typeindex>
#include <typeinfo>

namespace velvorin {

std::string DemangledName(const char* mangled);
std::string SimpleTypeName(const char* mangled);
inline std::string SimpleTypeName(const std::type_info& type) { return SimpleTypeName(type.name()); }
inline std::string SimpleTypeName(std::type_index type) { return SimpleTypeName(type.name()); }

template <class T>
const std::string& TypeNameOf() {
  static const std::string name = SimpleTypeName(typeid(T));
  return name;
}

}  // namespace velvorin
