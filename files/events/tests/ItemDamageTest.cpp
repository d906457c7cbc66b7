// Stored items come from recording files: cut, flipped or hand-made bytes must give
// an EEventsItemError (or load as some item), never a crash, an over-read or an
// allocation the data cannot back. Run under the address sanitizer as well.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/events/Item.h"
#include "files/events/tests/TestItems.h"
#include "tessel/tests/LargestAllocation.h"

namespace velvorin {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes FullItemBytes() {
  auto item = TTestAllKindsItem::Create();
  item->FLayerIndex = 3;
  item->FShade = TTestShade::Dark;
  item->FOptions = {TTestOption::Keep};
  item->FAnsiName = "ansi";
  item->FWideName = u"wide";
  item->FText = "text";
  item->FInt64 = -9;
  item->FPos = TEventsPointHelper::Create({1, 2});
  const TPoint points[] = {{1, 1}, {2, 2}};
  item->FPoints = TEventsPointArrayHelper::Create(points);
  item->FData = TEventsRawDataHelper::Create("raw", 3);
  TMemoryStream stream;
  item->SaveTo(&stream);
  return stream.Bytes();
}

// True when loaded, false when refused for its size; fails the test for any
// exception that is not the item's own error.
bool LoadSurvives(const Bytes& Bytes) {
  auto item = TTestAllKindsItem::Create();
  TMemoryStream stream(Bytes);
  try {
    return item->LoadFrom(&stream);
  } catch (const EEventsItemError&) {
    EXPECT_LE(stream.Position(), static_cast<int64_t>(Bytes.size()));
    return false;
  }
}

TEST(EventsItemDamageTest, EveryTruncationIsRefusedWithAnItemError) {
  const Bytes full = FullItemBytes();
  for (size_t length = 0; length < full.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
    auto item = TTestAllKindsItem::Create();
    TMemoryStream stream(cut);
    if (length < 4) {
      EXPECT_FALSE(item->LoadFrom(&stream));
    } else {
      EXPECT_THROW(item->LoadFrom(&stream), EEventsItemDataError);
    }
  }
}

TEST(EventsItemDamageTest, EverySingleByteChangeLoadsOrGivesAnItemError) {
  const Bytes full = FullItemBytes();
  for (size_t at = 0; at < full.size(); ++at) {
    for (const uint8_t flip : {0x01, 0x80, 0xFF, 0x7F}) {
      Bytes damaged = full;
      damaged[at] ^= flip;
      LoadSurvives(damaged);
    }
  }
}

TEST(EventsItemDamageTest, RandomDamageLoadsOrGivesAnItemError) {
  const Bytes full = FullItemBytes();
  std::mt19937 random(20261212);
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = full;
    const int changes = 1 + static_cast<int>(random() % 8);
    for (int k = 0; k < changes; ++k) damaged[random() % damaged.size()] = static_cast<uint8_t>(random());
    if (random() % 4 == 0) damaged.resize(random() % damaged.size());
    LoadSurvives(damaged);
  }
}

struct THostileCase {
  const char* Name;
  Bytes Data;
};

// LayerIndex is index 0 (integer), Color index 1 (byte array); Shade and Options by name.
Bytes Record(uint16_t Index, uint8_t Kind, const Bytes& Value) {
  Bytes r = {static_cast<uint8_t>(Index), static_cast<uint8_t>(Index >> 8), Kind};
  r.insert(r.end(), Value.begin(), Value.end());
  return r;
}

Bytes Item(int32_t Count, std::initializer_list<Bytes> Records) {
  Bytes b(4);
  std::memcpy(b.data(), &Count, 4);
  for (const Bytes& r : Records) b.insert(b.end(), r.begin(), r.end());
  return b;
}

uint16_t IndexOf(const char* Name) {
  return static_cast<uint16_t>(TTestAllKindsItem::PublishedProperties().IndexOf(Name));
}

TEST(EventsItemDamageTest, HostileCountsLengthsAndValuesAreRefused) {
  const THostileCase cases[] = {
      {"count far beyond the records", Item(0x7FFFFFFF, {Record(0, 1, {1, 0, 0, 0})})},
      {"byte array longer than the data", Item(1, {Record(1, 17, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2})})},
      {"byte array of negative length", Item(1, {Record(1, 17, {0xFE, 0xFF, 0xFF, 0xFF})})},
      {"UTF-16 count beyond the data", Item(1, {Record(IndexOf("Text"), 18, {0xFF, 0xFF, 'a', 0})})},
      {"8-bit count beyond the data", Item(1, {Record(IndexOf("AnsiName"), 10, {0xFF, 0xFF, 'a'})})},
      {"enumeration past its last value", Item(1, {Record(IndexOf("Shade"), 3, {3, 0, 0, 0})})},
      {"negative enumeration", Item(1, {Record(IndexOf("Shade"), 3, {0xFF, 0xFF, 0xFF, 0xFF})})},
      {"enumeration beyond its 16 bits", Item(1, {Record(IndexOf("Code"), 3, {0, 0, 1, 0})})},
      {"set element that does not exist", Item(1, {Record(IndexOf("Options"), 6, {0x10, 0, 0, 0})})},
      {"float into an integer", Item(1, {Record(0, 4, {0, 0, 0x80, 0x3F})})},
      {"text into a byte array", Item(1, {Record(1, 18, {1, 0, 'a', 0})})},
      {"bytes into a text", Item(1, {Record(IndexOf("Text"), 17, {1, 0, 0, 0, 'a'})})},
      {"integer into a text", Item(1, {Record(IndexOf("Text"), 1, {1, 0, 0, 0})})},
      {"record cut inside its header", Item(2, {Record(0, 1, {1, 0, 0, 0}), Bytes{0}})},
  };
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto item = TTestAllKindsItem::Create();
    TMemoryStream stream(c.Data);
    EXPECT_THROW(item->LoadFrom(&stream), EEventsItemDataError);
  }
}

// A length beyond the bytes that remain is refused before anything is allocated
// for it.
TEST(EventsItemDamageTest, HostileLengthsAllocateNothing) {
  const Bytes cases[] = {
      Item(1, {Record(1, 17, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2})}),
      Item(1, {Record(IndexOf("Text"), 18, {0xFF, 0xFF, 'a', 0})}),
      Item(1, {Record(IndexOf("AnsiName"), 10, {0xFF, 0xFF, 'a'})}),
  };
  for (const Bytes& data : cases) {
    auto item = TTestAllKindsItem::Create();
    TMemoryStream stream(data);
    engine_testing::TLargestAllocationProbe probe;
    EXPECT_THROW(item->LoadFrom(&stream), EEventsItemDataError);
    EXPECT_LT(probe.Largest(), size_t(4096));
  }
}

// A decompressing stream does not know its size: a damaged length must fail at the
// end of the data, not by allocating what the length claims.
class TUnsizedStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  int64_t Size() override { return -1; }
};

TEST(EventsItemDamageTest, HugeLengthOnAStreamOfUnknownSizeFailsAtItsEnd) {
  const Bytes data = Item(1, {Record(1, 17, {0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3})});
  auto item = TTestAllKindsItem::Create();
  TUnsizedStream stream(data);
  EXPECT_THROW(item->LoadFrom(&stream), EEventsItemDataError);

  TUnsizedStream good(FullItemBytes());
  auto loaded = TTestAllKindsItem::Create();
  EXPECT_TRUE(loaded->LoadFrom(&good));
  EXPECT_EQ(loaded->FText, "text");
}

}  // namespace
}  // namespace velvorin
