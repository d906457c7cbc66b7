/*
 * Tests the byte encodings of the event value types. Each helper's Create gives the bytes a value
 * is stored as, and its reading function turns bytes back into the value. A reader falls back to a
 * default whenever the byte count is not exactly the expected one. Fixed-size values are checked
 * against little-endian layouts, and variable-size ones for how they treat trailing or missing
 * bytes.
 */
#include "files/events/Types.h"

#include <gtest/gtest.h>

#include <vector>

#include "files/events/tests/TestItems.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

// Bytes are stored as given but read back as blue, green, red, so {1, 2, 3} gives B = 1 and R = 3.
// Lengths 0, 2 and 4 all read as black, which is checked through a zero sum of the three
// components.
TEST(EventsTypesTest, ColourIsBlueGreenRedAndBlackForAnyOtherLength) {
  const TEventsColorRGB8 color = TEventsColorRGB8Helper::Create({1, 2, 3});
  EXPECT_EQ(color.Bytes(), (Bytes{1, 2, 3}));
  for (const Bytes& wrong : {Bytes{}, Bytes{9, 9}, Bytes{9, 9, 9, 9}}) {
    const TColorRGB8 c = TEventsColorRGB8Helper::ToColor(TEventsColorRGB8(wrong));
    EXPECT_EQ(c.B + c.G + c.R, 0);
  }
  const TColorRGB8 back = TEventsColorRGB8Helper::ToColor(color);
  EXPECT_EQ(back.B, 1);
  EXPECT_EQ(back.R, 3);
}

// Four bytes hold a valid flag and then red, green and blue, so {true, 10, 20, 30} is stored as
// {1, 10, 20, 30}. Three bytes read as an invalid, all-zero colour.
TEST(EventsTypesTest, LayerColourIsValidRedGreenBlueAndNoTagForAnyOtherLength) {
  const TEventsLayerColor tag = TEventsLayerColorHelper::Create(TTestLayerColor{true, 10, 20, 30});
  EXPECT_EQ(tag.Bytes(), (Bytes{1, 10, 20, 30}));
  EXPECT_EQ(TEventsLayerColorHelper::ToLayerColor<TTestLayerColor>(tag),
            (TTestLayerColor{true, 10, 20, 30}));
  EXPECT_EQ(TEventsLayerColorHelper::ToLayerColor<TTestLayerColor>(TEventsLayerColor(Bytes{1, 2, 3})),
            (TTestLayerColor{false, 0, 0, 0}));
}

// Each 32-bit field is little-endian, so -1 is FF FF FF FF. 1.0f, whose IEEE bits are 0x3F800000,
// is stored as 00 00 80 3F. A GUID's three leading fields are byte-reversed, while its last eight
// bytes stay in order.
TEST(EventsTypesTest, FixedSizeValuesAreTheirLittleEndianBytes) {
  EXPECT_EQ(TEventsPointHelper::Create({1, -1}).Bytes(), (Bytes{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(TEventsPointFHelper::Create({1.0f, 0.0f}).Bytes(), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0}));
  EXPECT_EQ(TEventsSizeHelper::Create({2, 3}).Bytes(), (Bytes{2, 0, 0, 0, 3, 0, 0, 0}));
  EXPECT_EQ(TEventsRectHelper::Create({1, 2, 3, 4}).Bytes(),
            (Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}));
  const TGUID guid{0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  EXPECT_EQ(TEventsGUIDHelper::Create(guid).Bytes(),
            (Bytes{4, 3, 2, 1, 6, 5, 8, 7, 9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(TEventsGUIDHelper::Create(guid)), guid);
}

// Each length is one off the expected size (7 or 9 for 8, 15 or 17 for 16) or is empty, and each
// one reads as a value-initialised default.
TEST(EventsTypesTest, WrongLengthsGiveTheDefaults) {
  const TEventsPoint shortPoint(Bytes{1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(TEventsPointHelper::ToPoint(shortPoint), TPoint{});
  EXPECT_EQ(TEventsPointFHelper::ToPointF(TEventsPointF(Bytes(9, 1))), TFloatPoint{});
  EXPECT_EQ(TEventsSizeHelper::ToSize(TEventsSize()), TSize{});
  EXPECT_EQ(TEventsRectHelper::ToRect(TEventsRect(Bytes(15, 1))), TRect{});
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(TEventsGUID(Bytes(17, 1))), TGUID{});
}

// Each point takes 8 bytes, so two points are 16 bytes. Appending 4 bytes makes 20, of which only
// the 16 forming whole points are read. Seven bytes hold no whole point.
TEST(EventsTypesTest, PointArrayTakesWholePointsAndIgnoresTheRest) {
  const TPoint points[] = {{1, 2}, {3, 4}};
  const TEventsPointArray array = TEventsPointArrayHelper::Create(points);
  EXPECT_EQ(array.Length(), 16u);
  Bytes twenty = array.Bytes();
  twenty.insert(twenty.end(), {0xAA, 0xBB, 0xCC, 0xDD});
  EXPECT_EQ(TEventsPointArrayHelper::ToPoints(TEventsPointArray(twenty)),
            (std::vector<TPoint>{{1, 2}, {3, 4}}));
  EXPECT_TRUE(TEventsPointArrayHelper::ToPoints(TEventsPointArray(Bytes(7, 1))).empty());
  EXPECT_TRUE(TEventsPointArrayHelper::Create({}).Empty());
}

// Create copies the buffer, so zeroing buffer[0] afterwards leaves the stored 5. SetData then
// copies the single, now-zero byte. A null pointer with a non-zero size still gives an empty
// value.
TEST(EventsTypesTest, RawDataCopiesTheBufferAndIsNullWhenEmpty) {
  uint8_t buffer[] = {5, 6, 7};
  TEventsRawData data = TEventsRawDataHelper::Create(buffer, sizeof buffer);
  buffer[0] = 0;
  ASSERT_EQ(TEventsRawDataHelper::Size(data), 3u);
  EXPECT_EQ(TEventsRawDataHelper::Data(data)[0], 5);
  TEventsRawDataHelper::SetData(data, buffer, 1);
  EXPECT_EQ(data.Bytes(), (Bytes{0}));
  const TEventsRawData empty = TEventsRawDataHelper::Empty();
  EXPECT_EQ(TEventsRawDataHelper::Data(empty), nullptr);
  EXPECT_EQ(TEventsRawDataHelper::Size(empty), 0u);
  EXPECT_TRUE(TEventsRawDataHelper::Create(nullptr, 10).Empty());
}

}  // namespace
}  // namespace velvorin
