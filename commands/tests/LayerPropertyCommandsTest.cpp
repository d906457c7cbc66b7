// The layer property commands against a document with a background, pixel layers, a
// text layer and a group, in 8 and 16 bits: effect, undo step, recording, refusals.
#include <functional>

#include "commands/LayerPropertyCommands.h"
#include "commands/tests/CommandTestSupport.h"

namespace velvorin::command_testing {
namespace {

// The fixture builds a 120 by 90 document with the background at 0, then "pixel", "text", the
// group, and "member" linked into the group; Calls is cleared last, so each test sees only the
// calls its own commands make.
class LayerPropertyCommandsTest : public CommandTest, public ::testing::WithParamInterface<TTesselColorMode> {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    AddDocument(120, 90, GetParam());
    TLayerAccess& layers = *Data().Layer();
    layers.NewBackground("Background", TColorRGB8{10, 20, 30}, TLayerColor::Default());
    Pixel = AddLayer("pixel");
    // Later tests derive their expected repaint rectangles from this 40 by 30 rectangle at 5,6.
    Pixel->SetLocation(TFloatRect{5, 6, 45, 36});
    layers.NewText("text", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    layers.NewGroup("group", TLayerColor::Create(9, 8, 7), false, -1);
    // NewGroup leaves the new group active, and the cast relies on that.
    Group = static_cast<TGroupLayer*>(layers.Active());
    Member = AddLayer("member");
    // The hiding, colour and locking expectations for the group all depend on this link.
    Group->LinkLayer(Member, false);
    Calls.Clear();
  }
  // Reads the layer's current index, which changes as layers move, so the tests call it when each
  // command runs.
  int32_t Index(const TPixelLayer* Layer) { return Layer->Index(); }
  TPixelLayer* Pixel = nullptr;
  TGroupLayer* Group = nullptr;
  TPixelLayer* Member = nullptr;
};

// Each case owns its parameter through a unique_ptr; it pairs a command with a parameter, of its
// own type or another type, and the result expected with the fixture's document.
TEST_P(LayerPropertyCommandsTest, RefusalsOfEachCommand) {
  using R = TCanExecuteResult;
  using N = TCommandName;
  const int32_t background = 0, pixel = Index(Pixel), group = Index(Group), outside = 99;
  struct TCase {
    N Name;
    std::unique_ptr<TCommandParameter> Parameter;
    R Expected;
  };
  std::vector<TCase> cases;
  // Takes ownership of P; add must only be given freshly allocated parameters.
  auto add = [&](N Name, TCommandParameter* P, R Expected) { cases.push_back({Name, std::unique_ptr<TCommandParameter>(P), Expected}); };
  add(N::SetLayerVisibility, new TSetLayerVisibilityCommandParameter(pixel, false), R::Ok);
  // A parameter of another command's type is an invalid parameter, not a crash.
  add(N::SetLayerVisibility, new TSetActiveLayerCommandParameter(pixel), R::InvalidParameter);
  add(N::SetLayerBlendMode, new TSetLayerBlendModeCommandParameter(background, TTesselBlendMode::Multiply), R::NotSupported);
  add(N::SetLayerBlendMode, new TSetLayerBlendModeCommandParameter(group, TTesselBlendMode::Multiply), R::NotSupported);
  add(N::SetLayerBlendMode, new TSetLayerBlendModeCommandParameter(outside, TTesselBlendMode::Multiply), R::InvalidParameter);
  add(N::SetLayerBlendMode, new TSetLayerBlendModeCommandParameter(pixel, TTesselBlendMode::Multiply), R::Ok);
  // Locking may be set even on the background, which refuses blending, opacity and property
  // changes.
  add(N::SetLayerLocking, new TSetLayerLockingCommandParameter(background, {TLayerLock::All}), R::Ok);
  add(N::SetLayerOpacity, new TSetLayerOpacityCommandParameter(group, 10, false), R::NotSupported);
  add(N::SetLayerOpacity, new TSetLayerOpacityCommandParameter(background, 10, false), R::NotSupported);
  add(N::SetLayerOpacity, new TSetLayerOpacityCommandParameter(-1, 10, false), R::InvalidParameter);
  add(N::SetLayerProperties, new TSetLayerPropertiesCommandParameter(background, "x", TLayerColor()), R::NotSupported);
  add(N::SetLayerProperties, new TSetLayerPropertiesCommandParameter(outside, "x", TLayerColor()), R::InvalidParameter);
  add(N::SetLayerProperties, new TSetLayerPropertiesCommandParameter(group, "x", TLayerColor()), R::Ok);
  add(N::SetActiveLayer, new TSetActiveLayerCommandParameter(-1), R::InvalidParameter);
  // An index beyond the stack is accepted for SetActiveLayer;
  // LockingAndTheActiveLayerAreNotUndoable shows that 99 activates the top layer.
  add(N::SetActiveLayer, new TSetActiveLayerCommandParameter(outside), R::Ok);
  for (auto& c : cases)
    EXPECT_EQ(Refusal(c.Name, c.Parameter.get()), c.Expected) << CommandNameText(c.Name) << " " << &c - &cases[0];
  // Without a document every one refuses.
  for (auto& c : cases)
    EXPECT_EQ(Container->Resolve<ICommand>(CommandNameText(c.Name))->CanExecute(nullptr, c.Parameter.get()),
              R::InvalidParameter);
}

TEST_P(LayerPropertyCommandsTest, UndoableChangesGiveTheDocumentBackExactly) {
  ExpectUndoable([&] { return Run<TSetLayerBlendModeCommandParameter>(TCommandName::SetLayerBlendMode, Index(Pixel), TTesselBlendMode::Screen); });
  EXPECT_EQ(Data().History()->Entries(Data().History()->EntryIndex())->Caption(), "Blending change");
  ExpectUndoable([&] {
    // Moving to -4,7 keeps the 40 by 30 size: the rectangle 5,6,45,36 becomes -4,7,36,37, which
    // the assertion below checks.
    return Run<TSetLayerPropertiesCommandParameter>(TCommandName::SetLayerProperties, Index(Pixel), "renamed",
                                                    TLayerColor::Create(1, 2, 3), TPoint{-4, 7}, 60,
                                                    TTesselBlendMode::Multiply);
  });
  EXPECT_EQ(Pixel->Name(), "renamed");
  EXPECT_EQ(Pixel->Location(), (TFloatRect{-4, 7, 36, 37}));
  EXPECT_EQ(Pixel->Opacity(), 60);
  ExpectUndoable([&] { return Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 20, false); });
  // Three commands ran, so three events are recorded.
  EXPECT_EQ(Data().Events()->Count(), 3);
  EXPECT_EQ(GetEventsItemID(*LastEvent()), 1023);
}

TEST_P(LayerPropertyCommandsTest, PropertiesOfAGroupTagItsMembersAndKeepItsPlace) {
  const TFloatRect location = Group->Location();
  // An empty name leaves the group's name as it was, and the new colour is expected on the member
  // too, while the group keeps its location.
  ASSERT_TRUE(Run<TSetLayerPropertiesCommandParameter>(TCommandName::SetLayerProperties, Index(Group), "",
                                                       TLayerColor::Create(4, 5, 6)));
  EXPECT_EQ(Group->Name(), "group");
  EXPECT_EQ(Member->Color(), TLayerColor::Create(4, 5, 6));
  EXPECT_EQ(Group->Location(), location);
  EXPECT_TRUE(Calls.Contains("Layers item 1"));
  ASSERT_TRUE(Undo());
  // Undo gives the member back 9,8,7, the colour the group was created with.
  EXPECT_EQ(Member->Color(), TLayerColor::Create(9, 8, 7));
}

TEST_P(LayerPropertyCommandsTest, MovingALayerRepaintsItsOldAndNewPlace) {
  ASSERT_TRUE(Run<TSetLayerPropertiesCommandParameter>(TCommandName::SetLayerProperties, Index(Pixel), "p",
                                                       TLayerColor(), TPoint{60, 50}, 100, TTesselBlendMode::Blend));
  // The repaint rectangle 5,6,100,80 spans the old place 5,6,45,36 and the new one 60,50,100,80,
  // that is from 60+40 by 50+30.
  EXPECT_TRUE(Calls.Contains(Format("Update %d 5,6,100,80 Rebuild", Documents->GetActive()->ID())));
}

TEST_P(LayerPropertyCommandsTest, OpacityChangesMergeIntoOneStepOnlyWhenAsked) {
  THistory& history = *Data().History();
  // Two merging changes, to 80 and then to 50, leave the entry index where the first one left it,
  // and a single undo brings the opacity back to 100.
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 80, true));
  const int32_t steps = history.EntryIndex();
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 50, true));
  EXPECT_EQ(history.EntryIndex(), steps);
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Pixel->Opacity(), 100);
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 80, false));
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 80, false));
  EXPECT_EQ(history.EntryIndex(), steps + 1);
  Calls.Clear();
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 80, false));
  // A third change to the value the layer already has must not repaint its rectangle 5,6,45,36.
  EXPECT_FALSE(Calls.Contains(Format("Update %d 5,6,45,36 Rebuild", Documents->GetActive()->ID())))
      << "the same value repaints nothing";
}

