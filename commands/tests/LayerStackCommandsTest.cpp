// Creating, deleting, duplicating, moving and merging layers: effect, undo, refusals;
// and a recording of a whole session that replays, also from a saved recording, into
// an equal document.
#include <filesystem>
#include <thread>

#include "commands/DocumentGeometryCommands.h"
#include "commands/FillLayerCommand.h"
#include "commands/SelectionCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/HistoryCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "files/events/Player.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// The fixture stacks the background at 0, "a" at 1 with its corner at 10,10 and "b" at 2 with its
// corner at 30,20, both 40 by 30, so B starts as the top layer.
class LayerStackCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddDocument(100, 80, GetParam());
    Data().Layer()->NewBackground("Background", TColorRGB8{10, 20, 30}, TLayerColor::Default());
    A = Painted("a", 10, 10, 0xFF00FF00u);
    B = Painted("b", 30, 20, 0x80FF0000u);
  }
  // Places a 40 by 30 layer at X,Y and paints a 30 by 25 block at 5,5 inside it, but only for
  // RGBA8, so in 16-bit runs the layers stay unpainted.
  TPixelLayer* Painted(const std::string& Name, int32_t X, int32_t Y, uint32_t Color) {
    TPixelLayer* layer = AddLayer(Name, 40, 30);
    layer->SetLocation(TFloatRect{float(X), float(Y), float(X + 40), float(Y + 30)});
    if (layer->Pixel()->ColorFormat() == TTesselColorFormat::RGBA8)
      TTesselBitmapHelper::FillRect8(*layer->Pixel(), 5, 5, 30, 25, Color);
    return layer;
  }
  TPixelLayer* A = nullptr;
  TPixelLayer* B = nullptr;
};

TEST_P(LayerStackCommandsTest, RefusalsOfTheStackCommands) {
  // A text layer cannot be made through NewLayer and is an invalid parameter.
  TNewLayerCommandParameter text(TLayerStyle::Text, "t", 100, TTesselBlendMode::Blend, {});
  TDeleteLayerCommandParameter deleteBackground(0, false), deleteOutside(9, false);
  TMoveLayerCommandParameter toFront(2, TMoveLayerDirection::BringToFront), backward(1, TMoveLayerDirection::SendBackward),
      background(0, TMoveLayerDirection::BringForward);
  TMergeLayerDownCommandParameter bottom(0), negative(-1), outside(9);
  EXPECT_EQ(Refusal(N::NewLayer, &text), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::DeleteLayer, &deleteBackground), R::NotSupported);
  EXPECT_EQ(Refusal(N::DeleteLayer, &deleteOutside), R::InvalidParameter);
  // Index 2 is the top layer, so bringing it to the front is refused as an invalid parameter.
  EXPECT_EQ(Refusal(N::MoveLayer, &toFront), R::InvalidParameter) << "the top layer to the top";
  EXPECT_EQ(Refusal(N::MoveLayer, &backward), R::NotSupported) << "below the background";
  EXPECT_EQ(Refusal(N::MoveLayer, &background), R::NotSupported);
  // Merging the bottom layer down has nothing below it and is NotSupported, while -1 and 9 are
  // invalid indices.
  EXPECT_EQ(Refusal(N::MergeLayerDown, &bottom), R::NotSupported);
  EXPECT_EQ(Refusal(N::MergeLayerDown, &negative), R::InvalidParameter);
  EXPECT_EQ(Refusal(N::MergeLayerDown, &outside), R::InvalidParameter);
  // With the memory limit at 10 a new pixel layer is refused, but a new group still passes.
  Check->FMemoryLimit = 10;
  TNewLayerCommandParameter pixel(TLayerStyle::Pixel, "p", 100, TTesselBlendMode::Blend, {});
  TNewLayerCommandParameter group(TLayerStyle::Group, "g", 100, TTesselBlendMode::Blend, {});
  EXPECT_EQ(Refusal(N::NewLayer, &pixel), R::OutOfMemory);
  EXPECT_EQ(Refusal(N::NewLayer, &group), R::Ok);
}

