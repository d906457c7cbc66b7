/*
 * Tests TResourcesStorage, a single container file of named entries. AddFile writes the entries
 * and GetFile reads each back as a read-only stream; the file also tests the RC4 and XOR ciphers
 * and the key-text setting. The fixture gives each test process its own temporary folder, and
 * Write builds a container whose entries cycle through the attribute bits 0 to 3. Later tests copy
 * a good container's bytes, then change bytes at fixed positions, truncate it or append random
 * data. They check that Open refuses the file or skips the bad records, and that reads never go
 * past an entry's size.
 */
#include "services/ResourcesStorage.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "services/CipherKeys.h"

namespace velvorin {
namespace {

namespace fs = std::filesystem;
using TAttributes = TResourcesStorageFileAttributes;
using TAttr = TResourcesStorageFileAttribute;

// Copies everything up to the stream's end through its buffer. The result therefore also shows
// where a GetFile stream stops.
std::string ReadAll(std::istream& Stream) {
  std::stringstream text;
  text << Stream.rdbuf();
  return text.str();
}

std::string FileBytes(const std::string& Path) {
  std::ifstream file(Path, std::ios::binary);
  return ReadAll(file);
}

void WriteBytes(const std::string& Path, const std::string& Bytes) {
  // The temporary ofstream is flushed and closed at the end of this statement, so the file is
  // complete before the next Open.
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Bytes;
}

class ResourcesStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side apart. Removing FFile makes every
    // Create start from no file.
    FFolder = fs::temp_directory_path().string() + "/resources-" + std::to_string(::getpid());
    fs::create_directories(FFolder);
    FFile = FFolder + "/Resources.dat";
    fs::remove(FFile);
  }
  void TearDown() override { fs::remove_all(FFolder); }
  // A container with the given files, each stored with every attribute combination in turn.
  void Write(const std::vector<std::pair<std::string, std::string>>& Files) {
    TResourcesStorage storage;
    ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Create));
    int i = 0;
    for (const auto& [name, content] : Files) {
      std::istringstream input(content);
      // i++ % 4 gives the bits 0, 1, 2, 3, 0, … in turn. With five files, the fifth reuses bits 0.
      // A failure names the file.
      ASSERT_TRUE(storage.AddFile(name, input, TAttributes::FromBits(i++ % 4))) << name;
    }
  }
  std::string FFolder, FFile;
};

TEST(ResourcesCipherTest, KnownAnswersOfBothCiphers) {
  const std::string plain = "Velvorin resources";
  std::vector<uint8_t> bytes(plain.begin(), plain.end());
  // The expected bytes are a fixed known answer. Encrypting a fresh copy a second time must give
  // the same bytes, so no keystream position carries over between calls.
  TResourcesStorageRC4Encryption rc4(ResourcesKeyTextDefault);
  rc4.Encrypt(bytes.data(), bytes.size());
  const uint8_t expected[] = {0x92, 0xb7, 0xda, 0xbc, 0x05, 0x1e, 0x53, 0xfe, 0xfa,
                              0x18, 0xd2, 0xb2, 0xe6, 0x4f, 0x2e, 0x2b, 0x7b, 0xa4};
  EXPECT_EQ(bytes, std::vector<uint8_t>(std::begin(expected), std::end(expected)));
  // Every call starts from the same state.
  std::vector<uint8_t> again(plain.begin(), plain.end());
  rc4.Encrypt(again.data(), again.size());
  EXPECT_EQ(again, bytes);
  rc4.Decrypt(bytes.data(), bytes.size());
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), plain);

  EXPECT_EQ(TResourcesStorageXorEncryption(ResourcesKeyTextDefault).Key(), 168);
  EXPECT_EQ(TResourcesStorageXorEncryption::KeyOf(u""), 42);  // 0 is never a key
}

TEST(ResourcesCipherTest, KeyTextFollowsItsSetting) {
  // With the variable unset, the default text is returned. setenv overwrites any value, and
  // unsetenv restores the default for the tests after it. The messages key is not changed by the
  // resources setting.
  EXPECT_EQ(ResourcesKeyText(), ResourcesKeyTextDefault);
  ::setenv(ResourcesKeySetting, "{other}", 1);
  EXPECT_EQ(ResourcesKeyText(), "{other}");
  ::unsetenv(ResourcesKeySetting);
  EXPECT_EQ(MessagesKeyText(), MessagesKeyTextDefault);
}

