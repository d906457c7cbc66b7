// The shortcut set and its file: reading, refusing damaged and hostile files (and
// surviving random ones), falling back to the default set, writing the user's file
// as a whole, and the ids targets are named by.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Folders.h"
#include "services/ApplicationFolders.h"
#include "testing/PrivateUserFolders.h"
#include "services/Hash.h"
#include "testing/FuzzSettings.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/mainwindow/shortcuts/KeyboardShortcuts.h"
#include "ui/mainwindow/shortcuts/ShortcutsFile.h"

namespace velvorin {
namespace {

using K = TKeyboardShortcutKind;

// Writes into memory and returns the raw bytes; the writer must succeed, so an empty list fails
// the calling test.
std::string Bytes(const std::vector<TKeyboardShortcut>& Shortcuts) {
  TMemoryStream stream;
  EXPECT_TRUE(TKeyboardShortcutsVKSWriter(&stream).WriteFile(Shortcuts));
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Items receives whatever the reader holds, which is empty after a refusal.
bool Read(const std::string& File, std::vector<TKeyboardShortcut>* Items = nullptr) {
  std::istringstream in(File);
  TKeyboardShortcutsVKSReader reader(&in);
  const bool ok = reader.ReadFile();
  if (Items) *Items = reader.Items();
  return ok;
}

// Builds an 8-byte header from any magic, version and count; the count goes through uint32_t, so
// -1 becomes four 0xFF bytes.
std::string Header(const char* Magic, uint8_t Version, int32_t Count) {
  std::string bytes(Magic, 3);
  bytes.push_back(static_cast<char>(Version));
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((uint32_t(Count) >> (8 * i)) & 0xFF));
  return bytes;
}

// One record of each kind, a 29-byte file.
const std::vector<TKeyboardShortcut> Sample = {
    {GetShortcutIdOfName("MenuSelectAll"), K::Menu, 0x4041},
    {GetToolShortcutId(TToolName::Brush), K::Tool, 'B'},
    {GetCustomShortcutId(TKeyboardShortcutsCustom::SwapColors), K::Custom, 'X'},
};

TEST(ShortcutsFileTest, WrittenAndReadBackAsPackedRecords) {
  const std::string file = Bytes(Sample);
  // 8 + 7 * 3 = 29 bytes.
  EXPECT_EQ(file.size(), 8u + 7u * Sample.size());
  EXPECT_EQ(file.substr(0, 4), std::string("VKS\x06", 4));
  std::vector<TKeyboardShortcut> items;
  ASSERT_TRUE(Read(file, &items));
  EXPECT_EQ(items, Sample);
  TMemoryStream empty;
  // An empty set is refused, and nothing at all reaches the stream.
  EXPECT_FALSE(TKeyboardShortcutsVKSWriter(&empty).WriteFile({}));
  EXPECT_EQ(empty.Size(), 0);
}

TEST(ShortcutsFileTest, DamagedAndHostileFilesAreRefusedAsAWhole) {
  const std::string good = Bytes(Sample);
  struct TCase {
    const char* What;
    std::string File;
  };
  std::string kind3 = good;
  // Offset 8 + 7 + 4 is the kind byte of the second record; 3 is above Custom.
  kind3[8 + 7 + 4] = 3;
  // Each case breaks exactly one rule of an otherwise good file; good.substr(8) is its three
  // records.
  const TCase cases[] = {
      {"header only, count 0", Header("VKS", 6, 0)},
      {"small-letter magic", "vks" + good.substr(3)},
      {"version 5", Header("VKS", 5, 3) + good.substr(8)},
      {"negative count", Header("VKS", 6, -1) + good.substr(8)},
      {"count larger than the records", Header("VKS", 6, 4) + good.substr(8)},
      {"a count of 2^31 - 1 on three records", Header("VKS", 6, 0x7FFFFFFF) + good.substr(8)},
      {"bytes after the last record", good + "x"},
      {"a record cut short", good.substr(0, good.size() - 1)},
      {"kind 3", kind3},
      {"empty", ""},
  };
  for (const TCase& c : cases) EXPECT_FALSE(Read(c.File)) << c.What;
}

// Random damage never crashes the reader, and what it accepts is a whole file.
TEST(ShortcutsFileTest, FuzzMutatedFiles) {
  std::mt19937 random(testing::FuzzSeed(33));
  const std::string good = Bytes(Sample);
  for (int round = 0; round < testing::FuzzCount(3000); ++round) {
    std::string file = good;
    // One to four edits per round, each an overwrite, a cut or an append.
    const int edits = 1 + int(random() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (random() % 3) {
        case 0:
          // Overwrites one byte at random.
          file[random() % file.size()] = static_cast<char>(random());
          break;
        case 1:
          // Cuts the file to a random length, possibly to nothing.
          file.resize(random() % (file.size() + 1));
          break;
        default:
          // Appends up to eight copies of one random byte.
          file.append(random() % 9, static_cast<char>(random()));
      }
      // Keeps the file non-empty, so the modulo by file.size() in the next overwrite never divides
      // by zero.
      if (file.empty()) file = "V";
    }
    std::vector<TKeyboardShortcut> items;
    // Refused files need no check; only what the reader accepts is examined.
    if (!Read(file, &items)) continue;
    EXPECT_EQ(file.size(), 8 + 7 * items.size());
    for (const TKeyboardShortcut& s : items) EXPECT_LE(static_cast<int>(s.Kind), 2);
  }
}

// Files from a folder the test owns: the user's file on disk, the default set given.
class TResources : public IStandardResources {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& FileName) override {
    // The default name counts as present only when the test gave default bytes; every other name
    // is looked up on disk.
    return FileName == GetDefaultKeyboardShortcutsFileName() ? !Default.empty() : FileExists(FileName);
  }
  std::unique_ptr<std::istream> Load(const std::string& FileName) override {
    // The default set comes from memory, any other file from disk.
    if (FileName == GetDefaultKeyboardShortcutsFileName()) return std::make_unique<std::istringstream>(Default);
    return std::make_unique<std::ifstream>(FileName, std::ios::binary);
  }
  // Copying always fails, so nothing reaches the user folder through Copy.
  bool Copy(const std::string&, const std::string&) override { return false; }
  std::string Default;
};

// Each case writes the user's shortcuts file in user folders of its own.
class KeyboardShortcutsTest : public ::testing::Test {
 protected:
  // The default set is a single eraser record on 'E', told apart from Sample by that value.
  void SetUp() override { Resources->Default = Bytes({{GetToolShortcutId(TToolName::Eraser), K::Tool, 'E'}}); }
  // Creates the folder first; binary mode keeps the bytes unchanged, and the stream truncates any
  // earlier file.
  void WriteUserFile(const std::string& Bytes) {
    std::filesystem::create_directories(ExtractFileDir(GetKeyboardShortcutsFileName()));
    std::ofstream(GetKeyboardShortcutsFileName(), std::ios::binary) << Bytes;
  }
  testing::TPrivateUserFolders Folders;
  std::shared_ptr<TResources> Resources = std::make_shared<TResources>();
};

TEST_F(KeyboardShortcutsTest, TheUsersFileWinsAndADamagedOneFallsBackToTheDefault) {
  TKeyboardShortcuts set(Resources);
  set.Initialize();
  // No user file yet, so the default set is loaded.
  ASSERT_EQ(set.GetShortcuts().size(), 1u) << "no user file: the default set";
  EXPECT_EQ(set.GetShortcut(0).Value, 'E');

  WriteUserFile(Bytes(Sample));
  TKeyboardShortcuts user(Resources);
  user.Initialize();
  EXPECT_EQ(user.GetShortcuts(), Sample);

  // A header with count 0 is refused, so the set falls back to the default.
  WriteUserFile(Header("VKS", 6, 0));
  TKeyboardShortcuts damaged(Resources);
  damaged.Initialize();
  EXPECT_EQ(damaged.GetShortcut(0).Value, 'E');
}

// The user's file as start-up reads it: damaged at random, it never stops the set
// from starting; what starts is the whole file or the default set.
TEST_F(KeyboardShortcutsTest, MutatedUserFilesStartWithTheirOwnOrTheDefaultSet) {
  std::mt19937 random(testing::FuzzSeed(77));
  const std::string good = Bytes(Sample);
  for (int round = 0; round < testing::FuzzCount(300); ++round) {
    std::string file = good;
    switch (random() % 3) {
      case 0:
        file[random() % file.size()] = static_cast<char>(random());
        break;
      case 1:
        file.resize(random() % (file.size() + 1));
        break;
      default:
        // Inserts one to seven copies of a random byte at a random place.
        file.insert(random() % file.size(), std::string(1 + random() % 7, static_cast<char>(random())));
    }
    WriteUserFile(file);
    TKeyboardShortcuts set(Resources);
    ASSERT_NO_THROW(set.Initialize()) << "round " << round;
    std::vector<TKeyboardShortcut> read;
    // The expected set is whatever the reader accepts with at least one record, and otherwise the
    // default.
    if (Read(file, &read) && !read.empty())
      EXPECT_EQ(set.GetShortcuts(), read) << "round " << round;
    else
      EXPECT_EQ(set.GetShortcuts(),
                (std::vector<TKeyboardShortcut>{{GetToolShortcutId(TToolName::Eraser), K::Tool, 'E'}}))
          << "round " << round;
  }
}

TEST_F(KeyboardShortcutsTest, ReleaseReplacesTheUsersFileAsAWhole) {
  // A 4096-byte file of junk, longer than what Release writes.
  WriteUserFile(std::string(4096, 'x'));
  TKeyboardShortcuts set(Resources);
  set.SetShortcuts(Sample);
  set.Release();
  std::ifstream in(GetKeyboardShortcutsFileName(), std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), {});
  // Every byte of the old, longer file is gone.
  EXPECT_EQ(written, Bytes(Sample)) << "nothing left of the longer file before";
  // Nothing but the file itself in its folder: the temporary file was renamed.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ExtractFileDir(GetKeyboardShortcutsFileName())))
    files += entry.path().filename().string().find("Keyboard Shortcuts") == 0;
  EXPECT_EQ(files, 1);

