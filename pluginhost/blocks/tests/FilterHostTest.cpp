// The filter host plug-in running our own filter modules on a layer through the
// program's blocks: results equal references computed here, only inside the
// selection, one undo step; the last filter repeats with its parameters; a failing
// or cancelled filter leaves the layer as it was.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "document/history/History.h"
#include "filter/api/PIFilter.h"
#include "pluginhost/blocks/tests/BlocksTestSupport.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginRegistry.h"
#include "services/ApplicationFolders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using A = TPluginHostApplyOption;

class FilterHostTest : public BlocksTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void PrepareSettings() override {
    // The test filters' folder as the second filter folder.
    WriteBytes(SettingsFile(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<!-- Velvorin " +
                                   std::to_string(GetMajorVersion()) + "." + std::to_string(GetMinorVersion()) +
                                   " Plugin Settings -->\n<Velvorin-Plugin-Settings>\n\t<Data\n\t\tFilterHostFolder2=\"" +
                                   VELVORIN_TEST_FILTER_DIR + "\">\n\t</Data>\n</Velvorin-Plugin-Settings>\n");
  }
  void AddPlugins(std::vector<TPluginRegisterItem>& Items) override { Items.push_back({VELVORIN_FILTER_MODULE, true}); }
  void TearDown() override {
    unsetenv("VELVORIN_TEST_FILTER_AMOUNT");
    BlocksTest::TearDown();
  }

  bool Deep() const { return GetParam() == TTesselColorMode::RGB16; }
  int32_t Max() const { return Deep() ? 32768 : 255; }

  // The registered entry of a filter by its menu caption.
  std::string Item(const std::string& Caption) {
    for (TPluginRegistryItem* item : Parts->Host->GetRegistry()->GetAll())
      if (item->Entry(TPluginEntry::MenuItem) == Caption) return item->Name;
    ADD_FAILURE() << "no filter " << Caption;
    return {};
  }
  TPluginHostApplyResult Apply(TDocumentData* Doc, const std::string& Caption, TPluginHostApplyOptions Options = {}) {
    Options.Include(A::CreateUndo);
    Options.Include(A::ApplySelection);
    return Parts->Host->ApplyFilter(Doc, Item(Caption), Options);
  }
  bool Undo(TDocumentData* D) {
    THistoryItemRestoreOptions options;
    return D->History()->StepBack(options);
  }

  // Channel c (0 B, 1 G, 2 R, 3 A) of pixel (x, y) of packed pixels.
  int32_t At(const std::vector<uint8_t>& P, int32_t W, int32_t X, int32_t Y, int32_t C) const {
    const size_t i = (size_t(Y) * W + X) * (Deep() ? 8 : 4);
    return Deep() ? int32_t(P[i + 2 * C] | P[i + 2 * C + 1] << 8) : int32_t(P[i + C]);
  }
  void Put(std::vector<uint8_t>& P, int32_t W, int32_t X, int32_t Y, int32_t C, int32_t V) const {
    const size_t i = (size_t(Y) * W + X) * (Deep() ? 8 : 4);
    V = std::clamp(V, 0, Max());
    if (Deep()) {
      P[i + 2 * C] = uint8_t(V & 0xFF);
      P[i + 2 * C + 1] = uint8_t(V >> 8);
    } else {
      P[i + C] = uint8_t(V);
    }
  }
  template <class TPixel>
  std::vector<uint8_t> Reference(const std::vector<uint8_t>& Before, int32_t W, int32_t H, TPixel&& Pixel) const {
    std::vector<uint8_t> result = Before;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x)
        for (int32_t c = 0; c < 3; ++c) Put(result, W, x, y, c, Pixel(x, y, c));
    return result;
  }
  // The invert of the colour channels inside R (layer coordinates); the rest as it was.
  std::vector<uint8_t> InvertedInside(const std::vector<uint8_t>& Before, int32_t W, int32_t H, const TRect& R) const {
    return Reference(Before, W, H, [&](int32_t X, int32_t Y, int32_t C) {
      const bool inside = X >= R.Left && X < R.Right && Y >= R.Top && Y < R.Bottom;
      return inside ? Max() - At(Before, W, X, Y, C) : At(Before, W, X, Y, C);
    });
  }
};

