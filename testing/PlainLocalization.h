#pragma once
// English as written: every text comes back as it went in, for tests of what shows
// words without a language file.
#include <cstdint>
#include <string>

#include "services/interfaces/Localization.h"

namespace velvorin::testing {

class TPlainLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1033; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

}  // namespace velvorin::testing
