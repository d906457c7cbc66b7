// The captures on a document with every kind of layer and a selection: the size and
// parameter refusals, the preset data each makes (grey tips and papers, segmented
// stamps, gradients from a row) and what they activate; the colour set capture.
#include "commands/CaptureCommands.h"

#include "commands/tests/CommandTestSupport.h"
#include "commands/tests/PresetFakes.h"

namespace velvorin::command_testing {
namespace {

using R = TCanExecuteResult;

// Each test starts on the 100 x 80 RGB8 document that AddRichDocument builds. The refusal cases
// rely on its layer layout: index 0 is the background, 1 a pixel layer, 2 a text layer and 3 a
// group.
class CaptureCommandsTest : public CommandTest {
 protected:
  // The fakes are registered as instances, so a command that the factory resolves (as in Run)
  // writes into the same objects that the tests then inspect.
  void RegisterMore() override {
    Container->RegisterInstance<IPaperLibrary>(Papers);
    Container->RegisterInstance<ICapturedLibrary>(Captured);
    Container->RegisterInstance<IImagestampLibrary>(Stamps);
    Container->RegisterInstance<IBrushLibrary>(Brushes);
    Container->RegisterInstance<IColorSetLibrary>(ColorSet);
  }
  void SetUp() override {
    CommandTest::SetUp();
    AddRichDocument(100, 80, TTesselColorMode::RGB8);
    // The pixel layer with alpha is the default source, so stamp capture succeeds here while it
    // fails on the background at index 0.
    Data().Layer()->SetActiveIndex(1);
  }
  // The libraries come first, followed by the progress, localization and memory check that each
  // capture command also takes. The memory cases change Check->FMemoryLimit to trigger
  // OutOfMemory.
  template <class TCommand, class... TLibraries>
  std::shared_ptr<TCommand> Make(TLibraries... Libraries) {
    return std::make_shared<TCommand>(Libraries..., Progress, Localization, Check);
  }
  // A captured tip needs two libraries: the tips themselves and the brushes whose variant it
  // updates or copies.
  std::shared_ptr<TCaptureCapturedCommand> MakeCaptured() {
    return std::make_shared<TCaptureCapturedCommand>(Captured, Brushes, Progress, Localization, Check);
  }
  std::shared_ptr<IDocument> Document() { return Documents->GetActive(); }
  // The mask starts at the document origin, so Width x Height is exactly the selection size that
  // the size cases compare.
  void Select(int32_t Width, int32_t Height) {
    Data().Selection()->CreateMask(TRect{0, 0, Width, Height}, TColorGray16{32768});
  }
  // A buffer of Width x Height in RGBA8 whose pixels are Pixels (B, G, R, A in each).
  static std::unique_ptr<TTesselBuffer> Row(const std::vector<uint32_t>& Pixels) {
    auto buffer = std::make_unique<TTesselBuffer>();
    buffer->SetSize(int32_t(Pixels.size()), 1, TTesselColorFormat::RGBA8);
    // Copies four bytes per pixel as they are, so each value lands in host byte order. On a
    // little-endian host, 0x80FF0000 becomes the bytes 00 00 FF 80: B 0, G 0, R 0xFF, A 0x80.
    std::memcpy(buffer->Bits(), Pixels.data(), Pixels.size() * 4);
    return buffer;
  }

