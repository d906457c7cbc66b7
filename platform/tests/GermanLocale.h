#pragma once
// The process runs under a German locale (decimal comma) while the object lives, as
// it does once Qt has set the user's locale; scripts/setup makes the locale.
#include <locale.h>

#include <string>

namespace velvorin::testing_locale {

class TGermanLocale {
 public:
  TGermanLocale() : FOld(setlocale(LC_ALL, nullptr)) { FActive = setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
  ~TGermanLocale() { setlocale(LC_ALL, FOld.c_str()); }
  TGermanLocale(const TGermanLocale&) = delete;
  TGermanLocale& operator=(const TGermanLocale&) = delete;
  // False when the system lacks the locale (scripts/setup was not run).
  bool Active() const { return FActive; }

 private:
  std::string FOld;
  bool FActive = false;
};

}  // namespace velvorin::testing_locale
