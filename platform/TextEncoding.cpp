/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 around one decoder, DecodeUtf8, which each
 * converter calls in a loop. A malformed byte still advances the index by one and yields U+FFFD,
 * so every loop ends, replacing bad input byte by byte instead of stopping.
 */
#include "platform/TextEncoding.h"

#include <cstdint>

namespace velvorin {

namespace {

// Windows-1252 bytes 0x80..0x9F; the five unassigned bytes map to the C1 controls
// of the same value, as the platform's conversion does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsHighSurrogate(char32_t C) { return C >= 0xD800 && C <= 0xDBFF; }
bool IsLowSurrogate(char32_t C) { return C >= 0xDC00 && C <= 0xDFFF; }

// Shared exit for every malformed case. It skips only the lead byte, so the bytes after it are
// decoded again as sequences of their own.
bool Malformed(size_t& I, char32_t& Cp) {
  ++I;
  Cp = ReplacementCharacter;
  return false;
}

}  // namespace

bool DecodeUtf8(std::string_view Text, size_t& I, char32_t& Cp) {
  const auto byte = [&](size_t K) { return static_cast<uint8_t>(Text[K]); };
  const uint8_t b0 = byte(I);
  if (b0 < 0x80) {
    ++I;
    Cp = b0;
    return true;
  }
  size_t extra = 0;
  char32_t minimum = 0;
  // Example: "é" is C3 A9. C3 selects one extra byte with payload 0x03, and the loop gives (0x03
  // << 6) | 0x29 = 0xE9.
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1, Cp = b0 & 0x1F, minimum = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2, Cp = b0 & 0x0F, minimum = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3, Cp = b0 & 0x07, minimum = 0x10000;
  } else {
    return Malformed(I, Cp);
  }
  // The lead byte and all its extra bytes must lie inside Text; a sequence cut off at the end is
  // malformed.
  if (I + extra >= Text.size()) return Malformed(I, Cp);
  for (size_t k = 1; k <= extra; ++k) {
    const uint8_t b = byte(I + k);
    if ((b & 0xC0) != 0x80) return Malformed(I, Cp);
    Cp = (Cp << 6) | (b & 0x3F);
  }
  // Rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values beyond Unicode,
  // and encoded surrogates.
  if (Cp < minimum || Cp > 0x10FFFF || (Cp >= 0xD800 && Cp <= 0xDFFF)) return Malformed(I, Cp);
  I += extra + 1;
  return true;
}

void AppendUtf8(std::string& Out, char32_t Cp) {
  if (Cp < 0x80) {
    Out += static_cast<char>(Cp);
  } else if (Cp < 0x800) {
    Out += static_cast<char>(0xC0 | (Cp >> 6));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else if (Cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (Cp >> 12));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (Cp >> 18));
    Out += static_cast<char>(0x80 | ((Cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((Cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (Cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view Text) {
  char32_t cp;
  for (size_t i = 0; i < Text.size();)
    if (!DecodeUtf8(Text, i, cp)) return false;
  return true;
}

std::string SanitizeUtf8(std::string_view Text) {
  // Valid text is copied unchanged; otherwise each malformed byte becomes the three bytes of
  // U+FFFD.
  if (IsValidUtf8(Text)) return std::string(Text);
  std::string out;
  out.reserve(Text.size());
  char32_t cp;
  for (size_t i = 0; i < Text.size();) {
    DecodeUtf8(Text, i, cp);
    AppendUtf8(out, cp);
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::u16string out;
  out.reserve(Text.size());
  char32_t cp;
  for (size_t i = 0; i < Text.size();) {
    DecodeUtf8(Text, i, cp);
    // Example: U+1F600 leaves v = 0xF600, giving the pair D83D DE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      out += static_cast<char16_t>(0xD800 + (v >> 10));
      out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char32_t c = Text[i];
    // A high surrogate joins only with a low one that follows at once: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600. Either half alone becomes U+FFFD.
    if (IsHighSurrogate(c) && i + 1 < Text.size() && IsLowSurrogate(Text[i + 1])) {
      AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (Text[i + 1] - 0xDC00));
      ++i;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      AppendUtf8(out, ReplacementCharacter);
    } else {
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::string Utf8ToAnsi(std::string_view Text) {
  std::string out;
  out.reserve(Text.size());
  char32_t cp;
  for (size_t i = 0; i < Text.size();) {
    DecodeUtf8(Text, i, cp);
    // Below 0x80, and from 0xA0 to 0xFF, the code point equals its Windows-1252 byte. Anything
    // else, including U+FFFD from malformed input, is looked up in the 0x80..0x9F table and
    // otherwise becomes '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out += static_cast<char>(cp);
      continue;
    }
    char mapped = '?';
    for (int k = 0; k < 32; ++k) {
      if (Cp1252High[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

std::string AnsiToUtf8(std::string_view Bytes) {
  std::string out;
  // Each high byte grows to two or three UTF-8 bytes; the extra quarter is only initial room.
  out.reserve(Bytes.size() + Bytes.size() / 4);
  for (const char ch : Bytes) {
    const auto b = static_cast<uint8_t>(ch);
    AppendUtf8(out, b >= 0x80 && b <= 0x9F ? Cp1252High[b - 0x80] : b);
  }
  return out;
}

}  // namespace velvorin
