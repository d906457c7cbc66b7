// The shipped captured tips, papers and image stamps as the build writes them: each
// library finds its default item, every item has data, and shipped names carry the
// marks that have them translated.
#include <gtest/gtest.h>

#include <cstdlib>

#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/tests/PresetTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

class StandardPresetsTest : public ::testing::Test {
 protected:
  // This runs once for the whole suite: the generator writes into one folder, and each test reads
  // it through the static FFolder.
  static void SetUpTestSuite() {
    FFolder = FreshFolder("standard");
    ASSERT_EQ(std::system((std::string("\"") + VELVORIN_MAKE_STANDARD_PRESETS + "\" \"" + FFolder + "\"").c_str()), 0);
  }

  template <class TLibrary>
  void Check(const std::string& Subfolder, const TGUID& DefaultId, size_t AtLeast) {
    // The in-memory resources are empty, so each file is read from the generated folder on disk;
    // the other two constructor arguments are null.
    auto library = std::make_shared<TLibrary>(std::make_shared<TMemoryResources>(), nullptr, nullptr);
    ASSERT_TRUE(library->LoadPresets(FFolder + "/" + Subfolder));
    ASSERT_GE(library->Items().size(), AtLeast);
    EXPECT_EQ(library->GetActiveItem(), DefaultId);  // the first item is the default one
    TSessionValues none;
    // Loading an empty session must leave the default active rather than clear it.
    library->LoadSession(&none);
    EXPECT_EQ(library->GetActiveItem(), DefaultId);
    for (const auto& item : library->Items()) {
      const std::string name = item->GetName();
      // A size above 2 rejects "!!", a pair of marks with no name inside.
      EXPECT_TRUE(name.size() > 2 && name.front() == '!' && name.back() == '!') << name;
      EXPECT_TRUE(HasData(*item->GetData())) << name;
    }
  }
  static bool HasData(const TPaintCoreBuffer& B) { return !IsPaintCoreBufferEmpty(B); }
  // Overload resolution picks the check by the type GetData returns; a stamp also needs at least
  // one segment.
  static bool HasData(const TPaintCoreImagestamp& S) { return !IsPaintCoreImagestampEmpty(S) && S.SegmentCount > 0; }

  static inline std::string FFolder;
};

TEST_F(StandardPresetsTest, CapturedTips) { Check<TCapturedLibrary>("Captured", DefaultCapturedId, 4); }
TEST_F(StandardPresetsTest, Papers) { Check<TPaperLibrary>("Papers", DefaultPaperId, 5); }
TEST_F(StandardPresetsTest, ImageStamps) { Check<TImagestampLibrary>("Imagestamps", DefaultImagestampId, 3); }

TEST_F(StandardPresetsTest, EveryBuildWritesTheSameBytes) {
  // A second run into another folder must write byte-identical files, so the generator's output
  // does not change from one build to the next.
  const std::string again = FreshFolder("standard-again");
  ASSERT_EQ(std::system((std::string("\"") + VELVORIN_MAKE_STANDARD_PRESETS + "\" \"" + again + "\"").c_str()), 0);
  for (const char* file : {"/Captured/Standard Captured.cbr", "/Papers/Standard Papers.pap",
                           "/Imagestamps/Standard Imagestamps.ims"})
    EXPECT_EQ(FileBytes(FFolder + file), FileBytes(again + file)) << file;
}

}  // namespace
}  // namespace velvorin
