// The guide, grid and impasto view commands: guides are undoable and recorded, the
// view toggles change only the view.
#include "commands/ViewCommands.h"
#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using R = TCanExecuteResult;
using E = TTesselGridElement;
using O = TTesselGuideOrientation;

// Fixture with an 800 by 600 rich document in each depth. These sizes are the clamp limits in the
// guide test.
class ViewCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddRichDocument(800, 600, GetParam());
  }
  // Snapshot of the guides in grid order as (orientation, position) pairs.
  std::vector<std::pair<O, int32_t>> Guides() {
    std::vector<std::pair<O, int32_t>> guides;
    for (int32_t i = 0; i < Data().Grid()->GuidesCount(); ++i)
      guides.emplace_back(Data().Grid()->GetGuide(i).Orientation, Data().Grid()->GetGuide(i).Position);
    return guides;
  }
  // Elements is a bit set; only the bit for Element is tested.
  bool Shown(E Element) { return (Data().Grid()->Elements() & GridElementBit(Element)) != 0; }
};

TEST_P(ViewCommandsTest, GuidesAreClampedToTheCanvasShownUndoableAndRecorded) {
  // Hidden first, so that the next add can be seen to show the guides.
  Data().Grid()->SetGuidesVisible(false);
  ASSERT_TRUE(Run<TAddGuideCommandParameter>(N::AddGuide, O::Vertical, 1));
  EXPECT_TRUE(Shown(E::Guides)) << "adding a guide shows the guides (a view state undo leaves)";
  const struct {
    O Orientation;
    int32_t Position, Expected;
  } cases[] = {{O::Vertical, -20, 0}, {O::Vertical, 900, 800}, {O::Horizontal, 700, 600}, {O::Horizontal, 5, 5}};
  for (const auto& c : cases) {
    ExpectUndoable([&] { return Run<TAddGuideCommandParameter>(N::AddGuide, c.Orientation, c.Position); });
    // Each new guide is appended, so it is the last in the list.
    EXPECT_EQ(Guides().back(), std::make_pair(c.Orientation, c.Expected));
  }
  EXPECT_TRUE(Data().Modified());
  ASSERT_TRUE(Run<TClearGuidesCommandParameter>(N::ClearGuides));
  EXPECT_FALSE(Shown(E::Guides));
  // Undo brings back the cleared guides, so the undoable clear that follows has guides to remove.
  Data().Grid()->SetGuidesVisible(true);
  ASSERT_TRUE(Undo());
  ExpectUndoable([&] { return Run<TClearGuidesCommandParameter>(N::ClearGuides); });
  EXPECT_TRUE(Guides().empty());
  // Clearing nothing is still a step.
  Data().SetModified(false);
  const int32_t steps = Data().History()->EntryCount();
  ASSERT_TRUE(Run<TClearGuidesCommandParameter>(N::ClearGuides));
  EXPECT_EQ(Data().History()->EntryCount(), steps + 1);
  EXPECT_TRUE(Data().Modified());
  EXPECT_EQ(GetEventsItemID(*LastEvent()), CommandNameToEventsItemID(N::ClearGuides));
  EXPECT_TRUE(Calls.Contains(Format("Grid %d Rebuild", Documents->GetActive()->ID())));
}

TEST_P(ViewCommandsTest, ViewTogglesLeaveHistoryModifiedFlagAndRecordingAlone) {
  // Only the guides are shown at the start, so the toggle below can be seen to flip bits both
  // ways.
  Data().Grid()->SetElements(GridElementBit(E::Guides));
  Data().SetModified(false);
  const std::string history = Data().History()->Entries(Data().History()->EntryIndex())->Caption();
  const int32_t steps = Data().History()->EntryCount();
  // Toggle flips each named bit: the grid goes from off to on and the guides from on to off.
  ASSERT_TRUE(Run(CommandNameText(N::ShowGrid), std::make_unique<TShowGridCommandParameter>(
                                                    GridElementBit(E::Grid) | GridElementBit(E::Guides),
                                                    TShowGridAction::Toggle)));
  EXPECT_TRUE(Shown(E::Grid));
  EXPECT_FALSE(Shown(E::Guides));
  // Show and Hide set or clear only the named element and leave the other bits as they are.
  ASSERT_TRUE(Run(CommandNameText(N::ShowGrid), std::make_unique<TShowGridCommandParameter>(E::Perspective, TShowGridAction::Show)));
  EXPECT_TRUE(Shown(E::Perspective));
  ASSERT_TRUE(Run(CommandNameText(N::ShowGrid), std::make_unique<TShowGridCommandParameter>(E::Grid, TShowGridAction::Hide)));
  EXPECT_FALSE(Shown(E::Grid));
  const bool impasto = Data().Data()->Impasto()->Visible();
  for (int i = 0; i < 2; ++i)
    ASSERT_TRUE(Run(CommandNameText(N::ShowImpasto), std::make_unique<TShowImpastoCommandParameter>(TShowImpastoAction::Toggle)));
  EXPECT_EQ(Data().Data()->Impasto()->Visible(), impasto) << "toggling twice returns";
  ASSERT_TRUE(Run(CommandNameText(N::ShowImpasto), std::make_unique<TShowImpastoCommandParameter>(TShowImpastoAction::Hide)));
  EXPECT_FALSE(Data().Data()->Impasto()->Visible());
  ASSERT_TRUE(Run(CommandNameText(N::LockGuides), std::make_unique<TLockGuidesCommandParameter>(TLockGuidesAction::Lock)));
  EXPECT_TRUE(Data().Grid()->GuidesLocked());
  ASSERT_TRUE(Run(CommandNameText(N::LockGuides), std::make_unique<TLockGuidesCommandParameter>(TLockGuidesAction::Toggle)));
  EXPECT_FALSE(Data().Grid()->GuidesLocked());
  // The step count, the current caption, the modified flag and the event count are all unchanged
  // by the view commands.
  EXPECT_EQ(Data().History()->EntryCount(), steps);
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), history);
  EXPECT_FALSE(Data().Modified());
  EXPECT_EQ(Data().Events()->Count(), 0);
}

TEST_P(ViewCommandsTest, Refusals) {
  // An empty element set gives NotSupported rather than InvalidParameter.
  TShowGridCommandParameter none(TTesselGridElements(0), TShowGridAction::Show), grid(E::Grid, TShowGridAction::Show);
  TShowImpastoCommandParameter impasto(TShowImpastoAction::Show);
  TAddGuideCommandParameter guide(O::Vertical, 3);
  const struct {
    N Name;
    TCommandParameter* Parameter;
    bool Document;
    R Expected;
  } cases[] = {
      {N::ShowGrid, &none, true, R::NotSupported},   {N::ShowGrid, &grid, true, R::Ok},
      {N::ShowGrid, &impasto, true, R::InvalidParameter}, {N::ShowImpasto, &grid, true, R::InvalidParameter},
      {N::LockGuides, &guide, true, R::InvalidParameter}, {N::AddGuide, &guide, false, R::InvalidParameter},
      {N::ClearGuides, &guide, true, R::InvalidParameter}, {N::AddGuide, &guide, true, R::Ok},
  };
  for (const auto& c : cases) {
    // A row with Document false passes no document at all. For AddGuide this gives
    // InvalidParameter.
    auto document = c.Document ? Documents->GetActive() : nullptr;
    EXPECT_EQ(Container->Resolve<ICommand>(CommandNameText(c.Name))->CanExecute(document, c.Parameter), c.Expected)
        << CommandNameText(c.Name);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ViewCommandsTest, ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
