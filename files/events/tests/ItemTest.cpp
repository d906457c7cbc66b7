/*
 * Tests how an item stores its published properties: a 32-bit count, then one record per property
 * holding a 16-bit index, a kind byte and the value. The cases cover round trips of every property
 * kind and the exact bytes of a small item. They also cover refusal of null and short streams,
 * skipping records outside the property table, and stopping at an unknown kind. Further cases
 * check conversions between related kinds and errors for properties that cannot be read, written
 * or stored.
 */
#include "files/events/Item.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "files/events/tests/TestItems.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

// Returns the bytes even when SaveTo fails, so the failure is reported without stopping the case.
Bytes Save(TEventsItem& Item) {
  TMemoryStream stream;
  EXPECT_TRUE(Item.SaveTo(&stream));
  return stream.Bytes();
}

// An ASSERT inside a void helper ends only this helper, not the calling test. The position check
// then requires the load to consume every byte.
void Load(TEventsItem& Item, const Bytes& Bytes) {
  TMemoryStream stream(Bytes);
  ASSERT_TRUE(Item.LoadFrom(&stream));
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(Bytes.size())) << "every byte consumed";
}

// Reads each property through its getter in table order, so two items compare equal only when
// every published value matches.
std::vector<TEventsPropertyValue> ValuesOf(const TEventsItem& Item) {
  std::vector<TEventsPropertyValue> values;
  for (const TEventsProperty& p : Item.Properties()) values.push_back(p.Getter(Item));
  return values;
}

struct TRoundTripCase {
  const char* Name;
  std::function<void(TTestAllKindsItem&)> Set;
};

// Each case sets some fields on a freshly created item; the defaults case checks that untouched
// values come back too.
const TRoundTripCase RoundTripCases[] = {
    {"defaults", [](TTestAllKindsItem&) {}},
    {"inherited properties", [](TTestAllKindsItem& I) {
       I.FLayerIndex = 7;
       I.FColor = TEventsColorRGB8Helper::Create({9, 8, 7});
     }},
    {"integers at their limits", [](TTestAllKindsItem& I) {
       I.FInt8 = -128, I.FByte = 255, I.FSmallInt = -32768, I.FWord = 65535;
       I.FCardinal = 0xFFFFFFFFu, I.SetWidth(std::numeric_limits<int32_t>::min());
     }},
    {"integers mid-range", [](TTestAllKindsItem& I) {
       I.FInt8 = 100, I.FByte = 1, I.FSmallInt = 1234, I.FWord = 40000;
       I.FCardinal = 0x80000001u, I.SetWidth(std::numeric_limits<int32_t>::max());
     }},
    {"enumerations and Booleans", [](TTestAllKindsItem& I) {
       I.FShade = TTestShade::Dark, I.FCode = TTestCode::Last, I.FVisible = false;
       I.FFlags = TTestFlags::All;
     }},
    {"negative enumeration without names", [](TTestAllKindsItem& I) {
       // This case states that TTestCode has no value names, so a negative value is stored as a
       // number and loads back unchanged.
       I.FCode = static_cast<TTestCode>(-5);
     }},
    {"floats", [](TTestAllKindsItem& I) {
       I.FSingle = -1.5e-7f, I.FDouble = 0.375;
     }},
    {"float extremes", [](TTestAllKindsItem& I) {
       I.FSingle = std::numeric_limits<float>::infinity();
       // A value a float can represent, since doubles are stored as floats (see
       // DoubleIsStoredAsTheNearestFloat).
       I.FDouble = -std::numeric_limits<float>::max();
     }},
    {"set of every element", [](TTestAllKindsItem& I) {
       I.FOptions = {TTestOption::Merge, TTestOption::Flip, TTestOption::Keep, TTestOption::Sample};
     }},
    {"set of some elements", [](TTestAllKindsItem& I) { I.FOptions = {TTestOption::Flip}; }},
    {"8-bit text with code-page characters", [](TTestAllKindsItem& I) {
       I.FAnsiName = "Caf\xC3\xA9 \xE2\x82\xAC 5";  // "Café € 5"
     }},
    {"wide text", [](TTestAllKindsItem& I) { I.FWideName = u"W\u00FCrfel \U0001F600"; }},
    {"UTF-16 texts", [](TTestAllKindsItem& I) {
       I.FText = "\xE6\x96\x87\xE5\xAD\x97 text", I.FText16 = u"\u0416";
     }},
    {"longest texts", [](TTestAllKindsItem& I) {
       // 65535 is the most a 16-bit count can hold; one more is refused on saving, as
       // TextsBeyondTheirCountFieldAreRefusedNotCut shows.
       I.FText = std::string(65535, 'x'), I.FAnsiName = std::string(65535, 'y');
     }},
    {"64-bit integers", [](TTestAllKindsItem& I) {
       I.FInt64 = std::numeric_limits<int64_t>::min(), I.FUInt64 = 0xFEDCBA9876543210ull;
     }},
    {"value types", [](TTestAllKindsItem& I) {
       I.FLayerColor = TEventsLayerColorHelper::Create(TTestLayerColor{true, 10, 20, 30});
       I.FPos = TEventsPointHelper::Create({-3, 4});
       I.FPivot = TEventsPointFHelper::Create({0.25f, -7.5f});
       I.FSize = TEventsSizeHelper::Create({1920, 1080});
       I.FBounds = TEventsRectHelper::Create({1, 2, 3, 4});
       I.FPreset = TEventsGUIDHelper::Create({0x01020304, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}});
     }},
    {"point array and raw data", [](TTestAllKindsItem& I) {
       const TPoint points[] = {{1, 2}, {-3, -4}, {5, 6}};
       I.FPoints = TEventsPointArrayHelper::Create(points);
       const char raw[] = "opaque\0bytes";
       // sizeof counts the embedded zero and the final terminator, so all 13 bytes are kept.
       I.FData = TEventsRawDataHelper::Create(raw, sizeof raw);
       I.FBlock = {0, 255, 1};
     }},
    {"byte array of a length its type does not expect", [](TTestAllKindsItem& I) {
       // A point built straight from three bytes; the byte array is stored and reloaded exactly as
       // given.
       I.FPos = TEventsPoint(Bytes{1, 2, 3});
     }},
};

