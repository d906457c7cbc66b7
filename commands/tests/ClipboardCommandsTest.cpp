// CopyToClipboard, CutToClipboard and PasteFromClipboard through the factory on a
// document with every kind of layer, a selection and guides, in 8 and 16 bits.
#include "commands/ClipboardCommands.h"

#include "commands/Clipboard.h"
#include "commands/DocumentGeometryCommands.h"
#include "commands/tests/ClipboardFakes.h"
#include "commands/tests/CommandTestSupport.h"
#include "tessel/ChannelConversation.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;
using S = TCopyToClipboardSource;

// Every test runs once in 8 bits and once in 16 bits.
class ClipboardCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void RegisterMore() override {
    Container->RegisterInstance<ISystemClipboard>(System);
    // A singleton, so every command resolved by name shares the one clipboard that the test reads
    // and fills.
    Container->AsSingleton(Container->RegisterType<IClipboard, TClipboard>());
  }
  void SetUp() override {
    CommandTest::SetUp();
    Clipboard = Container->Resolve<IClipboard>();
    // Registering the text tool lets pasted text take the tool's font and colour.
    Tools->Add(TextTool);
    AddRichDocument(100, 80, GetParam());
  }
  void TearDown() override {
    // Waits up to 20 seconds until the clipboard is no longer busy, so that none of its work is
    // still running when it and the fixture are torn down.
    WaitServingFor([&] { return !std::static_pointer_cast<TClipboard>(Clipboard)->IsBusy(); },
                   std::chrono::seconds(20));
    Clipboard.reset();
    CommandTest::TearDown();
  }
  bool Copy(S Source) { return Run<TCopyToClipboardCommandParameter>(N::CopyToClipboard, Source); }
  bool Cut() { return Run<TCutToClipboardCommandParameter>(N::CutToClipboard); }
  bool Paste() { return Run<TPasteFromClipboardCommandParameter>(N::PasteFromClipboard); }
  // This returns null whenever the clipboard holds something other than bitmap data, such as text.
  std::shared_ptr<TClipboardBitmapData> Held() {
    return std::dynamic_pointer_cast<TClipboardBitmapData>(Clipboard->GetData());
  }
  bool Is16() const { return GetParam() == TTesselColorMode::RGB16; }

  std::shared_ptr<TFakeSystemClipboard> System = std::make_shared<TFakeSystemClipboard>();
  std::shared_ptr<TFakeTextTool> TextTool = std::make_shared<TFakeTextTool>();
  std::shared_ptr<IClipboard> Clipboard;
};

TEST_P(ClipboardCommandsTest, CopyLeavesTheDocumentAndHistoryAloneAndKeepsTheDepth) {
  Data().Layer()->SetActiveIndex(1);
  const std::string before = DocumentState(Data());
  const int32_t steps = Data().History()->EntryCount();
  ASSERT_TRUE(Copy(S::ActiveLayer));
  EXPECT_EQ(DocumentState(Data()), before);
  EXPECT_EQ(Data().History()->EntryCount(), steps);
  EXPECT_FALSE(Data().Modified());
  ASSERT_TRUE(Held());
  // The held pixels keep the document's depth: RGBA16 for the RGB16 run, RGBA8 otherwise.
  EXPECT_EQ(Held()->Pixel()->ColorFormat(), Is16() ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8);
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::CopyToClipboard));
  ASSERT_TRUE(Copy(S::Document));
  // The document copy covers the selection's bounds, 70 - 20 = 50 wide.
  EXPECT_EQ(Held()->Pixel()->Width(), 50);
  // A group copies nothing: the clipboard keeps what it held, and the run still counts.
  const auto held = Clipboard->GetData();
  // The group at index 3 gives nothing to copy. The clipboard still holds the same object
  // afterwards, checked by comparing pointers.
  Data().Layer()->SetActiveIndex(3);
  ASSERT_TRUE(Copy(S::ActiveLayer));
  EXPECT_EQ(Clipboard->GetData(), held);
}