TEST_F(ResourcesStorageTest, FilesComeBackByNameWhateverTheirAttributes) {
  // The entries cover backslash paths, embedded NUL bytes, a 200000-byte entry, an empty entry and
  // non-ASCII names, so each attribute combination is read back.
  const std::string big(200000, 'q');
  Write({{"Brushes\\Pencil\\a.xml", "<a/>"}, {"Papers\\Rough.pap", std::string("PA2\0\1\2", 6)},
         {"Messages.dat", big}, {"empty.txt", ""}, {"Ünïcödé\\名前.txt", "utf"}});
  TResourcesStorage storage;
  ASSERT_TRUE(storage.IsResourcesStorage(FFile));
  ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  EXPECT_FALSE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));  // already open
  EXPECT_EQ(storage.Files().size(), 5u);
  EXPECT_TRUE(storage.FileExists("Papers\\Rough.pap"));
  EXPECT_FALSE(storage.FileExists("papers\\rough.pap"));  // names are case-sensitive
  EXPECT_EQ(ReadAll(*storage.GetFile("Brushes\\Pencil\\a.xml")), "<a/>");
  EXPECT_EQ(ReadAll(*storage.GetFile("Papers\\Rough.pap")), std::string("PA2\0\1\2", 6));
  EXPECT_EQ(ReadAll(*storage.GetFile("Messages.dat")), big);
  EXPECT_EQ(ReadAll(*storage.GetFile("empty.txt")), "");
  EXPECT_EQ(ReadAll(*storage.GetFile("Ünïcödé\\名前.txt")), "utf");
  EXPECT_EQ(storage.GetFile("missing"), nullptr);

  // The stream lives on after the container closes, and stops at its own end.
  auto stream = storage.GetFile("Brushes\\Pencil\\a.xml");
  // The first Close succeeds; the second returns false because nothing is open.
  EXPECT_TRUE(storage.Close());
  EXPECT_FALSE(storage.Close());
  EXPECT_EQ(stream->Size(), 4u);
  char buffer[64];
  stream->read(buffer, sizeof buffer);
  EXPECT_EQ(stream->gcount(), 4);
  stream->clear();
  // The read that hit the end set failbit and eofbit, so clear comes before seeking. Seeking -2
  // from the end of the 4-byte entry lands at position 2, which leaves "/>".
  stream->seekg(-2, std::ios::end);
  EXPECT_EQ(ReadAll(*stream), "/>");
  stream->clear();
  stream->seekg(1, std::ios::beg);
  EXPECT_EQ(stream->get(), 'a');
  // Seeking past Size fails instead of growing the entry.
  stream->seekg(100, std::ios::beg);
  EXPECT_TRUE(stream->fail());
  // The stream is read-only: Write stores 0 bytes and SetSize throws ENotSupported.
  EXPECT_EQ(stream->Write("x", 1), 0u);
  EXPECT_THROW(stream->SetSize(1), ENotSupported);
}

TEST_F(ResourcesStorageTest, FirstOfTwoRecordsWithOneNameServes) {
  Write({{"a.txt", "first"}});
  {
    TResourcesStorage storage;
    ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::ReadWrite));
    std::istringstream input("second");
    // Adding a name that already exists fails. After Remove empties the listing, the second record
    // is accepted, yet on reopening the first record's "first" is the one read.
    EXPECT_FALSE(storage.AddFile("a.txt", input, {}));
    storage.Remove("A.");  // case ignored; the file keeps the record
    EXPECT_TRUE(storage.Files().empty());
    EXPECT_TRUE(storage.AddFile("a.txt", input, {TAttr::ContentEncrypted}));
  }
  TResourcesStorage storage;
  ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  EXPECT_EQ(ReadAll(*storage.GetFile("a.txt")), "first");
}

TEST_F(ResourcesStorageTest, NamesFillTheirFieldWithoutATerminator) {
  // A 512-character name is accepted and listed whole; 513 characters is refused.
  const std::string longest(512, 'n'), tooLong(513, 'n');
  {
    TResourcesStorage storage;
    ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Create));
    std::istringstream a("512"), b("513");
    EXPECT_TRUE(storage.AddFile(longest, a, {TAttr::InfoEncrypted}));
    EXPECT_FALSE(storage.AddFile(tooLong, b, {}));
  }
  TResourcesStorage storage;
  ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  EXPECT_EQ(storage.Files(), std::vector<std::string>{longest});
  EXPECT_EQ(ReadAll(*storage.GetFile(longest)), "512");
}

TEST_F(ResourcesStorageTest, ForeignShortAndOldHeadersAreRefused) {
  Write({{"a.txt", "a"}});
  const std::string good = FileBytes(FFile);
  struct TCase {
    const char* What;
    std::string Bytes;
  };
  std::string oldVersion = good;
  // Byte 22 set to 1 is the case labelled version 1; another case changes byte 0, and two more are
  // a 25-byte prefix and an empty file. Each must fail both IsResourcesStorage and Open and leave
  // Opened false.
  oldVersion[22] = 1;
  std::string foreign = good;
  foreign[0] = 'W';
  const TCase cases[] = {{"version 1", oldVersion}, {"foreign id", foreign},
                         {"short", good.substr(0, 25)}, {"empty", ""}};
  for (const TCase& c : cases) {
    WriteBytes(FFile, c.Bytes);
    TResourcesStorage storage;
    EXPECT_FALSE(storage.IsResourcesStorage(FFile)) << c.What;
    EXPECT_FALSE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read)) << c.What;
    EXPECT_FALSE(storage.Opened()) << c.What;
  }
  std::string newer = good;
  // A value of 3 in the same byte still opens.
  newer[22] = 3;
  WriteBytes(FFile, newer);
  TResourcesStorage storage;
  EXPECT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  TResourcesStorage missing;
  EXPECT_FALSE(missing.Open(FFolder + "/none.dat", TResourcesStorage::TOpenMode::Read));
}

