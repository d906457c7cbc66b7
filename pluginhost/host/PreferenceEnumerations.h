#pragma once
// Enumeration preferences are stored by the names of their values; plug-ins read them
// through the host block as ordinals. The program registers, for each enumeration
// preference, the enumeration whose names it stores, from the folder that defines it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EnumNames.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

void RegisterPreferenceEnumeration(TPreferencesEntry Entry, std::vector<std::string> Names);
template <class T>
void RegisterPreferenceEnumeration(TPreferencesEntry Entry) {
  const auto& names = TEnumNames<T>::Names;
  RegisterPreferenceEnumeration(Entry, std::vector<std::string>(names.begin(), names.end()));
}

// The ordinal of the value Name names (letter case ignored) in the entry's
// enumeration; -1 when the entry has no registered enumeration or Name names none.
int32_t PreferenceEnumerationOrdinal(TPreferencesEntry Entry, std::string_view Name);

}  // namespace velvorin
