// Text layers drawn by the font engine: block geometry, alignment, styles, colour,
// 16-bit documents, and undo and redo of a text change through the history.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "document/fonts/FontEngine.h"
#include "document/fonts/LayerTextRenderer.h"
#include "document/fonts/NativeFont.h"
#include "document/fonts/tests/FontTestSupport.h"
#include "document/history/tests/DocumentState.h"
#include "platform/Folders.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using namespace velvorin::history_testing;

// Alpha measures of one layer bitmap. Covered counts pixels with nonzero alpha, and Partial counts
// those whose alpha is below full. LowestCoveredRow is the greatest row index holding any
// coverage, and stays -1 when nothing is covered.
struct TPixelStats {
  int32_t Covered = 0;
  int32_t Partial = 0;
  int32_t MaxAlpha = 0;
  // This stays true only while every transparent pixel has zero colour and every covered pixel has
  // exactly the expected colour; a single mismatch clears it for good.
  bool ColourOnlyWhereCovered = true;
  int32_t LowestCoveredRow = -1;
};

class LayerTextRendererTest : public HistoryDocumentTest {
 protected:
  // The base fixture is set up first. The engine is then finalized, the four test faces are copied
  // into this fixture's temporary folder, and the engine is re-initialized with a factory whose
  // manager searches that folder.
  void SetUp() override {
    HistoryDocumentTest::SetUp();
    TFontEngine::Finalize();
    for (const std::string& file : {DejaVuSans, DejaVuSansBold, LiberationSerif, LiberationSans})
      std::filesystem::copy_file(file, PathCombine(Folder, ExtractFileName(file)));
    TFontEngine::Initialize(TFontEngineNativeFont::Class(), [this] {
      auto manager = std::make_unique<TFontEngineNativeFontManager>();
      manager->SetFontFolders({Folder});
      return manager;
    });
  }
  // Teardown runs in reverse of setup: the engine is shut down, the copied fonts are deleted, and
  // then the base fixture is torn down.
  void TearDown() override {
    TFontEngine::Finalize();
    std::filesystem::remove_all(Folder);
    HistoryDocumentTest::TearDown();
  }

  // Adds a text layer to the fixture's document, which becomes the active layer, and returns it
  // with the given face and size, a fixed blue colour and the text.
  TTextLayer* AddText(const std::string& Text, const std::string& Face = "DejaVu Sans", int32_t Size = 32) {
    Doc->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    auto* layer = dynamic_cast<TTextLayer*>(Doc->Layer()->Active());
    layer->SetFontName(Face);
    layer->SetFontSize(Size);
    layer->SetFontColor(TColorRGB8{30, 60, 200});
    SetTextData(layer->TextData(), Text);
    // The location rectangle has zero size with its left edge at 10 and top edge at 20. Rendering
    // sets the right edge from the bitmap width, as the first test checks.
    layer->SetLocation(TFloatRect{10, 20, 10, 20});
    return layer;
  }

  // Alpha statistics of a layer bitmap, checking the colour under every covered pixel.
  template <class TPixel>
  TPixelStats Stats(TTextLayer& Layer, TPixel Colour) {
    TTesselBitmap& bitmap = *Layer.Pixel();
    std::vector<TPixel> pixels(size_t(bitmap.Width()) * bitmap.Height());
    TPixelStats stats;
    // An empty bitmap returns the default stats: nothing covered and LowestCoveredRow -1.
    if (pixels.empty()) return stats;
    TTesselBitmapHelper::ReadRect(bitmap, 0, 0, bitmap.Width(), bitmap.Height(), pixels.data());
    // Full alpha is 255 for 4-byte pixels and 32768 for wider ones, which matches the 16-bit
    // test's maximum.
    const int32_t full = sizeof(TPixel) == 4 ? 255 : 32768;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const TPixel& p = pixels[i];
      if (p.A == 0) {
        stats.ColourOnlyWhereCovered &= p.B == 0 && p.G == 0 && p.R == 0;
        continue;
      }
      ++stats.Covered;
      stats.Partial += p.A != full;
      stats.MaxAlpha = std::max<int32_t>(stats.MaxAlpha, p.A);
      stats.ColourOnlyWhereCovered &= p.B == Colour.B && p.G == Colour.G && p.R == Colour.R;
      // The row index comes from integer division of the flat index by the bitmap width.
      stats.LowestCoveredRow = std::max(stats.LowestCoveredRow, int32_t(i / size_t(bitmap.Width())));
    }
    return stats;
  }
  TPixelStats Stats8(TTextLayer& Layer) {
    const TColorRGB8 c = Layer.FontColor();
    // The layer's RGB8 colour is carried over channel by channel into the 8-bit pixel type, with
    // alpha 255.
    return Stats(Layer, TColorRGBA8{c.B, c.G, c.R, 255});
  }

  // Each fixture instance gets its own new temporary folder, which TearDown removes.
  std::string Folder = NewTempFolder("LayerTextRendererTest");
};

