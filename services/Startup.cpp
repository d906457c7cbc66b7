#include "services/Startup.h"

#include "platform/Folders.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"

namespace velvorin {

TStartupPreferences::TStartupPreferences() : TStartupPreferences(GetPreferencesFileName()) {}

TStartupPreferences::TStartupPreferences(const std::string& FileName) {
  // Both entries have their defaults until the file says otherwise: a first start
  // has no file.
  TPreferences defaults;
  for (TPreferencesEntry entry : {TPreferencesEntry::LanguageFile, TPreferencesEntry::IconStyle})
    FValues[entry] = defaults.GetValue(entry);
  if (!FileExists(FileName)) return;
  // A damaged or unreadable file must not keep the program from starting: the
  // users of these values fall back to their defaults.
  try {
    TPreferencesXMLParser parser(FileName, true);
    const std::string group = EnumName(TPreferencesGroup::UserInterface);
    for (TPreferencesEntry entry : {TPreferencesEntry::LanguageFile, TPreferencesEntry::IconStyle})
      FValues[entry] = TValue(parser.ReadString(group, EnumName(entry), TValueHelper::AsText(FValues[entry])));
  } catch (const std::exception& e) {
    Log::Error(e, Format("Cannot read the start-up preferences from %s", FileName));
  }
}

TValue TStartupPreferences::GetValue(TPreferencesEntry Entry) {
  const auto it = FValues.find(Entry);
  if (it != FValues.end()) return it->second;
  Log::Error("Unsupported entry %s", EnumName(Entry));
  return TValue();
}

}  // namespace velvorin
