/*
 * Copies plug-in names and UTF-16 texts into host strings, stopping at the terminator or the cap.
 * A 2000-byte name without a zero keeps its first 1024 bytes.
 */
#include "pluginhost/core/PluginText.h"

#include <string_view>

#include "platform/TextEncoding.h"

namespace velvorin {

std::string PluginName(const char* Name) {
  if (Name == nullptr) return {};
  size_t n = 0;
  while (n < MaxPluginNameLength && Name[n] != 0) ++n;
  return std::string(Name, n);
}

std::string PluginText(const char16_t* Text) {
  if (Text == nullptr) return {};
  size_t n = 0;
  while (n < MaxPluginTextLength && Text[n] != 0) ++n;
  return Utf16ToUtf8(std::u16string_view(Text, n));
}

}  // namespace velvorin
