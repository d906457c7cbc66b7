/*
 * Tests the extended document's typed values: colours stored as "R:1 G:2 B:3" text, points as
 * "X:-4 Y:17", GUIDs as braced hex, and value dictionaries stored as one entry's items. Each test
 * writes through a small document class that supplies only its header comment and root tag. It
 * reads the raw string back to check the text format, then writes malformed text with WriteString
 * to check which parts fall back to the default.
 */
#include "services/xml/ExtendedXMLParser.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velvorin {
namespace {

// The document class passes itself as the second template argument, so TXMLDocument can reach its
// static GetDefinition.
class TTestExtendedParser : public TXMLDocument<TCustomExtendedXMLParser, TTestExtendedParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition() { return {"<!-- test -->", "Root"}; }
};

struct TColor {  // the memory order of the program's 8-bit colour record
  uint8_t B, G, R;
};
struct TPoint {
  int X, Y;
};
struct TGuid {
  uint32_t D1;
  uint16_t D2, D3;
  uint8_t D4[8];
};

TEST(ExtendedXMLParserTest, ColorTexts) {
  TTestExtendedParser doc;
  // The fields are given in memory order B, G, R, so the brace values 3, 2, 1 are written as R:1
  // G:2 B:3.
  doc.WriteColor("E", "C", TColor{3, 2, 1});
  EXPECT_EQ(doc.ReadString("E", "C", ""), "R:1 G:2 B:3");

  const TColor def{30, 20, 10};
  struct TCase {
    const char* Text;
    int R, G, B;
  } cases[] = {
      {"R:1 G:2 B:3", 1, 2, 3},        {"r:255 g:0 b:128", 255, 0, 128},
      {"R:300 G:-1 B:256", 44, 255, 0}, {"R: 7  G: 8  B: 9 ", 7, 8, 9},
      {"R:x G:2 B:3", 10, 2, 3},       {"", 10, 20, 30},
      {"garbage", 10, 20, 30},         {"B:5", 10, 20, 5},
  };
  for (const auto& c : cases) {
    doc.WriteString("E", "C", c.Text);
    const TColor got = doc.ReadColor("E", "C", def);
    EXPECT_EQ(got.R, c.R) << c.Text;
    EXPECT_EQ(got.G, c.G) << c.Text;
    EXPECT_EQ(got.B, c.B) << c.Text;
  }
  const TColor absent = doc.ReadColor("E", "missing", def);
  EXPECT_EQ(absent.R, 10);
  EXPECT_EQ(absent.B, 30);
}

TEST(ExtendedXMLParserTest, PointTexts) {
  TTestExtendedParser doc;
  doc.WritePoint("E", "P", TPoint{-4, 17});
  EXPECT_EQ(doc.ReadString("E", "P", ""), "X:-4 Y:17");
  const TPoint back = doc.ReadPoint("E", "P", TPoint{1, 2});
  EXPECT_EQ(back.X, -4);
  EXPECT_EQ(back.Y, 17);
  // A point is all or nothing: a missing number, a missing Y or an X beyond int range keeps both
  // defaults 1 and 2.
  for (const char* bad : {"X:1 Y:", "X: Y:3", "X:1", "", "X:99999999999 Y:1"}) {
    doc.WriteString("E", "P", bad);
    const TPoint p = doc.ReadPoint("E", "P", TPoint{1, 2});
    EXPECT_EQ(p.X, 1) << bad;
    EXPECT_EQ(p.Y, 2) << bad;
  }
}

TEST(ExtendedXMLParserTest, GuidTexts) {
  TTestExtendedParser doc;
  const TGuid g{0x4074B5A2, 0xF349, 0x474B, {0xBD, 0xCC, 0xD1, 0x35, 0xC9, 0x64, 0xD2, 0x79}};
  doc.WriteGUID("E", "G", g);
  EXPECT_EQ(doc.ReadString("E", "G", ""), "{4074B5A2-F349-474B-BDCC-D135C964D279}");
  // Lowercase hex is accepted on reading, while writing gives uppercase.
  doc.WriteString("E", "G", "{4074b5a2-f349-474b-bdcc-d135c964d279}");
  const TGuid back = doc.ReadGUID("E", "G", TGuid{});
  EXPECT_EQ(back.D1, g.D1);
  EXPECT_EQ(back.D3, g.D3);
  EXPECT_EQ(back.D4[7], 0x79);

  const TGuid def{1, 2, 3, {4}};
  // Each of these falls back to the default: missing braces, one digit short, a non-hex digit, or
  // a wrong separator.
  for (const char* bad : {"", "4074B5A2-F349-474B-BDCC-D135C964D279",
                          "{4074B5A2-F349-474B-BDCC-D135C964D27}",
                          "{4074B5A2-F349-474B-BDCC-D135C964D27G}",
                          "{4074B5A2+F349-474B-BDCC-D135C964D279}"}) {
    doc.WriteString("E", "G", bad);
    EXPECT_EQ(doc.ReadGUID("E", "G", def).D1, 1u) << bad;
  }
}

TEST(ExtendedXMLParserTest, ValueDictionaries) {
  TTestExtendedParser doc;
  EXPECT_FALSE(doc.ReadValues("Colors").has_value());
  // The second call finds "Colors" ignoring case and overwrites the "A.X" item, which keeps its
  // first spelling.
  doc.WriteValues("Colors", {{"A.X", "1"}, {"A.Y", "2"}});
  doc.WriteValues("COLORS", {{"a.x", "3"}});
  auto values = doc.ReadValues("colors");
  ASSERT_TRUE(values.has_value());
  EXPECT_EQ(*values, (TCustomExtendedXMLParser::TValues{{"A.X", "3"}, {"A.Y", "2"}}));

  std::istringstream twice(
      "<?xml?>\n<!-- -->\n<Root>\n\t<S\n\t\tK=\"1\"\n\t\tK=\"2\">\n\t</S>\n\t<T\n\t\tK=\"1\"\n"
      "\t\tk=\"2\">\n\t</T>\n</Root>\n");
  TTestExtendedParser read(twice, true);
  // When the same key appears twice in one entry of a read file, the read throws instead of
  // picking one of them.
  EXPECT_THROW(read.ReadValues("S"), EXMLDuplicateName);
  EXPECT_EQ(read.ReadValues("T")->size(), 2u);  // keys differing in case are distinct
}

}  // namespace
}  // namespace velvorin
