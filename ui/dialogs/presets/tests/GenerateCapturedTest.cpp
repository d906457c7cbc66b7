// Captured tips made from bristles on a golden-angle spiral, the window that sets
// them up with its preview, and the captured menu's item that stores the result.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <array>

#include "platform/ui/tests/TestApplication.h"
#include "presets/libraries/Presets.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "ui/base/Styles.h"
#include "ui/controls/Edit.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/presets/Bristles.h"
#include "ui/dialogs/presets/GenerateCapturedForm.h"
#include "ui/dialogs/presets/ItemHelpers.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/presets/tests/PresetHelperFakes.h"
#include "ui/dialogs/presets/tests/Grabs.h"

namespace velvorin::transfer_testing {
namespace {

// Reads one Gray16 sample, row-major with a stride of Width samples. The size_t casts keep the
// offset from overflowing int.
uint16_t Value16(const TPaintCoreBuffer& B, int X, int Y) {
  return static_cast<const uint16_t*>(B.Data)[size_t(Y) * size_t(B.Width) + size_t(X)];
}

TEST(BristlesTest, TheSpiralCountsItsPoints) {
  // Size 80: dense at Amount 100, sparse at 1000.
  EXPECT_EQ(CountBristlePoints(80, 500), 29);
  EXPECT_EQ(CountBristlePoints(80, 100), 718);
  EXPECT_EQ(CountBristlePoints(80, 1000), 8);
}

// All 65536 cells of the 256×256 table are checked. An even spread gives 16384 per value, and the
// bounds allow about 15000 to 17800.
TEST(BristlesTest, TheRandomTableHoldsFourValuesAboutEquallyOften) {
  std::array<int, 4> counts{};
  for (int row = 0; row < 256; ++row)
    for (int column = 0; column < 256; ++column) {
      const uint8_t v = BristleRandomValue(row, column);
      ASSERT_LE(v, 3);
      ++counts[v];
    }
  for (int count : counts) {
    EXPECT_GT(count, 15000);
    EXPECT_LT(count, 17800);
  }
}

TEST(BristlesTest, TheTipHasAMarginOfHalfABristle) {
  TPaintCoreBuffer tip = GenerateBristles(80, TPaintCoreBrushProfile::Dull, 500, 20, 0, TPaintCoreBrushProfile::Dull);
  TPaintCoreBufferHolder holder(tip);
  // The 80-pixel tip plus half the bristle size of 20 on each side: 80 + 10 + 10 = 100.
  EXPECT_EQ(tip.Width, 100);
  EXPECT_EQ(tip.Height, 100);
  EXPECT_EQ(tip.Format, TTesselColorFormat::Gray16);
  // The corner lies outside every bristle, so it stays 0.
  EXPECT_EQ(Value16(tip, 0, 0), 0);  // corners stay empty
  EXPECT_GT(Value16(tip, 50, 50), 0);  // a bristle sits at the centre
  uint32_t peak = 0;
  for (int y = 0; y < tip.Height; ++y)
    for (int x = 0; x < tip.Width; ++x) peak = std::max<uint32_t>(peak, Value16(tip, x, y));
  // No sample exceeds 32768, the scale's full value.
  EXPECT_LE(peak, 32768u);

  TPaintCoreBuffer odd = GenerateBristles(80, TPaintCoreBrushProfile::Dull, 500, 21, 0, TPaintCoreBrushProfile::Dull);
  TPaintCoreBufferHolder oddHolder(odd);
  // 21 div 2 = 10 per side, so an odd bristle size gives the same 100 as 20.
  EXPECT_EQ(odd.Width, 100);  // 21 div 2 = 10 on each side
}

TEST(BristlesTest, ClumpinessVariesTheBristlesOnly) {
  // The largest sizes and ranges of the window stay inside the tip.
  TPaintCoreBuffer plain = GenerateBristles(180, TPaintCoreBrushProfile::Dull, 100, 50, 0, TPaintCoreBrushProfile::Dull);
  TPaintCoreBuffer clumpy = GenerateBristles(180, TPaintCoreBrushProfile::Dull, 100, 50, 50, TPaintCoreBrushProfile::Dull);
  TPaintCoreBufferHolder h1(plain), h2(clumpy);
  // 180 + 25 + 25 = 230: even the largest size and bristle stay inside the tip.
  ASSERT_EQ(plain.Width, 230);
  ASSERT_EQ(clumpy.Width, 230);
  // Clumpiness changes the pixels but not the buffer's size, so the two buffers can be compared
  // byte for byte.
  EXPECT_NE(std::memcmp(plain.Data, clumpy.Data, size_t(PaintCoreBufferSize(plain))), 0);
}

class GenerateCapturedFormTest : public TransferTest {
 protected:
  void SetUp() override {
    // The test application must exist before the base fixture sets up the libraries and any widget
    // is made.
    testing::TestApplication();
    TransferTest::SetUp();
  }
};

TEST_F(GenerateCapturedFormTest, TheWindowHandsBackAGreyTip) {
  TGenerateCapturedForm form(Localization);
  form.SetName("  Bristle tip ");
  // The name comes back with the spaces around it trimmed.
  EXPECT_EQ(form.Name(), "Bristle tip");
  TPaintCoreBuffer mask = form.CreateMask();
  TPaintCoreBufferHolder holder(mask);
  // The window's mask is Gray8, unlike GenerateBristles' Gray16 tip.
  ASSERT_EQ(mask.Format, TTesselColorFormat::Gray8);
  EXPECT_EQ(mask.Width, 100);
  EXPECT_EQ(static_cast<const uint8_t*>(mask.Data)[0], 0);  // empty where no bristle is
  // The preview: white where the tip is empty, dark at the centre.
  EXPECT_EQ(form.PreviewImage().pixelColor(0, 0), QColor(Qt::white));
  EXPECT_LT(form.PreviewImage().pixelColor(109, 100).red(), 255);

  // Counts the preview pixels whose red channel is below 128.
  const auto dark = [&form] {
    int n = 0;
    for (int y = 0; y < form.PreviewImage().height(); ++y)
      for (int x = 0; x < form.PreviewImage().width(); ++x) n += form.PreviewImage().pixelColor(x, y).red() < 128;
    return n;
  };
  const int sparse = dark();
  form.AmountEdit()->SetValue(100);  // denser bristles darken more of the preview
  EXPECT_GT(dark(), sparse);
}

// The generated tip reaches the library through the captured operations service.
TEST_F(GenerateCapturedFormTest, TheCapturedMenuStoresTheTip) {
  // The facade wraps the fixture's own libraries; the services the test does not need are null.
  auto facade = std::make_shared<TPresets>(nullptr, Brushes, Captured, Paper, Imagestamp, Gradient, nullptr, nullptr,
                                           CustomShape);
  // The modal window is replaced by an override that hands back a real mask from the form and the
  // scripted name.
  struct TGenerating : TScriptedPresetDialogs {
    explicit TGenerating(std::shared_ptr<ILocalization> L) : Localization(std::move(L)) {}
    bool GenerateCaptured(const std::string&, std::string& Name, TPaintCoreBuffer& Data) override {
      Name = BrushName;
      Data = TGenerateCapturedForm(Localization).CreateMask();
      return true;
    }
    std::shared_ptr<ILocalization> Localization;
  };
  auto presetDialogs = std::make_shared<TGenerating>(Localization);
  presetDialogs->BrushName = "Fan";
  auto dialogs = std::make_shared<TScriptedDialogs>();
  TPresetMenuServices services;
  services.Presets = facade;
  services.Captured = std::make_shared<TPresetManagerCapturedHelper>(Captured, dialogs, presetDialogs, Localization,
                                                                     nullptr, nullptr, Brushes);
  // The helper reads the services through a lambda that captures them by reference. services is
  // declared first, so it outlives the helper.
  TPresetManagerSelectorHelper helper([&services] { return services; });
  // The menu item is triggered as a user would, running the whole path from the dialog to storing
  // the tip in the captured library.
  helper.PopupMenu(TPresetManagerSelector::Captured)->Item("MenuCapturedGenerate")->trigger();
  ASSERT_EQ(Captured->Items().size(), 1u);
  EXPECT_EQ(Captured->Items()[0]->GetName(), "Fan");
  EXPECT_EQ(Captured->GetActiveItem(), Captured->Items()[0]->Id());
  // The same name again is refused.
  helper.PopupMenu(TPresetManagerSelector::Captured)->Item("MenuCapturedGenerate")->trigger();
  EXPECT_EQ(Captured->Items().size(), 1u);
  EXPECT_EQ(dialogs->Warnings,
            std::vector<std::string>{"That captured already exists. Please choose a different name for this captured."});
}

TEST_F(GenerateCapturedFormTest, KeepsScreenshots) {
  testing::KeepStyledGrabs("generatecaptured", [this] {
    // Clumpiness 20 gives the screenshots uneven bristles.
    auto form = std::make_unique<TGenerateCapturedForm>(Localization);
    form->SetName("New captured");
    form->ClumpinessEdit()->SetValue(20);
    return form;
  });
}

}  // namespace
}  // namespace velvorin::transfer_testing