TEST_F(LayerTextRendererTest, TextLayerRendersInItsColourWithCoverageAsAlpha) {
  TTextLayer* layer = AddText("Velvorin\r\nThe quick brown fox jumps over the lazy dog");
  layer->UpdateText();
  TTesselBitmap& bitmap = *layer->Pixel();
  ASSERT_FALSE(bitmap.Empty());
  EXPECT_EQ(bitmap.ColorFormat(), TTesselColorFormat::RGBA8);
  const TPixelStats stats = Stats8(*layer);
  // Anti-aliased edges must appear, and at least one pixel must be fully opaque.
  EXPECT_GT(stats.Covered, 1000);
  EXPECT_GT(stats.Partial, 0);
  EXPECT_EQ(stats.MaxAlpha, 255);
  EXPECT_TRUE(stats.ColourOnlyWhereCovered);
  // The block: margins of Ceil(0.75 x size) around the widest line.
  TLayerTextRenderer renderer(TFontEngine::Instance(), layer);
  // Width check: at size 32, Ceil(0.75 x 32) = 24 is added to the ceiled width of the longer line.
  // The left and top edges stay where AddText put them.
  const float widest = std::ceil(renderer.TextWidth("The quick brown fox jumps over the lazy dog"));
  EXPECT_EQ(bitmap.Width(), int32_t(widest) + 24);
  EXPECT_EQ(layer->Location().Left, 10);
  EXPECT_EQ(layer->Location().Top, 20);
  EXPECT_EQ(layer->Location().Right, 10 + bitmap.Width());
}

// With right alignment the block is shifted left by the ceiled text width, so the right edge stays
// at x = 10.
TEST_F(LayerTextRendererTest, AlignmentKeepsTheAlignmentPoint) {
  TTextLayer* layer = AddText("Velvorin");
  layer->SetTextAlignment(TLayerTextAlignment::Right);
  layer->UpdateText();
  TLayerTextRenderer renderer(TFontEngine::Instance(), layer);
  const int32_t width = int32_t(std::ceil(renderer.TextWidth("Velvorin")));
  EXPECT_EQ(layer->Displacement(), -width);
  EXPECT_EQ(layer->Location().Left, 10 - width);
  const std::string before = BitmapState(layer->Pixel());
  // A second render of unchanged text must not shift the layer again, so the displacement is not
  // applied twice.
  layer->UpdateText();  // unchanged: same place, same pixels
  EXPECT_EQ(layer->Location().Left, 10 - width);
  EXPECT_EQ(BitmapState(layer->Pixel()), before);
  layer->SetTextAlignment(TLayerTextAlignment::Center);
  layer->UpdateText();
  // Centering uses integer half the width; a width of 131 would give a displacement of -65.
  EXPECT_EQ(layer->Displacement(), -(width / 2));
  EXPECT_EQ(layer->Location().Left, 10 - width / 2);
}

// One style variation: a name used for the test name, and a function that changes a fresh layer
// before it is rendered.
struct TStyleCase {
  const char* Name;
  void (*Apply)(TTextLayer&);
};

class LayerTextStyleTest : public LayerTextRendererTest, public ::testing::WithParamInterface<TStyleCase> {};

