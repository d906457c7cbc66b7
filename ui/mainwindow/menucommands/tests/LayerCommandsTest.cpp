// The Layer menu's rules on real layer stacks (background, groups, extents) and its
// two questions.
#include "commands/LayerContentCommands.h"
#include "commands/LayerStackCommands.h"
#include "document/Layer.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Every test starts from an open 64 by 48 document with no layers. The helpers add layers through
// the document's layer access and hand back the layer that became active, taken to be the new one.
class LayerCommandsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    // Registered before Build under these class names. Forms keeps each fake, so a test can count
    // how often each form was shown.
    RegisterDialogs({"TBackgroundToLayerForm", "TLayerPropertiesForm", "TLayerGroupPropertiesForm"});
    Build();
    // The same size as AddLayer's defaults, so a default layer covers the document exactly.
    Doc = Open("", 64, 48);
  }
  TLayerAccess& Layers() { return *Doc->Layer(); }
  void AddBackground() { Layers().NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()); }
  // Group true makes the new layer a grouped one, which the grouped test asserts through the
  // Grouped option.
  TPixelLayer* AddLayer(const std::string& Name, int32_t W = 64, int32_t H = 48, bool Group = false) {
    Layers().NewPixel(Name, W, H, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                      TTesselBlendMode::Blend, Group, -1);
    return Layers().Active();
  }
  TGroupLayer* AddGroup(const std::string& Name) {
    Layers().NewGroup(Name, TLayerColor::Default(), false, -1);
    // The cast relies on the new group being the active layer.
    auto* group = static_cast<TGroupLayer*>(Layers().Active());
    group->SetExpanded(true);  // new layers join an open group
    return group;
  }

  TDocumentData* Doc = nullptr;
};

// The stack here is the white background at index 0 and Paint at 1, with Paint active.
TEST_F(LayerCommandsTest, BackgroundAndOneLayer) {
  AddBackground();
  AddLayer("Paint");
  // The layer sits right above the background and at the top.
  EXPECT_FALSE(Enabled("TSendLayerBackwardCommand"));
  EXPECT_FALSE(Enabled("TSendLayerToBackCommand"));
  EXPECT_FALSE(Enabled("TBringLayerForwardCommand"));
  EXPECT_FALSE(Enabled("TBringLayerToFrontCommand"));
  EXPECT_TRUE(Enabled("TMergeLayerDownCommand"));
  EXPECT_TRUE(Enabled("TDeleteLayerCommand"));

  EXPECT_TRUE(Enabled("TLayerPropertiesCommand"));
  // Index 0 is the background. It takes no delete, properties, move or merge, but it may be
  // converted into a layer.
  Layers().SetActiveIndex(0);
  EXPECT_FALSE(Enabled("TDeleteLayerCommand"));
  EXPECT_FALSE(Enabled("TLayerPropertiesCommand"));
  EXPECT_FALSE(Enabled("TBringLayerForwardCommand"));
  EXPECT_FALSE(Enabled("TMergeLayerDownCommand"));
  EXPECT_TRUE(Enabled("TConvertLayerCommand"));
}

TEST_F(LayerCommandsTest, APropertiesRequestMakesTheRegisteredForm) {
  AddBackground();
  AddLayer("Paint");
  Run("TLayerPropertiesCommand");
  // Both ASSERTs stop the test before back() runs on an empty list or an empty dialog class is
  // called.
  ASSERT_FALSE(S.Factory->Requests.empty());
  EXPECT_EQ(S.Factory->LastName(), "SetLayerProperties");
  const TCommandDialogClass& dialogClass = S.Factory->Requests.back().DialogClass;
  ASSERT_TRUE(dialogClass);
  // The factory makes the form and shows it; here the form registered for layers.
  std::unique_ptr<ICommandDialog> form = dialogClass();
  ASSERT_NE(form, nullptr);
  // The fake form counts the showing and returns false as a cancel. Only the plain layer form's
  // count moves.
  EXPECT_FALSE(form->ShowModal());
  EXPECT_EQ(Forms["TLayerPropertiesForm"]->Shown, 1);
  EXPECT_EQ(Forms["TLayerGroupPropertiesForm"]->Shown, 0);
}

