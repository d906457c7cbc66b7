#pragma once
// Conversions between the program's UTF-8 texts and the encodings of its files:
// UTF-16 and Windows-1252. Malformed input (broken UTF-8, unpaired surrogates)
// becomes U+FFFD; nothing is dropped silently. Qt-free, so the small libraries
// that must not link Qt can use it.
#include <cstddef>
#include <string>
#include <string_view>

namespace velvorin {

inline constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one code point at text[i] and advances i. A malformed sequence gives
// U+FFFD, consumes one byte and returns false.
bool DecodeUtf8(std::string_view Text, size_t& I, char32_t& Cp);
void AppendUtf8(std::string& Out, char32_t Cp);
bool IsValidUtf8(std::string_view Text);
// The text itself when it is valid UTF-8, else with every malformed byte as U+FFFD.
std::string SanitizeUtf8(std::string_view Text);

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);
// Windows-1252, the 8-bit code page of the system's files; characters it lacks
// become "?". Its five unassigned bytes read as the C1 controls of the same value,
// so they survive a round trip.
std::string Utf8ToAnsi(std::string_view Text);
std::string AnsiToUtf8(std::string_view Bytes);

}  // namespace velvorin
