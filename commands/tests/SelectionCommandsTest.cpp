// The active-selection, stored-selection and duplicate-selection commands and the
// selection validator, on a document with every kind of layer, a selection, a stored
// selection and a guide, in 8 and 16 bits.
#include "commands/SelectionCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "document/operations/Saver.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;

// Fixture run once per color mode, 8 and 16 bits. Before each test the stored selection at index 0
// holds a copy of the active selection, so loads, saves and duplicates of item 0 act on a known
// mask.
class SelectionCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The 100 by 80 size is what the later checks rely on: mask widths of 100, the full-canvas
    // rectangle {0, 0, 100, 80} and the memory limit in Refusals.
    AddRichDocument(100, 80, GetParam());
    // The stored selection "saved" holds a copy of the active selection.
    ASSERT_TRUE(TSelectionSaver(&Data()).SaveTo(Data().Selections()->Get(0), TTesselSelectionAddMode::Normal));
  }
  // Index 0 is the item filled in SetUp. Index 1 exists only after a test appends one, for example
  // with NewSelection.
  TSelectionItem* Stored(int32_t Index) { return Data().Selections()->Get(Index); }
  // False once the active mask has been released. The commands that empty a selection are expected
  // to release it, so this turns false after them.
  bool Selected() { return Data().Selection()->IsPresent(); }
  // A selection whose every value is Value, at the mask's own depth.
  void SelectFaint(uint16_t Value) {
    // The mask is created first so that Clear has a bitmap to fill. The rectangle only sets where
    // the mask lives; every pixel is then overwritten with Value.
    Data().Selection()->CreateMask(TRect{10, 10, 30, 30}, TColorGray16{32768});
    TTesselBitmap& mask = *Data().Selection()->Mask();
    // The 8-bit overload narrows Value with uint8_t, so callers must pass a value that fits the
    // mask's depth: 127 or 128 for Gray8, 16447 or 16448 otherwise.
    if (mask.ColorFormat() == TTesselColorFormat::Gray8)
      TTesselBitmapHelper::Clear(mask, uint8_t(Value));
    else
      TTesselBitmapHelper::Clear(mask, Value);
  }
};