// The stack is the background at 0, Inside at 1 and the group above it, with Inside its only
// member.
TEST_F(LayerCommandsTest, GroupedLayersMoveAndMergeOnlyAmongTheirKind) {
  AddBackground();
  TGroupLayer* group = AddGroup("Group");
  AddLayer("Inside", 64, 48, true);
  ASSERT_TRUE(Layers().Active()->Options().Contains(TLayerOption::Grouped));
  ASSERT_EQ(group->LinkedLayers().size(), 1u);
  // A grouped layer at the lowest free index may still move down, out of its group.
  ASSERT_EQ(Layers().ActiveIndex(), 1);
  EXPECT_TRUE(Enabled("TSendLayerBackwardCommand"));
  // The layer below is the group (or outside it): no merge.
  EXPECT_FALSE(Enabled("TMergeLayerDownCommand"));

  Layers().SetActive(group);
  EXPECT_TRUE(Enabled("TMergeLayerDownCommand")) << "a group merges its members";
  EXPECT_TRUE(Enabled("TUngroupLayersCommand"));
  // The only group, with every other layer but the background inside it.
  EXPECT_TRUE(Enabled("TDeleteLayerCommand")) << "the background is not grouped";
}

// Without a background, the group and its one member are the whole stack, so no layer outside a
// group is left.
TEST_F(LayerCommandsTest, TheOnlyGroupHoldingEveryLayerIsNotDeleted) {
  TGroupLayer* group = AddGroup("Group");
  AddLayer("Inside", 64, 48, true);
  Layers().SetActive(group);
  ASSERT_EQ(Layers().Count(TLayerCountType::NotGroupedLayer), 0);
  EXPECT_FALSE(Enabled("TDeleteLayerCommand"));
  // Outside is not grouped, which lifts the NotGroupedLayer count above zero. The group is made
  // active again because AddLayer changed the active layer.
  AddLayer("Outside", 64, 48, false);
  Layers().SetActive(group);
  EXPECT_TRUE(Enabled("TDeleteLayerCommand"));
}

TEST_F(LayerCommandsTest, MergeDownNeedsTheSameKindBelow) {
  AddLayer("Below");
  AddLayer("Above");
  EXPECT_TRUE(Enabled("TMergeLayerDownCommand"));
  // Options are changed on a copy and written back with SetOptions. The upper layer becomes
  // grouped while the lower one stays ungrouped.
  TLayerOptions options = Layers().Active()->Options();
  options.Include(TLayerOption::Grouped);
  Layers().Active()->SetOptions(options);
  EXPECT_FALSE(Enabled("TMergeLayerDownCommand")) << "only one of the two is grouped";
}

TEST_F(LayerCommandsTest, LayerFromBackgroundNeedsTheWholeDocument) {
  // At 63 pixels wide the bottom layer leaves one column of the 64-wide document uncovered.
  TPixelLayer* bottom = AddLayer("Bottom", 63, 48);
  AddLayer("Above");
  Layers().SetActive(bottom);
  EXPECT_FALSE(Enabled("TConvertLayerCommand")) << "one pixel short of the document";
  bottom->SetLocation(TFloatRect{0, 0, 64, 48});
  EXPECT_TRUE(Enabled("TConvertLayerCommand"));
  Run("TConvertLayerCommand");
  auto* parameter = S.Factory->Last<TLayerToBackgroundCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(S.Factory->LastName(), "LayerToBackground");
  // 30 is the third component of TFakeColors' background {10, 20, 30}, as read back through
  // ToColor.
  EXPECT_EQ(TEventsColorRGB8Helper::ToColor(parameter->FFillColor).R, 30);
}

TEST_F(LayerCommandsTest, ExpandLayerOnlyWhenItDoesNotCoverTheDocument) {
  TPixelLayer* layer = AddLayer("Full", 64, 48);
  EXPECT_FALSE(Enabled("TExtendLayerCommand"));
  // Shifting the full-size layer right by one leaves column 0 uncovered, and that gap enables
  // Extend.
  layer->SetLocation(TFloatRect{1, 0, 65, 48});
  EXPECT_TRUE(Enabled("TExtendLayerCommand"));
}

