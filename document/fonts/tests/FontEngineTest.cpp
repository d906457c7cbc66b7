// The font list, the engine's current font and the glyph cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "document/fonts/FontEngine.h"
#include "document/fonts/FontCache.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/NativeFontHelper.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "platform/Folders.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// A folder of font files of the test's own choosing.
class FontFolder {
 public:
  explicit FontFolder(const std::string& Name) : FPath(NewTempFolder(Name)) {}
  ~FontFolder() { std::filesystem::remove_all(FPath); }
  std::string Add(const std::string& Source, const std::string& Name) {
    const std::string target = PathCombine(FPath, Name);
    std::filesystem::copy_file(Source, target, std::filesystem::copy_options::overwrite_existing);
    return target;
  }
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

TFontEngineManagerClass ScannerOf(const std::string& Folder) {
  return [Folder] {
    auto manager = std::make_unique<TFontEngineNativeFontManager>();
    manager->SetFontFolders({Folder});
    return manager;
  };
}

class FontEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TFontEngine::Finalize();
    Folder.Add(DejaVuSans, "DejaVuSans.ttf");
    Folder.Add(DejaVuSansBold, "DejaVuSans-Bold.TTF");
    Folder.Add(LiberationSerif, "LiberationSerif-Regular.ttf");
    Folder.Add(LiberationSans, "LiberationSans.otf");  // skipped: not a TrueType extension
    Engine = TFontEngine::Initialize(TFontEngineNativeFont::Class(), ScannerOf(Folder.Path()));
  }
  void TearDown() override { TFontEngine::Finalize(); }

  FontFolder Folder{"FontEngineTest"};
  TFontEngine* Engine = nullptr;
};

TEST_F(FontEngineTest, ListsEveryFaceWithItsStyles) {
  ASSERT_TRUE(Engine->Initialized());
  EXPECT_EQ(Engine->Count(), 2);
  const TFontManagerItem dejaVu = Engine->Items(Engine->IndexOf("dejavu sans"));
  EXPECT_EQ(dejaVu.FaceName, "DejaVu Sans");
  EXPECT_TRUE(dejaVu.HasRegular());
  EXPECT_TRUE(dejaVu.HasBold());
  EXPECT_FALSE(dejaVu.HasItalic());
  EXPECT_EQ(Engine->IndexOf("Liberation Sans"), -1);
  EXPECT_THROW(Engine->Items(5), std::out_of_range);
  EXPECT_EQ(TFontEngine::Initialize(), Engine);  // the instance stays
}

TEST_F(FontEngineTest, StyleFallbacks) {
  // A face with only a Regular file serves bold and italic from it; bold italic has none.
  EXPECT_NE(Engine->GetFont("Liberation Serif", 20, true, false), nullptr);
  EXPECT_NE(Engine->GetFont("Liberation Serif", 20, false, true), nullptr);
  EXPECT_EQ(Engine->GetFont("Liberation Serif", 20, true, true), nullptr);
  EXPECT_NE(Engine->GetFont("DejaVu Sans", 20, true, true), nullptr);  // falls back to Bold
  EXPECT_EQ(Engine->GetFont("No Such Face", 20, false, false), nullptr);
}

TEST_F(FontEngineTest, CurrentFontIsReusedRescaledOrReplaced) {
  TFontEngineCache* first = Engine->GetFont("DejaVu Sans", 24, false, false).get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Engine->GetFont("DejaVu Sans", 24, false, false).get(), first);
  std::shared_ptr<TFontEngineCache> again = Engine->GetFont("DejaVu Sans", 30, false, false);
  EXPECT_EQ(again.get(), first);  // nobody else held it: rescaled in place
  EXPECT_DOUBLE_EQ(again->Scale(), 30.0 / 2048);
  // A cache still held by a renderer survives a request for another face or height.
  std::shared_ptr<TFontEngineCache> bold = Engine->GetFont("DejaVu Sans", 30, true, false);
  EXPECT_NE(bold, again);
  ASSERT_NE(again->GetGlyph(u'A'), nullptr);
  std::shared_ptr<TFontEngineCache> other = Engine->GetFont("DejaVu Sans", 12, true, false);
  EXPECT_NE(other, bold);
  EXPECT_DOUBLE_EQ(bold->FontHeight(), 30);
  // Lower case finds the face but is not the current font's exact name.
  EXPECT_NE(Engine->GetFont("dejavu sans", 12, true, false), other);
}

TEST_F(FontEngineTest, ZeroHeightKeepsFontUnitsFlipped) {
  std::shared_ptr<TFontEngineCache> cache = Engine->GetFont("DejaVu Sans", 0, false, false);
  ASSERT_NE(cache, nullptr);
  EXPECT_EQ(cache->Scale(), 1.0);
  const pGlyphInfo glyph = cache->GetGlyph(u'H');
  ASSERT_NE(glyph, nullptr);
  double lowest = 0;
  for (const TPathD& path : glyph->Contours)
    for (const TPointD& p : path) lowest = std::min(lowest, p.Y);
  EXPECT_DOUBLE_EQ(lowest, -double(glyph->Metrics.Bounds.Bottom));
}