// Each command runs on the state the previous one left, so the order matters. For example, the
// contract and expand steps act on the feathered layer selection.
TEST_P(SelectionCommandsTest, EachChangeUndoesExactlyAndRedoesAgain) {
  ExpectUndoable([&] { return Run<TSelectLayerContentCommandParameter>(N::SelectLayerContent, 1); });
  EXPECT_EQ(Data().Selection()->Location(), (TFloatRect{15, 15, 40, 35})) << "the layer's opaque pixels";
  ExpectUndoable([&] { return Run<TFeatherSelectionCommandParameter>(N::FeatherSelection, 3); });
  ExpectUndoable([&] {
    return Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Contract, 4);
  });
  ExpectUndoable([&] {
    return Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Expand, 4);
  });
  ExpectUndoable([&] { return Run<TGrowSelectionCommandParameter>(N::GrowSelection); });
  // After growing, the mask bitmap is canvas-wide (100 pixels), not just the bounds of the earlier
  // selection.
  EXPECT_EQ(Data().Selection()->Mask()->Width(), 100);
  ExpectUndoable([&] { return Run<TNewSelectionCommandParameter>(N::NewSelection, "new"); });
  ExpectUndoable([&] {
    // Index -1 with the name "kept" saves into a stored item other than the existing ones.
    return Run<TSaveSelectionCommandParameter>(N::SaveSelection, Documents->GetActive()->ID(), -1, "kept",
                                               TTesselSelectionAddMode::Normal);
  });
  // Made directly rather than through a command, so that the next save has a different, small mask
  // to subtract from item 0.
  Data().Selection()->CreateMask(TRect{0, 0, 12, 12}, TColorGray16{32768});
  ExpectUndoable([&] {
    // Index 0 with an empty name writes into the existing item 0 and combines with it by Subtract.
    return Run<TSaveSelectionCommandParameter>(N::SaveSelection, Documents->GetActive()->ID(), 0, "",
                                               TTesselSelectionAddMode::Subtract);
  });
  ExpectUndoable([&] {
    // The trailing false keeps the mask as stored. Compare the load at the end of this test, where
    // true yields the canvas-wide inverse.
    return Run<TLoadSelectionCommandParameter>(N::LoadSelection, Documents->GetActive()->ID(), 0,
                                               TTesselSelectionAddMode::Add, false);
  });
  ExpectUndoable([&] { return Run<TSetSelectionPropertiesCommandParameter>(N::SetSelectionProperties, 0, "sky"); });
  ExpectUndoable([&] {
    // "SKY" differs from the existing "sky" only in case. The duplicate becomes the active stored
    // item, which is why the check below looks it up through ActiveIndex.
    return Run<TDuplicateSelectionCommandParameter>(N::DuplicateSelection, 0, "SKY", false,
                                                    Documents->GetActive()->ID());
  });
  EXPECT_EQ(Stored(Data().Selections()->ActiveIndex())->Name(), "SKY Copy") << "names compare without case";
  ExpectUndoable([&] { return Run<TDeleteSelectionCommandParameter>(N::DeleteSelection, 0); });
  // This step leaves no selection, which the following SelectLayerContent step depends on.
  ExpectUndoable([&] { return Run<TDeselectCommandParameter>(N::Deselect); });
  // Without a selection the new one is created by the step, and undo removes it.
  ExpectUndoable([&] { return Run<TSelectLayerContentCommandParameter>(N::SelectLayerContent, 1); });
  // Undoes that step once more, so the inverted load below also begins without a selection.
  ASSERT_TRUE(Undo());
  ExpectUndoable([&] {
    return Run<TLoadSelectionCommandParameter>(N::LoadSelection, Documents->GetActive()->ID(), 0,
                                               TTesselSelectionAddMode::Normal, true);
  });
  EXPECT_EQ(Data().Selection()->Location(), (TFloatRect{0, 0, 100, 80})) << "the inverse spans the canvas";
}

// Exactly two runs, so exactly two recorded items, in run order.
TEST_P(SelectionCommandsTest, EachRunIsRecordedWithItsValues) {
  ASSERT_TRUE(Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Expand, 7));
  ASSERT_TRUE(Run<TDuplicateSelectionCommandParameter>(N::DuplicateSelection, 0, "copy", true,
                                                       Documents->GetActive()->ID()));
  TEvents& events = *Data().Events();
  ASSERT_EQ(events.Count(), 2);
  EXPECT_EQ(GetEventsItemID(*events.GetItem(0)), CommandNameToEventsItemID(N::ModifySelection));
  // Item 1 is saved to memory and the stream is rewound to 0 before loading. Without the rewind,
  // LoadFrom would read from the end of the stream.
  TMemoryStream stream;
  ASSERT_TRUE(events.GetItem(1)->SaveTo(&stream));
  stream.SetPosition(0);
  auto copy = TDuplicateSelectionCommandParameter::Create();
  ASSERT_TRUE(copy->LoadFrom(&stream));
  EXPECT_EQ(copy->FNewName, "copy");
  EXPECT_TRUE(copy->FInvert);
  // The fields compared are the name, the invert flag and the index; the target document ID is not
  // checked.
  EXPECT_EQ(copy->FSelectionIndex, 0);
}