// The stack is Paint at 0, the group, and Inside as its member.
TEST_F(LayerCommandsTest, DeleteAsksAndAGroupMayGoWithOrWithoutItsLayers) {
  AddLayer("Paint");
  TGroupLayer* group = AddGroup("Group");
  AddLayer("Inside", 64, 48, true);

  Layers().SetActive(group);
  // The answers are used one per run, in order: Cancel, then No, which deletes only the group,
  // then Yes, which deletes the group with its members.
  S.Dialogs->Answers = {mrCancel, mrNo, mrYes};
  Run("TDeleteLayerCommand");
  EXPECT_TRUE(S.Factory->Requests.empty()) << "Cancel deletes nothing";
  Run("TDeleteLayerCommand");
  auto* onlyGroup = S.Factory->Last<TDeleteLayerCommandParameter>();
  ASSERT_NE(onlyGroup, nullptr);
  EXPECT_FALSE(onlyGroup->FDeleteGrouped);
  // Deletion requests carry IgnoreBlockedUserInteraction.
  EXPECT_TRUE(S.Factory->Requests.back().Options.Contains(TCommandOption::IgnoreBlockedUserInteraction));
  Run("TDeleteLayerCommand");
  EXPECT_TRUE(S.Factory->Last<TDeleteLayerCommandParameter>()->FDeleteGrouped);
  EXPECT_NE(S.Dialogs->Messages[0].find("Delete the layer group \"Group\""), std::string::npos);

  // Paint is a plain layer. For it, No sends no request at all, and the question names the layer
  // exactly.
  Layers().SetActiveIndex(0);
  S.Dialogs->Answers = {mrNo};
  const size_t before = S.Factory->Requests.size();
  Run("TDeleteLayerCommand");
  EXPECT_EQ(S.Factory->Requests.size(), before) << "No keeps a layer";
  EXPECT_EQ(S.Dialogs->Messages.back(), "Delete the layer \"Paint\" ?");
}

// Even with No answered, a removal request is sent, with FMerge false, for Relief, the only layer,
// at index 0.
TEST_F(LayerCommandsTest, ClearImpastoAnsweredNoStillRemovesIt) {
  AddLayer("Relief")->AddImpasto();
  EXPECT_TRUE(Enabled("TRemoveLayerImpastoCommand"));
  S.Dialogs->Answers = {mrNo};
  Run("TRemoveLayerImpastoCommand");
  auto* parameter = S.Factory->Last<TRemoveLayerImpastoCommandParameter>();
  ASSERT_NE(parameter, nullptr);
  EXPECT_FALSE(parameter->FMerge);
  EXPECT_EQ(parameter->FLayerIndex, 0);
}

TEST_F(LayerCommandsTest, TransformsStartTheLayerTransformTool) {
  AddLayer("Paint");
  // Each transform command starts the fake transform tool with its own mode, in run order. The
  // mirror command instead sends a factory request.
  Run("TScaleLayerTransformCommand");
  Run("TFreeLayerTransformCommand");
  EXPECT_EQ(Tools->Transform->Modes,
            (std::vector<TLayerTransformToolMode>{TLayerTransformToolMode::Scale, TLayerTransformToolMode::Free}));
  Run("TMirrorLayerVerticalCommand");
  EXPECT_EQ(S.Factory->Last<TMirrorLayerCommandParameter>()->FKind, TBitmapMirrorKind::Vertical);
}

// The menu asks through the helper the container gives it, not through dialogs of its own.
class LayerQuestionsTest : public MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    // The helper holds Asker and is registered before Build, so the commands resolve it instead of
    // the fixture's dialogs.
    S.Container->RegisterInstance<TLayersDialogHelper>(std::make_shared<TLayersDialogHelper>(Asker, nullptr));
    Build();
    Doc = Open("", 64, 48);
    // Under goes in at index 0 and Paint at index 1, and Paint is left active.
    for (const char* name : {"Under", "Paint"})
      Doc->Layer()->NewPixel(name, 64, 48, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                             TTesselBlendMode::Blend, false, -1);
  }
  std::shared_ptr<TAnsweringDialogs> Asker = std::make_shared<TAnsweringDialogs>();
  TDocumentData* Doc = nullptr;
};

TEST_F(LayerQuestionsTest, DeleteAndClearImpastoAskTheRegisteredHelper) {
  // Asker answers Yes to deleting Paint and Yes to applying the impasto, which sets FMerge. Both
  // questions reach Asker in that order and none reach S.Dialogs.
  Asker->Answers = {mrYes};
  Run("TDeleteLayerCommand");
  ASSERT_NE(S.Factory->Last<TDeleteLayerCommandParameter>(), nullptr);
  Doc->Layer()->Active()->AddImpasto();
  Asker->Answers = {mrYes};
  Run("TRemoveLayerImpastoCommand");
  ASSERT_NE(S.Factory->Last<TRemoveLayerImpastoCommandParameter>(), nullptr);
  EXPECT_TRUE(S.Factory->Last<TRemoveLayerImpastoCommandParameter>()->FMerge);
  EXPECT_EQ(Asker->Messages, (std::vector<std::string>{"Delete the layer \"Paint\" ?",
                                                       "Apply impasto effect before deleting it?"}));
  EXPECT_TRUE(S.Dialogs->Messages.empty());
}

}  // namespace
}  // namespace velvorin
