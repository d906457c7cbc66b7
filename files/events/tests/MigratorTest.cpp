/*
 * Tests TEventsMigrator, which takes a recording path and gives through FileName the file to read:
 * the same path for a current recording, or a different path holding a converted copy of a
 * version-1 recording built with TVersion1File. ItemsOf parses the converted output by hand,
 * walking its record headers and unmasking item payloads, so the checks do not rely on the reader.
 * Each test works in its own folder under TMPDIR, which SetUp recreates and TearDown removes. The
 * damage tests also watch the shared temporary folder for leftover files.
 */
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
#include "files/events/tests/Version1File.h"

namespace velvorin::recording_testing {
namespace {

// The converted file's item records: ID and payload.
std::vector<std::pair<int32_t, Bytes>> ItemsOf(const std::string& Name, int32_t* Count = nullptr) {
  // Reads the whole file into memory. The record count is the int32 at offset 4, and records start
  // after a 17-byte header.
  std::ifstream in(Name, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), {});
  std::vector<std::pair<int32_t, Bytes>> items;
  if (Count) std::memcpy(Count, &file[4], 4);
  // Each record is a 5-byte header (Kind, Size) followed by Size bytes of body. The loop stops
  // once fewer than 5 bytes remain, and records of any kind other than 2 are passed over by their
  // Size.
  for (size_t at = 17; at + 5 <= file.size();) {
    TEventsFileRecord record;
    std::memcpy(&record, &file[at], 5);
    at += 5;
    if (record.Kind == 2) {
      Bytes payload(file.begin() + std::ptrdiff_t(at), file.begin() + std::ptrdiff_t(at + size_t(record.Size)));
      // Item bodies are stored XOR-masked with Key. After unmasking, the first int32 is the item
      // ID, and the 8 bytes dropped below are that ID and the int32 after it.
      for (uint8_t& byte : payload) byte ^= Key;
      int32_t id;
      std::memcpy(&id, payload.data(), 4);
      items.emplace_back(id, Bytes(payload.begin() + 8, payload.end()));
    }
    at += size_t(record.Size);
  }
  return items;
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

// Chunks become items of the classes registered for their IDs, set through those
// classes' property tables (the conversion of each chunk kind, and a replay of a
// converted recording, are tested with the program's command classes in
// commands/tests/MigratedRecordingTest.cpp). Here only the test classes are
// registered: an ID without a class, or a class that does not publish a converted
// value, gives no item, and the rest of the file still converts.
TEST_F(MigratorTest, ChunksConvertOnlyThroughTheClassesRegisteredForThem) {
  TVersion1File file;
  file.Chunk(10, NewImageChunk());
  Bytes fill = Int(0);
  Append(fill, {6, 200, 1});
  file.Chunk(21, fill);
  file.Save(PathOf("old.vle"));
  TEventsMigrator migrator(PathOf("old.vle"));
  const std::string converted = migrator.FileName();
  // A different path means a converted copy was written, even though no chunk gave an item.
  ASSERT_NE(converted, PathOf("old.vle"));
  int32_t count = -1;
  EXPECT_TRUE(ItemsOf(converted, &count).empty());
  // The protection and history-count records are still carried over.
  EXPECT_EQ(count, 2);
}

// Builds two damaged version-1 files: one whose chunk 10 holds 20 arbitrary bytes, and one with
// -40 written at a computed offset inside its image chunk. Each must come back under its own path,
// which the reader then refuses as Unsupported. The number of temporary-folder entries with the
// checked prefix must be the same afterwards as before.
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

// Feeds the migrator truncated and randomly damaged copies of a valid version-1 file. The read
// result is ignored: the test only requires that nothing crashes and that no converted copy is
// left.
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
  // The inner block ends the migrator's lifetime before the check, so a converted file still
  // present afterwards outlived its migrator.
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
  // Tries every length from 0 to 120 one by one, then steps by 13: 0, 1, …, 120, 133, 146, up to
  // the full size.
  for (size_t length = 0; length <= original.size(); length += length < 120 ? 1 : 13)
    attempt(Bytes(original.begin(), original.begin() + std::ptrdiff_t(length)));
  std::mt19937 random(1905);
  for (int trial = 0; trial < 150; ++trial) {
    Bytes bytes = original;
    for (int i = 0; i < 3; ++i) bytes[random() % bytes.size()] = uint8_t(random());
    // Every third trial also writes an extreme int32: trials 0, 6 and 12 get 0x7FFFFFF0, and
    // trials 3, 9 and 15 get -7. The offset is 8 plus random() modulo (size - 12), so it lies in
    // [8, size - 5] and all four bytes stay inside the file.
    if (trial % 3 == 0) {
      const int32_t huge = (trial % 2) ? -7 : 0x7FFFFFF0;
      std::memcpy(&bytes[8 + random() % (bytes.size() - 12)], &huge, 4);
    }
    attempt(bytes);
  }
}

}  // namespace
}  // namespace velvorin::recording_testing
