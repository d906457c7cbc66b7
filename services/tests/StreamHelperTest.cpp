/*
 * Tests TStreamHelper, which writes and reads fixed-size numbers and strings on a stream, here a
 * TMemoryStream or a TFileStream. The writer and reader share one stream, and SetPosition(0)
 * rewinds between writing and reading. A counted string is a 16-bit unit count followed by UTF-16
 * units, or by one byte per character in the Ansi form. A fixed string is a given number of units
 * with no count.
 */
#include "services/StreamHelper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(StreamHelperTest, NumbersAreLittleEndianAndRoundTrip) {
  TMemoryStream stream;
  TStreamHelper w(stream);
  TGUID guid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  w.WriteByte(0xAB);
  w.WriteWord(0x1234);
  w.WriteInteger(-2);
  w.WriteCardinal(0xDEADBEEF);
  w.WriteInt64(-0x123456789ll);
  w.WriteSingle(1.5f);
  w.WriteGUID(guid);
  // Numbers are little-endian, low byte first: WriteWord(0x1234) gives 34 12 and WriteInteger(-2)
  // gives FE FF FF FF. -0x123456789 is 0xFFFFFFFEDCBA9877 in 64 bits, hence 77 98 BA DC FE FF FF
  // FF, and 1.5f is 0x3FC00000 in IEEE 754. The GUID's first three fields are little-endian and
  // its last eight bytes go out as given, for 39 bytes in all.
  const Bytes expected = {0xAB, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
                          0x77, 0x98, 0xBA, 0xDC, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0,
                          0x3F, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x88, 0x77, 1,    2,
                          3,    4,    5,    6,    7,    8};
  EXPECT_EQ(stream.Bytes(), expected);

  stream.SetPosition(0);
  TStreamHelper r(stream);
  EXPECT_EQ(r.ReadByte(), 0xAB);
  EXPECT_EQ(r.ReadWord(), 0x1234);
  EXPECT_EQ(r.ReadInteger(), -2);
  EXPECT_EQ(r.ReadCardinal(), 0xDEADBEEFu);
  EXPECT_EQ(r.ReadInt64(), -0x123456789ll);
  EXPECT_EQ(r.ReadSingle(), 1.5f);
  EXPECT_EQ(r.ReadGUID(), guid);
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(StreamHelperTest, CountedStrings) {
  TMemoryStream stream;
  TStreamHelper h(stream);
  h.WriteString("");
  // An empty string still writes its zero count.
  EXPECT_EQ(stream.Bytes(), (Bytes{0, 0}));

  stream.Clear();
  h.WriteString("A\xC3\xBC\xF0\x9F\x98\x80");  // "A", u-umlaut, an emoji (surrogate pair)
  // The count 4 is in UTF-16 units, not characters or UTF-8 bytes: A and the u-umlaut take one
  // unit each, and the emoji takes two.
  EXPECT_EQ(stream.Bytes(), (Bytes{4, 0, 'A', 0, 0xFC, 0, 0x3D, 0xD8, 0x00, 0xDE}));
  h.WriteAnsiString("\xE2\x82\xAC\xC3\xA9x\xE4\xB8\xAD");  // euro sign, e-acute, x, a CJK sign
  EXPECT_EQ(Bytes(stream.Bytes().begin() + 10, stream.Bytes().end()),
            (Bytes{4, 0, 0x80, 0xE9, 'x', '?'}));

  stream.SetPosition(0);
  EXPECT_EQ(h.ReadString(), "A\xC3\xBC\xF0\x9F\x98\x80");
  EXPECT_EQ(h.ReadAnsiString(), "\xE2\x82\xAC\xC3\xA9x?");
  stream.SetPosition(0);
  // Replacing the bytes with a bare zero count shows that reading an empty string consumes only
  // the count.
  stream.Bytes() = {0, 0};
  EXPECT_EQ(h.ReadString(), "");
}

TEST(StreamHelperTest, FixedStrings) {
  TMemoryStream stream;
  TStreamHelper h(stream);
  h.WriteFixedString("abc", 5);
  // Five units of two bytes each: the three characters, then zero padding.
  EXPECT_EQ(stream.Bytes(), (Bytes{'a', 0, 'b', 0, 'c', 0, 0, 0, 0, 0}));
  // Zero and negative lengths write nothing, so the size stays 10.
  h.WriteFixedString("abc", 0);
  h.WriteFixedString("abc", -3);
  EXPECT_EQ(stream.Size(), 10);

  stream.SetPosition(0);
  EXPECT_EQ(h.ReadFixedString(5), "abc");
  EXPECT_EQ(h.ReadFixedString(0), "");
  EXPECT_EQ(stream.Remaining(), 0);

  // Trailing blanks and control characters go with the padding; inner ones stay.
  stream.Clear();
  h.WriteFixedString("a b \t ", 8);
  stream.SetPosition(0);
  EXPECT_EQ(h.ReadFixedString(8), "a b");
}

