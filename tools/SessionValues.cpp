/*
 * Lenient parsing of boolean and integer option values from the session map; a missing key leaves
 * the option as it is.
 */
#include "tools/SessionValues.h"

namespace velvorin {

void ReadSessionBoolean(const TSessionValues& Values, const char* Key, bool& Value) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  const std::string& text = it->second;
  // Case-insensitive names are checked first. Otherwise only a whole decimal number counts: "-1"
  // gives True, "0" gives False, and "1x" or empty text change nothing.
  if (detail::SameTextAscii(text, "True")) return void(Value = true);
  if (detail::SameTextAscii(text, "False")) return void(Value = false);
  int64_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) Value = number != 0;
}

void ReadSessionLooseInteger(const TSessionValues& Values, const char* Key, int32_t& Value) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  const std::string& text = it->second;
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  // "$1F", "x1F" and "0x1F" all read as hexadecimal 31. The "0x" form needs at least two
  // characters left.
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  uint32_t number = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    // Reading stops at the first character that is not a digit in the base, so "12px" gives 12 and
    // "abc" gives 0.
    if (digit < 0) break;
    number = number * uint32_t(base) + uint32_t(digit);
  }
  // Wraps to 32 bits: "-1" gives 0u - 1 = 0xFFFFFFFF, cast back to -1, and "$FFFFFFFF" gives -1 as
  // well.
  Value = static_cast<int32_t>(negative ? 0u - number : number);
}

}  // namespace velvorin
