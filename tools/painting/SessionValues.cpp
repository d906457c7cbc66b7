/*
 * Reads a boolean session value by key from the texts True or False as matched by SameTextAscii,
 * or from a whole integer where nonzero means true; a missing key, empty text or text like "1x"
 * leaves Value unchanged.
 */
#include "tools/painting/SessionValues.h"

namespace velvorin {

void ReadSessionBoolean(const TSessionValues& Values, const char* Key, bool& Value) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  const std::string& text = it->second;
  if (detail::SameTextAscii(text, "True")) return void(Value = true);
  if (detail::SameTextAscii(text, "False")) return void(Value = false);
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) Value = number != 0;
}

}  // namespace velvorin