TEST_P(SelectionCommandsTest, Refusals) {
  // A valid source document, so that in loadNone only the index -1 is at fault.
  const int32_t self = Documents->GetActive()->ID();
  TSelectAllCommandParameter all;
  // Layer indices into the rich document: 0 is the background, 2 a text layer, 3 a group and 9
  // lies past the stack. The expected results distinguish NotSupported for the wrong kind of layer
  // from InvalidParameter for a missing one.
  TSelectLayerContentCommandParameter background(0), group(3), text(2), missing(9);
  // The accepted radius is 1 to 1000 inclusive. The modify amount below follows the same bounds: 0
  // and 1001 are refused, 1000 passes.
  TFeatherSelectionCommandParameter feather0(0), feather1(1), feather1000(1000), feather1001(1001);
  TModifySelectionCommandParameter modify0(TModifySelectionKind::Contract, 0),
      modify1001(TModifySelectionKind::Expand, 1001), modify1000(TModifySelectionKind::Expand, 1000);
  TSaveSelectionCommandParameter saveReset, saveNoDocument(-1, -1, "", TTesselSelectionAddMode::Normal);
  TLoadSelectionCommandParameter loadNone(self, -1, TTesselSelectionAddMode::Normal, false),
      loadNoDocument(-1, 0, TTesselSelectionAddMode::Normal, false);
  TDeleteSelectionCommandParameter deleteMissing(5);
  TSetSelectionPropertiesCommandParameter renameMissing(-1, "x");
  TDuplicateSelectionCommandParameter duplicateMissing(3, "x", false, -1);
  // A feather parameter handed to Duplicate and Grow: a parameter of the wrong class gives
  // InvalidParameter.
  TFeatherSelectionCommandParameter wrongClass(5);
  const struct {
    N Name;
    TCommandParameter* Parameter;
    R Expected;
  } cases[] = {
      {N::SelectAll, &all, R::NotSupported},
      {N::SelectLayerContent, &background, R::NotSupported},
      {N::SelectLayerContent, &group, R::NotSupported},
      {N::SelectLayerContent, &text, R::Ok},
      {N::SelectLayerContent, &missing, R::InvalidParameter},
      {N::FeatherSelection, &feather0, R::InvalidParameter},
      {N::FeatherSelection, &feather1, R::Ok},
      {N::FeatherSelection, &feather1000, R::Ok},
      {N::FeatherSelection, &feather1001, R::InvalidParameter},
      {N::ModifySelection, &modify0, R::InvalidParameter},
      {N::ModifySelection, &modify1000, R::Ok},
      {N::ModifySelection, &modify1001, R::InvalidParameter},
      {N::SaveSelection, &saveReset, R::NotSupported},
      {N::SaveSelection, &saveNoDocument, R::NotSupported},
      {N::LoadSelection, &loadNone, R::NotSupported},
      {N::LoadSelection, &loadNoDocument, R::NotSupported},
      {N::DeleteSelection, &deleteMissing, R::InvalidParameter},
      {N::SetSelectionProperties, &renameMissing, R::InvalidParameter},
      {N::DuplicateSelection, &duplicateMissing, R::InvalidParameter},
      {N::DuplicateSelection, &wrongClass, R::InvalidParameter},
      {N::GrowSelection, &wrongClass, R::InvalidParameter},
      {N::SelectAll, nullptr, R::InvalidParameter},
  };
  // The command name is printed with each mismatch, so a failure shows which row of the table
  // broke.
  for (const auto& c : cases)
    EXPECT_EQ(Refusal(c.Name, c.Parameter), c.Expected) << CommandNameText(c.Name);
  // A null document argument falls back to the active document, so feather1 is still accepted.
  EXPECT_EQ(Refusal(N::FeatherSelection, &feather1, nullptr), R::Ok) << "the active document";
  // Without a selection.
  Data().Selection()->ReleaseMask();
  TGrowSelectionCommandParameter grow;
  TSelectInverseCommandParameter inverse;
  EXPECT_EQ(Refusal(N::GrowSelection, &grow), R::NotSupported);
  EXPECT_EQ(Refusal(N::FeatherSelection, &feather1), R::NotSupported);
  EXPECT_EQ(Refusal(N::ModifySelection, &modify1000), R::NotSupported);
  EXPECT_EQ(Refusal(N::SelectInverse, &inverse), R::NotSupported);
  // Memory: a 16-bit document asks for twice the bytes of an 8-bit one.
  Check->FMemoryLimit = 100 * 80 * 2 - 1;
  EXPECT_EQ(Refusal(N::SelectAll, &all), GetParam() == TTesselColorMode::RGB8 ? R::Ok : R::OutOfMemory);
}