TEST_F(FontEngineTest, PreloadSkipsControlsAndRepeats) {
  std::shared_ptr<TFontEngineCache> cache = Engine->GetFont("DejaVu Sans", 16, false, false);
  cache->PreloadGlyphs(u"aaa\t");
  EXPECT_EQ(cache->GlyphCount(), 1);
  ASSERT_NE(cache->GetGlyph(u'\t'), nullptr);
  EXPECT_EQ(cache->GlyphCount(), 2);
  cache->SetFontHeight(17);
  EXPECT_EQ(cache->GlyphCount(), 0);
}

TEST_F(FontEngineTest, ThreadsDrawWithTheirOwnFaces) {
  // Each thread asks for another face in turn; the caches they hold stay alive.
  auto work = [&](const char* Face, bool Bold) {
    for (int i = 0; i < 40; ++i) {
      std::shared_ptr<TFontEngineCache> cache = Engine->GetFont(Face, 10 + i % 3, Bold, false);
      ASSERT_NE(cache, nullptr);
      for (char16_t c : std::u16string(u"Velvorin")) ASSERT_NE(cache->GetGlyph(c), nullptr);
    }
  };
  std::thread a(work, "DejaVu Sans", true), b(work, "Liberation Serif", false);
  a.join();
  b.join();
}

TEST(SimplifyPathsTest, DropsCloseVerticesAndCollapsedContours) {
  TPathsD paths{{{0, 0}, {0.1, 0}, {1, 0}, {1, 1}, {0.1, 0.1}}, {{5, 5}, {5.1, 5.1}}};
  SimplifyPaths(paths, 0.25);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0], (TPathD{{0, 0}, {1, 0}, {1, 1}}));
  // A close vertex at a sharp corner stays.
  TPathsD corner{{{0, 0}, {2, 0}, {2.1, 0.1}, {0, 1}}};
  SimplifyPaths(corner, 0.25);
  EXPECT_EQ(corner[0].size(), 4u);
  TPathsD scaled{{{1, 2}}};
  ScalePaths(scaled, 0);
  EXPECT_TRUE(scaled[0].empty());
}

// Curves are flattened straight to a pixel tolerance: no piece strays further from its
// curve, and one piece fewer would.
TEST(GlyphFlatteningTest, PiecesStayWithinTheToleranceAndAreFew) {
  const TPointD curves[][3] = {{{0, 0}, {50, 100}, {100, 0}}, {{0, 0}, {1, 3}, {7, 2}}, {{-5, 2}, {-5, 40}, {30, 40}}};
  for (const auto& c : curves)
    for (double tolerance : {1.0, 1.0 / 16, 1.0 / 256}) {
      TPathD pieces{c[0]};
      FlattenQuadraticTo(c[0], c[1], c[2], tolerance, pieces);
      ASSERT_EQ(pieces.back(), c[2]);
      auto at = [&](double T) {
        const double u = 1 - T;
        return TPointD{u * u * c[0].X + 2 * T * u * c[1].X + T * T * c[2].X, u * u * c[0].Y + 2 * T * u * c[1].Y + T * T * c[2].Y};
      };
      // Every point of the curve lies within the tolerance of its own piece.
      const size_t n = pieces.size() - 1;
      for (size_t i = 0; i < n; ++i)
        for (int k = 0; k <= 20; ++k) {
          const TPointD p = at((double(i) + k / 20.0) / double(n));
          const TPointD a = pieces[i], b = pieces[i + 1];
          const double dx = b.X - a.X, dy = b.Y - a.Y, length = std::hypot(dx, dy);
          const double off = length == 0 ? std::hypot(p.X - a.X, p.Y - a.Y) : std::fabs((p.X - a.X) * dy - (p.Y - a.Y) * dx) / length;
          EXPECT_LE(off, tolerance * (1 + 1e-9));
        }
      const double deviation = std::hypot(c[0].X - 2 * c[1].X + c[2].X, c[0].Y - 2 * c[1].Y + c[2].Y) / 4;
      if (n > 1) EXPECT_GT(deviation / double((n - 1) * (n - 1)), tolerance);
    }
  // A glyph at 48 pixels: far fewer vertices than the fine flattening in font units.
  const TFontEngineNativeFont font(Shared(FileBytes(DejaVuSans)), 0);
  TPathsD fine, coarse;
  TGlyphMetrics metrics;
  ASSERT_TRUE(font.GetGlyphInfo(u'O', fine, metrics));
  ASSERT_TRUE(font.GetGlyphOutline(u'O', GlyphFlatness(48) * 2048 / 48, coarse, metrics));
  size_t fineCount = 0, coarseCount = 0;
  for (const TPathD& p : fine) fineCount += p.size();
  for (const TPathD& p : coarse) coarseCount += p.size();
  EXPECT_LT(coarseCount * 4, fineCount);
  EXPECT_GT(coarseCount, 16u);
}

}  // namespace
}  // namespace velvorin
