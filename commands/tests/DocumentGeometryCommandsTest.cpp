// The canvas, colour mode and selection commands on a document with every kind of
// layer, a selection, saved selections and guides, in 8 and 16 bits.
#include "commands/DocumentGeometryCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// Every test runs once for each colour depth, which is given as the test parameter.
class DocumentGeometryCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  // Each test starts with a 100 by 80 document holding every kind of layer, a selection, saved
  // selections and guides.
  void SetUp() override {
    CommandTest::SetUp();
    AddRichDocument(100, 80, GetParam());
  }
};

TEST_P(DocumentGeometryCommandsTest, EachChangeUndoesExactlyAndRedoesAgain) {
  ExpectUndoable([&] { return Run<TCropDocumentCommandParameter>(N::CropDocument); });
  EXPECT_EQ(Data().Width(), 50);
  // The crop narrows the canvas to 50 pixels and keeps the selection.
  EXPECT_TRUE(Data().Selection()->IsPresent()) << "the crop keeps the selection";
  ExpectUndoable([&] { return Run<TRotateDocumentCommandParameter>(N::RotateDocument, TBitmapRotateAngle::CW90); });
  EXPECT_FALSE(Data().Selection()->IsPresent()) << "a rotation removes the selection";
  ExpectUndoable([&] { return Run<TMirrorDocumentCommandParameter>(N::MirrorDocument, TBitmapMirrorKind::Horizontal); });
  ExpectUndoable([&] {
    return Run<TResizeDocumentCommandParameter>(N::ResizeDocument, 130, 60, TResizeAnchor::Center, TColorRGB8{1, 2, 3});
  });
  ExpectUndoable([&] {
    return Run<TScaleDocumentCommandParameter>(N::ScaleDocument, 60, 40, 144, true, TBitmapScaleQuality::Linear);
  });
  ExpectUndoable([&] {
    // Converts to whichever depth the document is not already in, so the conversion always changes
    // something.
    return Run<TConvertDocumentCommandParameter>(
        N::ConvertDocument, GetParam() == TTesselColorMode::RGB8 ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8);
  });
  // Earlier steps can remove the selection, so a fresh rectangular mask is made before each
  // command that needs one.
  auto select = [&] { Data().Selection()->CreateMask(TRect{3, 4, 20, 30}, TColorGray16{32768}); };
  select();
  ExpectUndoable([&] { return Run<TSelectInverseCommandParameter>(N::SelectInverse); });
  select();
  ExpectUndoable([&] { return Run<TDeselectCommandParameter>(N::Deselect); });
  // Deselect has just removed the selection, which is what lets SelectAll run.
  ExpectUndoable([&] { return Run<TSelectAllCommandParameter>(N::SelectAll); });
}

TEST_P(DocumentGeometryCommandsTest, ScaleValuesAreRecordedAndReadBack) {
  ASSERT_TRUE(Run<TScaleDocumentCommandParameter>(N::ScaleDocument, 50, 40, 96, true, TBitmapScaleQuality::Nearest));
  TMemoryStream stream;
  // The last recorded event is written to a stream and read back into a new parameter, showing
  // that width, height, dpi and resampling survive the round trip.
  ASSERT_TRUE(LastEvent()->SaveTo(&stream));
  stream.SetPosition(0);
  auto copy = TScaleDocumentCommandParameter::Create();
  ASSERT_TRUE(copy->LoadFrom(&stream));
  EXPECT_EQ(copy->FWidth, 50);
  EXPECT_EQ(copy->FHeight, 40);
  EXPECT_EQ(copy->FDpi, 96);
  EXPECT_TRUE(copy->FResample);
}

TEST_P(DocumentGeometryCommandsTest, Refusals) {
  // Resizing to the current 100 by 80 size, or scaling to it at the current 72 dpi without
  // resampling, changes nothing and is refused as an invalid parameter.
  TResizeDocumentCommandParameter sameSize(100, 80, TResizeAnchor::Center, {});
  TScaleDocumentCommandParameter sameDpi(100, 80, 72, false, TBitmapScaleQuality::Linear);
  TScaleDocumentCommandParameter recordedBeforeValues;
  TConvertDocumentCommandParameter same(GetParam()), none(TTesselColorMode::None);
  TSelectAllCommandParameter all;
  TCropDocumentCommandParameter crop;
  EXPECT_EQ(Refusal(N::ResizeDocument, &sameSize), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::ScaleDocument, &sameDpi), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::ScaleDocument, &recordedBeforeValues), R::SizeNotSupported);
  // Sizes no check accepts are refused before any byte count is made of them (the
  // count of the scaled layers would overflow first).
  TScaleDocumentCommandParameter huge(INT32_MAX, INT32_MAX, 72, true, TBitmapScaleQuality::Linear);
  TScaleDocumentCommandParameter negative(-5, INT32_MIN, 72, true, TBitmapScaleQuality::Linear);
  // The list of asked sizes is cleared so that the check below can show that neither refused size
  // reached the memory check.
  Check->FAsked.Clear();
  EXPECT_EQ(Refusal(N::ScaleDocument, &huge), R::SizeNotSupported);
  EXPECT_EQ(Refusal(N::ScaleDocument, &negative), R::SizeNotSupported);
  EXPECT_TRUE(Check->FAsked.Lines().empty()) << "no memory is asked for a size that is refused";
  EXPECT_EQ(Refusal(N::ConvertDocument, &same), R::NotSupported);
  EXPECT_EQ(Refusal(N::ConvertDocument, &none), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::SelectAll, &all), R::NotSupported) << "a selection is present";
  // Once the mask is released, Deselect, SelectInverse and CropDocument all have nothing to work
  // on.
  Data().Selection()->ReleaseMask();
  TDeselectCommandParameter deselect;
  TSelectInverseCommandParameter inverse;
  EXPECT_EQ(Refusal(N::Deselect, &deselect), R::NotSupported);
  EXPECT_EQ(Refusal(N::SelectInverse, &inverse), R::NotSupported);
  EXPECT_EQ(Refusal(N::CropDocument, &crop), R::NotSupported);
  // A 100-byte memory limit makes SelectAll and the half turn fail the memory check.
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Refusal(N::SelectAll, &all), R::OutOfMemory);
  TRotateDocumentCommandParameter rotate(TBitmapRotateAngle::CW180);
  EXPECT_EQ(Refusal(N::RotateDocument, &rotate), R::OutOfMemory);
}