// Merging joins a run of opacity changes only: after any other step that holds layer
// properties, an opacity change with merging on is an entry of its own.
TEST_P(LayerPropertyCommandsTest, AnOpacityChangeMergesOnlyIntoAnOpacityStep) {
  THistory& history = *Data().History();
  // The cases run in order on the same layer, so each opacityBefore is the value the previous
  // case's undo left behind.
  const struct {
    const char* Name;
    std::function<bool()> Before;
    bool Merges;
  } cases[] = {
      {"properties",
       [&] {
         return Run<TSetLayerPropertiesCommandParameter>(TCommandName::SetLayerProperties, Index(Pixel), "renamed",
                                                         TLayerColor::Create(1, 2, 3), TPoint{5, 6}, 70,
                                                         TTesselBlendMode::Blend);
       },
       false},
      {"blending",
       [&] {
         return Run<TSetLayerBlendModeCommandParameter>(TCommandName::SetLayerBlendMode, Index(Pixel),
                                                        TTesselBlendMode::Screen);
       },
       false},
      {"opacity",
       [&] { return Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 60, false); },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const int32_t opacityBefore = Pixel->Opacity();
    ASSERT_TRUE(c.Before());
    const int32_t opacityAfter = Pixel->Opacity();
    const int32_t entries = history.EntryCount();
    ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(TCommandName::SetLayerOpacity, Index(Pixel), 40, true));
    // After a properties or blending step the merging change is a new entry, and undo returns to
    // that step's opacity, which is 70 in the properties case; after an opacity step it joins that
    // step, and undo goes back past both.
    EXPECT_EQ(history.EntryCount(), c.Merges ? entries : entries + 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Pixel->Opacity(), c.Merges ? opacityBefore : opacityAfter);
  }
}

