#pragma once
// The compiler's own knowledge of an enumeration, for tables that describe each of its
// values: the name of an enumerator, and how many values from 0 up are named. A
// function's signature spells its template argument as the enumerator's qualified
// name, or as a cast "(E)14" for a value the enumeration does not name.
#include <cstddef>
#include <string_view>

namespace velvorin {

// "ColorBurn" for TPaintCoreStrokeAttribute::ColorBurn; empty for a value without a name.
template <auto Value>
constexpr std::string_view EnumeratorName() {
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr size_t from = signature.find("Value = ") + 8;
  constexpr std::string_view argument = signature.substr(from, signature.find_first_of(";]", from) - from);
  if constexpr (argument.front() == '(') {
    return {};
  } else {
    return argument.substr(argument.rfind("::") + 2);
  }
}

// The number of values 0, 1, 2, ... the enumeration names before the first gap.
template <class T, size_t From = 0>
constexpr size_t EnumeratorCount() {
  if constexpr (EnumeratorName<static_cast<T>(From)>().empty()) {
    return From;
  } else {
    return EnumeratorCount<T, From + 1>();
  }
}

}  // namespace velvorin