TEST_P(DocumentGeometryCommandsTest, AnyAngleTurnsTheCanvasAndQuarterTurnsMatchTheRotation) {
  Colors->FBackground = TColorRGB8{1, 2, 3};
  ExpectUndoable([&] {
    return Run<TFreeRotateDocumentCommandParameter>(N::FreeRotateDocument, 45, TBitmapTransformQuality::Linear);
  });
  // A 45 degree turn widens the canvas to hold the turned corners, and the selection is removed.
  EXPECT_GT(Data().Width(), 100) << "the canvas grows to the turned bounds";
  EXPECT_FALSE(Data().Selection()->IsPresent());
  ASSERT_TRUE(Undo());
  const std::string before = DocumentState(Data());
  ASSERT_TRUE(Run<TRotateDocumentCommandParameter>(N::RotateDocument, TBitmapRotateAngle::CW270));
  const std::string quarter = DocumentState(Data());
  ASSERT_TRUE(Undo());
  ASSERT_EQ(DocumentState(Data()), before);
  // A free turn of -90 degrees must leave exactly the state that the quarter rotation CW270
  // produced, and it is recorded with the "Rotate canvas" caption.
  ASSERT_TRUE(Run<TFreeRotateDocumentCommandParameter>(N::FreeRotateDocument, -90, TBitmapTransformQuality::Linear));
  EXPECT_EQ(DocumentState(Data()), quarter);
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Rotate canvas");
}

TEST_P(DocumentGeometryCommandsTest, AnEvenImageLeavesItsDeskewStepAndReportsNoChange) {
  AddDocument(60, 40, GetParam());
  Data().Layer()->NewBackground("Background", TColorRGB8{200, 200, 200}, TLayerColor::Default());
  const int32_t steps = Data().History()->EntryCount();
  // On an even grey image the deskew reports no change, yet it still adds one history step and
  // records no event.
  EXPECT_FALSE(Run<TDeskewDocumentCommandParameter>(N::DeskewDocument, TBitmapTransformQuality::Linear, true, 20, 50));
  EXPECT_EQ(Data().History()->EntryCount(), steps + 1);
  EXPECT_EQ(Data().Events()->Count(), 0);
}

TEST_P(DocumentGeometryCommandsTest, TurningRefusals) {
  const struct {
    int16_t Angle;
    R Expected;
  } angles[] = {{0, R::InvalidParameter}, {360, R::InvalidParameter}, {-360, R::InvalidParameter},
                {400, R::InvalidParameter}, {359, R::Ok}, {-359, R::Ok}, {1, R::Ok}};
  for (const auto& a : angles) {
    TFreeRotateDocumentCommandParameter p(a.Angle, TBitmapTransformQuality::Nearest);
    EXPECT_EQ(Refusal(N::FreeRotateDocument, &p), a.Expected) << a.Angle;
  }
  const struct {
    int32_t MaxAngle, Threshold;
    R Expected;
  } deskews[] = {{0, 50, R::InvalidParameter}, {91, 50, R::InvalidParameter}, {20, -1, R::InvalidParameter},
                 {20, 101, R::InvalidParameter}, {1, 0, R::Ok}, {90, 100, R::Ok}};
  for (const auto& d : deskews) {
    TDeskewDocumentCommandParameter p(TBitmapTransformQuality::Linear, false, d.MaxAngle, d.Threshold);
    EXPECT_EQ(Refusal(N::DeskewDocument, &p), d.Expected) << d.MaxAngle << " " << d.Threshold;
  }
  TDeskewDocumentCommandParameter reset;
  TRotateDocumentCommandParameter other;
  // A default deskew parameter is accepted, while a rotate parameter is refused by both the deskew
  // and the free rotation.
  EXPECT_EQ(Refusal(N::DeskewDocument, &reset), R::Ok);
  EXPECT_EQ(Refusal(N::DeskewDocument, &other), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::FreeRotateDocument, &other), R::InvalidParameter);
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Refusal(N::DeskewDocument, &reset), R::OutOfMemory);
}

// Runs every test in this suite in both 8-bit and 16-bit colour.
INSTANTIATE_TEST_SUITE_P(Depths, DocumentGeometryCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
