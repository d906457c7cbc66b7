/*
 * Tests the recording format written by TEventsWriter and read by TEventsReader, mostly through
 * memory streams. It covers header fields and the record count, protection and history records,
 * version and creator checks, refused sizes, and unregistered item kinds that round-trip as
 * TUnknownEventsItem. TEventsSaver and TEventsLoader are tested on files: the saver embeds presets
 * from TFakePresets ahead of the items, and the loader requires a new-document item near the
 * start. Offsets in the damage tests follow the written layout: a 17-byte header, then records of
 * a 5-byte kind-and-size header and a body.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/events/Loader.h"
#include "files/events/Reader.h"
#include "files/events/Saver.h"
#include "files/events/UnknownItem.h"
#include "files/events/Writer.h"
#include "files/events/tests/EventsFakes.h"
#include "files/events/tests/RecordingItems.h"

namespace velvorin::recording_testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A paper preset item the fake libraries embed.
class TPaperTestItem : public TEventsItemOf<TPaperTestItem, TPresetEventsItem> {
 public:
  TEventsGUID FID;
  static const TEventsPropertyTable& PublishedProperties() {
    static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                            {Published<K::DynArray>("ID", &TPaperTestItem::FID)});
    return table;
  }
};

class TFakePresets : public IEventsPresetSource {
 public:
  std::unique_ptr<TEventsItem> CreatePresetItem(const TGUID& ID) override {
    // A GUID whose D1 is 100 or more has no preset, so a paper of Guid(200) embeds nothing.
    if (ID.D1 >= 100) return nullptr;
    auto item = TPaperTestItem::Create();
    item->FID = TEventsGUIDHelper::Create(ID);
    return item;
  }
};

// The GUIDs the tests build differ only in D1.
TGUID Guid(uint32_t N) { return TGUID{N, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}}; }

Bytes Recording(TEvents& Events, int32_t History = 7) {
  TMemoryStream stream;
  EXPECT_TRUE(TEventsWriter(&Events, &Events.Protection()).WriteVLE(&stream, History, {}));
  return stream.Bytes();
}

// A caller passing its own reader can query it afterwards, as the history-count test does;
// otherwise a reader local to this call is used.
TEventsReaderResult Read(const Bytes& Bytes, TEvents& Events, TEventsReader* Reader = nullptr) {
  TMemoryStream stream(Bytes);
  TEventsReader own(&Events);
  return (Reader ? *Reader : own).ReadVLE(&stream, {});
}

class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecordingItems();
    RegisterEventsItem<TPaperTestItem>(3000);
    const char* tmp = std::getenv("TMPDIR");
    Folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
             ("vle-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }

  std::filesystem::path Folder;
};

TEST_F(RecordingTest, EmptyListIsHeaderInformationAndTwoRecords) {
  TEvents events;
  const Bytes bytes = Recording(events);
  // Even an empty list writes the header and two records, 40 bytes together. The record count is
  // at offset 4 and the key byte at offset 12.
  EXPECT_EQ(bytes.size(), 17u + 40u);
  int32_t count;
  std::memcpy(&count, &bytes[4], 4);
  EXPECT_EQ(count, 2);
  const uint8_t key = bytes[12];
  EXPECT_NE(key, 0);
  EXPECT_NE(key, 255);
}

TEST_F(RecordingTest, ItemsProtectionAndHistoryCountComeBack) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 300, 200));
  events.Add(FillRectItem(2, TRect{1, 2, 3, 4}, 0xFF00FF00));
  events.Protection().ProtectWithPassword(12345);
  const Bytes bytes = Recording(events, 42);
  TEvents back;
  TEventsReader reader(&back);
  ASSERT_EQ(Read(bytes, back, &reader), TEventsReaderResult::Ok);
  EXPECT_EQ(reader.HistoryCount(), 42);
  ASSERT_EQ(back.Count(), 2);
  auto* fill = dynamic_cast<TFillRectTestItem*>(back.GetItem(1));
  ASSERT_TRUE(fill);
  EXPECT_EQ(TEventsRectHelper::ToRect(fill->FRect), (TRect{1, 2, 3, 4}));
  EXPECT_EQ(back.Protection().Kind(), TEventsProtectionKind::Password);
  EXPECT_EQ(back.Protection().PasswordHash(), 12345u);
}

TEST_F(RecordingTest, TamperedProtectionMakesTheListFullyProtected) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  const Bytes bytes = Recording(events);
  // Bytes 22 to 47 are the first record's body, after the 17-byte header and its 5-byte record
  // header. Flipping bit 0x40 in any of them still reads Ok but leaves the list fully protected.
  for (size_t at = 22; at < 22 + 26; ++at) {
    Bytes flipped = bytes;
    flipped[at] ^= 0x40;
    TEvents back;
    ASSERT_EQ(Read(flipped, back), TEventsReaderResult::Ok);
    EXPECT_EQ(back.Protection().Kind(), TEventsProtectionKind::Full) << at;
  }
  Bytes hash = bytes;
  hash[13] ^= 1;
  TEvents back;
  Read(hash, back);
  EXPECT_EQ(back.Protection().Kind(), TEventsProtectionKind::Full);
}

TEST_F(RecordingTest, VersionsCreatorsAndUnknownRecords) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  const Bytes bytes = Recording(events);
  TEvents back;
  Bytes headerVersion = bytes;
  // A header version of 2 at offset 3 gives Invalid. A record version of 3 at offset 8 gives
  // Unsupported, and no item is read.
  headerVersion[3] = 2;
  EXPECT_EQ(Read(headerVersion, back), TEventsReaderResult::Invalid);
  Bytes recordVersion = bytes;
  recordVersion[8] = 3;
  EXPECT_EQ(Read(recordVersion, back), TEventsReaderResult::Unsupported);
  EXPECT_EQ(back.Count(), 0);
  Bytes creator = bytes;
  creator[9] = 7;
  EXPECT_EQ(Read(creator, back), TEventsReaderResult::Ok);
  TEventsReader asking(&back);
  std::vector<uint8_t> asked;
  // A creator byte of 7 at offset 9 reads Ok without a callback. This callback receives that byte,
  // and by returning false it makes the read Abort.
  asking.SetOnConfirmCreator([&](uint8_t C) {
    asked.push_back(C);
    return false;
  });
  EXPECT_EQ(Read(creator, back, &asking), TEventsReaderResult::Abort);
  EXPECT_EQ(asked, std::vector<uint8_t>{7});
  // A record of another kind is passed over.
  Bytes extra = bytes;
  // Inserts a kind-5 record with size 12 (the little-endian int32 in bytes 1 to 4) and 12 bytes of
  // 0xAB before the first record, and raises the count's low byte at offset 4 to match.
  const uint8_t record[5] = {5, 12, 0, 0, 0};
  extra.insert(extra.begin() + 17, record, record + 5);
  extra.insert(extra.begin() + 22, 12, 0xAB);
  extra[4] += 1;
  EXPECT_EQ(Read(extra, back), TEventsReaderResult::Ok);
  EXPECT_EQ(back.Count(), 1);
}

TEST_F(RecordingTest, DamagedSizesAreRefusedNotFollowed) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  const Bytes bytes = Recording(events);
  // Offset 18 is the first record's size, just after its kind byte. Negative and oversized values
  // are refused as Invalid rather than followed.
  for (int32_t size : {-1, -100, 0x7FFFFFFF}) {
    Bytes damaged = bytes;
    std::memcpy(&damaged[18], &size, 4);
    TEvents back;
    EXPECT_EQ(Read(damaged, back), TEventsReaderResult::Invalid) << size;
  }
  Bytes count = bytes;
  const int32_t huge = 0x7FFFFFFF;
  std::memcpy(&count[4], &huge, 4);
  TEvents back;
  EXPECT_EQ(Read(count, back), TEventsReaderResult::Invalid);
}

// Replaying a partly read item with defaults would do what the user never did: it is
// kept as stored instead, neither played nor lost.
TEST_F(RecordingTest, PartlyLoadedItemsAreKeptAsStored) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  events.Add(FillRectItem(2, TRect{1, 2, 3, 4}, 7));
  TMemoryStream items;
  TEventsWriter::WriteItem(events.GetItem(1), &items);
  // The fill's rectangle claims more bytes than its record holds.
  Bytes record = items.Bytes();
  const int32_t size = 1000;
  // With this claim, ReadItem returns a TUnknownEventsItem, and writing that item again gives the
  // damaged record back unchanged.
  std::memcpy(&record[8 + 4 + 3 + 4 + 3], &size, 4);
  TMemoryStream damaged(record);
  std::unique_ptr<TEventsItem> item = TEventsReader::ReadItem(&damaged);
  ASSERT_TRUE(dynamic_cast<TUnknownEventsItem*>(item.get()));
  TMemoryStream again;
  ASSERT_TRUE(TEventsWriter::WriteItem(item.get(), &again));
  EXPECT_EQ(again.Bytes(), record);
}

// Item records of kinds no one registered, as a document of a program with more kinds
// holds them: a recording of them opens with every item (its new document first, so
// the loader accepts it), and saving it again gives every record back byte for byte.
TEST_F(RecordingTest, ItemsOfUnregisteredKindsPassThroughOpenAndSave) {
  // Each record is written as ID, body size and body, the layout ReadItem reads. The IDs include
  // -1, and one body is 300 bytes.
  const std::vector<std::pair<int32_t, Bytes>> stored = {
      {3002, {0, 0, 0, 0}}, {1041, {2, 0, 0, 0, 0, 0, 1, 9, 0, 0, 0, 1, 0, 1, 3, 1, 0, 0, 0}}, {2014, Bytes(300, 0xA5)},
      {-1, {0, 0, 0, 0}}};
  TMemoryStream records;
  TStreamHelper out(records);
  for (const auto& [id, payload] : stored) {
    out.WriteInteger(id);
    out.WriteInteger(int32_t(payload.size()));
    records.WriteBuffer(payload.data(), payload.size());
  }
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  records.SetPosition(0);
  for (size_t i = 0; i < stored.size(); ++i) events.Add(TEventsReader::ReadItem(&records));
  ASSERT_EQ(events.Count(), 5);
  EXPECT_EQ(GetEventsItemID(*events.GetItem(2)), 1041);

  TEvents back;
  ASSERT_EQ(Read(Recording(events), back), TEventsReaderResult::Ok);
  ASSERT_EQ(back.Count(), 5);
  TMemoryStream again;
  // Item 0 is the new document, so items 1 to 4 must give back the four stored records in order.
  for (int32_t i = 1; i < back.Count(); ++i) ASSERT_TRUE(TEventsWriter::WriteItem(back.GetItem(i), &again));
  EXPECT_EQ(again.Bytes(), records.Bytes());
  EXPECT_TRUE(TEventsLoader::CheckEvents(&back));
  // A recording whose new document is of a kind no one registered is accepted too.
  TEvents unknownStart;
  unknownStart.Add(std::make_unique<TUnknownEventsItem>(1000, Bytes{0, 0, 0, 0}));
  EXPECT_TRUE(TEventsLoader::CheckEvents(&unknownStart));
  // A clone of an unknown item keeps its ID and its raw bytes.
  std::unique_ptr<TEventsItem> copy = CloneEventsItem(*back.GetItem(3));
  ASSERT_TRUE(copy);
  EXPECT_EQ(GetEventsItemID(*copy), 2014);
  EXPECT_EQ(static_cast<TUnknownEventsItem*>(copy.get())->Bytes(), Bytes(300, 0xA5));
}

TEST_F(RecordingTest, SaverEmbedsPresetsOnlyInTheFileAndProtectsOnRequest) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  // Papers 5 and 6 have presets, paper 5 is used twice, and paper 200 has none. So two presets are
  // embedded: 7 items are read back, while the list itself keeps its 5.
  for (uint32_t n : {5u, 6u, 5u, 200u}) {
    auto fill = TFillRectTestItem::Create();
    fill->FPaper = TEventsGUIDHelper::Create(Guid(n));
    events.Add(std::move(fill));
  }
  auto progress = std::make_shared<TFakeProgress>();
  TEventsSaver saver(progress, std::make_shared<TFakeLocalization>(), std::make_shared<TFakePresets>());
  ASSERT_TRUE(saver.SaveToFile(&events, 3, PathOf("r.vle"), TEventsProtectionKind::Password, true));
  EXPECT_EQ(events.Count(), 5);
  EXPECT_FALSE(progress->Visible);
  EXPECT_EQ(progress->Texts, std::vector<std::string>{"Writing file"});
  TEvents back;
  EXPECT_EQ(TEventsReader(&back).ReadVLE(PathOf("r.vle"), {}), TEventsReaderResult::Ok);
  ASSERT_EQ(back.Count(), 7);
  // Each preset went to the front: the later-used one first.
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(static_cast<TPaperTestItem*>(back.GetItem(0))->FID), Guid(6));
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(static_cast<TPaperTestItem*>(back.GetItem(1))->FID), Guid(5));
  EXPECT_EQ(back.Protection().Kind(), TEventsProtectionKind::Full);
}

TEST_F(RecordingTest, LoaderChecksForANewDocumentAndReportsFailures) {
  auto dialogs = std::make_shared<TFakeDialogs>();
  TEventsLoader loader(dialogs, std::make_shared<TFakeProgress>(), std::make_shared<TFakeLocalization>());
  // With 9 fills, the new document is the tenth item and the file loads. With 10 fills it is the
  // eleventh, and loading fails with one message box. The history count is read either way.
  for (int32_t place : {9, 10}) {
    TEvents events;
    for (int32_t i = 0; i < place; ++i) events.Add(FillRectItem(0, TRect{}, 0));
    events.Add(NewDocumentItem("Doc", 3, 2));
    ASSERT_TRUE(TEventsWriter(&events, &events.Protection()).WriteVLE(PathOf("r.vle"), 7, {}));
    TEvents back;
    int32_t history = 0;
    EXPECT_EQ(loader.LoadFromFile(PathOf("r.vle"), &back, history), place == 9) << place;
    EXPECT_EQ(history, 7);
  }
  EXPECT_EQ(dialogs->Boxes, std::vector<std::string>{"Cannot read the file \"r.vle\"."});
  std::ofstream(PathOf("junk.vle")) << "not a recording at all";
  TEvents back;
  int32_t history = 0;
  EXPECT_FALSE(loader.LoadFromFile(PathOf("junk.vle"), &back, history));
  EXPECT_EQ(dialogs->Boxes.back(), "Cannot read the file \"junk.vle\".");
}

// Twelve distinct papers put twelve presets in front, so the new document sits at index 12, past
// the place the 10 fills above reached. The loader still accepts it, and 1 + 12 + 12 gives 25
// items. Saver and loader also run with null progress and localization.
TEST_F(RecordingTest, ManyEmbeddedPresetsDoNotHideTheNewDocument) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  for (uint32_t n = 1; n <= 12; ++n) {
    auto fill = TFillRectTestItem::Create();
    fill->FPaper = TEventsGUIDHelper::Create(Guid(n));
    events.Add(std::move(fill));
  }
  TEventsSaver saver(nullptr, nullptr, std::make_shared<TFakePresets>());
  ASSERT_TRUE(saver.SaveToFile(&events, 1, PathOf("many.vle"), TEventsProtectionKind::None, true));
  TEventsLoader loader(std::make_shared<TFakeDialogs>(), nullptr, nullptr);
  TEvents back;
  int32_t history = 0;
  ASSERT_TRUE(loader.LoadFromFile(PathOf("many.vle"), &back, history));
  EXPECT_EQ(back.Count(), 25);
}

}  // namespace
}  // namespace velvorin::recording_testing
