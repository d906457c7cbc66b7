#pragma once
// Release notes of an update: the section for the user's language, and the bracket
// mark-up rendered as plain text, simple HTML or RTF. Texts are UTF-8.
#include <cstdint>
#include <string>

namespace velvorin {

// The "--content:de" or "--content:en" section for a locale identifier.
std::string GetChangelogContent(const std::string& Changelog, int32_t LanguageCode);

struct TChangelogFont {
  std::string Family;
  double Size = 10;
};

class TChangelogParser {
 public:
  // Colours as 0xAARRGGBB. Empty on failure (logged).
  static std::string ExportAsRTF(const std::string& Changelog, const TChangelogFont& DefaultFont,
                                 uint32_t DefaultTextColor, uint32_t DefaultBackgroundColor);
  static std::string ExportAsText(const std::string& Changelog, bool UseEmoji);
  static std::string ExportAsSimpleHtml(const std::string& Changelog, bool UseEmoji);
  // Drops everything inside square brackets, brackets included.
  static std::string StripTags(const std::string& Text);
};

}  // namespace velvorin