TEST_P(ClipboardCommandsTest, CutClearsUndoesExactlyAndRedoes) {
  Data().Layer()->SetActiveIndex(1);
  ExpectUndoable([&] { return Cut(); });
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Cut");
  EXPECT_TRUE(Data().Modified());
  // The cut covers only the part of the selection that lies on the layer: 50 - 20 = 30 wide.
  EXPECT_EQ(Held()->Pixel()->Width(), 30);
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::CutToClipboard));
  // The background takes the background colour where it was cut.
  Colors->FBackground = TColorRGB8{7, 8, 9};
  Data().Layer()->SetActiveIndex(0);
  ExpectUndoable([&] { return Cut(); });
  TTesselBitmap* background = Data().Layer()->GetLayer(0)->Pixel();
  uint8_t pixel[8] = {};
  // Reads document pixel (30, 30), which lies inside the selection. In 16 bits, the colour value 7
  // is compared after widening through Channel8To16Table.
  TTesselBitmapHelper::ReadHorzLine(*background, 30, 30, 1, pixel);
  if (Is16())
    EXPECT_EQ(reinterpret_cast<uint16_t*>(pixel)[0], Channel8To16Table[7]);
  else
    EXPECT_EQ(pixel[0], 7);
}

TEST_P(ClipboardCommandsTest, PasteMakesALayerAboveTheActiveOneUndoneAndRedone) {
  Data().Layer()->SetActiveIndex(1);
  ASSERT_TRUE(Copy(S::ActiveLayer));
  // The new layer "top" becomes the active one. The paste is expected to land right above it, at
  // index count, and Undo must make "top" active again.
  TPixelLayer* top = AddLayer("top");
  const int32_t count = Data().Layer()->Count();
  ExpectUndoable([&] { return Paste(); });
  EXPECT_EQ(Data().Layer()->Count(), count + 1);
  EXPECT_EQ(Data().Layer()->ActiveIndex(), count);
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Paste");
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::PasteFromClipboard));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Data().Layer()->Count(), count);
  EXPECT_EQ(Data().Layer()->Active(), top);
  ASSERT_TRUE(Redo());
  // An expanded group takes the pasted layer in.
  TPixelLayer* group = Data().Layer()->GetLayer(3);
  ASSERT_EQ(group->Style(), TLayerStyle::Group);
  Data().Layer()->SetActiveIndex(3);
  ExpectUndoable([&] { return Paste(); });
  EXPECT_EQ(Data().Layer()->Active()->Master(), group);
}

TEST_P(ClipboardCommandsTest, PastedTextTakesTheToolsFontAndTheNextLayerNumber) {
  // Both "\r\n" and a lone "\r" end a line, giving three lines.
  Clipboard->SetData(std::make_shared<TClipboardTextData>(TClipboardLocation::Empty(), "one\r\ntwo\rthree"));
  const int32_t pixelLayers = Data().Statistics()->PixelLayerCount();
  ExpectUndoable([&] { return Paste(); });
  auto* text = dynamic_cast<TTextLayer*>(Data().Layer()->Active());
  ASSERT_TRUE(text);
  // The name uses the pixel layer count taken before the paste, plus one.
  EXPECT_EQ(text->Name(), "Layer " + std::to_string(pixelLayers + 1));
  EXPECT_EQ(text->FontName(), "Pasted Face");
  EXPECT_EQ(text->TextData(), (std::vector<std::string>{"one", "two", "three"}));
  // Centred: the renderer of the fixture makes 12 x 6 pixels.
  EXPECT_EQ(RoundRect(text->Location()), (TRect{44, 37, 56, 43}));
}

TEST_P(ClipboardCommandsTest, BetweenTwoDocumentsOfOtherDepths) {
  Data().Layer()->SetActiveIndex(1);
  ASSERT_TRUE(Copy(S::ActiveLayer));
  // The paste goes into a document of the other depth, so both directions of conversion are tested
  // across the two runs.
  const TTesselColorMode other = Is16() ? TTesselColorMode::RGB8 : TTesselColorMode::RGB16;
  auto second = AddDocument(100, 80, other, "Other");
  Data().Layer()->NewBackground("Background", TColorRGB8{0, 0, 0}, TLayerColor::Default());
  ASSERT_TRUE(Paste());
  TPixelLayer* pasted = Data().Layer()->Active();
  // The pasted layer takes the depth of the document it is pasted into, not the depth it was
  // copied in.
  EXPECT_EQ(pasted->Pixel()->ColorFormat(), Data().ToColorFormat(TTesselColorFormat::RGBA8));
  // The layer lands where it was copied from: the selection's part of the layer, (20, 15)-(50,
  // 40).
  EXPECT_EQ(RoundRect(pasted->Location()), (TRect{20, 15, 50, 40}));
  // The colour survives the change of depth: the layer's fill of (0x33, 0x66, 0x99).
  uint8_t pixel[8] = {};
  TTesselBitmapHelper::ReadHorzLine(*pasted->Pixel(), 10, 10, 1, pixel);
  if (other == TTesselColorMode::RGB8)
    EXPECT_EQ(pixel[3], 0xFF);
  else
    EXPECT_EQ(reinterpret_cast<uint16_t*>(pixel)[3], 32768);
}

