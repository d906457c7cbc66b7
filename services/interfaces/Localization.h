#pragma once
// Translation of the user interface's English texts through one language file.
#include <cstdint>
#include <string>

namespace velvorin {

// Translation sources: the general table, the preset names; forms and frames use
// the SuperFastHash of their component name.
constexpr uint32_t TranslationSourceGeneral = 0;
constexpr uint32_t TranslationSourcePresets = 0xFFFFFFFFu;

class ILocalization {
 public:
  virtual ~ILocalization() = default;
  virtual void Initialize() = 0;
  // -1 when no valid file was read.
  virtual int32_t LanguageCode() = 0;
  virtual std::string LanguageFile() = 0;
  // Source's own table first, then the general table, then the text itself.
  virtual std::string Translate(const std::string& Input, uint32_t Source) = 0;
  virtual std::string TranslateText(const std::string& Input) = 0;
  // "!Name!" is the program's own preset: shown translated and without the marks.
  virtual std::string TranslatePreset(const std::string& Input) = 0;
};

}  // namespace velvorin
