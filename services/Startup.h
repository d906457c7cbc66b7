#pragma once
// The two preferences needed before the preferences service has loaded its file:
// the language file (localization starts before the splash window) and the icon
// style (glyph images are prepared with the first windows). Read once, raw, from
// "Preferences.xml" when the object is created.
#include <map>
#include <string>

#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/Value.h"

namespace velvorin {

class TStartupPreferences : public IStartupPreferences {
 public:
  // Reads the user's preferences file.
  TStartupPreferences();
  // Reads the given file; a missing or unreadable one leaves the defaults.
  explicit TStartupPreferences(const std::string& FileName);

  // The raw text stored for LanguageFile or IconStyle, their defaults when the file
  // is missing or unreadable; for any other entry logs "Unsupported entry %s" and
  // returns an empty value.
  TValue GetValue(TPreferencesEntry Entry) override;

 private:
  using Log = TLog<TStartupPreferences>;
  std::map<TPreferencesEntry, TValue> FValues;
};

}  // namespace velvorin
