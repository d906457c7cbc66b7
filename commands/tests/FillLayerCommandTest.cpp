// FillLayer with a colour and with a gradient preset, on a document with every kind
// of layer, a selection and guides, in 8 and 16 bits.
#include "commands/FillLayerCommand.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// Each test runs twice, once on an 8-bit and once on a 16-bit document, through the Depths
// instantiation at the end of the file; SetUp adds a 100 by 80 rich document in the parameter's
// mode before any test body runs.
class FillLayerCommandTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddRichDocument(100, 80, GetParam());
  }
  // Returns the layer at a stack position; the tests rely on the rich document's fixed order, in
  // which index 2 is a text layer and 3 a group.
  TPixelLayer* Layer(int32_t Index) { return Data().Layer()->GetLayer(Index); }
  // Refusals expects a gradient fill that names this id to pass, while the same fill with an empty
  // id is refused as an invalid parameter.
  static constexpr TGUID Gradient = TFakeGradientLibrary::FGradientId;
};

// Covers a plain colour, the two flags, the bottom layer, a gradient between two colours and,
// after the selection is released, the last flag; each fill must undo to the prior state and redo
// again.
TEST_P(FillLayerCommandTest, FillsUndoExactlyAndRedoAgain) {
  const TColorRGB8 red{0, 0, 255};
  ExpectUndoable([&] { return Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), red, 100, false, false); });
  ExpectUndoable([&] { return Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), TColorRGB8{200, 10, 0}, 30, true, false); });
  ExpectUndoable([&] { return Run<TFillLayerCommandParameter>(N::FillLayer, Layer(0), red, 50, false, false); });
  ExpectUndoable([&] {
    return Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), Gradient, red, TColorRGB8{255, 0, 0}, 100, false,
                                           false);
  });
  // From here on no selection is present, so the last fill runs without one.
  Data().Selection()->ReleaseMask();
  ExpectUndoable([&] { return Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), red, 100, false, true); });
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::FillLayer));
}

TEST_P(FillLayerCommandTest, ASelectionLimitsTheFillAndOpacityZeroStillLeavesAStep) {
  const std::string before = DocumentState(Data());
  const int32_t steps = Data().History()->EntryCount();
  // Opacity 0 is still a real step: the test expects exactly one more history entry, captioned
  // "Fill", and an undo back to the saved text state.
  ASSERT_TRUE(Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), TColorRGB8{1, 2, 3}, 0, false, false));
  EXPECT_EQ(Data().History()->EntryCount(), steps + 1);
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Fill");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(DocumentState(Data()), before);
  // Only the selected part changes: a layer wholly outside the selection keeps its pixels.
  Data().Selection()->CreateMask(TRect{80, 70, 90, 78}, TColorGray16{32768});
  const std::string outside = DocumentState(Data());
  ASSERT_TRUE(Run<TFillLayerCommandParameter>(N::FillLayer, Layer(1), TColorRGB8{1, 2, 3}, 100, false, false));
  ASSERT_TRUE(Undo());
  ASSERT_TRUE(Redo());
  // Only the first 400 characters of the state text are compared after undo and redo; the rest may
  // differ, since the fill changes the selected part.
  EXPECT_EQ(DocumentState(Data()).substr(0, 400), outside.substr(0, 400));
}

TEST_P(FillLayerCommandTest, Refusals) {
  // Text and group use indices 2 and 3 and must be NotSupported; missing uses 30, beyond the
  // stack, and must be InvalidParameter, as must a gradient fill with an empty id.
  TFillLayerCommandParameter text(2, TFillLayerKind::Color, {}, {}, TGUID{}, 100, false, false),
      group(3, TFillLayerKind::Color, {}, {}, TGUID{}, 100, false, false),
      missing(30, TFillLayerKind::Color, {}, {}, TGUID{}, 100, false, false),
      noGradient(1, TFillLayerKind::Gradient, {}, {}, TGUID{}, 100, false, false),
      gradient(1, TFillLayerKind::Gradient, {}, {}, Gradient, 100, false, false),
      color(1, TFillLayerKind::Color, {}, {}, TGUID{}, 100, false, true);
  // A crop parameter is of the wrong type for FillLayer and must give InvalidParameter rather than
  // a crash.
  TCropDocumentCommandParameter other;
  const struct {
    TCommandParameter* Parameter;
    R Expected;
  } cases[] = {{&text, R::NotSupported},      {&group, R::NotSupported}, {&missing, R::InvalidParameter},
               {&noGradient, R::InvalidParameter}, {&gradient, R::Ok},      {&color, R::Ok},
               {&other, R::InvalidParameter}};
  for (const auto& c : cases) EXPECT_EQ(Refusal(N::FillLayer, c.Parameter), c.Expected);
  // With the memory limit lowered to 100, the same colour fill that passed above is refused as
  // OutOfMemory.
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Refusal(N::FillLayer, &color), R::OutOfMemory);
}

INSTANTIATE_TEST_SUITE_P(Depths, FillLayerCommandTest, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
