// The layer content, form, impasto and seam-carving commands on a document with every
// kind of layer, a selection, a stored selection and guides, in 8 and 16 bits.
#include "commands/LayerContentCommands.h"
#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// Every test here starts from the rich document plus a group with one member, in 8 and 16 bits;
// the tests reach layers by index or by name.
class LayerContentCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The rich document brings the selection that ClearLayerContent needs; Refusals shows that
    // clearing is refused once that selection is released.
    AddRichDocument(100, 80, GetParam());
    // Layers: 0 background, 1 "a" (pixels at 10,10), 2 text, 3 empty group; a
    // group with one member on top: 4 "member", 5 "full".
    Data().Layer()->NewGroup("full", TLayerColor::Default(), false, -1);
    // The first test asserts that this layer's Master is the group "full", so the later lock and
    // ungroup steps depend on that link.
    Data().Layer()->NewPixel("member", 20, 20, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 255, 255}, 100,
                             TLayerColor::Default(), TTesselBlendMode::Blend, true, -1);
  }
  TPixelLayer* Layer(int32_t Index) { return Data().Layer()->GetLayer(Index); }
  // A linear search by name that returns the first match, or -1 when no layer has the name; after
  // ungrouping, -1 is how the tests see that the group is gone.
  int32_t Index(const std::string& Name) {
    for (int32_t i = 0; i < Data().Layer()->Count(); ++i)
      if (Layer(i)->Name() == Name) return i;
    return -1;
  }
};

// The steps run in sequence, each on the document the previous one left, so later indices assume
// the earlier changes are still applied.
TEST_P(LayerContentCommandsTest, EachChangeUndoesExactlyAndRedoesAgain) {
  ASSERT_EQ(Layer(Index("member"))->Master(), Layer(Index("full"))) << "the fixture's group has its member";
  ExpectUndoable([&] { return Run<TClearLayerContentCommandParameter>(N::ClearLayerContent, 1); });
  ExpectUndoable([&] { return Run<TClearLayerContentCommandParameter>(N::ClearLayerContent, 0); });
  ExpectUndoable([&] { return Run<TExtendLayerCommandParameter>(N::ExtendLayer, 1); });
  // The engine grows a bitmap by whole tiles; the layer covers the canvas.
  const TRect grown = Layer(1)->Bounds();
  // The bitmap may reach past the canvas, so the check asks only that it covers 0,0 to 100,80.
  EXPECT_TRUE(grown.Left <= 0 && grown.Top <= 0 && grown.Right >= 100 && grown.Bottom >= 80);
  ExpectUndoable([&] { return Run<TMirrorLayerCommandParameter>(N::MirrorLayer, 1, TBitmapMirrorKind::Horizontal); });
  EXPECT_FALSE(Data().Selection()->IsPresent()) << "mirroring a layer removes the selection";
  // Undoing the mirror gives back the selection and the layer before the impasto steps run.
  ASSERT_TRUE(Undo());
  // Impasto is added straight on the layer, with no command, so there is impasto to remove; the
  // removal runs once with its flag off, is undone, then runs with the flag on.
  Layer(1)->AddImpasto();
  ExpectUndoable([&] { return Run<TRemoveLayerImpastoCommandParameter>(N::RemoveLayerImpasto, 1, false); });
  EXPECT_FALSE(Layer(1)->HasImpasto());
  ASSERT_TRUE(Undo());
  ExpectUndoable([&] { return Run<TRemoveLayerImpastoCommandParameter>(N::RemoveLayerImpasto, 1, true); });
  ExpectUndoable([&] {
    return Run<TSetImpastoPropertiesCommandParameter>(N::SetImpastoProperties, TFloatPoint{0.25f, -0.75f}, 3.0f,
                                                      0.25f, 0.75f, false);
  });
  // Seam carving to 30 by 25 must leave a bitmap exactly 30 wide.
  ExpectUndoable([&] { return Run<TSeamCarveLayerCommandParameter>(N::SeamCarveLayer, 1, 30, 25); });
  EXPECT_EQ(Layer(1)->Pixel()->Width(), 30);
  // Rasterizing the text layer at index 2 must turn it into a pixel layer.
  ExpectUndoable([&] { return Run<TRasterizeLayerCommandParameter>(N::RasterizeLayer, 2); });
  EXPECT_EQ(Layer(2)->Style(), TLayerStyle::Pixel);
  ExpectUndoable([&] {
    return Run<TLockGroupedLayerCommandParameter>(N::LockGroupedLayer, Index("full"),
                                                  TLayerLocking{TLayerLock::Position});
  });
  // Locking through the group gives the lock to its member only; the group itself keeps an empty
  // locking.
  EXPECT_EQ(Layer(Index("member"))->Locking(), TLayerLocking{TLayerLock::Position});
  EXPECT_EQ(Layer(Index("full"))->Locking(), TLayerLocking{}) << "the group keeps its own locking";
  // The index is taken before ungrouping because Index("full") returns -1 afterwards; the active
  // layer must then sit one below the group's old place.
  const int32_t group = Index("full");
  ExpectUndoable([&] { return Run<TUngroupLayersCommandParameter>(N::UngroupLayers, group); });
  EXPECT_EQ(Index("full"), -1);
  EXPECT_EQ(Data().Layer()->ActiveIndex(), group - 1);
  ExpectUndoable([&] {
    return Run<TBackgroundToLayerCommandParameter>(N::BackgroundToLayer, 0, "bottom", 150, TTesselBlendMode::Multiply,
                                                   TLayerColor::Create(1, 2, 3));
  });
  EXPECT_FALSE(Layer(0)->IsBackground());
  // The command is given opacity 150 and the layer must end with 100.
  EXPECT_EQ(Layer(0)->Opacity(), 100) << "opacity is clamped";
  ExpectUndoable([&] { return Run<TLayerToBackgroundCommandParameter>(N::LayerToBackground, 0, TColorRGB8{9, 9, 9}); });
  EXPECT_TRUE(Layer(0)->IsBackground());
}

