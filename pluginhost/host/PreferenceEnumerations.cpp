/*
 * Keeps, for each preference entry, the list of value names registered for it, in a function-local
 * static guarded by its own mutex. It answers a name's position in that list.
 */
#include "pluginhost/host/PreferenceEnumerations.h"

#include <map>
#include <mutex>

#include "platform/AsciiText.h"

namespace velvorin {

namespace {

struct TPreferenceEnumerations {
  std::mutex Lock;
  std::map<TPreferencesEntry, std::vector<std::string>> Names;
};

TPreferenceEnumerations& Enumerations() {
  // The static is built on first use, so a registration made during other static initialisation
  // still finds it ready.
  static TPreferenceEnumerations enumerations;
  return enumerations;
}

}  // namespace

void RegisterPreferenceEnumeration(TPreferencesEntry Entry, std::vector<std::string> Names) {
  auto& enumerations = Enumerations();
  std::lock_guard guard(enumerations.Lock);
  // Registering an entry again replaces its whole list.
  enumerations.Names[Entry] = std::move(Names);
}

int32_t PreferenceEnumerationOrdinal(TPreferencesEntry Entry, std::string_view Name) {
  auto& enumerations = Enumerations();
  std::lock_guard guard(enumerations.Lock);
  const auto it = enumerations.Names.find(Entry);
  if (it == enumerations.Names.end()) return -1;
  for (size_t i = 0; i < it->second.size(); ++i)
    if (SameAsciiText(it->second[i], Name)) return int32_t(i);
  return -1;
}

}  // namespace velvorin