  // Member initializers run when the fixture is constructed, before SetUp, so these fakes already
  // exist when RegisterMore registers them.
  std::shared_ptr<TMemoryPaperLibrary> Papers = std::make_shared<TMemoryPaperLibrary>();
  std::shared_ptr<TMemoryCapturedLibrary> Captured = std::make_shared<TMemoryCapturedLibrary>();
  std::shared_ptr<TMemoryImagestampLibrary> Stamps = std::make_shared<TMemoryImagestampLibrary>();
  std::shared_ptr<TMemoryGradientLibrary> Gradients = std::make_shared<TMemoryGradientLibrary>();
  std::shared_ptr<TMemoryBrushLibrary> Brushes = std::make_shared<TMemoryBrushLibrary>();
  std::shared_ptr<TMemoryColorSet> ColorSet = std::make_shared<TMemoryColorSet>();
};

TEST_F(CaptureCommandsTest, SizeLimitsPerKind) {
  AddDocument(4001, 1001, TTesselColorMode::RGB8, "Wide");
  // The "Wide" document becomes the active one. Its background gives the captures pixels to read,
  // and at 4001 x 1001 it is large enough for every selection in the table.
  Data().Layer()->NewBackground("Background", TColorRGB8{1, 2, 3}, TLayerColor::Default());
  TCapturePaperCommandParameter paper("p");
  TCaptureGradientCommandParameter gradient("g");
  // A zero segment size means the whole capture becomes a single segment, as the stamp test shows.
  TCaptureImagestampCommandParameter stamp("s", TSize{0, 0}, 1);
  const auto papers = Make<TCapturePaperCommand>(Papers);
  const auto gradients = Make<TCaptureGradientCommand>(Gradients);
  const auto stamps = Make<TCaptureImagestampCommand>(Stamps);
  // Paper and gradient share one column and accept at most 1000 on each side. Stamps still accept
  // 4000 x 1000 and 1000 x 1001, and refuse only when the width reaches 4001.
  const struct {
    int32_t Width, Height;
    R Paper, Stamp;
  } cases[] = {
      {1000, 1000, R::Ok, R::Ok},
      {1001, 1000, R::SizeNotSupported, R::Ok},
      {1000, 1001, R::SizeNotSupported, R::Ok},
      {4000, 1000, R::SizeNotSupported, R::Ok},
      {4001, 1000, R::SizeNotSupported, R::SizeNotSupported},
  };
  // Select replaces the mask on every pass, so each case is judged on its own size. The streamed
  // size names the case that failed.
  for (const auto& c : cases) {
    Select(c.Width, c.Height);
    EXPECT_EQ(papers->CanExecute(Document(), &paper), c.Paper) << c.Width << " x " << c.Height;
    EXPECT_EQ(gradients->CanExecute(Document(), &gradient), c.Paper) << c.Width << " x " << c.Height;
    EXPECT_EQ(stamps->CanExecute(Document(), &stamp), c.Stamp) << c.Width << " x " << c.Height;
  }
}

TEST_F(CaptureCommandsTest, Refusals) {
  TCapturePaperCommandParameter paper("p"), unnamed("");
  TCaptureImagestampCommandParameter noSegments("s", TSize{10, 10}, 0);
  // No variant with id 7 is in Brushes. The second parameter differs only in its third argument,
  // which asks for a new variant; that new variant then needs the name in the fifth argument,
  // which is empty here.
  TCaptureCapturedCommandParameter unknownVariant("c", true, false, TGUID{7}, "", TGUID{});
  TCaptureCapturedCommandParameter unnamedVariant("c", true, true, TGUID{7}, "", TGUID{});
  // A tolerance of 101 is refused, while 10 and 20 are accepted. The second flag collects from the
  // merged document, as the colour set test shows.
  TCaptureColorSetCommandParameter tolerance(101, false, false), allLayers(10, true, false);
  const auto papers = Make<TCapturePaperCommand>(Papers);
  const auto colors = std::make_shared<TCaptureColorSetCommand>(Progress, ColorSet, Localization, Check);
  const struct {
    const char* Case;
    std::function<void()> Arrange;
    std::shared_ptr<ICommand> Command;
    TCommandParameter* Parameter;
    R Expected;
  } cases[] = {
      {"paper", [] {}, papers, &paper, R::Ok},
      {"another class", [] {}, papers, &tolerance, R::InvalidParameter},
      {"no name", [] {}, papers, &unnamed, R::InvalidParameter},
      {"no segments", [] {}, Make<TCaptureImagestampCommand>(Stamps), &noSegments, R::InvalidParameter},
      {"variant unknown", [] {}, MakeCaptured(), &unknownVariant, R::InvalidParameter},
      {"new variant unnamed", [] {}, MakeCaptured(), &unnamedVariant, R::InvalidParameter},
      {"group", [&] { Data().Layer()->SetActiveIndex(3); }, papers, &paper, R::NotSupported},
      {"text", [&] { Data().Layer()->SetActiveIndex(2); }, papers, &paper, R::Ok},
      {"colour set tolerance", [] {}, colors, &tolerance, R::InvalidParameter},
      {"colour set", [] {}, colors, &allLayers, R::Ok},
      {"memory", [&] { Check->FMemoryLimit = 50 * 45 * 2 - 1; }, papers, &paper, R::OutOfMemory},
      {"colour set memory", [] {}, colors, &allLayers, R::OutOfMemory},
      {"no selection", [&] {
         // Lifts the limit set by the "memory" case, which also made "colour set memory" fail.
         // That limit was 4499, one below 50 * 45 * 2 = 4500 for the 50 x 45 selection. Releasing
         // the mask also carries over to the last case, which still fails on its tolerance of 101.
         Check->FMemoryLimit = INT64_MAX;
         Data().Selection()->ReleaseMask();
       },
       papers, &paper, R::SizeNotSupported},
      {"colour set without selection", [] {}, colors, &tolerance, R::InvalidParameter},
  };
  // The Arrange steps run in table order and their effects carry over. For example, the active
  // index 2 set by "text" is still in place for both colour set cases, and the memory limit lasts
  // until "no selection".
  for (const auto& c : cases) {
    c.Arrange();
    EXPECT_EQ(c.Command->CanExecute(Document(), c.Parameter), c.Expected) << c.Case;
  }
  // A null document is refused as a parameter error.
  EXPECT_EQ(papers->CanExecute(nullptr, &paper), R::InvalidParameter);
}

TEST_F(CaptureCommandsTest, APaperIsTheGreyOfTheSelectedPixelsAndBecomesActive) {
  // Through the factory: the selection (20, 15)-(70, 60) over the layer at (10, 10).
  ASSERT_TRUE(Run("CapturePaper", std::make_unique<TCapturePaperCommandParameter>("Canvas")));
  ASSERT_EQ(Papers->FItems.size(), 1u);
  auto& item = *Papers->FItems[0];
  EXPECT_EQ(item.GetName(), "Canvas");
  // Capturing makes the new paper the library's active item.
  EXPECT_EQ(Papers->GetActiveItem(), item.Id());
  EXPECT_EQ(item.FScale, 1.0f);
  const TPaintCoreBuffer& gray = item.Stored();
  ASSERT_EQ(gray.Format, TTesselColorFormat::Gray8);
  // 50 = 70 - 20 and 45 = 60 - 15, so the paper has the size of the selection's bounds in document
  // pixels.
  EXPECT_EQ(gray.Width, 50);
  EXPECT_EQ(gray.Height, 45);
  // Beyond the layer transparency reads as the white of an empty sheet; inside its
  // filled part the grey of 0x336699.
  EXPECT_EQ(gray.Row(44)[49], 255);
  // Row 5, column 5 is document pixel (25, 20), which lies inside the layer. A grey mixed from
  // 0x33, 0x66 and 0x99 falls strictly between the smallest and largest channel.
  const uint8_t inside = gray.Row(5)[5];
  EXPECT_GT(inside, 0x33);
  EXPECT_LT(inside, 0x99);
  // The document is untouched and nothing is recorded.
  EXPECT_EQ(LastEvent(), nullptr);
}

TEST_F(CaptureCommandsTest, StampsGrowToWholeSegmentsAndNeedAlpha) {
  auto source = std::make_unique<TTesselBuffer>();
  source->SetSize(100, 50, TTesselColorFormat::RGBA8);
  std::memset(source->Bits(), 0, size_t(source->Size()));
  const uint8_t bgra[4] = {1, 2, 3, 4};
  std::memcpy(source->GetPixelPtr(99, 49), bgra, 4);
  TPaintCoreImagestamp stamp = CaptureImagestampData(*source, TSize{30, 50}, 3);
  // A width of 100 in segments of 30 rounds up to 4 x 30 = 120. The last source pixel stays at x
  // 99, and the added columns up to x 119 are transparent.
  EXPECT_EQ(stamp.Stamp.Width, 120);
  EXPECT_EQ(stamp.Stamp.Height, 50);
  EXPECT_EQ(stamp.SegmentSize.Width, 30);
  const uint8_t* moved = stamp.Stamp.Row(49) + 99 * 4;
  // The bytes 1, 2, 3, 4 come back as 3, 2, 1, 4: the first and third channels change places and
  // alpha stays fourth.
  EXPECT_EQ((std::vector<uint8_t>(moved, moved + 4)), (std::vector<uint8_t>{3, 2, 1, 4}));
  EXPECT_EQ(stamp.Stamp.Row(49)[119 * 4 + 3], 0);
  // Each capture's pixel data is freed before the variable is reused for the next capture.
  FreePaintCoreImagestamp(stamp);
  // With a zero segment size, the requested count of 7 has no effect: there is one segment of 100
  // x 50, the whole source.
  stamp = CaptureImagestampData(*source, TSize{0, 0}, 7);
  EXPECT_EQ(stamp.Stamp.Width, 100);
  EXPECT_EQ(stamp.SegmentSize.Width, 100);
  EXPECT_EQ(stamp.SegmentSize.Height, 50);
  EXPECT_EQ(stamp.SegmentCount, 1);
  FreePaintCoreImagestamp(stamp);

  // A background has no alpha: nothing is added.
  const auto stamps = Make<TCaptureImagestampCommand>(Stamps);
  TCaptureImagestampCommandParameter parameter("s", TSize{0, 0}, 1);
  Data().Layer()->SetActiveIndex(0);
  // The background has no alpha, so Execute returns false and adds nothing to the library.
  EXPECT_FALSE(stamps->Execute(Document(), &parameter));
  EXPECT_TRUE(Stamps->FItems.empty());
  Data().Layer()->SetActiveIndex(1);
  EXPECT_TRUE(stamps->Execute(Document(), &parameter));
  EXPECT_EQ(Stamps->FItems.size(), 1u);
}

TEST_F(CaptureCommandsTest, GradientsFollowTheColourChangesOfTheFirstRow) {
  // Three equal pixels give a single segment spanning 0 to 1, with its middle at 0.5.
  TGradientData one = CaptureGradientData(*Row({0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu}));
  ASSERT_EQ(one.SegmentCount(), 1);
  const TGradientDataSegment& only = (*one.Segments)[0];
  EXPECT_EQ(only.Left, 0.0f);
  EXPECT_EQ(only.Middle, 0.5f);
  EXPECT_EQ(only.Right, 1.0f);
  EXPECT_EQ(one.BlendMode, TGradientBlendMode::Custom);
  // A A B B C: changes at 2 and 4 of 5 (step 1/6), then the last run to the end.
  TGradientData three = CaptureGradientData(*Row({0xFF0000FFu, 0xFF0000FFu, 0xFF00FF00u, 0xFF00FF00u, 0x80FF0000u}));
  ASSERT_EQ(three.SegmentCount(), 3);
  const auto& s = *three.Segments;
  // The step is 1 / (5 + 1) = 1/6. The changes at pixels 2 and 4 put the boundaries at 2/6 and
  // 4/6, and the middle of the last run is (4/6 + 6/6) / 2 = 5/6.
  EXPECT_FLOAT_EQ(s[0].Right, 2.0f / 6);
  EXPECT_FLOAT_EQ(s[1].Left, 2.0f / 6);
  EXPECT_FLOAT_EQ(s[1].Right, 4.0f / 6);
  EXPECT_FLOAT_EQ(s[2].Left, 4.0f / 6);
  EXPECT_FLOAT_EQ(s[2].Middle, 5.0f / 6);
  EXPECT_FLOAT_EQ(s[2].Right, 1.0f);
  // With Row's byte order, 0xFF0000FF is pure blue and 0x80FF0000 is red with an alpha of 128/255.
  EXPECT_FLOAT_EQ(s[0].LeftColor.B, 1.0f);
  EXPECT_FLOAT_EQ(s[2].LeftColor.R, 1.0f);
  EXPECT_NEAR(s[2].RightColor.A, 128.0f / 255, 1e-4);
  // The segment data is released by hand once the values have been checked.
  one.Release();
  three.Release();

  const auto gradients = Make<TCaptureGradientCommand>(Gradients);
  TCaptureGradientCommandParameter parameter("Row");
  ASSERT_TRUE(gradients->Execute(Document(), &parameter));
  std::shared_ptr<IDocument> document = Document();
  gradients->Update(document);
  // The test reads the active gradient only after calling Update with the document.
  EXPECT_EQ(Gradients->GetActiveItem(), gradients->PresetID());
}

TEST_F(CaptureCommandsTest, CapturedTipsUpdateOrCopyABrushVariant) {
  const TGUID variantId{0xABCD};
  auto variant = std::make_shared<TMemoryBrushVariant>(variantId, "Pencil");
  // The type is set to 0 so that the change to 2 made by the capture is visible.
  variant->FSettings.General_BrushType = 0;
  Brushes->FVariants.push_back(variant);

  TCaptureCapturedCommandParameter update("Tip", true, false, variantId, "", TGUID{});
  const auto updating = MakeCaptured();
  ASSERT_EQ(updating->CanExecute(Document(), &update), R::Ok);
  ASSERT_TRUE(updating->Execute(Document(), &update));
  EXPECT_EQ(variant->FPresets.CapturedId, updating->PresetID());
  EXPECT_EQ(variant->FPresets.CapturedName, "Tip");
  EXPECT_EQ(variant->FSettings.General_BrushType, 2);
  // The brush library records that it was asked to reset the updated variant, and that happened
  // exactly once.
  EXPECT_EQ(Brushes->FDefaulted, std::vector<TGUID>{variantId});
  // Updating a variant in place creates no brush, so BrushID stays empty.
  EXPECT_EQ(updating->BrushID(), TGUID{});

  // The third flag asks for a copy, the fifth argument names it, and the last one is the
  // destination that the library receives.
  TCaptureCapturedCommandParameter create("Tip 2", true, true, variantId, "Pencil tip", TGUID{0x77});
  const auto creating = MakeCaptured();
  ASSERT_TRUE(creating->Execute(Document(), &create));
  ASSERT_NE(creating->BrushID(), TGUID{});
  auto copy = Brushes->Find(creating->BrushID());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->FName, "Pencil tip");
  EXPECT_EQ(copy->FPresets.CapturedId, creating->PresetID());
  EXPECT_EQ(Brushes->FDestination, (TGUID{0x77}));
  // The original stays on the first tip.
  EXPECT_EQ(variant->FPresets.CapturedId, updating->PresetID());
  std::shared_ptr<IDocument> document = Document();
  // Update makes both the new brush copy and the new tip the active items of their libraries.
  creating->Update(document);
  EXPECT_EQ(Brushes->GetActiveVariant(), creating->BrushID());
  EXPECT_EQ(Captured->GetActiveItem(), creating->PresetID());
}

TEST_F(CaptureCommandsTest, TheColourSetCollectsFromTheLayerOrTheMergedDocument) {
  const auto colors = std::make_shared<TCaptureColorSetCommand>(Progress, ColorSet, Localization, Check);
  TCaptureColorSetCommandParameter layer(20, false, false), appended(20, true, false), replaced(20, true, true);
  ASSERT_TRUE(colors->Execute(Document(), &layer));
  // The selection in the layer's coordinates, clipped to it.
  EXPECT_EQ(ColorSet->FLastArea, (TRect{10, 5, 40, 30}));
  EXPECT_EQ(ColorSet->FLastTolerance, 20);
  EXPECT_EQ(ColorSet->SwatchCount(), 2);
  // Appending from the merged document adds one swatch to the two already there, giving 3.
  ASSERT_TRUE(colors->Execute(Document(), &appended));
  // The merged capture works in document coordinates, so the area is the selection itself.
  EXPECT_EQ(ColorSet->FLastArea, (TRect{20, 15, 70, 60}));
  EXPECT_EQ(ColorSet->FLastFormat, TTesselColorFormat::RGBA8);
  EXPECT_EQ(ColorSet->SwatchCount(), 3);
  Data().Selection()->ReleaseMask();
  // With no selection, the whole 100 x 80 document is used. Because the third flag replaces the
  // swatches, only 1 remains.
  ASSERT_TRUE(colors->Execute(Document(), &replaced));
  EXPECT_EQ(ColorSet->FLastArea, (TRect{0, 0, 100, 80}));
  EXPECT_EQ(ColorSet->SwatchCount(), 1);
  // A text layer has no pixels of its own to collect.
  Data().Layer()->SetActiveIndex(2);
  EXPECT_FALSE(colors->Execute(Document(), &layer));
}

}  // namespace
}  // namespace velvorin::command_testing