TEST_P(LayerContentCommandsTest, AnEmptyTextLayerRasterizesToACanvasOfTransparency) {
  Data().Layer()->NewText("empty", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  const int32_t index = Data().Layer()->ActiveIndex();
  // Shrinking the text bitmap to 0 by 0 keeps its colour format; rasterizing must still give a
  // layer that spans the whole 100 by 80 canvas.
  Layer(index)->Pixel()->SetSize(0, 0, Layer(index)->Pixel()->ColorFormat());
  ASSERT_TRUE(Run<TRasterizeLayerCommandParameter>(N::RasterizeLayer, index));
  EXPECT_EQ(Layer(index)->Bounds(), (TRect{0, 0, 100, 80}));
}

TEST_P(LayerContentCommandsTest, ExtendingAlreadyCoveringLayerStillRecordsItsStep) {
  // After the first extend the layer already covers the canvas, so the second extend changes no
  // pixels, yet it must still add one history entry.
  ASSERT_TRUE(Run<TExtendLayerCommandParameter>(N::ExtendLayer, 1));
  const std::string state = DocumentState(Data());
  const int32_t steps = Data().History()->EntryCount();
  ASSERT_TRUE(Run<TExtendLayerCommandParameter>(N::ExtendLayer, 1));
  EXPECT_EQ(DocumentState(Data()), state);
  EXPECT_EQ(Data().History()->EntryCount(), steps + 1);
}

TEST_P(LayerContentCommandsTest, SeamCarvingValuesAreRecordedAndReadBack) {
  ASSERT_TRUE(Run<TSeamCarveLayerCommandParameter>(N::SeamCarveLayer, 1, 44, 20));
  TMemoryStream stream;
  ASSERT_TRUE(LastEvent()->SaveTo(&stream));
  // The stream is rewound to 0 after saving so LoadFrom reads the event from its start; the copy
  // must read back layer 1 and the size 44 by 20.
  stream.SetPosition(0);
  auto copy = TSeamCarveLayerCommandParameter::Create();
  ASSERT_TRUE(copy->LoadFrom(&stream));
  EXPECT_EQ(copy->FLayerIndex, 1);
  EXPECT_EQ(copy->FWidth, 44);
  EXPECT_EQ(copy->FHeight, 20);
  // A recording made before the values were kept replays with the reset values,
  // which name no layer.
  TSeamCarveLayerCommandParameter old;
  // A default-built parameter names no layer and is refused as NotSupported.
  EXPECT_EQ(Refusal(N::SeamCarveLayer, &old), R::NotSupported);
}

TEST_P(LayerContentCommandsTest, Refusals) {
  const int32_t full = Index("full");
  // The cases use indices -1 for none, 0 for the background, 1 for pixel layer "a", 2 for text, 3
  // for the empty group and 40 for beyond the stack.
  TBackgroundToLayerCommandParameter toLayerNone(-1, "", 100, TTesselBlendMode::Blend, {}),
      toLayerPixel(1, "", 100, TTesselBlendMode::Blend, {}), toLayerOk(0, "", 100, TTesselBlendMode::Blend, {});
  // Index 40 gives NotSupported for extend and mirror but InvalidParameter for clear.
  TExtendLayerCommandParameter extendNone(-1), extendText(2), extendGroup(3), extendBackground(0), extendMissing(40);
  TClearLayerContentCommandParameter clearText(2), clearMissing(40), clearOk(1);
  TRasterizeLayerCommandParameter rasterizeNone(-1), rasterizePixel(1), rasterizeOk(2);
  TMirrorLayerCommandParameter mirrorText(2, TBitmapMirrorKind::Vertical), mirrorGroup(3, TBitmapMirrorKind::Vertical),
      mirrorMissing(40, TBitmapMirrorKind::Vertical);
  TLayerToBackgroundCommandParameter backgroundOther(1, {}), backgroundAlready(0, {});
  TUngroupLayersCommandParameter ungroupNone(-1), ungroupPixel(1), ungroupOk(full);
  // A -1 index is refused as NotSupported by LockGroupedLayer, where most other commands give
  // InvalidParameter.
  TLockGroupedLayerCommandParameter lockEmptyGroup(3, {}), lockPixel(1, {}), lockNone(-1, {}), lockOk(full, {});
  TRemoveLayerImpastoCommandParameter removeNone(-1, false), removeWithout(1, false);
  // Carving to the canvas size of 100 by 80 is an invalid parameter, and a width of 200000 gives
  // SizeNotSupported.
  TSeamCarveLayerCommandParameter carveCanvas(1, 100, 80), carveText(2, 50, 50), carveHuge(1, 200000, 10);
  TSetImpastoPropertiesCommandParameter impasto;
  const struct {
    N Name;
    TCommandParameter* Parameter;
    R Expected;
  } cases[] = {
      {N::BackgroundToLayer, &toLayerNone, R::InvalidParameter}, {N::BackgroundToLayer, &toLayerPixel, R::NotSupported},
      {N::BackgroundToLayer, &toLayerOk, R::Ok},                 {N::BackgroundToLayer, &extendText, R::InvalidParameter},
      {N::ExtendLayer, &extendNone, R::InvalidParameter},        {N::ExtendLayer, &extendText, R::NotSupported},
      {N::ExtendLayer, &extendGroup, R::NotSupported},           {N::ExtendLayer, &extendBackground, R::NotSupported},
      {N::ExtendLayer, &extendMissing, R::NotSupported},         {N::ClearLayerContent, &clearText, R::NotSupported},
      {N::ClearLayerContent, &clearMissing, R::InvalidParameter}, {N::ClearLayerContent, &clearOk, R::Ok},
      {N::RasterizeLayer, &rasterizeNone, R::InvalidParameter},  {N::RasterizeLayer, &rasterizePixel, R::NotSupported},
      {N::RasterizeLayer, &rasterizeOk, R::Ok},                  {N::MirrorLayer, &mirrorText, R::NotSupported},
      {N::MirrorLayer, &mirrorGroup, R::NotSupported},           {N::MirrorLayer, &mirrorMissing, R::NotSupported},
      {N::LayerToBackground, &backgroundOther, R::InvalidParameter},
      {N::LayerToBackground, &backgroundAlready, R::NotSupported},
      {N::UngroupLayers, &ungroupNone, R::InvalidParameter},     {N::UngroupLayers, &ungroupPixel, R::NotSupported},
      {N::UngroupLayers, &ungroupOk, R::Ok},                     {N::LockGroupedLayer, &lockEmptyGroup, R::NotSupported},
      {N::LockGroupedLayer, &lockPixel, R::NotSupported},        {N::LockGroupedLayer, &lockNone, R::NotSupported},
      {N::LockGroupedLayer, &lockOk, R::Ok},                     {N::RemoveLayerImpasto, &removeNone, R::InvalidParameter},
      {N::RemoveLayerImpasto, &removeWithout, R::NotSupported},  {N::SeamCarveLayer, &carveCanvas, R::InvalidParameter},
      {N::SeamCarveLayer, &carveText, R::NotSupported},          {N::SeamCarveLayer, &carveHuge, R::SizeNotSupported},
      {N::SetImpastoProperties, &impasto, R::Ok},                {N::SetImpastoProperties, &carveText, R::InvalidParameter},
  };
  // Each case names its command in the failure message; some rows pair a command with another
  // command's parameter, such as BackgroundToLayer with an extend parameter, and must give
  // InvalidParameter.
  for (const auto& c : cases) EXPECT_EQ(Refusal(c.Name, c.Parameter), c.Expected) << CommandNameText(c.Name);
  TExtendLayerCommandParameter extend(1);
  // An empty document pointer is expected to pass, and the message says the active document is
  // used.
  EXPECT_EQ(Refusal(N::ExtendLayer, &extend, std::shared_ptr<IDocument>()), R::Ok) << "the active document";
  Data().Selection()->ReleaseMask();
  // The same clear that passed in the table is refused once the selection is released.
  EXPECT_EQ(Refusal(N::ClearLayerContent, &clearOk), R::NotSupported) << "nothing selected";
  // With the memory limit lowered to 100, extending and turning the background into a layer are
  // both refused as OutOfMemory.
  Check->FMemoryLimit = 100;
  EXPECT_EQ(Refusal(N::ExtendLayer, &extend), R::OutOfMemory);
  EXPECT_EQ(Refusal(N::BackgroundToLayer, &toLayerOk), R::OutOfMemory);
}

INSTANTIATE_TEST_SUITE_P(Depths, LayerContentCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
