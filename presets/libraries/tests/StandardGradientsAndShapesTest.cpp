// The shipped presets as the build writes them: every file loads, and the default
// gradient and custom shape carry the ids the libraries fall back to.
#include <cstdlib>

#include "presets/libraries/ColorSetLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/tests/PresetLibraryTestSupport.h"
#include "services/Preferences.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

class StandardGradientsAndShapesTest : public PresetFolderTest {
 protected:
  void SetUp() override {
    // The base set-up runs first so that Folder exists before the generator program writes the
    // shipped presets into it. Both paths are quoted so that names with spaces survive the shell,
    // and a non-zero exit fails the set-up.
    PresetFolderTest::SetUp();
    const std::string command =
        std::string("\"") + VELVORIN_MAKE_STANDARD_GRADIENTS_AND_SHAPES + "\" \"" + Folder.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
};

TEST_F(StandardGradientsAndShapesTest, GradientsLoadWithTheDefaultFirst) {
  TGradientLibrary library(Resources, Messenger, std::make_shared<TPreferences>(), Localization);
  ASSERT_TRUE(library.LoadPresets((Folder / "Gradients").string()));
  const auto items = library.Items();
  // There are ten gradients; each name must be wrapped in '!' marks, the form that gets shipped
  // names translated, and each preview must be 24 pixels wide.
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0]->Id(), DefaultGradientId);
  EXPECT_EQ(items[0]->GetName(), "!Foreground to Background!");
  for (const auto& item : items) {
    EXPECT_EQ(item->GetName().front(), '!');
    TPaintCoreBuffer icon = item->GetPreview();
    TPaintCoreBufferHolder holder(icon);
    EXPECT_EQ(icon.Width, 24);
  }
  EXPECT_EQ(library.GetItem(items[2]->Id())->GetData()->SegmentCount(), 6);
  // An item other than the default is made active so the lines below can show LoadSession
  // resetting it: without a session it returns false and falls back to DefaultGradientId.
  library.SetActiveItem(items[3]->Id());
  EXPECT_FALSE(library.LoadSession(nullptr));  // no session yet: the default gradient
  EXPECT_EQ(library.GetActiveItem(), DefaultGradientId);
}

TEST_F(StandardGradientsAndShapesTest, ShapesLoadWithTheDefaultFirst) {
  TCustomShapeLibrary library(Resources, Messenger, Localization);
  ASSERT_TRUE(library.LoadPresets((Folder / "Custom Shapes").string()));
  const auto items = library.Items();
  ASSERT_EQ(items.size(), 11u);
  EXPECT_EQ(items[0]->Id(), DefaultCustomShapeId);
  // Each of the eleven shapes must have figure data that is not empty; the shape's name is printed
  // on failure.
  for (const auto& item : items) EXPECT_FALSE(item->GetData()->IsEmpty()) << item->GetName();
  EXPECT_EQ(library.GetItem(items[4]->Id())->GetData()->Figures()[0].Path.size(), 10u);  // the star
}

TEST_F(StandardGradientsAndShapesTest, ColourSetsLoad) {
  TColorSetLibrary library(Resources, Messenger);
  ASSERT_TRUE(library.LoadFromFile((Folder / "Color Sets" / "Default.aco").string(), false));
  const auto& expected = TColorSetLibrary::DefaultColors();
  // Default.aco must hold as many swatches as DefaultColors, and they are compared here by their
  // red channel only.
  ASSERT_EQ(library.SwatchCount(), int32_t(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(library.GetSwatch(int32_t(i)).R, expected[i].R);
  // Each LoadFromFile replaces the swatches rather than adding to them: there are 18 after
  // Greys.aco and then 108 after Spectrum.aco, not 126.
  EXPECT_TRUE(library.LoadFromFile((Folder / "Color Sets" / "Greys.aco").string(), false));
  EXPECT_EQ(library.SwatchCount(), 18);
  EXPECT_TRUE(library.LoadFromFile((Folder / "Color Sets" / "Spectrum.aco").string(), false));
  EXPECT_EQ(library.SwatchCount(), 108);
}

}  // namespace
}  // namespace velvorin