TEST_P(FilterHostTest, FiltersAreRegisteredFromTheirFolder) {
  for (const char* caption : {"Test Invert", "Test Gaussian Blur", "Test Brighten...", "Test Failing"})
    EXPECT_TRUE(Parts->Host->IsSupported(Item(caption))) << caption;
  // Its preferences page is a page entry for the preferences dialog.
  const TPluginRegistryItem* page = Parts->Host->GetRegistry()->Get("VELVORIN_DEFAULT_EXTENSION_MOSFIL_PREFERENCES");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Kind, TPluginKind::Dummy);
  EXPECT_EQ(page->Entry(TPluginEntry::MenuPath), "PreferencesPage");
  EXPECT_EQ(page->Entry(TPluginEntry::MenuItem), "Plugins");
}

TEST_P(FilterHostTest, InvertEqualsTheReferenceAndUndoes) {
  TDocumentData* doc = AddDocument(GetParam());
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const int32_t w = layer.Width(), h = layer.Height();
  const std::vector<uint8_t> before = Pixels(layer);
  const TPluginHostApplyResult result = Apply(doc, "Test Invert");
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(Pixels(layer), Reference(before, w, h, [&](int32_t X, int32_t Y, int32_t C) {
              return Max() - At(before, w, X, Y, C);
            }));
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_P(FilterHostTest, BlurEqualsTheReference) {
  TDocumentData* doc = AddDocument(GetParam());
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const int32_t w = layer.Width(), h = layer.Height();
  const std::vector<uint8_t> before = Pixels(layer);
  ASSERT_TRUE(Apply(doc, "Test Gaussian Blur").Result);
  EXPECT_EQ(Pixels(layer), Reference(before, w, h, [&](int32_t X, int32_t Y, int32_t C) {
              static const int32_t k[3] = {1, 2, 1};
              int32_t sum = 0;
              for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                  sum += k[dy + 1] * k[dx + 1] *
                         At(before, w, std::clamp(X + dx, 0, w - 1), std::clamp(Y + dy, 0, h - 1), C);
              return (sum + 8) / 16;
            }));
}

// Only the selection changes, and the undo step gives every pixel back: one inside a
// row of tiles, and one starting inside a tile row and ending inside the next, whose
// bands of a few rows reach the layer in whole rows of tiles.
TEST_P(FilterHostTest, OnlyTheSelectionChanges) {
  struct TCase {
    TRect Selection, OnLayer;  // the layer lies at document (10, 5)
  };
  for (const TCase& c : {TCase{{30, 25, 70, 45}, {20, 20, 60, 40}}, TCase{{12, 8, 104, 83}, {2, 3, 94, 78}}}) {
    TDocumentData* doc = AddDocument(GetParam());
    doc->Selection()->CreateMask(c.Selection, 32768);
    TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
    const int32_t w = layer.Width(), h = layer.Height();
    const std::vector<uint8_t> before = Pixels(layer);
    ASSERT_TRUE(Apply(doc, "Test Invert").Result);
    const TRect r = c.OnLayer;
    EXPECT_EQ(Pixels(layer), InvertedInside(before, w, h, r)) << r.Top;
    ASSERT_TRUE(Undo(doc));
    EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before) << r.Top;
  }
}

// A layer of odd size (a partial band and a partial row of tiles at its foot) whose
// pixels, alpha included, are all different: the invert through the host equals a
// direct invert byte for byte, over the whole layer and inside a selection whose
// edges cut tiles and bands, and alpha, which the module never delivers, is kept.
TEST_P(FilterHostTest, InvertOfAnOddLayerEqualsADirectInvert) {
  struct TCase {
    bool Selected;
    TRect Selection, OnLayer;  // the layer lies at document (7, 3)
  };
  constexpr int32_t LayerWidth = 203, LayerHeight = 141;
  for (const TCase& c : {TCase{false, {}, {0, 0, LayerWidth, LayerHeight}},
                         TCase{true, {20, 32, 177, 134}, {13, 29, 170, 131}}}) {
    TDocumentData* doc = AddDocument(GetParam(), 230, 160);
    doc->Layer()->NewPixel("Odd", LayerWidth, LayerHeight, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                           TLayerColor::Default(), TTesselBlendMode::Blend, false, 1);
    TPixelLayer* odd = doc->Layer()->Active();
    odd->SetLocation(TFloatRect{7, 3, 7 + LayerWidth, 3 + LayerHeight});
    TTesselBitmap& layer = *odd->Pixel();
    ASSERT_EQ(layer.Width(), LayerWidth);
    std::vector<uint8_t> before(size_t(LayerWidth) * LayerHeight * layer.Bpp());
    uint32_t seed = 12345;
    for (int32_t y = 0; y < LayerHeight; ++y)
      for (int32_t x = 0; x < LayerWidth; ++x)
        for (int32_t ch = 0; ch < 4; ++ch) {
          seed = seed * 1664525u + 1013904223u;
          Put(before, LayerWidth, x, y, ch, int32_t((seed >> 8) % uint32_t(Max() + 1)));
        }
    TTesselBitmapHelper::WriteRect(layer, 0, 0, LayerWidth, LayerHeight, before.data());
    if (c.Selected) doc->Selection()->CreateMask(c.Selection, 32768);
    ASSERT_TRUE(Apply(doc, "Test Invert").Result);
    EXPECT_EQ(Pixels(layer), InvertedInside(before, LayerWidth, LayerHeight, c.OnLayer)) << c.Selected;
  }
}

