#pragma once
// Reading the tools' option values from the session: each key only when
// present, and a value only when it parses; otherwise the option keeps its value.
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

// A decimal integer from Min to Max.
template <class T>
void ReadSessionInteger(const TSessionValues& Values, const char* Key, T& Value, int64_t Min, int64_t Max) {
  const auto it = Values.find(Key);
  if (it == Values.end()) return;
  int64_t v = 0;
  const std::string& text = it->second;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error == std::errc() && end == text.data() + text.size() && v >= Min && v <= Max) Value = static_cast<T>(v);
}

// An integer read leniently, as the size options always were: leading blanks skipped,
// a sign, a "$", "x" or "0x" prefix for hexadecimal, digits up to the first other
// character (0 without any); the value wraps to 32 bits. Present keys always set it.
void ReadSessionLooseInteger(const TSessionValues& Values, const char* Key, int32_t& Value);

// "True"/"False" in any case, or a number (0 is False).
void ReadSessionBoolean(const TSessionValues& Values, const char* Key, bool& Value);

// A value name, letter case ignored.
template <class E>
void ReadSessionEnum(const TSessionValues& Values, const char* Key, E& Value) {
  const auto it = Values.find(Key);
  if (it != Values.end()) Value = EnumFromNameDef(it->second, Value);
}

// A tool's IToolSession answers: False for missing values or when reading or writing
// raised, True otherwise.
template <class TSettings>
bool LoadSettingsSession(const TSessionValues* Values, TSettings& Settings) {
  if (!Values) return false;
  try {
    Settings.LoadFromSession(*Values);
    return true;
  } catch (...) {
    return false;
  }
}
template <class TSettings>
bool SaveSettingsSession(TSessionValues* Values, const TSettings& Settings) {
  if (!Values) return false;
  try {
    Settings.SaveToSession(*Values);
    return true;
  } catch (...) {
    return false;
  }
}

inline std::string SessionBoolean(bool Value) { return Value ? "-1" : "0"; }

}  // namespace velvorin