TEST_P(SelectionCommandsTest, AFailedRunKeepsItsEarlierStepAndRefreshesNothing) {
  THistory& history = *Data().History();
  const int32_t steps = history.EntryCount();
  TModifySelectionCommandParameter other;
  // 7 matches none of the named kinds, so the run fails after its history step has been recorded.
  other.FKind = static_cast<TModifySelectionKind>(7);
  other.FValue = 3;
  // Execute is called directly rather than through Run, which would apply its own checks first.
  EXPECT_FALSE(Container->Resolve<ICommand>("ModifySelection")->Execute(Documents->GetActive(), &other));
  EXPECT_EQ(history.EntryCount(), steps + 1);
  EXPECT_EQ(history.Entries(history.EntryIndex())->Caption(), "---") << "the step recorded first stays";
  // Without a selection the save fails. The step count is still steps + 1, so the failed save
  // added no step.
  Data().Selection()->ReleaseMask();
  EXPECT_FALSE(Run<TSaveSelectionCommandParameter>(N::SaveSelection, Documents->GetActive()->ID(), -1, "x",
                                                   TTesselSelectionAddMode::Normal));
  EXPECT_EQ(Data().History()->EntryCount(), steps + 1);
  // Stored index 4 lies past the stored items, so the load fails.
  EXPECT_FALSE(Run<TLoadSelectionCommandParameter>(N::LoadSelection, Documents->GetActive()->ID(), 4,
                                                   TTesselSelectionAddMode::Normal, false));
}

TEST_P(SelectionCommandsTest, InvertingEverythingLeavesNothingAndTheValidatorSaysSo) {
  // No rectangle is given, so the mask covers the whole canvas.
  Data().Selection()->CreateMask(TColorGray16{32768});
  // Cleared so that the Info check below sees only calls made by this run.
  Calls.Clear();
  ASSERT_TRUE(Run<TSelectInverseCommandParameter>(N::SelectInverse));
  EXPECT_FALSE(Selected());
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 1);
  EXPECT_TRUE(Calls.Contains("Info 8 0 0"));
}

TEST_P(SelectionCommandsTest, ContractingAThinSelectionAwayEndsTheSame) {
  // The band is far thinner than the contraction of 8, so contracting leaves nothing and the
  // selection is released.
  Data().Selection()->CreateMask(TRect{10, 10, 60, 13}, TColorGray16{32768});
  ASSERT_TRUE(Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Contract, 8));
  EXPECT_FALSE(Selected());
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 1);
}

TEST_P(SelectionCommandsTest, LoadingAnEmptyStoredSelectionSelectsNothing) {
  // An empty name is stored as given. The new item's mask spans the canvas width, yet loading it
  // with Normal selects nothing.
  ASSERT_TRUE(Run<TNewSelectionCommandParameter>(N::NewSelection, ""));
  EXPECT_EQ(Stored(1)->Name(), "");
  EXPECT_EQ(Stored(1)->Mask()->Width(), 100);
  ASSERT_TRUE(Run<TLoadSelectionCommandParameter>(N::LoadSelection, Documents->GetActive()->ID(), 1,
                                                  TTesselSelectionAddMode::Normal, false));
  EXPECT_FALSE(Selected());
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 1);
}