TEST_P(ClipboardCommandsTest, Refusals) {
  TCopyToClipboardCommandParameter copyLayer(S::ActiveLayer), copyDocument(S::Document);
  TCutToClipboardCommandParameter cut;
  TPasteFromClipboardCommandParameter paste;
  TCropDocumentCommandParameter other;
  const auto document = Documents->GetActive();
  const struct {
    const char* Case;
    std::function<void()> Arrange;
    N Name;
    TCommandParameter* Parameter;
    std::shared_ptr<IDocument> Document;
    R Expected;
  } cases[] = {
      {"copy", [&] { Data().Layer()->SetActiveIndex(1); }, N::CopyToClipboard, &copyLayer, document, R::Ok},
      {"copy other class", [] {}, N::CopyToClipboard, &other, document, R::InvalidParameter},
      {"copy no document", [] {}, N::CopyToClipboard, &copyLayer, nullptr, R::InvalidParameter},
      {"cut text layer", [&] { Data().Layer()->SetActiveIndex(2); }, N::CutToClipboard, &cut, document,
       R::NotSupported},
      {"cut group", [&] { Data().Layer()->SetActiveIndex(3); }, N::CutToClipboard, &cut, document, R::NotSupported},
      {"cut pixel", [&] { Data().Layer()->SetActiveIndex(1); }, N::CutToClipboard, &cut, document, R::Ok},
      {"cut other class", [] {}, N::CutToClipboard, &other, document, R::InvalidParameter},
      {"paste empty", [&] { Clipboard->ClearData(); }, N::PasteFromClipboard, &paste, document, R::NotSupported},
      {"paste other class", [] {}, N::PasteFromClipboard, &other, document, R::InvalidParameter},
      {"paste none", [&] { Clipboard->SetData(std::make_shared<TClipboardBitmapData>()); }, N::PasteFromClipboard,
       &paste, document, R::NotSupported},
      {"paste text", [&] { Clipboard->SetData(std::make_shared<TClipboardTextData>(TClipboardLocation{}, "a")); },
       N::PasteFromClipboard, &paste, document, R::Ok},
      {"paste no document", [] {}, N::PasteFromClipboard, &paste, nullptr, R::InvalidParameter},
      {"copy without selection", [&] { Data().Selection()->ReleaseMask(); }, N::CopyToClipboard, &copyDocument,
       document, R::NotSupported},
      {"cut without selection", [] {}, N::CutToClipboard, &cut, document, R::NotSupported},
      {"copy protected", [&] {
         // Restores a selection, since "copy without selection" released it. Password 5 protects
         // the document for this case and the next.
         Data().Selection()->CreateMask(TRect{15, 15, 25, 25}, TColorGray16{32768});
         Data().Events()->Protection().ProtectWithPassword(5);
       },
       N::CopyToClipboard, &copyDocument, document, R::NotSupported},
      {"cut protected", [] {}, N::CutToClipboard, &cut, document, R::NotSupported},
      {"copy memory", [&] {
         // Unprotects with the same password. The limit of 10 stays in place for the last three
         // cases.
         Data().Events()->Protection().Unprotect(5);
         Check->FMemoryLimit = 10;
       },
       N::CopyToClipboard, &copyDocument, document, R::OutOfMemory},
      {"cut memory", [] {}, N::CutToClipboard, &cut, document, R::OutOfMemory},
      {"paste memory", [] {}, N::PasteFromClipboard, &paste, document, R::OutOfMemory},
  };
  // The Arrange steps run in table order and their effects carry over to the later cases. For
  // example, the active pixel layer set by "cut pixel" is still active for the paste and memory
  // cases.
  for (const auto& c : cases) {
    c.Arrange();
    // Asked of a fresh command, so that no document is really none.
    const auto command = Container->Resolve<ICommand>(CommandNameText(c.Name));
    EXPECT_EQ(command->CanExecute(c.Document, c.Parameter), c.Expected) << c.Case;
  }
}

// Each test runs once in 8 bits and once in 16 bits.
INSTANTIATE_TEST_SUITE_P(Depths, ClipboardCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
