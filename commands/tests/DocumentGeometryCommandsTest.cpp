// The canvas, colour mode and selection commands on a document with every kind of
// layer, a selection, saved selections and guides, in 8 and 16 bits.
#include "commands/DocumentGeometryCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

class DocumentGeometryCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    TTextLayer::SetTextRenderer([](TTextLayer& Layer) {
      Layer.Pixel()->SetSize(12, 6, Layer.Pixel()->ColorFormat() == TTesselColorFormat::None
                                        ? TTesselColorFormat::RGBA8
                                        : Layer.Pixel()->ColorFormat());
    });
    AddDocument(100, 80, GetParam());
    TLayerAccess& layers = *Data().Layer();
    layers.NewBackground("Background", TColorRGB8{10, 20, 30}, TLayerColor::Default());
    TPixelLayer* a = AddLayer("a", 40, 30);
    a->SetLocation(TFloatRect{10, 10, 50, 40});
    if (a->Pixel()->ColorFormat() == TTesselColorFormat::RGBA8)
      TTesselBitmapHelper::FillRect8(*a->Pixel(), 5, 5, 30, 25, 0xFF336699u);
    layers.NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    static_cast<TTextLayer*>(layers.Active())->TextData() = {"Hi"};
    static_cast<TTextLayer*>(layers.Active())->UpdateText();
    layers.NewGroup("group", TLayerColor::Default(), false, -1);
    Data().Selections()->Add("saved", TRect{5, 5, 25, 25});
    Data().Grid()->AddGuide(30, TTesselGuideOrientation::Vertical);
    Data().Selection()->CreateMask(TRect{20, 15, 70, 60}, TColorGray16{32768});
  }
  void TearDown() override {
    CommandTest::TearDown();
    TTextLayer::SetTextRenderer(nullptr);
  }
};

TEST_P(DocumentGeometryCommandsTest, EachChangeUndoesExactlyAndRedoesAgain) {
  ExpectUndoable([&] { return Run<TCropDocumentCommandParameter>(N::CropDocument); });
  EXPECT_EQ(Data().Width(), 50);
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
    return Run<TConvertDocumentCommandParameter>(
        N::ConvertDocument, GetParam() == TTesselColorMode::RGB8 ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8);
  });
  auto select = [&] { Data().Selection()->CreateMask(TRect{3, 4, 20, 30}, TColorGray16{32768}); };
  select();
  ExpectUndoable([&] { return Run<TSelectInverseCommandParameter>(N::SelectInverse); });
  select();
  ExpectUndoable([&] { return Run<TDeselectCommandParameter>(N::Deselect); });
  ExpectUndoable([&] { return Run<TSelectAllCommandParameter>(N::SelectAll); });
}

TEST_P(DocumentGeometryCommandsTest, ScaleValuesAreRecordedAndReadBack) {
  ASSERT_TRUE(Run<TScaleDocumentCommandParameter>(N::ScaleDocument, 50, 40, 96, true, TBitmapScaleQuality::Nearest));
  TMemoryStream stream;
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
  TResizeDocumentCommandParameter sameSize(100, 80, TResizeAnchor::Center, {});
  TScaleDocumentCommandParameter sameDpi(100, 80, 72, false, TBitmapScaleQuality::Linear);
  TScaleDocumentCommandParameter recordedBeforeValues;
  TConvertDocumentCommandParameter same(GetParam()), none(TTesselColorMode::None);
  TSelectAllCommandParameter all;
  TCropDocumentCommandParameter crop;
  EXPECT_EQ(Refusal(N::ResizeDocument, &sameSize), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::ScaleDocument, &sameDpi), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::ScaleDocument, &recordedBeforeValues), R::SizeNotSupported);
  EXPECT_EQ(Refusal(N::ConvertDocument, &same), R::NotSupported);
  EXPECT_EQ(Refusal(N::ConvertDocument, &none), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::SelectAll, &all), R::NotSupported) << "a selection is present";
  Data().Selection()->ReleaseMask();
  TDeselectCommandParameter deselect;
  TSelectInverseCommandParameter inverse;
  EXPECT_EQ(Refusal(N::Deselect, &deselect), R::NotSupported);
  EXPECT_EQ(Refusal(N::SelectInverse, &inverse), R::NotSupported);
  EXPECT_EQ(Refusal(N::CropDocument, &crop), R::NotSupported);
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Refusal(N::SelectAll, &all), R::OutOfMemory);
  TRotateDocumentCommandParameter rotate(TBitmapRotateAngle::CW180);
  EXPECT_EQ(Refusal(N::RotateDocument, &rotate), R::OutOfMemory);
}

INSTANTIATE_TEST_SUITE_P(Depths, DocumentGeometryCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
