// MapGradient on a document with every kind of layer and a selection, in 8 and 16
// bits: the undo step and events item, the brightness mapping itself, and refusals.
#include "commands/MapGradientCommand.h"

#include "commands/tests/CommandTestSupport.h"
#include "commands/FillLayerCommand.h"
#include "commands/tests/PresetFakes.h"
#include "tessel/ChannelConversation.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// Runs every test below twice, once per colour mode listed in INSTANTIATE_TEST_SUITE_P. GetParam()
// then picks the depth for the document and for how pixels are written and read back.
class MapGradientCommandTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The rich document supplies the layer kinds the Refusals table counts on: background at 0,
    // pixel at 1, text at 2 and group at 3.
    AddRichDocument(100, 80, GetParam());
    // Only Make hands this library to a command; the first test passes TFakeGradientLibrary's id
    // instead of one of these two ramps.
    Gradients->AddItem(BlackToWhite, "up", Ramp(0, 1));
    Gradients->AddItem(WhiteToBlack, "down", Ramp(1, 0));
  }
  // One linear segment spans 0..1 with its middle at 0.5, grey From at the start and grey To at
  // the end. Ramp(0, 1) therefore maps brightness to itself and Ramp(1, 0) inverts it, as the
  // pixel test expects.
  static TGradientData Ramp(float From, float To) {
    // Custom: the segments' own colours, not the start and stop colours.
    TGradientData data = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
    data.AddSegment(0, 0.5f, 1, TGradientColor::Create(From, From, From, 1), TGradientColor::Create(To, To, To, 1),
                    TGradientSegmentStyle::Linear);
    return data;
  }
  // Straight commands with a library of two ramps.
  std::shared_ptr<TMapGradientCommand> Make() {
    // Built directly rather than resolved, so it holds the fixture's Check; lowering
    // Check->FMemoryLimit afterwards still changes what CanExecute answers.
    return std::make_shared<TMapGradientCommand>(Frames, Localization, Progress, Gradients, Check);
  }
  // A grey layer of 4 x 1: black, dark, light, white, each fully opaque, the last one
  // also once half transparent.
  TPixelLayer* GreyLayer() {
    // Five pixels wide: x = 4 is mid grey 128 at half alpha, so the check below can see alpha
    // survive the mapping.
    TPixelLayer* layer = AddLayer("grey", 5, 1);
    const uint8_t values[5] = {0, 64, 192, 255, 128};
    for (int32_t x = 0; x < 5; ++x) {
      const uint8_t v = values[x];
      if (Is16()) {
        // 16-bit alpha is written as 32768 for opaque and 16384 for half; the test expects these
        // to read back through Channel16To8Table as 255 and 128.
        const TColorRGBA16 c{Channel8To16Table[v], Channel8To16Table[v], Channel8To16Table[v],
                             uint16_t(x == 4 ? 16384 : 32768)};
        TTesselBitmapHelper::FillRect16(*layer->Pixel(), x, 0, x + 1, 1, c);
      } else {
        // Packs the 8-bit pixel as 0xAARRGGBB with grey v in all three colour bytes, so alpha is
        // 0xFF, or 0x80 (128) for x = 4.
        TTesselBitmapHelper::FillRect8(*layer->Pixel(), x, 0, x + 1, 1,
                                       uint32_t(x == 4 ? 0x80 : 0xFF) << 24 | v << 16 | v << 8 | v);
      }
    }
    return layer;
  }
  // Grey value (8 bits) and alpha (8 bits) of pixel X of row 0.
  std::pair<int, int> Pixel(TPixelLayer* Layer, int32_t X) {
    // Four uint16 values hold one pixel at either depth: all 8 bytes for RGB16, of which an RGB8
    // pixel fills the first 4.
    uint16_t raw[4] = {};
    TTesselBitmapHelper::ReadHorzLine(*Layer->Pixel(), X, 0, 1, raw);
    // The pixels are grey, so channel 0 stands for the grey value whatever the channel order;
    // index 3 is taken as alpha.
    if (Is16()) return {Channel16To8Table[raw[0]], Channel16To8Table[raw[3]]};
    const auto* bytes = reinterpret_cast<const uint8_t*>(raw);
    return {bytes[0], bytes[3]};
  }
  bool Is16() const { return GetParam() == TTesselColorMode::RGB16; }

  static constexpr TGUID BlackToWhite{0xB1};
  static constexpr TGUID WhiteToBlack{0xB2};
  std::shared_ptr<TMemoryGradientLibrary> Gradients = std::make_shared<TMemoryGradientLibrary>();
};