TEST_F(ResourcesStorageTest, ReadsNeverRunIntoTheNextRecord) {
  Write({{"a.txt", "AAAA"}, {"b.txt", "BBBB"}});
  TResourcesStorage storage;
  ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  auto a = storage.GetFile("a.txt");
  // Asking for 100 bytes from the 4-byte entry gives a gcount of 4, so none of b.txt's bytes that
  // follow are read.
  std::string read(100, '\0');
  a->read(read.data(), 100);
  EXPECT_EQ(read.substr(0, static_cast<size_t>(a->gcount())), "AAAA");
}

TEST_F(ResourcesStorageTest, RecordsRunningPastTheEndAreSkipped) {
  Write({{"a.txt", "AAAA"}, {"b.txt", std::string(5000, 'B')}});
  const std::string good = FileBytes(FFile);
  // Cut into the second record: only the first stays.
  WriteBytes(FFile, good.substr(0, good.size() - 10));
  {
    TResourcesStorage storage;
    ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
    EXPECT_EQ(storage.Files(), std::vector<std::string>{"a.txt"});
  }
  // A first record whose info claims more bytes than its record holds.
  std::string lying = good;
  // 26 + 6 + 4 + 1024 = 1060. Setting byte 1061 to 0x7f makes a.txt claim far more than its record
  // holds. Open still succeeds, a.txt is dropped, and b.txt is still read in full.
  const size_t sizeField = 26 + 6 + 4 + 1024;  // plain info block (no attributes)
  lying[sizeField + 1] = '\x7f';
  WriteBytes(FFile, lying);
  TResourcesStorage storage;
  ASSERT_TRUE(storage.Open(FFile, TResourcesStorage::TOpenMode::Read));
  EXPECT_FALSE(storage.FileExists("a.txt"));
  EXPECT_EQ(ReadAll(*storage.GetFile("b.txt")), std::string(5000, 'B'));
}

// Mutated containers: whatever the bytes, opening and reading every listed file
// ends without a crash and never yields more than the file holds.
TEST_F(ResourcesStorageTest, MutatedContainersGiveErrorsNeverCrashes) {
  Write({{"Brushes\\a.xml", std::string(3000, 'a')}, {"b.bin", std::string(70000, 'b')},
         {"c.txt", "ccc"}, {"Messages.dat", std::string(1500, 'm')}});
  const std::string good = FileBytes(FFile);
  // The fixed seed makes every round repeatable. The 400 rounds cycle through four kinds of
  // change, 100 rounds each.
  std::mt19937 random(20261212);
  for (int round = 0; round < 400; ++round) {
    std::string bytes = good;
    switch (round % 4) {
      case 0:  // flipped bytes
        // Changes 1 + round % 7 bytes, 1 to 7 of them. XOR with 1 to 255 never leaves a chosen
        // byte unchanged, unless the same byte is chosen twice.
        for (int i = 0; i < 1 + round % 7; ++i) bytes[random() % bytes.size()] ^= static_cast<char>(1 + random() % 255);
        break;
      case 1:  // truncated
        // Shortens the file to a random length below its full size, possibly zero.
        bytes.resize(random() % bytes.size());
        break;
      case 2:  // a length or size field set to something large
        // Each of the positions 26, 1060 and 1058 has, by a coin toss, its fourth byte (at + 3)
        // set to a random value, provided all four bytes are inside the file.
        for (size_t at : {size_t{26}, size_t{26 + 6 + 4 + 1024}, size_t{26 + 6 + 1032}})
          if (random() % 2 && at + 4 <= bytes.size()) bytes[at + 3] = static_cast<char>(random());
        break;
      default:  // garbage appended
        // Appends 2000 random bytes after the last record.
        for (int i = 0; i < 2000; ++i) bytes.push_back(static_cast<char>(random()));
    }
    WriteBytes(FFile, bytes);
    TResourcesStorage storage;
    // A refused container is an accepted outcome. Only an opened one has its listed entries read,
    // and each must return a stream whose content is no longer than its Size or the whole file.
    if (!storage.Open(FFile, TResourcesStorage::TOpenMode::Read)) continue;
    for (const std::string& name : storage.Files()) {
      auto stream = storage.GetFile(name);
      ASSERT_NE(stream, nullptr);
      const std::string content = ReadAll(*stream);
      EXPECT_LE(content.size(), stream->Size());
      EXPECT_LE(content.size(), bytes.size());
    }
  }
}

}  // namespace
}  // namespace velvorin
