/*
 * Tests conversions between UTF-8, UTF-16 and the ANSI code page, along with UTF-8 validation,
 * sanitizing and single-character decoding. Invalid input becomes U+FFFD instead of being dropped.
 */
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace velvorin {
namespace {

TEST(TextEncodingTest, ConversionsRoundTripAndReplaceBrokenInput) {
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80")),
            "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80");
  // Broken input becomes U+FFFD instead of vanishing or running past the end.
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");
  // Here each byte of the broken input gives its own U+FFFD.
  EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD\uFFFD");
  EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong "/"
  EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD");  // encoded surrogate
  // An unpaired high surrogate becomes U+FFFD, and the character after it is still kept.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
  std::string all;
  // Every byte value except zero, round-tripped through the ANSI conversions.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8(all)), all);
}

TEST(TextEncodingTest, ValidityAndSanitizing) {
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8("plain \xE2\x82\xAC \xF0\x9F\x98\x80 \xEF\xBF\xBD"));
  EXPECT_FALSE(IsValidUtf8("a\xC3"));
  EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_EQ(SanitizeUtf8("ok \xE2\x82\xAC"), "ok \xE2\x82\xAC");
  EXPECT_EQ(SanitizeUtf8("a\x80" "b\xE2\x82"), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD");
  size_t i = 0;
  char32_t cp = 0;
  // DecodeUtf8 moves i past the whole sequence, here from 0 to 3.
  EXPECT_TRUE(DecodeUtf8("\xEF\xBF\xBD", i, cp));  // a real U+FFFD is no error
  EXPECT_EQ(cp, ReplacementCharacter);
  EXPECT_EQ(i, 3u);
}

}  // namespace
}  // namespace velvorin