TEST_P(LayerPropertyCommandsTest, HidingALayerIsOneUndoStep) {
  THistory& history = *Data().History();
  const int32_t steps = history.EntryIndex();
  ExpectUndoable([&] { return Run<TSetLayerVisibilityCommandParameter>(TCommandName::SetLayerVisibility, Index(Pixel), false); });
  EXPECT_EQ(history.EntryIndex(), steps + 1);
  EXPECT_EQ(history.Entries(history.EntryIndex())->Caption(), "Visibility change");
  EXPECT_FALSE(Pixel->Visible());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Pixel->Visible());
  ASSERT_TRUE(Redo());
  EXPECT_FALSE(Pixel->Visible());
  // Asking for the state the layer already has changes nothing and adds no step.
  ASSERT_TRUE(Run<TSetLayerVisibilityCommandParameter>(TCommandName::SetLayerVisibility, Index(Pixel), false));
  // Hiding an already hidden layer leaves the entry index at steps + 1.
  EXPECT_EQ(history.EntryIndex(), steps + 1);
}

TEST_P(LayerPropertyCommandsTest, HidingAGroupHidesItsMembersAndUndoShowsThemAgain) {
  const int32_t steps = Data().History()->EntryIndex();
  ExpectUndoable([&] { return Run<TSetLayerVisibilityCommandParameter>(TCommandName::SetLayerVisibility, Index(Group), false); });
  EXPECT_FALSE(Group->Visible());
  // The group's visibility is passed on to its member, and one undo shows both again and restores
  // the entry index.
  EXPECT_FALSE(Member->Visible());
  ASSERT_TRUE(Undo());
  EXPECT_TRUE(Group->Visible());
  EXPECT_TRUE(Member->Visible());
  EXPECT_EQ(Data().History()->EntryIndex(), steps);
}

TEST_P(LayerPropertyCommandsTest, LockingAndTheActiveLayerAreNotUndoable) {
  const int32_t steps = Data().History()->EntryIndex();
  ASSERT_TRUE(Run<TSetLayerLockingCommandParameter>(TCommandName::SetLayerLocking, Index(Pixel), TLayerLocking{TLayerLock::Position}));
  EXPECT_TRUE(Pixel->Locking().Contains(TLayerLock::Position));
  ASSERT_TRUE(Run<TSetActiveLayerCommandParameter>(TCommandName::SetActiveLayer, 99));
  // SetActiveLayer with 99 activates the top layer, Count() - 1.
  EXPECT_EQ(Data().Layer()->ActiveIndex(), Data().Layer()->Count() - 1);
  ASSERT_TRUE(Run<TSetActiveLayerCommandParameter>(TCommandName::SetActiveLayer, Index(Pixel)));
  EXPECT_EQ(Data().Layer()->ActiveIndex(), Index(Pixel));
  EXPECT_EQ(Data().History()->EntryIndex(), steps);
  // None of the three commands adds a history step, yet each is recorded as an event.
  EXPECT_EQ(Data().Events()->Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(Depths, LayerPropertyCommandsTest,
                         ::testing::Values(TTesselColorMode::RGB8, TTesselColorMode::RGB16));

}  // namespace
}  // namespace velvorin::command_testing
