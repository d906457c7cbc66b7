#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "files/events/Migrator.h"
#include "files/events/Reader.h"
#include "files/events/VLEFileFormat.h"
#include "files/events/Writer.h"
#include "files/events/tests/RecordingItems.h"

namespace velvorin::recording_testing {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t Key = 0x5C;

// A recording of the previous generation, chunk by chunk.
class TVersion1File {
 public:
  TVersion1File() {
    TEventsFileInformation information;
    information.Init(false, Key);
    information.Version = 1;
    information.Hash = information.ComputeHash();
    Add(&information, sizeof information);
    Record(3, Bytes(26, 7));
    Record(4, {9, 0, 0, 0});
  }
  void Record(uint8_t Kind, const Bytes& Payload) {
    const TEventsFileRecord record{Kind, int32_t(Payload.size())};
    Add(&record, sizeof record);
    Add(Payload.data(), Payload.size());
    ++FCount;
  }
  void Chunk(uint8_t Id, const Bytes& Data) {
    Bytes payload{Id};
    const int32_t size = int32_t(Data.size());
    payload.insert(payload.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 4);
    payload.insert(payload.end(), Data.begin(), Data.end());
    for (uint8_t& byte : payload) byte ^= Key;
    Record(2, payload);
  }
  Bytes Bytes_() const {
    const TEventsFileHeader header = InitEventsFileHeader(FCount);
    Bytes file(reinterpret_cast<const uint8_t*>(&header), reinterpret_cast<const uint8_t*>(&header) + 8);
    file.insert(file.end(), FBody.begin(), FBody.end());
    return file;
  }
  void Save(const std::string& Name) const {
    const Bytes bytes = Bytes_();
    std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

 private:
  void Add(const void* Data, size_t Size) {
    FBody.insert(FBody.end(), static_cast<const uint8_t*>(Data), static_cast<const uint8_t*>(Data) + Size);
  }
  Bytes FBody;
  int32_t FCount = 0;
};

Bytes Text(const std::string& Text) {
  Bytes b(510, 0);
  for (size_t i = 0; i < Text.size(); ++i) b[2 * i] = uint8_t(Text[i]);
  return b;
}
void Append(Bytes& B, const Bytes& More) { B.insert(B.end(), More.begin(), More.end()); }
Bytes Int(int32_t V) { return Bytes(reinterpret_cast<uint8_t*>(&V), reinterpret_cast<uint8_t*>(&V) + 4); }

Bytes NewImageChunk() {
  Bytes data = Text("Old");
  Append(data, Int(64));
  Append(data, Int(48));
  Append(data, Int(150));
  Append(data, {4, 1, 2, 3});
  return data;
}

// The converted file's item records: ID and payload.
std::vector<std::pair<int32_t, Bytes>> ItemsOf(const std::string& Name, int32_t* Count = nullptr) {
  std::ifstream in(Name, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::pair<int32_t, Bytes>> items;
  if (Count) std::memcpy(Count, &file[4], 4);
  for (size_t at = 17; at + 5 <= file.size();) {
    TEventsFileRecord record;
    std::memcpy(&record, &file[at], 5);
    at += 5;
    if (record.Kind == 2) {
      Bytes payload(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + size_t(record.Size)));
      for (uint8_t& byte : payload) byte ^= Key;
      int32_t id;
      std::memcpy(&id, payload.data(), 4);
      items.emplace_back(id, Bytes(payload.begin() + 8, payload.end()));
    }
    at += size_t(record.Size);
  }
  return items;
}

bool Contains(const Bytes& Payload, const std::string& Text) {
  Bytes units;
  for (char c : Text) units.push_back(uint8_t(c)), units.push_back(0);
  return std::search(Payload.begin(), Payload.end(), units.begin(), units.end()) != Payload.end();
}

class MigratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRecordingItems();
    const char* tmp = std::getenv("TMPDIR");
    Folder = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") /
             ("mig-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }
  std::string PathOf(const std::string& Name) const { return (Folder / Name).string(); }
  std::filesystem::path Folder;
};

TEST_F(MigratorTest, CurrentRecordingIsReadAsItIs) {
  TEvents events;
  events.Add(NewDocumentItem("Doc", 3, 2));
  ASSERT_TRUE(TEventsWriter(&events, nullptr).WriteVLE(PathOf("new.vle"), 1, {}));
  TEventsMigrator migrator(PathOf("new.vle"));
  EXPECT_EQ(migrator.FileName(), PathOf("new.vle"));
}

TEST_F(MigratorTest, GradientFillTakesThePresetOfTheInformationChunk) {
  TVersion1File file;
  file.Chunk(10, NewImageChunk());
  Bytes preset{3, 0, 0, 0, 0};
  const TGUID gradient{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  Append(preset, Bytes(reinterpret_cast<const uint8_t*>(&gradient), reinterpret_cast<const uint8_t*>(&gradient) + 16));
  Append(preset, {0, 0, 2, 0, 9, 9});
  file.Chunk(3, preset);
  Bytes fill = Int(0);
  Append(fill, {6, 200, 1});
  file.Chunk(21, fill);
  file.Save(PathOf("old.vle"));
  std::string converted;
  {
    TEventsMigrator migrator(PathOf("old.vle"));
    converted = migrator.FileName();
    ASSERT_NE(converted, PathOf("old.vle"));
    int32_t count = 0;
    const auto items = ItemsOf(converted, &count);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].first, 1000);
    EXPECT_EQ(items[1].first, 1041);
    const Bytes& payload = items[1].second;
    EXPECT_NE(std::search(payload.begin(), payload.end(), reinterpret_cast<const uint8_t*>(&gradient),
                          reinterpret_cast<const uint8_t*>(&gradient) + 16),
              payload.end());
    // The converted new-document item reads as the current class.
    TEvents events;
    TEventsReader reader(&events);
    ASSERT_EQ(reader.ReadVLE(converted, {}), TEventsReaderResult::Ok);
    EXPECT_EQ(reader.HistoryCount(), 9);
    auto* doc = dynamic_cast<TNewDocumentTestItem*>(events.GetItem(0));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->FName, "Old");
    EXPECT_EQ(doc->FWidth, 64);
  }
  EXPECT_FALSE(std::filesystem::exists(converted));
}

