/*
 * Turns mangled type names into demangled ones with namespace qualifiers removed.
 */
#include "platform/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace velvorin {

std::string DemangledName(const char* Mangled) {
  int status = 0;
  // __cxa_demangle returns a malloc'd buffer, freed here by std::free. On any failure the mangled
  // text comes back unchanged.
  std::unique_ptr<char, void (*)(void*)> text(
      abi::__cxa_demangle(Mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(Mangled);
}

// Drops every "ns::" qualifier, also inside template arguments.
std::string SimpleTypeName(const char* Mangled) {
  std::string full = DemangledName(Mangled);
  // The form with "::" goes first, so the bare form only catches what is left.
  for (const char* marker : {"(anonymous namespace)::", "(anonymous namespace)"}) {
    for (size_t at; (at = full.find(marker)) != std::string::npos;)
      full.erase(at, std::char_traits<char>::length(marker));
  }
  std::string result;
  result.reserve(full.size());
  std::string word;
  // Identifier characters collect in word. "::" discards the word as a qualifier, and any other
  // character writes it out. Example: "a::b<c::d>" gives "b<d>".
  for (size_t i = 0; i < full.size(); ++i) {
    const char c = full[i];
    if (c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      word.clear();
      ++i;
      continue;
    }
    const bool ident = (c == '_') || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                       (c >= 'A' && c <= 'Z');
    if (ident) {
      word += c;
    } else {
      result += word;
      word.clear();
      result += c;
    }
  }
  result += word;
  return result;
}

}  // namespace velvorin