// Build -> save -> load into a fresh item -> save again: the same bytes, and the
// values really came back (not merely two sets of defaults).
TEST(EventsItemTest, EveryPropertyKindRoundTripsByteForByte) {
  for (const TRoundTripCase& c : RoundTripCases) {
    SCOPED_TRACE(c.Name);
    auto original = TTestAllKindsItem::Create();
    c.Set(*original);
    const Bytes first = Save(*original);
    auto copy = TTestAllKindsItem::Create();
    Load(*copy, first);
    EXPECT_EQ(Save(*copy), first);
    EXPECT_EQ(ValuesOf(*copy), ValuesOf(*original));
  }
}

TEST(EventsItemTest, SmallItemHasTheseExactBytes) {
  auto item = TTestSmallItem::Create();
  item->FName = "Ab";
  item->FWidth = 0x01020304;
  item->FColor = TEventsColorRGB8Helper::Create({1, 2, 3});
  // Each record starts with a little-endian 16-bit index and a kind byte. Kind 18 carries a 16-bit
  // count of UTF-16 units, kind 1 four bytes, and kind 17 a 32-bit length and then the bytes.
  // Width 0x01020304 goes out as 4, 3, 2, 1. The color bytes 1, 2, 3 go out in the given order as
  // B, G, R, so R loads as 3.
  const Bytes expected = {
      3, 0, 0, 0,                                 // count
      0, 0, 18, 2, 0, 'A', 0, 'b', 0,             // Name: UTF-16 string
      1, 0, 1, 4, 3, 2, 1,                        // Width: integer
      2, 0, 17, 3, 0, 0, 0, 1, 2, 3,              // Color: byte array B, G, R
  };
  EXPECT_EQ(Save(*item), expected);
  auto loaded = TTestSmallItem::Create();
  Load(*loaded, expected);
  EXPECT_EQ(loaded->FName, "Ab");
  EXPECT_EQ(loaded->FWidth, 0x01020304);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(loaded->FColor).R, 3);
}