  // An empty set leaves an empty file, and the next start takes the default set.
  set.SetShortcuts({});
  set.Release();
  EXPECT_EQ(std::filesystem::file_size(GetKeyboardShortcutsFileName()), 0u);
  TKeyboardShortcuts next(Resources);
  next.Initialize();
  // The empty file is refused on start, so the default set is taken.
  EXPECT_EQ(next.GetShortcut(0).Value, 'E');
}

TEST_F(KeyboardShortcutsTest, LookupsFindTheFirstMatch) {
  TKeyboardShortcuts set(Resources);
  // The first two records share 0x4041; the third carries a tool id under the Custom kind.
  set.SetShortcuts({{1, K::Menu, 0x4041}, {2, K::Tool, 0x4041}, {GetToolShortcutId(TToolName::Brush), K::Custom, 'B'}});
  // Of the two matches, the earlier index, 0, is returned.
  EXPECT_EQ(set.FindShortcut(TShortCut(0x4041)), 0);
  // -1 means no match.
  EXPECT_EQ(set.FindShortcut(TShortCut(0x4042)), -1);
  EXPECT_EQ(set.FindShortcutById(GetToolShortcutId(TToolName::Brush)), 2) << "whatever the kind byte says";
  // Index 3 is past the three records and throws.
  EXPECT_THROW(set.GetShortcut(3), std::out_of_range);
}

TEST(ShortcutIdsTest, NamesAndTheToolsThatTakeShortcuts) {
  // The expected id is fixed here; file records store these ids.
  EXPECT_EQ(GetToolShortcutId(TToolName::Brush), 0x9A1FC9A0u);
  EXPECT_EQ(GetToolShortcutName(TToolName::Brush), "ToolBrush");
  EXPECT_EQ(GetCustomShortcutName(TKeyboardShortcutsCustom::SwapColors), "CustomSwapColors");
  // An empty name gives id 0.
  EXPECT_EQ(GetShortcutIdOfName(""), 0u);
  for (TToolName tool :
       {TToolName::Unknown, TToolName::Playback, TToolName::LayerTransform, TToolName::SelectionTransform})
    EXPECT_FALSE(IsToolShortcutAllowed(tool));
  EXPECT_TRUE(IsToolShortcutAllowed(TToolName::Eraser));
  // A tool given by a raw value that is not among the refused tools is allowed.
  EXPECT_TRUE(IsToolShortcutAllowed(static_cast<TToolName>(40)));
}

}  // namespace
}  // namespace velvorin