TEST_F(MigratorTest, CountersNameLayersAndSelections) {
  TVersion1File file;
  file.Chunk(10, NewImageChunk());
  Bytes paste{7};
  Append(paste, Int(0));
  file.Chunk(20, paste);
  file.Chunk(20, paste);
  Bytes save{1};
  Append(save, Int(0));
  Append(save, Int(0));
  file.Chunk(16, save);
  Bytes select{8};
  Append(select, Int(0));
  Append(select, Int(0));
  file.Chunk(16, select);
  Bytes move{7};
  Append(move, Int(3));
  Append(move, Int(1));
  Append(move, Int(0));
  file.Chunk(14, move);
  file.Chunk(99, {1, 2, 3});
  file.Save(PathOf("old.vle"));
  TEventsMigrator migrator(PathOf("old.vle"));
  const auto items = ItemsOf(migrator.FileName());
  ASSERT_EQ(items.size(), 6u);
  EXPECT_TRUE(Contains(items[1].second, "Layer 2"));
  EXPECT_TRUE(Contains(items[2].second, "Layer 3"));
  EXPECT_TRUE(Contains(items[3].second, "Selection 1"));
  EXPECT_TRUE(Contains(items[4].second, "Selection 2"));
  EXPECT_EQ(items[5].first, 1017);
  // Direction SendBackward (0) is the last of the four properties.
  EXPECT_EQ(items[5].second.back(), 0);
}

TEST_F(MigratorTest, DamagedFilesAreNotConvertedAndLeaveNothingBehind) {
  auto temporaries = [] {
    const char* tmp = std::getenv("TMPDIR");
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp && *tmp ? tmp : "/tmp"))
      n += e.path().filename().string().rfind("velvorin-events-", 0) == 0;
    return n;
  };
  const size_t before = temporaries();
  TVersion1File shortChunk;
  shortChunk.Chunk(10, Bytes(20, 1));
  shortChunk.Save(PathOf("short.vle"));
  TVersion1File negative;
  negative.Chunk(10, NewImageChunk());
  Bytes bytes = negative.Bytes_();
  const int32_t back = -40;
  std::memcpy(&bytes[17 + 5 + 26 + 5 + 4 + 1], &back, 4);
  std::ofstream(PathOf("negative.vle"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 std::streamsize(bytes.size()));
  for (const char* name : {"short.vle", "negative.vle"}) {
    TEventsMigrator migrator(PathOf(name));
    EXPECT_EQ(migrator.FileName(), PathOf(name)) << name;
    TEvents events;
    EXPECT_EQ(TEventsReader(&events).ReadVLE(migrator.FileName(), {}), TEventsReaderResult::Unsupported);
  }
  EXPECT_EQ(temporaries(), before);
}

TEST_F(MigratorTest, DamagedVersion1RecordingsNeverCrashOrLitter) {
  TVersion1File file;
  file.Chunk(10, NewImageChunk());
  Bytes fill = Int(2);
  Append(fill, {6, 200, 1, 1, 2, 3, 4, 5, 6});
  file.Chunk(29, fill);
  Bytes task{7};
  Append(task, Int(3));
  Append(task, Int(1));
  Append(task, Int(0));
  file.Chunk(14, task);
  file.Chunk(17, Text("Sel"));
  const Bytes original = file.Bytes_();
  const std::string name = PathOf("damaged.vle");
  auto attempt = [&](const Bytes& Bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
    std::string converted;
    {
      TEventsMigrator migrator(name);
      converted = migrator.FileName();
      TEvents events;
      TEventsReader(&events).ReadVLE(converted, {});
    }
    if (converted != name) EXPECT_FALSE(std::filesystem::exists(converted));
  };
  for (size_t length = 0; length <= original.size(); length += length < 120 ? 1 : 13)
    attempt(Bytes(original.begin(), original.begin() + std::ptrdiff_t(length)));
  std::mt19937 random(1905);
  for (int trial = 0; trial < 150; ++trial) {
    Bytes bytes = original;
    for (int i = 0; i < 3; ++i) bytes[random() % bytes.size()] = uint8_t(random());
    if (trial % 3 == 0) {
      const int32_t huge = (trial % 2) ? -7 : 0x7FFFFFF0;
      std::memcpy(&bytes[8 + random() % (bytes.size() - 12)], &huge, 4);
    }
    attempt(bytes);
  }
}

}  // namespace
}  // namespace velvorin::recording_testing