TEST(EventsItemTest, ItemWithoutPropertiesIsFourZeroBytes) {
  TTestEmptyItem item;
  EXPECT_EQ(Save(item), (Bytes{0, 0, 0, 0}));
  // Nothing after the count is read, even when a count says otherwise.
  TMemoryStream stream(Bytes{5, 0, 0, 0, 0xEE});
  EXPECT_TRUE(item.LoadFrom(&stream));
  // Position 4 shows the loader stopped after the count, although five records were announced.
  EXPECT_EQ(stream.Position(), 4);
}

TEST(EventsItemTest, NullStreamsAndStreamsBelowFourBytesAreRefused) {
  auto item = TTestSmallItem::Create();
  EXPECT_FALSE(item->SaveTo(nullptr));
  EXPECT_FALSE(item->LoadFrom(nullptr));
  TMemoryStream three(Bytes{1, 0, 0});
  // Three bytes cannot hold the count, so loading answers false rather than raising.
  EXPECT_FALSE(item->LoadFrom(&three));
}

TEST(EventsItemTest, CountZeroOrNegativeLoadsNothing) {
  // The second input announces -1 records and is followed by bytes that would read as a record. In
  // both cases reading stops after the count, so Width keeps 5.
  for (const Bytes& bytes : {Bytes{0, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 1}}) {
    auto item = TTestSmallItem::Create();
    item->FWidth = 5;
    TMemoryStream stream(bytes);
    EXPECT_TRUE(item->LoadFrom(&stream));
    EXPECT_EQ(item->FWidth, 5);
    EXPECT_EQ(stream.Position(), 4);
  }
}

TEST(EventsItemTest, DoubleIsStoredAsTheNearestFloat) {
  auto item = TTestAllKindsItem::Create();
  item->FDouble = 0.1;
  auto copy = TTestAllKindsItem::Create();
  Load(*copy, Save(*item));
  // 0.1 has no exact float, so the loaded value is the nearest float widened back, which differs
  // from the double 0.1.
  EXPECT_EQ(copy->FDouble, static_cast<double>(0.1f));
  EXPECT_NE(copy->FDouble, 0.1);
}

TEST(EventsItemTest, UnknownKindEndsTheItemAndLaterPropertiesKeepDefaults) {
  // Record 0 sets Name to the one UTF-16 unit 'Z'. Record 1 has kind 2, which the loader does not
  // take, so loading ends there and still succeeds. The Color record after it is never read, so
  // Width stays at its 640 default and Color's B at 0.
  const Bytes bytes = {3, 0, 0, 0,  0, 0, 18, 1, 0, 'Z', 0,  1, 0, 2, 0xAA, 0xBB,
                       2, 0, 17, 3, 0, 0, 0, 1, 2, 3};
  auto item = TTestSmallItem::Create();
  TMemoryStream stream(bytes);
  EXPECT_TRUE(item->LoadFrom(&stream));
  EXPECT_EQ(item->FName, "Z");
  EXPECT_EQ(item->FWidth, 640);
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(item->FColor).B, 0);
}

// Records of properties the class does not have (a later class with more of them, or
// a negative index) are skipped by the length their kind gives.
TEST(EventsItemTest, RecordsBeyondTheTableAreSkippedWithoutMisreadingTheRest) {
  // Trace: index 9 with kind 17 is skipped by its length of 2 and its two bytes. Index 0xFFFF
  // reads as -1, and its one-unit UTF-16 record is skipped. Width then reads 42. Index 7's 64-bit
  // record is skipped by eight bytes, and Load checks that this reaches the end of the stream.
  const Bytes bytes = {4, 0, 0, 0,
                       9, 0, 17, 2, 0, 0, 0, 0xAA, 0xBB,     // index 9: not in the table
                       0xFF, 0xFF, 18, 1, 0, 'q', 0,         // index -1
                       1, 0, 1, 42, 0, 0, 0,                 // Width
                       7, 0, 16, 1, 2, 3, 4, 5, 6, 7, 8};    // index 7: 64-bit
  auto item = TTestSmallItem::Create();
  Load(*item, bytes);
  EXPECT_EQ(item->FWidth, 42);
  EXPECT_EQ(item->FName, "default");
}