TEST_P(MapGradientCommandTest, MapsUndoesExactlyAndRecords) {
  const TColorRGB8 black{0, 0, 0};
  ExpectUndoable([&] {
    return Run<TMapGradientCommandParameter>(N::MapGradient, Data().Layer()->GetLayer(1), TFakeGradientLibrary::FGradientId,
                                             black, black);
  });
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Map gradient");
  EXPECT_TRUE(Data().Modified());
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::MapGradient));
  // Without a selection too: the whole layer changes and undo gives it back.
  Data().Selection()->ReleaseMask();
  ExpectUndoable([&] {
    return Run<TMapGradientCommandParameter>(N::MapGradient, Data().Layer()->GetLayer(0), TFakeGradientLibrary::FGradientId,
                                             black, black);
  });
}

TEST_P(MapGradientCommandTest, BrightnessPicksTheColourAndAlphaStays) {
  Data().Selection()->ReleaseMask();
  TPixelLayer* layer = GreyLayer();
  const int32_t index = layer->Index();
  const auto command = Make();
  // One command serves both parameters, and down is applied to the result of up rather than to the
  // original pixels.
  TMapGradientCommandParameter up(index, BlackToWhite, {}, {}), down(index, WhiteToBlack, {}, {});
  ASSERT_EQ(command->CanExecute(Documents->GetActive(), &up), R::Ok);
  ASSERT_TRUE(command->Execute(Documents->GetActive(), &up));
  const int expected[5] = {0, 64, 192, 255, 128};
  for (int x = 0; x < 5; ++x) {
    // A tolerance of 1 allows a one-step rounding difference, so 64 may read back as 63 or 65.
    EXPECT_NEAR(Pixel(layer, x).first, expected[x], 1) << x;
    EXPECT_EQ(Pixel(layer, x).second, x == 4 ? 128 : 255) << x;
  }
  ASSERT_TRUE(command->Execute(Documents->GetActive(), &down));
  // After the inverting ramp, 64 should read about 191 and 192 about 63; x = 4 is not checked
  // here.
  for (int x = 0; x < 4; ++x) EXPECT_NEAR(Pixel(layer, x).first, 255 - expected[x], 1) << x;
  // Transparent pixels stay as they were.
  TPixelLayer* empty = AddLayer("empty", 4, 4);
  TMapGradientCommandParameter emptyUp(empty->Index(), WhiteToBlack, {}, {});
  ASSERT_TRUE(command->Execute(Documents->GetActive(), &emptyUp));
  // Undo and redo both run before the check, so the redo path must also leave fully transparent
  // pixels untouched.
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Redo());
  uint16_t raw[4] = {};
  TTesselBitmapHelper::ReadHorzLine(*empty->Pixel(), 2, 2, 1, raw);
  // ORing the four words tests every colour and alpha value at once; in RGB8 the unused upper half
  // keeps its initial zero.
  EXPECT_EQ(raw[0] | raw[1] | raw[2] | raw[3], 0);
}

TEST_P(MapGradientCommandTest, Refusals) {
  const auto command = Make();
  const auto document = Documents->GetActive();
  // Indexes 0 to 3 are the rich document's layers, 9 lies past its end, and 0xDEAD is no id in the
  // fixture's library.
  TMapGradientCommandParameter pixel(1, BlackToWhite, {}, {}), background(0, BlackToWhite, {}, {}),
      text(2, BlackToWhite, {}, {}), group(3, BlackToWhite, {}, {}), missing(9, BlackToWhite, {}, {}),
      negative(-1, BlackToWhite, {}, {}), unknown(1, TGUID{0xDEAD}, {}, {});
  TFillLayerCommandParameter other;
  const struct {
    const char* Case;
    TCommandParameter* Parameter;
    std::shared_ptr<IDocument> Document;
    R Expected;
  } cases[] = {
      {"pixel", &pixel, document, R::Ok},
      {"background", &background, document, R::Ok},
      {"text", &text, document, R::NotSupported},
      {"group", &group, document, R::NotSupported},
      {"no such layer", &missing, document, R::InvalidParameter},
      {"index -1", &negative, document, R::InvalidParameter},
      {"no such gradient", &unknown, document, R::InvalidParameter},
      {"another class", &other, document, R::InvalidParameter},
      {"no document", &pixel, nullptr, R::InvalidParameter},
  };
  for (const auto& c : cases) EXPECT_EQ(command->CanExecute(c.Document, c.Parameter), c.Expected) << c.Case;
  // Ten bytes are below what the 100 x 80 layer needs, so the pixel case accepted above is now
  // refused.
  Check->FMemoryLimit = 10;
  EXPECT_EQ(command->CanExecute(document, &pixel), R::OutOfMemory);
}

INSTANTIATE_TEST_SUITE_P(Depths, MapGradientCommandTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