TEST_P(FilterHostTest, TheLastFilterRepeatsWithItsParameters) {
  TDocumentData* doc = AddDocument(GetParam());
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const int32_t w = layer.Width(), h = layer.Height();
  const std::vector<uint8_t> before = Pixels(layer);
  const int32_t step = Deep() ? 128 : 1;
  setenv("VELVORIN_TEST_FILTER_AMOUNT", "30", 1);
  ASSERT_TRUE(Apply(doc, "Test Brighten...").Result);
  const std::vector<uint8_t> once = Pixels(layer);
  EXPECT_EQ(once, Reference(before, w, h, [&](int32_t X, int32_t Y, int32_t C) {
              return At(before, w, X, Y, C) + 30 * step;
            }));
  // Repeated without its dialog: the amount of the last run, whatever the dialog
  // would answer now.
  setenv("VELVORIN_TEST_FILTER_AMOUNT", "80", 1);
  ASSERT_TRUE(Apply(doc, "Test Brighten...", {A::Silent}).Result);
  EXPECT_EQ(Pixels(layer), Reference(once, w, h, [&](int32_t X, int32_t Y, int32_t C) {
              return At(once, w, X, Y, C) + 30 * step;
            }));
}

TEST_P(FilterHostTest, FailingAndCancelledFiltersLeaveTheLayer) {
  TDocumentData* doc = AddDocument(GetParam());
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(layer);
  const int32_t entries = doc->History()->EntryCount();
  for (const char* caption : {"Test Failing", "Test Cancelling"}) {
    EXPECT_FALSE(Apply(doc, caption).Result) << caption;
    EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before) << caption;
  }
  EXPECT_EQ(doc->History()->EntryCount(), entries);
  // The host is ready for the next run.
  EXPECT_TRUE(Apply(doc, "Test Invert").Result);
}

// The probe module keeps what the callbacks answered it; slots in its order.
TEST_P(FilterHostTest, TheProbeFindsTheDocumentsNameColoursAndCheckerboard) {
  const std::string path = std::string(VELVORIN_TEST_FILTER_DIR) + "/Probe.8bf";
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr);
  struct TClose {
    void* M;
    ~TClose() { dlclose(M); }
  } close{module};
  const auto* results = static_cast<const int64_t*>(dlsym(module, "ProbeResults"));
  const auto* picture = static_cast<const uint8_t*>(dlsym(module, "ProbePicture"));
  ASSERT_TRUE(results && picture);
  enum {
    NameProperty = 14, NameSize = 15, NameFirst = 16, Background = 18, BackgroundColor = 19, ChooseColor = 21,
    ChosenColor = 22
  };

  TDocumentData* doc = AddDocument(GetParam());
  doc->SetFileName("/tmp/some folder/Robin.vld");
  const std::vector<uint8_t> before = Pixels(*doc->Layer()->Active()->Pixel());
  ASSERT_TRUE(Apply(doc, "Test Probe").Result);
  // The file name without its folder, UTF-16 with a closing 0.
  EXPECT_EQ(results[NameProperty], 0);
  EXPECT_EQ(results[NameSize], 2 * 9 + 2);
  EXPECT_EQ(results[NameFirst], 'R');
  EXPECT_EQ(results[Background], 0);
  // The test program's background colour is red 220, green 210, blue 200.
  EXPECT_EQ(results[BackgroundColor], 220 << 16 | 210 << 8 | 200);
  // The test program's colour window answers red 3, green 2, blue 1.
  EXPECT_EQ(results[ChooseColor], 0);
  EXPECT_EQ(results[ChosenColor], 3 << 16 | 2 << 8 | 1);
  // Transparent pixels over the program's light checkerboard.
  EXPECT_EQ(picture[0], 0xC0);
  EXPECT_EQ(picture[8 * 3], 0xFF);
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

INSTANTIATE_TEST_SUITE_P(Depths, FilterHostTest, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16),
                         [](const auto& Info) { return Info.param == TTesselColorMode::RGB8 ? "8bit" : "16bit"; });

}  // namespace
}  // namespace velvorin