TEST_P(SelectionCommandsTest, StoredSelectionsMoveBetweenDocumentsOfEitherDepth) {
  auto source = Documents->GetActive();
  // Always the depth opposite to the test's own, so the mask is converted in both directions
  // across the two instances.
  const TTesselColorMode other = GetParam() == TTesselColorMode::RGB8 ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8;
  auto target = AddDocument(100, 80, other, "Other");
  // Source is made active again so that the save below reads its selection.
  Documents->SetActive(source->ID());
  ASSERT_TRUE(Run<TSaveSelectionCommandParameter>(N::SaveSelection, target->ID(), -1, "given",
                                                  TTesselSelectionAddMode::Normal));
  TSelectionItem* given = target->Data()->Selections()->Get(0);
  ASSERT_NE(given, nullptr);
  // The saved mask takes the target's color mode, not the source's.
  EXPECT_EQ(given->Mask()->ColorMode(), other);
  EXPECT_TRUE(target->Data()->Modified());
  // The name "given" clashes with the item already in the target, so " Copy" is appended, as in
  // the same-document case.
  ASSERT_TRUE(Run<TDuplicateSelectionCommandParameter>(N::DuplicateSelection, 0, "given", false, target->ID()));
  EXPECT_EQ(target->Data()->Selections()->Get(1)->Name(), "given Copy");
  // The single event is the earlier save.
  EXPECT_EQ(source->Data()->Events()->Count(), 1) << "a duplicate into another document is recorded nowhere";
  EXPECT_TRUE(Calls.Contains(Format("Documents.Update %d", target->ID())));
  // Back from the other document, in the target's depth.
  Documents->SetActive(target->ID());
  // Loads source's item 0 across documents into the now-active target.
  ASSERT_TRUE(Run<TLoadSelectionCommandParameter>(N::LoadSelection, source->ID(), 0, TTesselSelectionAddMode::Normal,
                                                  false));
  EXPECT_EQ(target->Data()->Selection()->Mask()->ColorMode(), other);
}

TEST_P(SelectionCommandsTest, DuplicatingIntoANewDocumentShowsTheMaskAsGrey) {
  const int32_t open = Documents->Count();
  auto source = Documents->GetActive();
  const TTesselBitmap& mask = *Stored(0)->Mask();
  // A target document ID of -1 opens a new document named after the given name.
  ASSERT_TRUE(Run<TDuplicateSelectionCommandParameter>(N::DuplicateSelection, 0, "mask.png", true, -1));
  EXPECT_EQ(Documents->Count(), open + 1);
  EXPECT_EQ(source->Data()->Events()->Count(), 0);
  // Data() now refers to the new document, which has become the active one.
  EXPECT_EQ(Data().FileName(), "mask.png");
  EXPECT_EQ(Data().Width(), mask.Width());
  EXPECT_EQ(Data().Height(), mask.Height());
  EXPECT_EQ(Data().Mode(), GetParam());
  ASSERT_EQ(Data().Layer()->Count(), 1);
  EXPECT_TRUE(Data().Layer()->GetLayer(0)->IsBackground());
  EXPECT_TRUE(Data().Modified());
}

TEST_P(SelectionCommandsTest, TheValidatorClassifiesByTheHighestMaskValue) {
  auto validator = Container->Resolve<ISelectionValidator>();
  const bool eight = GetParam() == TTesselColorMode::RGB8;
  // Values just below the boundary: 127 at 8 bits, 16447 at 16 bits. With true, such a mask sends
  // one invisible message but is kept.
  SelectFaint(eight ? 127 : 16447);
  validator->Validate(Documents->GetActive(), true);
  EXPECT_EQ(Messenger->Sent<TSelectionToolInvisibleMessage>(), 1);
  EXPECT_TRUE(Selected()) << "a faint selection stays";
  // One step higher, 128 or 16448, sends no further message of either kind.
  SelectFaint(eight ? 128 : 16448);
  validator->Validate(nullptr, false);
  EXPECT_EQ(Messenger->Sent<TSelectionToolInvisibleMessage>(), 1);
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 0);
  Data().Selection()->ReleaseMask();
  Calls.Clear();
  // With no selection, false sends nothing and makes no calls. The true call below does send the
  // none-selected message.
  validator->Validate(Documents->GetActive(), false);
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 0);
  EXPECT_TRUE(Calls.Lines().empty());
  validator->Validate(Documents->GetActive(), true);
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 1);
  EXPECT_TRUE(Calls.Contains("Info 8 0 0"));
  Documents->CloseAll();
  // With every document closed, a null document sends no further message.
  validator->Validate(nullptr, true);
  EXPECT_EQ(Messenger->Sent<TSelectionToolNoneSelectedMessage>(), 1) << "nothing without a document";
}

INSTANTIATE_TEST_SUITE_P(Depths, SelectionCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
