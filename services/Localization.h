#pragma once
// The program's translation service: chooses the language file at start (the
// start-up preference LanguageFile, else the file for the user's locale) and looks
// texts up in it. Lookups only read the tables, so any thread may call them once
// Initialize has run.
#include <memory>
#include <string>
#include <string_view>

#include "platform/Container.h"
#include "services/Translation.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TLocalization : public ILocalization {
 public:
  using TInject = velvorin::TInject<IStartupPreferences>;

  // LocalesFolder empty: the "Locales" folder of the program folder.
  explicit TLocalization(std::shared_ptr<IStartupPreferences> Preferences,
                         std::string LocalesFolder = {});

  void Initialize() override;
  int32_t LanguageCode() override { return FTranslation.Code(); }
  std::string LanguageFile() override { return FLanguageFile; }
  std::string Translate(const std::string& Input, uint32_t Source) override;
  std::string TranslateText(const std::string& Input) override;
  std::string TranslatePreset(const std::string& Input) override;

  // "Velvorin-de_DE.lng" for German locales, else "Velvorin-en_US.lng".
  static std::string DefaultLanguageFileName(std::string_view Locale);
  // The locale that names the language of messages: LC_ALL, LC_MESSAGES, LANG.
  static std::string UserLocale();
  static bool IsGermanLocale(std::string_view Locale);

 private:
  std::string LocalesFolder() const;

  std::shared_ptr<IStartupPreferences> FPreferences;
  std::string FLocalesFolder;
  std::string FLanguageFile;
  TTranslation FTranslation;
};

}  // namespace velvorin