// The index right after the last property is outside the table too.
TEST(EventsItemTest, RecordAtTheIndexAfterTheLastPropertyIsSkipped) {
  auto probe = TTestSmallItem::Create();
  // Count is the first index outside the table, written as the index's low byte with a zero high
  // byte.
  const auto count = uint8_t(probe->Properties().Count());
  const Bytes bytes = {2, 0, 0, 0,
                       count, 0, 18, 1, 0, 'q', 0,  // one past the table: a text
                       1, 0, 1, 42, 0, 0, 0};       // Width
  auto item = TTestSmallItem::Create();
  Load(*item, bytes);
  EXPECT_EQ(item->FWidth, 42);
  EXPECT_EQ(item->FName, "default");
}

// An unknown kind gives no length to skip by: the item ends there, even where the
// bytes after it would read as a good record.
TEST(EventsItemTest, BytesAfterAnUnknownKindAreNotRead) {
  const Bytes bytes = {2, 0, 0, 0,
                       0, 0, 99,                 // Name with a kind that does not exist
                       1, 0, 1, 42, 0, 0, 0};    // what would read as Width = 42
  auto item = TTestSmallItem::Create();
  TMemoryStream stream(bytes);
  EXPECT_TRUE(item->LoadFrom(&stream));
  // 640 is Width's default, the same value Create gives in CreateResetsAndClassTypeIsExact.
  EXPECT_EQ(item->FWidth, 640);
  EXPECT_EQ(item->FName, "default");
}

TEST(EventsItemTest, FewerRecordsThanPropertiesLeaveTheRestAtDefaults) {
  // One record, index 1 Width = 7; Name has no record and keeps the default Create set.
  const Bytes bytes = {1, 0, 0, 0, 1, 0, 1, 7, 0, 0, 0};
  auto item = TTestSmallItem::Create();
  Load(*item, bytes);
  EXPECT_EQ(item->FWidth, 7);
  EXPECT_EQ(item->FName, "default");
}

TEST(EventsItemTest, OrdinalKindsFeedAnyOrdinalPropertyAndTextsAnyText) {
  // Width stored as an enumeration, Name stored as an 8-bit string.
  const Bytes bytes = {2, 0, 0, 0, 1, 0, 3, 9, 0, 0, 0, 0, 0, 10, 2, 0, 'h', 'i'};
  auto item = TTestSmallItem::Create();
  Load(*item, bytes);
  EXPECT_EQ(item->FWidth, 9);
  EXPECT_EQ(item->FName, "hi");
}

TEST(EventsItemTest, NarrowIntegersKeepTheLowBitsOfWhatWasStored) {
  auto item = TTestAllKindsItem::Create();
  const int32_t byteIndex = item->Properties().IndexOf("Byte");
  // An integer record holding 0x1234 is loaded into the one-byte Byte property, and only 0x34
  // remains.
  const Bytes bytes = {1, 0, 0, 0, static_cast<uint8_t>(byteIndex), 0, 1, 0x34, 0x12, 0, 0};
  Load(*item, bytes);
  EXPECT_EQ(item->FByte, 0x34);
}

class TUnreadableItem : public TEventsItemOf<TUnreadableItem> {
 public:
  int32_t FValue = 0;
  // Plain has both accessors, WriteOnly lacks a getter and ReadOnly lacks a setter, so they take
  // indices 0, 1 and 2 after an empty inherited table.
  static const TEventsPropertyTable& PublishedProperties() {
    using T = TUnreadableItem;
    static const TEventsPropertyTable table(
        Inherited::PublishedProperties(),
        {Published<TEventsPropertyKind::Integer>("Plain", &T::FValue),
         Published<TEventsPropertyKind::Integer, int32_t, T>(
             "WriteOnly", nullptr, [](T& I, const int32_t& V) { I.FValue = V; }),
         Published<TEventsPropertyKind::Integer, int32_t, T>(
             "ReadOnly", [](const T& I) { return I.FValue; }, nullptr)});
    return table;
  }
  void Reset() override { FValue = 0; }
};

