// A save that does not complete never harms the file it was to replace: not when
// the writer fails, not when the process is killed in the middle of writing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "files/vld/FileLoader.h"
#include "files/vld/FileSaver.h"
#include "files/vld/tests/VLDTestSupport.h"

namespace velvorin::vld_testing {
namespace {

// Reads the whole file in binary mode for byte-for-byte comparison.
std::vector<uint8_t> FileBytes(const std::string& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Sorted names of the entries directly inside the folder, so any leftover file from a save shows
// in comparisons.
std::vector<std::string> FolderEntries(const std::filesystem::path& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class SaveSafetyTest : public VLDTest {
 protected:
  // The document gives its tiles back before the engine memory goes.
  void TearDown() override {
    First.reset();
    VLDTest::TearDown();
  }
  // A first version of the file, saved whole.
  void SaveFirst() {
    // Keeps the saved bytes and the Describe text. ExpectFirstWhole compares against both, so
    // SaveFirst must run before it.
    First = RichDocument(TTesselColorMode::RGB8);
    TFileSaver saver(Target(), AllWriterOptions);
    ASSERT_TRUE(saver.SaveDocument(First.get(), TFileSaverVersion::Version5));
    FirstBytes = FileBytes(Target());
    FirstState = Describe(*First);
  }
  // The file must be byte-identical to the first save and still load to the same description.
  void ExpectFirstWhole() {
    EXPECT_EQ(FileBytes(Target()), FirstBytes);
    TFileLoader loader(Target(), AllReaderOptions);
    std::unique_ptr<TDocumentData> loaded;
    ASSERT_TRUE(loader.LoadDocument(loaded, "Open", 10, "Velvorin"));
    EXPECT_EQ(Describe(*loaded), FirstState);
  }
  std::string Target() const { return PathOf("picture.vld"); }

  std::unique_ptr<TDocumentData> First;
  std::vector<uint8_t> FirstBytes;
  std::string FirstState;
};

TEST_F(SaveSafetyTest, FailedSaveLeavesThePreviousFileAndNoLitter) {
  SaveFirst();
  auto second = NewDocument(300, 200);
  second->Layer()->NewBackground("Other", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  TFileSaver saver(Target(), AllWriterOptions);
  // The progress callback throws on its first call, stopping the save part way. The saver must
  // turn this into a false result instead of letting it escape.
  saver.SetOnProgress([](uint8_t) { throw std::runtime_error("disk full"); });
  EXPECT_FALSE(saver.SaveDocument(second.get(), TFileSaverVersion::Version5));
  ExpectFirstWhole();
  // Only the target remains: whatever the failed save wrote beside it is gone.
  EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"picture.vld"});
}

TEST_F(SaveSafetyTest, SaveIntoAMissingFolderFailsCleanly) {
  auto doc = RichDocument(TTesselColorMode::RGB8);
  // The parent folders do not exist, so the save fails and records Exception among its errors.
  TFileSaver saver(PathOf("no/such/folder/x.vld"), AllWriterOptions);
  EXPECT_FALSE(saver.SaveDocument(doc.get(), TFileSaverVersion::Version5));
  EXPECT_TRUE(saver.Errors().Contains(TWriterBaseError::Exception));
}

TEST_F(SaveSafetyTest, KillDuringSaveLeavesThePreviousFileWhole) {
  SaveFirst();
  auto second = RichDocument(TTesselColorMode::RGB16);
  // Pipe through which the child tells the parent that writing has begun.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child saves; once part of the new file is written it tells the parent and
    // waits to be killed.
    ::close(ready[0]);
    TFileSaver saver(Target(), AllWriterOptions);
    // At the first progress call the child writes one byte and then pauses forever, frozen
    // mid-save. If that write fails, the save carries on.
    saver.SetOnProgress([&](uint8_t) {
      const char byte = 1;
      if (::write(ready[1], &byte, 1) == 1)
        for (;;) ::pause();
    });
    // The following exit code is reached only if the save ends without the callback stopping it;
    // the parent expects death by signal instead.
    saver.SaveDocument(second.get(), TFileSaverVersion::Version5);
    ::_exit(3);
  }
  ::close(ready[1]);
  char byte = 0;
  // Blocks until the child is inside the save.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);
  // Something of the new file exists beside the old one.
  EXPECT_EQ(FolderEntries(Folder).size(), 2u);
  // SIGKILL cannot be caught, so the child dies without any cleanup of its partial file.
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Confirms the child was killed by the signal rather than finishing.
  ASSERT_TRUE(WIFSIGNALED(status));
  // The previous file must be intact even with the partial new file still beside it.
  ExpectFirstWhole();
}

TEST_F(SaveSafetyTest, SaveReplacesTheFileAndKeepsItsPermissions) {
  SaveFirst();
  // Permissions are narrowed to owner read and write before the second save, and the replaced file
  // must carry the same bits.
  std::filesystem::permissions(Target(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  auto second = NewDocument(30, 20);
  second->Layer()->NewBackground("Other", TColorRGB8{255, 255, 255}, TLayerColor::Default());
  TFileSaver saver(Target(), AllWriterOptions);
  ASSERT_TRUE(saver.SaveDocument(second.get(), TFileSaverVersion::Version5));
  EXPECT_EQ(std::filesystem::status(Target()).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The replacement leaves no second file behind.
  EXPECT_EQ(FolderEntries(Folder), std::vector<std::string>{"picture.vld"});
  TFileLoader loader(Target(), AllReaderOptions);
  std::unique_ptr<TDocumentData> loaded;
  ASSERT_TRUE(loader.LoadDocument(loaded, "Open", 10, "Velvorin"));
  EXPECT_EQ(Describe(*loaded), Describe(*second));
}

// One header case: the version byte, the 32-bit values at offsets 16 and 20, the reader options
// and the version expected.
struct THeaderCase {
  const char* Name;
  uint8_t Version;
  uint32_t Mode;
  uint32_t Reserved;
  TReaderBaseOptions Options;
  TFileLoaderVersion Expected;
};

TEST_F(VLDTest, LoaderClassifiesHeaders) {
  const uint32_t tag = 0x636F6D70;
  const TReaderBaseOptions none, legacy{TReaderBaseOption::Legacy}, deep{TReaderBaseOption::Mode16Bit};
  // Version 5 with mode 3 needs the 16-bit option. The value at offset 20 separates compatibility
  // from untagged version-4 files, and untagged ones need Legacy. Versions 0 and 6 are
  // unsupported.
  const THeaderCase cases[] = {
      {"v5 mode 3 without 16 bit", 5, 3, 0, none, TFileLoaderVersion::UnsupportedColorMode},
      {"v5 mode 3 with 16 bit", 5, 3, 0, deep, TFileLoaderVersion::Version5},
      {"v5 mode 4", 5, 4, 0, deep, TFileLoaderVersion::UnsupportedColorMode},
      {"v4 tagged mode 2", 4, 2, tag, none, TFileLoaderVersion::Version4Compatibility},
      {"v4 tagged mode 3", 4, 3, tag, deep, TFileLoaderVersion::UnsupportedColorMode},
      {"v4 untagged", 4, 7, 0, none, TFileLoaderVersion::Unsupported},
      {"v4 untagged with legacy", 4, 7, 0, legacy, TFileLoaderVersion::Version4Legacy},
      {"version 0", 0, 0, 0, none, TFileLoaderVersion::Unsupported},
      {"version 6", 6, 0, 0, none, TFileLoaderVersion::Unsupported},
  };
  for (const auto& c : cases) {
    // A 24-byte header: three letters and the version byte, zeros, then Mode at offset 16 and
    // Reserved at offset 20.
    uint8_t header[24] = {'V', 'L', 'D', c.Version};
    std::memcpy(&header[16], &c.Mode, 4);
    std::memcpy(&header[20], &c.Reserved, 4);
    bool supported = false;
    EXPECT_EQ(TFileLoader::GetVersion(header, c.Options, supported), c.Expected) << c.Name;
  }
  // A file of exactly a header is not a document.
  auto doc = NewDocument(10, 10);
  // A saved file cut to its first 24 bytes keeps its header but has no blocks.
  std::vector<uint8_t> bytes = SaveToMemory(*doc);
  bytes.resize(24);
  std::ofstream(PathOf("short.vld"), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 24);
  TFileLoader loader(PathOf("short.vld"), AllReaderOptions);
  std::unique_ptr<TDocumentData> loaded;
  // The short file is refused quietly: the loader decides no version and records no error for it.
  EXPECT_FALSE(loader.LoadDocument(loaded, "", 10, ""));
  EXPECT_EQ(loader.Version(), TFileLoaderVersion::Unknown);
  EXPECT_TRUE(loader.Errors().Empty());
}

}  // namespace
}  // namespace velvorin::vld_testing