// Every property changes the pixels and still gives text in the layer colour.
TEST_P(LayerTextStyleTest, PropertyChangesThePixels) {
  // Both layers carry the same text in the same document. They differ only in the change the case
  // applies to the second.
  TTextLayer* plain = AddText("Velvorin\r\nAVAWAY");
  plain->UpdateText();
  const std::string plainState = BitmapState(plain->Pixel());
  const TPixelStats plainStats = Stats8(*plain);
  TTextLayer* styled = AddText("Velvorin\r\nAVAWAY");
  GetParam().Apply(*styled);
  styled->UpdateText();
  EXPECT_NE(BitmapState(styled->Pixel()), plainState);
  const TPixelStats stats = Stats8(*styled);
  EXPECT_GT(stats.Covered, 0);
  EXPECT_TRUE(stats.ColourOnlyWhereCovered);
  // Without anti-aliasing every covered pixel must be fully opaque.
  if (!styled->FontOptions().Contains(TLayerFontOption::AntiAlias)) {
    EXPECT_EQ(stats.Partial, 0);
  }
  // An underline must reach further down the bitmap than the lowest row of the plain text.
  if (styled->FontOptions().Contains(TLayerFontOption::Underline)) {
    EXPECT_GT(stats.LowestCoveredRow, plainStats.LowestCoveredRow);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Properties, LayerTextStyleTest,
    ::testing::Values(
        TStyleCase{"Size", [](TTextLayer& l) { l.SetFontSize(48); }},
        TStyleCase{"Bold", [](TTextLayer& l) { l.SetFontStyle(TLayerFontStyle::Bold); }},
        TStyleCase{"ItalicFallsBackToRegular",
                   [](TTextLayer& l) {
                     // Only the regular Liberation Serif file is copied in SetUp, so an italic
                     // request for it has no italic file to use. The pixels still differ from the
                     // plain layer because the face differs.
                     l.SetFontName("Liberation Serif");
                     l.SetFontStyle(TLayerFontStyle::Italic);
                   }},
        TStyleCase{"NoAntiAlias", [](TTextLayer& l) { l.SetFontOptions({}); }},
        TStyleCase{"StrikeOut",
                   [](TTextLayer& l) { l.SetFontOptions({TLayerFontOption::AntiAlias, TLayerFontOption::StrikeOut}); }},
        TStyleCase{"Underline",
                   [](TTextLayer& l) { l.SetFontOptions({TLayerFontOption::AntiAlias, TLayerFontOption::Underline}); }},
        TStyleCase{"AllCaps",
                   [](TTextLayer& l) { l.SetFontOptions({TLayerFontOption::AntiAlias, TLayerFontOption::AllCaps}); }},
        TStyleCase{"Kerning",
                   [](TTextLayer& l) { l.SetFontOptions({TLayerFontOption::AntiAlias, TLayerFontOption::Kerning}); }},
        TStyleCase{"Leading", [](TTextLayer& l) { l.SetFontLeading(200); }},
        TStyleCase{"Tracking", [](TTextLayer& l) { l.SetFontTracking(6); }},
        TStyleCase{"Colour", [](TTextLayer& l) { l.SetFontColor(TColorRGB8{250, 10, 20}); }},
        TStyleCase{"AlignmentCenter", [](TTextLayer& l) { l.SetTextAlignment(TLayerTextAlignment::Center); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// A colour change alone must leave the count of covered pixels unchanged.
TEST_F(LayerTextRendererTest, ColourChangeKeepsTheCoverage) {
  TTextLayer* layer = AddText("Velvorin");
  layer->UpdateText();
  const TPixelStats first = Stats8(*layer);
  layer->SetFontColor(TColorRGB8{1, 2, 3});
  layer->UpdateText();
  const TPixelStats second = Stats8(*layer);
  EXPECT_EQ(second.Covered, first.Covered);
  EXPECT_TRUE(second.ColourOnlyWhereCovered);
}

TEST_F(LayerTextRendererTest, SixteenBitDocumentsGetWideLayers) {
  // The history is dropped before the fixture's document is replaced with a 16-bit RGB one.
  History.reset();
  Doc = std::make_unique<TDocumentData>("", 200, 150, 72, TTesselColorMode::RGB16, "New", 10, false, "Velvorin");
  TTextLayer* layer = AddText("Velvorin");
  // Options are cleared, which turns off anti-aliasing, so every covered pixel must have the full
  // 16-bit alpha.
  layer->SetFontOptions({});
  layer->UpdateText();
  ASSERT_EQ(layer->Pixel()->ColorFormat(), TTesselColorFormat::RGBA16);
  const TColorRGB8 c = layer->FontColor();
  const TPixelStats stats =
      Stats(*layer, TColorRGBA16{Channel8To16Table[c.B], Channel8To16Table[c.G], Channel8To16Table[c.R], 32768});
  EXPECT_GT(stats.Covered, 0);
  EXPECT_EQ(stats.Partial, 0);
  EXPECT_EQ(stats.MaxAlpha, 32768);
  EXPECT_TRUE(stats.ColourOnlyWhereCovered);
}

TEST_F(LayerTextRendererTest, BlankAndUnknownText) {
  TTextLayer* blank = AddText("   ");
  blank->UpdateText();
  // A face that is not found gives an empty bitmap.
  EXPECT_FALSE(blank->Pixel()->Empty());  // spaces have advances
  EXPECT_EQ(Stats8(*blank).Covered, 0);
  TTextLayer* unknown = AddText("Velvorin", "No Such Face");
  unknown->UpdateText();
  EXPECT_TRUE(unknown->Pixel()->Empty());
}

// "Arial" is not installed here: fontconfig's stand-in draws it.
TEST_F(LayerTextRendererTest, DefaultWindowsFaceDrawsWithItsStandIn) {
  // The test is skipped unless fontconfig substitutes Liberation Sans for Arial. That file is
  // among the four copied into the font folder.
  if (FontconfigSubstitute("Arial") != "Liberation Sans") GTEST_SKIP() << "fontconfig has no Liberation Sans";
  TTextLayer* layer = AddText("Velvorin", "Arial");
  layer->UpdateText();
  EXPECT_GT(Stats8(*layer).Covered, 0);
}

// A renderer built on a pixel layer must throw EInvalidCast with this exact message. FAIL catches
// the case where nothing is thrown.
TEST_F(LayerTextRendererTest, OnlyTextLayersRender) {
  TPixelLayer* pixel = AddPixel("Pixel");
  TLayerTextRenderer renderer(TFontEngine::Instance(), pixel);
  try {
    renderer.RenderText();
    FAIL();
  } catch (const EInvalidCast& e) {
    EXPECT_STREQ(e.what(), "Self is not TTextLayer");
  }
}

// Two documents render text in other faces at once: each keeps the glyph cache it
// draws with, and the pixels are those of a render alone.
TEST_F(LayerTextRendererTest, TextOfTwoDocumentsRendersAtOnce) {
  // The second document is made outside the fixture, with a different face and size, so the two
  // threads render with different glyph caches.
  TTextLayer* first = AddText("Velvorin", "DejaVu Sans", 30);
  auto other = std::make_unique<TDocumentData>("", 200, 150, 72, TTesselColorMode::RGB8, "New", 10, false, "Velvorin");
  other->Layer()->NewText("Text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  auto* second = dynamic_cast<TTextLayer*>(other->Layer()->Active());
  second->SetFontName("Liberation Serif");
  second->SetFontSize(26);
  SetTextData(second->TextData(), "The quick brown fox");
  first->UpdateText();
  second->UpdateText();
  const std::string firstAlone = BitmapState(first->Pixel()), secondAlone = BitmapState(second->Pixel());
  // Each thread alternates its layer between Size and Size + 1 twelve times, ending on Size + 1.
  // The test therefore sets the original size again before comparing.
  auto render = [](TTextLayer* Layer, int32_t Size) {
    for (int i = 0; i < 12; ++i) {
      Layer->SetFontSize(Size + i % 2);
      Layer->UpdateText();
    }
  };
  std::thread a(render, first, 30), b(render, second, 26);
  a.join();
  b.join();
  first->SetFontSize(30);
  first->UpdateText();
  EXPECT_EQ(BitmapState(first->Pixel()), firstAlone);
  second->SetFontSize(26);
  second->UpdateText();
  EXPECT_EQ(BitmapState(second->Pixel()), secondAlone);
  // The second document is released before the fixture's teardown.
  other.reset();
}

TEST_F(LayerTextRendererTest, UndoAndRedoOfATextChange) {
  TTextLayer* layer = AddText("Before");
  layer->UpdateText();
  const std::string before = State();
  {
    // The layer's text data is pushed into the history item before the text and style are changed,
    // so the item holds the layer as it was.
    THistoryAdd add = History->BeginAdd("Text", THistoryEntryKind::Default);
    ASSERT_TRUE(add);
    TextLayerData(*add.Item()).Push(layer, {TTextDataItemOption::RenderOnPop});
    SetTextData(layer->TextData(), "After, and longer");
    layer->SetFontStyle(TLayerFontStyle::Bold);
    layer->UpdateText();
  }
  const std::string after = State();
  ASSERT_NE(after, before);
  ASSERT_TRUE(Undo());
  // Undo must restore the full document state from before the change, and redo must restore the
  // state after it.
  EXPECT_EQ(State(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(State(), after);
}

}  // namespace
}  // namespace velvorin
