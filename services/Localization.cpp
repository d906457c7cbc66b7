/*
 * Initialize picks the language file named by the start-up preference when that file exists in the
 * locales folder, otherwise the file for the user's locale. It then loads that file into the
 * translation tables. Lookups pass a specific source followed by the general one, or the general
 * source alone.
 */
#include "services/Localization.h"

#include <cstdlib>
#include <utility>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"

namespace velvorin {

TLocalization::TLocalization(std::shared_ptr<IStartupPreferences> Preferences,
                             std::string LocalesFolder)
    : FPreferences(std::move(Preferences)), FLocalesFolder(std::move(LocalesFolder)) {}

std::string TLocalization::LocalesFolder() const {
  return FLocalesFolder.empty() ? GetLocalesFolder() : FLocalesFolder;
}

std::string TLocalization::UserLocale() {
  // The first non-empty variable wins, so LC_ALL=C beats LANG=de_DE.UTF-8 and the result is
  // English.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return std::string();
}

bool TLocalization::IsGermanLocale(std::string_view Locale) {
  // "de", "de_DE.UTF-8", "de_AT@euro": the language is what precedes the
  // territory, the code set and the modifier.
  const size_t end = Locale.find_first_of("_.@-");
  // With no separator, end is npos and the whole string is compared, so "de" matches and "deu"
  // does not.
  return Locale.substr(0, end) == "de";
}

std::string TLocalization::DefaultLanguageFileName(std::string_view Locale) {
  return IsGermanLocale(Locale) ? "Velvorin-de_DE.lng" : "Velvorin-en_US.lng";
}

void TLocalization::Initialize() {
  try {
    const std::string folder = LocalesFolder();
    std::string chosen;
    if (FPreferences) {
      const std::string name = FPreferences->GetValueAs<std::string>(TPreferencesEntry::LanguageFile, {});
      if (!name.empty()) chosen = PathCombine(folder, name);
    }
    // A preference that names a missing file falls back to the locale default.
    if (chosen.empty() || !FileExists(chosen)) {
      chosen = PathCombine(folder, DefaultLanguageFileName(UserLocale()));
    }
    FLanguageFile = chosen;
    TLog<TLocalization>::Info("Using language file %s", FLanguageFile);
    FTranslation.Load(FLanguageFile);
  } catch (const std::exception& e) {
    TLog<TLocalization>::Error(e, "Failed to initialize");
  }
}

std::string TLocalization::Translate(const std::string& Input, uint32_t Source) {
  // The general source is passed once rather than twice.
  if (Source == TranslationSourceGeneral) {
    return FTranslation.Translate({TranslationSourceGeneral}, Input);
  }
  return FTranslation.Translate({Source, TranslationSourceGeneral}, Input);
}

std::string TLocalization::TranslateText(const std::string& Input) {
  return Translate(Input, TranslationSourceGeneral);
}

std::string TLocalization::TranslatePreset(const std::string& Input) {
  // Only texts wrapped in '!' are preset keys, so "!Soft!" looks up "Soft" and any other text
  // returns unchanged.
  if (Input.empty() || Input.front() != '!' || Input.back() != '!') return Input;
  const size_t first = Input.find_first_not_of('!');
  // A text made only of '!' characters, such as "!", looks up an empty text.
  if (first == std::string::npos) return Translate(std::string(), TranslationSourcePresets);
  const size_t last = Input.find_last_not_of('!');
  // All leading and trailing '!' characters are stripped, so "!!A!" also looks up "A".
  return Translate(Input.substr(first, last - first + 1), TranslationSourcePresets);
}

}  // namespace velvorin