TEST(EventsItemTest, PropertiesWithoutGetterOrSetterRaiseByName) {
  TUnreadableItem item;
  TMemoryStream out;
  try {
    // Plain is written first, then WriteOnly raises. That leaves the count plus Plain's record of
    // two index bytes, one kind byte and four value bytes.
    item.SaveTo(&out);
    FAIL() << "saved";
  } catch (const EEventsPropertyInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Property WriteOnly is not readable");
  }
  // What came before the failure stays in the stream.
  EXPECT_EQ(out.Bytes().size(), 4u + 7u);

  // One integer record for index 2, ReadOnly; with no setter, the load raises and names it.
  TMemoryStream in(Bytes{1, 0, 0, 0, 2, 0, 1, 1, 0, 0, 0});
  try {
    item.LoadFrom(&in);
    FAIL() << "loaded";
  } catch (const EEventsPropertyInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Property ReadOnly is not writeable");
  }
}

class TBadKindItem : public TEventsItemOf<TBadKindItem> {
 public:
  static const TEventsPropertyTable& PublishedProperties() {
    // A new property is built on every call, but only the first build goes into the static table.
    TEventsProperty p;
    p.Name = "Method";
    p.Kind = static_cast<TEventsPropertyKind>(8);  // a kind with no stored form
    p.Getter = [](const TEventsItem&) { return TEventsPropertyValue(int64_t{0}); };
    static const TEventsPropertyTable table(Inherited::PublishedProperties(), {p});
    return table;
  }
  void Reset() override {}
};

TEST(EventsItemTest, KindWithoutStoredFormIsNotSupported) {
  TBadKindItem item;
  TMemoryStream out;
  // The inner catch checks the message and rethrows, so EXPECT_THROW still sees the exception
  // type.
  EXPECT_THROW(
      {
        try {
          item.SaveTo(&out);
        } catch (const EEventsPropertyNotSupported& e) {
          EXPECT_STREQ(e.what(), "Property Method kind 8");
          throw;
        }
      },
      EEventsPropertyNotSupported);
}

TEST(EventsItemTest, TextsBeyondTheirCountFieldAreRefusedNotCut) {
  auto item = TTestAllKindsItem::Create();
  item->FText = std::string(70000, 'a');
  TMemoryStream out;
  // 70000 UTF-16 units do not fit the 16-bit count, so saving raises rather than writing a cut
  // text.
  EXPECT_THROW(item->SaveTo(&out), EEventsItemDataError);
  item->FText.clear();
  item->FAnsiName = std::string(65536, 'b');
  // 65536 is one past the longest 8-bit text the count can hold.
  EXPECT_THROW(item->SaveTo(&out), EEventsItemDataError);
}

TEST(EventsItemTest, TableListsInheritedPropertiesFirst) {
  const TEventsPropertyTable& table = TTestAllKindsItem::PublishedProperties();
  EXPECT_EQ(table.IndexOf("LayerIndex"), 0);
  EXPECT_EQ(table.IndexOf("Color"), 1);
  EXPECT_EQ(table.IndexOf("Int8"), 2);
  EXPECT_EQ(table.IndexOf("Text16"), table.Count() - 1);
  EXPECT_EQ(table.IndexOf("Missing"), -1);
  EXPECT_EQ(table[0].ValueType, std::type_index(typeid(int32_t)));
  // Extending a table with one of its own properties raises logic_error.
  EXPECT_THROW(TEventsPropertyTable(table, {table[3]}), std::logic_error);
}

TEST(EventsItemTest, CreateResetsAndClassTypeIsExact) {
  auto item = TTestAllKindsItem::Create();
  // Straight after Create the reset values show: LayerIndex -1 and Shade Medium.
  EXPECT_EQ(item->FLayerIndex, -1);
  EXPECT_EQ(item->FShade, TTestShade::Medium);
  EXPECT_EQ(item->ClassType(), TEventsItemClass::Of<TTestAllKindsItem>());
  EXPECT_FALSE(item->ClassType() == TEventsItemClass::Of<TTestSmallItem>());
  EXPECT_EQ(item->ClassType().Name(), "TTestAllKindsItem");
  // The class object creates items too, with the same defaults, such as Width 640.
  auto made = TEventsItemClass::Of<TTestSmallItem>().Create();
  EXPECT_EQ(static_cast<TTestSmallItem&>(*made).FWidth, 640);
}

}  // namespace
}  // namespace velvorin