TEST_P(LayerStackCommandsTest, EachChangeUndoesToTheSameDocumentAndRedoesAgain) {
  // The steps run in sequence on the document each one leaves, so the indices used here refer to
  // the stack as earlier steps changed it.
  ExpectUndoable([&] {
    return Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Pixel, "new", 80, TTesselBlendMode::Screen,
                                          TLayerColor::Create(1, 2, 3));
  });
  ExpectUndoable([&] { return Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Group, "g", 100, TTesselBlendMode::Blend, TLayerColor()); });
  // Passing the active document's id duplicates layer 1 into the same document.
  ExpectUndoable([&] { return Run<TDuplicateLayerCommandParameter>(N::DuplicateLayer, 1, "", Documents->GetActive()->ID()); });
  ExpectUndoable([&] { return Run<TDeleteLayerCommandParameter>(N::DeleteLayer, 1, false); });
  ExpectUndoable([&] { return Run<TMoveLayerCommandParameter>(N::MoveLayer, 2, TMoveLayerDirection::SendToBack); });
  ExpectUndoable([&] { return Run<TMergeLayerDownCommandParameter>(N::MergeLayerDown, 2); });
  ExpectUndoable([&] { return Run<TMergeVisibleLayerCommandParameter>(N::MergeVisibleLayer, 2); });
  ExpectUndoable([&] { return Run<TFlattenLayerCommandParameter>(N::FlattenLayer); });
}

TEST_P(LayerStackCommandsTest, ResolvedPlaceholdersAreWhatIsRecorded) {
  // Sending B to the back puts it just above the background, and the recorded parameter must hold
  // that concrete destination, 1, which the following assertions check against the stack.
  ASSERT_TRUE(Run<TMoveLayerCommandParameter>(N::MoveLayer, 2, TMoveLayerDirection::SendToBack));
  auto* recorded = dynamic_cast<TMoveLayerCommandParameter*>(LastEvent());
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->FLayerDstIndex, 1);
  EXPECT_EQ(Data().Layer()->GetLayer(1), B);
}

TEST_P(LayerStackCommandsTest, DeletingALayerActivatesTheOneBelowAndAGroupKeepsItsMembersWhenAsked) {
  ASSERT_TRUE(Run<TDeleteLayerCommandParameter>(N::DeleteLayer, 2, false));
  // Deleting the top layer, B, makes A, the layer below it, active.
  EXPECT_EQ(Data().Layer()->Active(), A);
  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Group, "g", 100, TTesselBlendMode::Blend, TLayerColor()));
  auto* group = static_cast<TGroupLayer*>(Data().Layer()->Active());
  group->LinkLayer(A, false);
  const int32_t count = Data().Layer()->Count();
  // With members false only the group goes: the count drops by one and A leaves the group.
  ASSERT_TRUE(Run<TDeleteLayerCommandParameter>(N::DeleteLayer, group->Index(), false));
  EXPECT_EQ(Data().Layer()->Count(), count - 1);
  EXPECT_EQ(A->Master(), nullptr);
}

// A group deleted alone hands its members back to the stack; undone, they are its
// members again, in the same places, as when the members go with it.
TEST_P(LayerStackCommandsTest, DeletingAGroupUndoesToTheSameLayersWithOrWithoutItsMembers) {
  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Group, "g", 100, TTesselBlendMode::Blend,
                                             TLayerColor()));
  auto* group = static_cast<TGroupLayer*>(Data().Layer()->Active());
  group->LinkLayer(A, false);
  group->LinkLayer(B, false);
  // The index is taken once; it stays valid because each pass ends with an undo back to the
  // grouped document.
  const int32_t index = group->Index();
  const std::string grouped = DocumentState(Data());
  for (const bool members : {false, true}) {
    SCOPED_TRACE(members ? "with its members" : "without its members");
    ExpectUndoable([&] { return Run<TDeleteLayerCommandParameter>(N::DeleteLayer, index, members); });
    ASSERT_TRUE(Undo());
    EXPECT_EQ(DocumentState(Data()), grouped);
  }
}