TEST(StreamHelperTest, OverlongStringsAreCutSoTheStreamStaysReadable) {
  TMemoryStream stream;
  TStreamHelper h(stream);
  const std::string longText(70000, 'x');
  h.WriteString(longText);
  h.WriteAnsiString(longText);
  h.WriteString(std::string(65536, 'y'));  // a count of 65536 would wrap to 0
  h.WriteFixedString("abcdefgh", 3);
  h.WriteCardinal(0xCAFEBABE);

  stream.SetPosition(0);
  // Each overlong counted string is cut to 65535 units, the largest 16-bit count, and the fixed
  // string keeps its three units. The final cardinal reads back intact, so each write used exactly
  // the space its count declares.
  EXPECT_EQ(h.ReadString(), std::string(65535, 'x'));
  EXPECT_EQ(h.ReadAnsiString(), std::string(65535, 'x'));
  EXPECT_EQ(h.ReadString(), std::string(65535, 'y'));
  EXPECT_EQ(h.ReadFixedString(3), "abc");
  EXPECT_EQ(h.ReadCardinal(), 0xCAFEBABEu);
}

TEST(StreamHelperTest, CutNeverSplitsSurrogatePair) {
  TMemoryStream stream;
  TStreamHelper h(stream);
  // 65534 ASCII units, then an emoji whose two halves would sit at 65534 and 65535.
  h.WriteString(std::string(65534, 'x') + "\xF0\x9F\x98\x80");
  h.WriteFixedString("ab\xF0\x9F\x98\x80", 3);
  stream.SetPosition(0);
  // The count holds 65534: the emoji would need units 65534 and 65535, and keeping only its first
  // half would leave a lone surrogate, so the whole pair is dropped.
  EXPECT_EQ(h.ReadWord(), 65534);
  stream.SetPosition(0);
  EXPECT_EQ(h.ReadString(), std::string(65534, 'x'));
  // With three units, the fixed string keeps ab and drops the emoji, yet still fills three units
  // with padding, so the stream ends exactly.
  EXPECT_EQ(h.ReadFixedString(3), "ab");
  EXPECT_EQ(stream.Remaining(), 0);
}

TEST(StreamHelperTest, ShortStreamRaisesReadError) {
  using Read = std::function<void(TStreamHelper&)>;
  // Each case's bytes stop short of what its read needs. "huge count" declares 65535 units with
  // only one present, and "fixed huge" asks for 0x7FFFFFFF units from two bytes.
  struct Case {
    const char* name;
    Bytes bytes;
    Read read;
  } cases[] = {
      {"byte", {}, [](TStreamHelper& H) { H.ReadByte(); }},
      {"word", {1}, [](TStreamHelper& H) { H.ReadWord(); }},
      {"integer", {1, 2, 3}, [](TStreamHelper& H) { H.ReadInteger(); }},
      {"cardinal", {1, 2, 3}, [](TStreamHelper& H) { H.ReadCardinal(); }},
      {"int64", {1, 2, 3, 4, 5, 6, 7}, [](TStreamHelper& H) { H.ReadInt64(); }},
      {"single", {1}, [](TStreamHelper& H) { H.ReadSingle(); }},
      {"guid", Bytes(15, 1), [](TStreamHelper& H) { H.ReadGUID(); }},
      {"string count", {1}, [](TStreamHelper& H) { H.ReadString(); }},
      {"string units", {2, 0, 'a', 0, 'b'}, [](TStreamHelper& H) { H.ReadString(); }},
      {"huge count", {0xFF, 0xFF, 'a', 0}, [](TStreamHelper& H) { H.ReadString(); }},
      {"ansi", {3, 0, 'a', 'b'}, [](TStreamHelper& H) { H.ReadAnsiString(); }},
      {"fixed", {'a', 0, 'b', 0}, [](TStreamHelper& H) { H.ReadFixedString(3); }},
      {"fixed huge", {'a', 0}, [](TStreamHelper& H) { H.ReadFixedString(0x7FFFFFFF); }},
  };
  for (const auto& c : cases) {
    TMemoryStream stream(c.bytes);
    TStreamHelper h(stream);
    EXPECT_THROW(c.read(h), EReadError) << c.name;
  }
}

TEST(StreamHelperTest, FileStreamWritesAndReadsBack) {
  const char* tmp = std::getenv("TMPDIR");
  // mkdtemp replaces the XXXXXX in place with a unique name, so parallel runs do not share the
  // file.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/streamhelper-XXXXXX";
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string fileName = pattern + "/data.bin";
  {
    TFileStream file(fileName, TFileMode::Create);
    TStreamHelper h(file);
    h.WriteString("hello");
    h.WriteInt64(42);
    file.Flush();
  }
  {
    TFileStream file(fileName, TFileMode::OpenRead);
    // 2 bytes of count, 5 UTF-16 units of 2 bytes for hello, and 8 bytes for the Int64.
    EXPECT_EQ(file.Size(), 2 + 10 + 8);
    TStreamHelper h(file);
    EXPECT_EQ(h.ReadString(), "hello");
    EXPECT_EQ(h.ReadInt64(), 42);
    EXPECT_THROW(h.ReadByte(), EReadError);
  }
  // Opening a missing file for reading throws EFOpenError from the constructor itself.
  EXPECT_THROW(TFileStream(pattern + "/missing.bin", TFileMode::OpenRead), EFOpenError);
  std::remove(fileName.c_str());
  rmdir(pattern.c_str());
}

}  // namespace
}  // namespace velvorin
