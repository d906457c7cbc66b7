#pragma once
// A document with something of everything the document-wide operations touch: a
// background with relief, pixel layers (one with relief), a text layer rendered by a
// stand-in renderer, a group, saved selections, guides and an active selection; and a
// check that undo and redo of an operation give back the states exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "document/history/tests/DocumentState.h"
#include "document/operations/tests/OperationsTestSupport.h"
#include "document/operations/tests/RecordingSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

class WholeDocumentTest : public OperationsTest {
 protected:
  void SetUp() override {
    OperationsTest::SetUp();
    // Text in the font size's square blocks of the font colour.
    TTextLayer::SetTextRenderer([](TTextLayer& Layer) {
      const int32_t s = Layer.FontSize();
      Layer.Pixel()->SetSize(s * 3, s, TTesselColorFormat::RGBA8);
      const TColorRGB8 c = Layer.FontColor();
      engine_testing::Paint<TColorRGBA8>(*Layer.Pixel(), [&](int X, int) {
        return TColorRGBA8{c.B, c.G, c.R, uint8_t((X / s) % 2 ? 0 : 255)};
      });
      const TFloatRect& l = Layer.Location();
      Layer.SetLocation(TFloatRect{l.Left, l.Top, l.Left + float(s * 3), l.Top + float(s)});
    });
  }
  void TearDown() override {
    TTextLayer::SetTextRenderer(nullptr);
    OperationsTest::TearDown();
  }

  void BuildDocument(TTesselColorMode Mode = TTesselColorMode::RGB8) {
    Doc = NewDocument(120, 90, Mode);
    TLayerAccess& layers = *Doc->Layer();
    ASSERT_TRUE(layers.NewBackground("Background", TColorRGB8{200, 210, 220}, TLayerColor::Default()));
    Background = layers.GetLayer(0);
    if (Mode == TTesselColorMode::RGB8) {
      engine_testing::Paint<TColorRGB8>(*Background->Pixel(),
                                        [](int X, int Y) { return TColorRGB8{uint8_t(X * 2), uint8_t(Y * 2), 90}; });
    }
    Background->AddImpasto();
    Layer = AddPainted("a", 10, 5, 40, 30, [](int X, int Y) { return Solid(uint8_t(X * 6), uint8_t(Y * 8), 40, 200); });
    Layer->AddImpasto();
    if (Mode == TTesselColorMode::RGB8)
      engine_testing::Paint<TColorImp8>(*Layer->Impasto(),
                                        [](int X, int Y) { return TColorImp8{uint8_t(X * 3), uint8_t(Y * 3), 200}; });
    Far = AddPainted("far", 100, 70, 15, 15, [](int X, int Y) { return Solid(7, uint8_t(X), uint8_t(Y)); });
    ASSERT_TRUE(layers.NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
    Text = static_cast<TTextLayer*>(layers.Active());
    Text->SetFontSize(10);
    Text->SetFontColor(TColorRGB8{1, 2, 3});
    Text->SetLocation(TFloatRect{30, 60, 30, 60});
    Text->UpdateText();
    ASSERT_TRUE(layers.NewGroup("group", TLayerColor::Default(), false, -1));
    TSelections& saved = *Doc->Selections();
    TSelectionItem* s1 = saved.Add("s1", TRect{5, 5, 45, 35});
    if (s1->Mask()->ColorFormat() == TTesselColorFormat::Gray16)  // masks of 16-bit documents
      engine_testing::Paint<uint16_t>(*s1->Mask(),
                                      [](int X, int Y) { return uint16_t(uint32_t((X + Y) * 3 % 256) * 128); });
    else
      engine_testing::Paint<uint8_t>(*s1->Mask(), [](int X, int Y) { return uint8_t((X + Y) * 3); });
    saved.Add("s2", TRect{60, 40, 110, 85});
    Doc->Grid()->AddGuide(30, TTesselGuideOrientation::Vertical);
    Doc->Grid()->AddGuide(20, TTesselGuideOrientation::Horizontal);
    Doc->Grid()->AddGuide(100, TTesselGuideOrientation::Vertical);
    Doc->Selection()->CreateMask(TRect{0, 0, 10, 10}, TColorGray16{32768});
  }

  // A white page with lines of dark "words" 7 pixels high, every 24 rows, turned
  // by Degrees (positive: the lines fall to the right).
  void NewPage(int32_t W, int32_t H, double Degrees) {
    Doc = NewDocument(W, H);
    ASSERT_TRUE(Doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
    const double t = std::tan(Degrees * std::numbers::pi / 180.0);
    engine_testing::Paint<TColorRGB8>(*Doc->Layer()->GetLayer(0)->Pixel(), [&](int X, int Y) {
      const double v = Y - (X - W / 2.0) * t;  // height on the unturned page
      const bool word = (X / 9) % 5 != 4 && X > 30 && X < W - 30 && v > 30 && v < H - 30;
      const uint8_t c = word && std::fmod(v + 24000, 24.0) < 7 ? 20 : 255;
      return TColorRGB8{c, c, c};
    });
  }

  std::vector<TTesselGuideItem> Guides() {
    std::vector<TTesselGuideItem> guides;
    for (int32_t i = 0; i < Doc->Grid()->GuidesCount(); ++i) guides.push_back(Doc->Grid()->GetGuide(i));
    return guides;
  }
  static TTesselGuideItem V(int32_t P) { return TTesselGuideItem{TTesselGuideOrientation::Vertical, P}; }
  static TTesselGuideItem H(int32_t P) { return TTesselGuideItem{TTesselGuideOrientation::Horizontal, P}; }

  std::string State() { return history_testing::DocumentState(*Doc); }

  // Records as the document commands do, runs Operation and checks that undo gives
  // back the state before and redo the state after.
  void ExpectUndoAndRedo(const std::function<bool()>& Operation, TRecording Kind) {
    const std::string before = State();
    {
      THistoryAdd add = Doc->History()->BeginAdd("operation", THistoryEntryKind::Default);
      ASSERT_TRUE(add);
      RecordDocumentWide(*add.Item(), *Doc, Kind);
      ASSERT_TRUE(Operation());
    }
    const std::string after = State();
    ASSERT_NE(after, before);
    THistoryItemRestoreOptions options;
    ASSERT_TRUE(Doc->History()->StepBack(options));
    EXPECT_EQ(State(), before);
    ASSERT_TRUE(Doc->History()->StepForward(options));
    EXPECT_EQ(State(), after);
  }

  TPixelLayer* Background = nullptr;
  TPixelLayer* Layer = nullptr;
  TPixelLayer* Far = nullptr;
  TTextLayer* Text = nullptr;
};

}  // namespace velvorin