TEST_P(LayerStackCommandsTest, DuplicatingIntoANewDocumentRecordsNothing) {
  const size_t open = Documents->Count();
  auto source = Documents->GetActive();
  // Index 0 is the background; the -1 id and the name "Copy doc" ask for a new document, which
  // must become active, so Data() now reads the copy.
  ASSERT_TRUE(Run<TDuplicateLayerCommandParameter>(N::DuplicateLayer, 0, "Copy doc", -1));
  EXPECT_EQ(Documents->Count(), open + 1);
  // The source document's recording stays empty.
  EXPECT_EQ(source->Data()->Events()->Count(), 0);
  EXPECT_EQ(Data().FileName(), "Copy doc");
  ASSERT_EQ(Data().Layer()->Count(), 1);
  EXPECT_FALSE(Data().Layer()->GetLayer(0)->IsBackground()) << "a copied background gains alpha";
  // The copy keeps the source's colour mode, 8 or 16 bits by the test parameter.
  EXPECT_EQ(Data().Mode(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Depths, LayerStackCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

// Replays and plug-ins reach Delete Layer without the menu's and the palette's guard:
// the command itself never leaves a document without a layer.
class DeleteLastLayerTest : public CommandTest {};

TEST_F(DeleteLastLayerTest, TheCommandRefusesWhatWouldLeaveNoLayer) {
  AddDocument();
  TPixelLayer* only = AddLayer("only");
  const int32_t steps = Data().History()->EntryCount();
  // With a single layer, both forms of deletion are refused, and Run fails without adding a
  // history entry.
  TDeleteLayerCommandParameter alone(only->Index(), false), aloneWithMembers(only->Index(), true);
  EXPECT_EQ(Refusal(N::DeleteLayer, &alone), R::NotSupported);
  EXPECT_EQ(Refusal(N::DeleteLayer, &aloneWithMembers), R::NotSupported);
  EXPECT_FALSE(Run<TDeleteLayerCommandParameter>(N::DeleteLayer, only->Index(), false));
  EXPECT_EQ(Data().Layer()->Count(), 1);
  EXPECT_EQ(Data().History()->EntryCount(), steps) << "no step for a deletion that does not happen";

  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Group, "g", 100, TTesselBlendMode::Blend,
                                             TLayerColor()));
  auto* group = static_cast<TGroupLayer*>(Data().Layer()->Active());
  group->LinkLayer(only, false);
  // With the group, its member is the only other layer, so only the deletion that keeps the member
  // is allowed.
  TDeleteLayerCommandParameter groupAlone(group->Index(), false), groupWithMembers(group->Index(), true);
  EXPECT_EQ(Refusal(N::DeleteLayer, &groupWithMembers), R::NotSupported) << "the group and its member are all there is";
  EXPECT_EQ(Refusal(N::DeleteLayer, &groupAlone), R::Ok) << "its member stays";
}

// A session made with commands, recorded, saved as a recording, loaded and played
// again gives the same document, layer for layer and pixel for pixel.
class SessionReplayTest : public CommandTest {};

TEST_F(SessionReplayTest, ARecordedSessionReplaysIntoAnEqualDocumentAlsoFromAFile) {
  // The session mixes layer, selection, geometry, mode and fill commands with two undo steps, and
  // every one must be recorded so that replay gives the same document.
  ASSERT_TRUE(Run(CommandNameText(N::NewDocument),
                  std::make_unique<TNewDocumentCommandParameter>("Session", 90, 70, 72, TTesselColorMode::RGB8, false,
                                                                 TColorRGB8{250, 240, 230})));
  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Pixel, "one", 100, TTesselBlendMode::Blend, TLayerColor()));
  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Pixel, "two", 70, TTesselBlendMode::Multiply, TLayerColor::Create(3, 4, 5)));
  ASSERT_TRUE(Run<TSetLayerPropertiesCommandParameter>(N::SetLayerProperties, 2, "moved", TLayerColor(), TPoint{7, -3}, 55, TTesselBlendMode::Screen));
  ASSERT_TRUE(Run<TDuplicateLayerCommandParameter>(N::DuplicateLayer, 1, "copy", Documents->GetActive()->ID()));
  ASSERT_TRUE(Run<TMoveLayerCommandParameter>(N::MoveLayer, 3, TMoveLayerDirection::SendToBack));
  ASSERT_TRUE(Run<TMergeLayerDownCommandParameter>(N::MergeLayerDown, 3));
  // The undo of the merge is itself part of the recording, and so is the later undo of the inverse
  // selection.
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(N::UndoRedo, TUndoRedoCommandDirection::OneBack));
  ASSERT_TRUE(Run<TSelectAllCommandParameter>(N::SelectAll));
  ASSERT_TRUE(Run<TSelectInverseCommandParameter>(N::SelectInverse));
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(N::UndoRedo, TUndoRedoCommandDirection::OneBack));
  ASSERT_TRUE(Run<TRotateDocumentCommandParameter>(N::RotateDocument, TBitmapRotateAngle::CW90));
  ASSERT_TRUE(Run<TConvertDocumentCommandParameter>(N::ConvertDocument, TTesselColorMode::RGB16));
  // By now the document is 16 bits deep, after ConvertDocument, so this fill runs on the converted
  // layer at index 2.
  ASSERT_TRUE(Run<TFillLayerCommandParameter>(N::FillLayer, Data().Layer()->GetLayer(2), TColorRGB8{10, 200, 30}, 60,
                                             false, false));
  ASSERT_TRUE(Run<TSelectLayerContentCommandParameter>(N::SelectLayerContent, 2));
  ASSERT_TRUE(Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Contract, 12));
  ASSERT_TRUE(Run<TFeatherSelectionCommandParameter>(N::FeatherSelection, 2));
  ASSERT_TRUE(Run<TCropDocumentCommandParameter>(N::CropDocument));
  ASSERT_TRUE(Run<TDeselectCommandParameter>(N::Deselect));
  ASSERT_TRUE(Run<TFillLayerCommandParameter>(N::FillLayer, Data().Layer()->GetLayer(1), TColorRGB8{90, 20, 230}, 100,
                                             true, false));
  ASSERT_TRUE(Run<TMergeVisibleLayerCommandParameter>(N::MergeVisibleLayer, 2));
  // The state is taken after the last command and is what the replay must match.
  const std::string original = DocumentState(Data());
  // The recording as a file, and back.
  const std::string file = (std::filesystem::path(Dir) / "session.vle").string();
  // The events are saved without protection and loaded into a fresh TEvents, which must hold as
  // many events as the document recorded.
  ASSERT_TRUE(Container->Resolve<IEventsSaver>()->SaveToFile(Data().Events(), 20, file,
                                                             TEventsProtectionKind::None, false));
  TEvents recording;
  int32_t historyCount = 0;
  ASSERT_TRUE(Container->Resolve<IEventsLoader>()->LoadFromFile(file, &recording, historyCount));
  ASSERT_EQ(recording.Count(), Data().Events()->Count());
  Documents->CloseAll();
  Play(recording);
  // Playing uses up the recording, so it must be empty afterwards, and a document must be open
  // again.
  EXPECT_EQ(recording.Count(), 0);
  ASSERT_NE(Documents->GetActive(), nullptr);
  // Layer IDs are drawn anew; everything else must match.
  auto withoutIds = [](std::string State) {
    std::string out;
    std::istringstream in(State);
    for (std::string line; std::getline(in, line);) {
      // For lines that start with "layer ", the token after that prefix, the layer ID, is dropped,
      // and the line keeps only what follows the next space.
      if (line.rfind("layer ", 0) == 0) line = line.substr(line.find(' ', 6));
      const size_t master = line.find(" master");
      // The text from " master" up to the next space after it is erased, or the rest of the line
      // when no space follows.
      if (master != std::string::npos) line.erase(master, line.find(' ', master + 1) - master);
      out += line + "\n";
    }
    return out;
  };
  EXPECT_EQ(withoutIds(DocumentState(Data())), withoutIds(original));
  // Replay must log no errors.
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

}  // namespace
}  // namespace velvorin::command_testing
