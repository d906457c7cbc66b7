// Random recorded operations of every kind, with undos and redos in between; then
// all undone and all redone one step at a time, the document compared with the
// state recorded for every position.
#include <gtest/gtest.h>

#include <random>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;
using Dir = TRestoreDirection;

class SoakTest : public HistoryDocumentTest {
 protected:
  int Random(int N) { return int(Rng() % uint32_t(N)); }
  TPixelLayer* AnyLayer() { return Doc->Layer()->GetLayer(Random(Doc->Layer()->Count())); }
  // A layer with pixels of its own; null when the pick is a group.
  TPixelLayer* AnyPixelLayer() {
    TPixelLayer* layer = AnyLayer();
    return layer->Style() == TLayerStyle::Group ? nullptr : layer;
  }

  // The program never leaves a layer of a collapsed group active: it activates the
  // group, recording the active layer unless the step did already.
  void SettleActive(THistoryItem& Item) {
    TPixelLayer* active = Doc->Layer()->Active();
    if (!active || !active->Master() || active->Options().Contains(TLayerOption::Expanded)) return;
    if (!Item.HasData(THistoryItemData::ActiveLayer)) ActiveLayer(Item).Push(D());
    Doc->Layer()->SetActiveIndex(active->Master()->Index());
  }

  // The active index stays put while another layer may slide under it, so the
  // active layer is saved before the move, as every layer command does.
  void MoveLayer(THistoryItem& Item, TPixelLayer* Layer, int32_t Index) {
    ActiveLayer(Item).Push(D());
    LayerArrangement(Item).Push(D());
    Layer->SetIndex(Index);
  }

  // One random recorded step, recorded the way the program's recorders do.
  void Operate(THistoryItem& Item) {
    OperateOnce(Item);
    if (GroupOps) SettleActive(Item);
  }
  void OperateOnce(THistoryItem& Item) {
    TLayerAccess& layers = *Doc->Layer();
    TGridAccess& grid = *Doc->Grid();
    TSelectionAccess& selection = *Doc->Selection();
    switch (Random(GroupOps ? 19 : 17)) {
      case 0: {  // new layer
        ActiveLayer(Item).Push(D());
        TPixelLayer* layer = AddPixel("L", Random(layers.Count() + 1), 40 + Random(100), 40 + Random(100));
        Paint(layer, 0, 0, 20, 20, 0xFF000000u | Rng());
        LayerCreation(Item).Push(layer);
        LayerProperties(Item).SetPopDirections({Dir::Forward});
        LayerProperties(Item).Push(layer);
        PixelLayerData(Item).SetPopDirections({Dir::Forward});
        PixelLayerData(Item).Push(layer);
        break;
      }
      case 1: {  // delete a layer
        if (layers.Count() < 2) return;
        TPixelLayer* layer = AnyLayer();
        ActiveLayer(Item).Push(D());
        LayerProperties(Item).SetPopDirections({Dir::Back});
        LayerProperties(Item).Push(layer);
        if (auto* group = dynamic_cast<TGroupLayer*>(layer)) {
          // Its members leave it on the way.
          GroupLayerData(Item).SetPopDirections({Dir::Back});
          GroupLayerData(Item).Push(group);
          for (TPixelLayer* member : group->LinkedLayers()) LayerProperties(Item).Push(member);
        } else {
          PixelLayerData(Item).SetPopDirections({Dir::Back});
          PixelLayerData(Item).Push(layer);
          if (layer->Master()) GroupLayerData(Item).Push(layer->Master());
        }
        LayerDeletion(Item).Push(layer);
        layers.SetActiveIndex(layers.Delete(layer->Index(), false) - 1);
        break;
      }
      case 2: {  // move a layer
        TPixelLayer* layer = AnyLayer();
        MoveLayer(Item, layer, Random(layers.Count()));
        break;
      }
      case 3:
      case 4: {  // paint tiles
        TPixelLayer* layer = AnyPixelLayer();
        if (!layer) return;
        const int w = layer->Pixel()->Width(), h = layer->Pixel()->Height();
        const TRect area{Random(w), Random(h), w, h};
        PixelLayerData(Item).Push(layer, area);
        Paint(layer, area.Left, area.Top, std::min(area.Left + 30, w), std::min(area.Top + 30, h), Rng() | 0xFF000000u);
        break;
      }
      case 5: {  // properties
        TPixelLayer* layer = AnyLayer();
        LayerProperties(Item).Push(layer);
        // Visibility reaches a member's group and a group's members.
        if (layer->Master()) LayerProperties(Item).Push(layer->Master());
        if (auto* group = dynamic_cast<TGroupLayer*>(layer))
          for (TPixelLayer* member : group->LinkedLayers()) LayerProperties(Item).Push(member);
        layer->SetOpacity(uint8_t(Random(101)));
        layer->SetVisible(Random(2) == 0);
        const float x = float(Random(50)), y = float(Random(50));
        layer->SetLocation(TFloatRect{x, y, x + layer->Pixel()->Width(), y + layer->Pixel()->Height()});
        layer->SetName("N" + std::to_string(Random(1000)));
        break;
      }
      case 6:  // select or change the selection
        if (!selection.IsPresent()) {
          selection.CreateMask(TRect{Random(50), Random(50), 60 + Random(100), 60 + Random(80)}, 32768);
          SelectionCreation(Item).Push(D());
          SelectionData(Item).SetPopDirections({Dir::Forward});
          SelectionData(Item).Push(D());
        } else {
          SelectionData(Item).Push(D());
          Doc->Data()->Selection()->InvertMask();
          const float x = float(Random(40));
          selection.SetLocation(TFloatRect{x, x, x + selection.Mask()->Width(), x + selection.Mask()->Height()});
        }
        break;
      case 7:  // deselect
        if (!selection.IsPresent()) return;
        SelectionDeletion(Item).Push(D());
        SelectionData(Item).SetPopDirections({Dir::Back});
        SelectionData(Item).Push(D());
        selection.ReleaseMask();
        break;
      case 8:  // add a guide
        grid.AddGuide(Random(200), Random(2) ? TTesselGuideOrientation::Vertical : TTesselGuideOrientation::Horizontal);
        GuideData(Item).Push(D());
        GuideCreation(Item).Push(D());
        break;
      case 9:  // move a guide, or clear them
        if (grid.GuidesCount() == 0) return;
        GuideData(Item).Push(D());
        if (Random(4) == 0) {
          GuideClear(Item).Push(D());
          grid.ClearGuides();
        } else {
          grid.SetGuide(Random(grid.GuidesCount()), TTesselGuideItem{TTesselGuideOrientation::Horizontal, Random(150)});
        }
        break;
      case 10:  // perspective grid
        PersGridProperties(Item).Push(D());
        grid.SetPerspectivePoint1(TPoint{Random(200), Random(150)});
        grid.SetPerspectiveSpacing(10 + Random(100));
        grid.SetPerspectiveVisible(Random(2) == 0);
        break;
      case 11:  // active layer
        ActiveLayer(Item).Push(D());
        layers.SetActiveIndex(Random(layers.Count()));
        break;
      case 12: {  // save a selection
        TSelections& saved = *Doc->Selections();
        ActiveSelection(Item).Push(D());
        TSelectionItem* selection = saved.Add("S", TRect{Random(50), Random(50), 60 + Random(50), 60 + Random(50)});
        TTesselBitmapHelper::FillRectGray8(*selection->Mask(), 0, 0, 10 + Random(30), 10, uint8_t(Random(256)));
        SelectionsProperties(Item).SetPopDirections({Dir::Forward});
        SelectionsProperties(Item).Push(selection);
        SelectionsData(Item).SetPopDirections({Dir::Forward});
        SelectionsData(Item).Push(selection);
        SelectionsCreation(Item).Push(D(), selection);
        break;
      }
      case 13: {  // delete a saved selection
        TSelections& saved = *Doc->Selections();
        if (saved.Count() == 0) return;
        TSelectionItem* selection = saved.Get(Random(saved.Count()));
        ActiveSelection(Item).Push(D());
        SelectionsProperties(Item).SetPopDirections({Dir::Back});
        SelectionsProperties(Item).Push(selection);
        SelectionsData(Item).SetPopDirections({Dir::Back});
        SelectionsData(Item).Push(selection);
        SelectionsDeletion(Item).Push(D(), selection);
        saved.Delete(saved.IndexOf(selection));
        break;
      }
      case 14: {  // change a saved selection, or which one is active
        TSelections& saved = *Doc->Selections();
        if (saved.Count() == 0) return;
        TSelectionItem* selection = saved.Get(Random(saved.Count()));
        if (Random(2)) {
          ActiveSelection(Item).Push(D());
          saved.SetActiveIndex(saved.IndexOf(selection));
        } else {
          SelectionsProperties(Item).Push(selection);
          SelectionsData(Item).Push(selection);
          selection->SetName("R" + std::to_string(Random(100)));
          if (!selection->Mask()->Empty())
            TTesselBitmapHelper::FillRectGray8(*selection->Mask(), 0, 0, 5, 5, uint8_t(Random(256)));
        }
        break;
      }
      case 15:  // document size, resolution and colour mode
        DocumentSnapshot(Item).Push(D());
        ColorMode(Item).Push(D());
        Doc->Data()->Adjust(100 + Random(200), 100 + Random(100), 72 + Random(2),
                            Random(2) ? TTesselColorMode::RGB8 : TTesselColorMode::RGB16);
        break;
      case 17: {  // new group
        ActiveLayer(Item).Push(D());
        layers.NewGroup("G", TLayerColor::Default(), false, Random(layers.Count() + 1));
        TPixelLayer* group = layers.Active();
        LayerCreation(Item).Push(group);
        LayerProperties(Item).SetPopDirections({Dir::Forward});
        LayerProperties(Item).Push(group);
        GroupLayerData(Item).SetPopDirections({Dir::Forward});
        GroupLayerData(Item).Push(group);
        break;
      }
      case 18: {  // link a layer into a group, or out of it
        TPixelLayer* layer = AnyLayer();
        auto* group = dynamic_cast<TGroupLayer*>(AnyLayer());
        if (!group || layer == group || layer->Style() == TLayerStyle::Group) return;
        LayerProperties(Item).Push(layer);
        LayerProperties(Item).Push(group);
        GroupLayerData(Item).Push(group);
        if (layer->Master() && layer->Master() != group) {
          LayerProperties(Item).Push(layer->Master());
          GroupLayerData(Item).Push(layer->Master());
        }
        if (layer->Master() == group)
          group->UnlinkLayer(layer);
        else
          group->LinkLayer(layer, false);
        if (Random(3) == 0) group->SetExpanded(!group->Expanded());
        break;
      }
      case 16: {  // relief on a layer
        TPixelLayer* layer = AnyPixelLayer();
        if (!layer) return;
        PixelLayerData(Item).Push(layer, TPixelDataItemContent::Impasto);
        if (!layer->HasImpasto())
          layer->AddImpasto();
        else
          TTesselBitmapHelper::Clear(*layer->Impasto(), TColorImp8{uint8_t(Random(256)), 7, 9});
        break;
      }
    }
  }

  void RunGroupOperations(uint32_t Seed);

  std::mt19937 Rng;
  bool GroupOps = false;
};

TEST_F(SoakTest, RandomOperationsUndoAndRedoToEveryRecordedState) {
  constexpr int Runs = 8;
  constexpr int Operations = 500;
  for (int run = 0; run < Runs; ++run) {
    SCOPED_TRACE(run);
    TearDown();
    SetUp();
    History = std::make_unique<THistory>(D(), Operations + 1);
    History->Start("New");
    Rng.seed(uint32_t(run + 1));
    Paint(AddPixel("Base"), 0, 0, 100, 80, 0xFF808080u);
    std::vector<std::string> states{State()};
    History->Clear();
    for (int op = 0; op < Operations; ++op) {
      if (Random(10) == 0) {
        // A few steps back or forward; recording after it drops the states above.
        ASSERT_NO_THROW(History->Step(History->EntryIndex() + Random(7) - 4, Options));
        ASSERT_EQ(State(), states[size_t(History->EntryIndex())]) << "op " << op;
        continue;
      }
      {
        THistoryAdd add = History->BeginAdd("Op", THistoryEntryKind::Default);
        ASSERT_TRUE(add);
        Operate(*add.Item());
      }
      states.resize(size_t(History->EntryIndex()));
      states.push_back(State());
      ASSERT_EQ(int(states.size()), History->EntryCount());
    }
    const int newest = History->EntryCount() - 1;
    History->Step(newest, Options);
    ASSERT_EQ(State(), states.back());
    EXPECT_GT(newest, Operations / 2);
    for (int i = newest - 1; i >= 0; --i) {
      ASSERT_TRUE(History->StepBack(Options));
      ASSERT_EQ(State(), states[size_t(i)]) << "undo to " << i;
    }
    for (int i = 1; i <= newest; ++i) {
      ASSERT_TRUE(History->StepForward(Options));
      ASSERT_EQ(State(), states[size_t(i)]) << "redo to " << i;
    }
  }
}

// The same with group layers: made, linked, unlinked, collapsed and deleted.
void SoakTest::RunGroupOperations(uint32_t Seed) {
  GroupOps = true;
  History = std::make_unique<THistory>(D(), 301);
  History->Start("New");
  Rng.seed(Seed);
  Paint(AddPixel("Base"), 0, 0, 100, 80, 0xFF808080u);
  std::vector<std::string> states{State()};
  History->Clear();
  for (int op = 0; op < 300; ++op) {
    {
      THistoryAdd add = History->BeginAdd("Op", THistoryEntryKind::Default);
      Operate(*add.Item());
    }
    states.push_back(State());
  }
  for (int i = 299; i >= 0; --i) {
    ASSERT_TRUE(History->StepBack(Options));
    ASSERT_EQ(State(), states[size_t(i)]) << "undo to " << i;
  }
  for (int i = 1; i <= 300; ++i) {
    ASSERT_TRUE(History->StepForward(Options));
    ASSERT_EQ(State(), states[size_t(i)]) << "redo to " << i;
  }
}

TEST_F(SoakTest, GroupOperationsUndoAndRedoToEveryRecordedState) {
  for (uint32_t seed = 100; seed < 104; ++seed) {
    SCOPED_TRACE(seed);
    TearDown();
    SetUp();
    RunGroupOperations(seed);
  }
}

// A layer moved between two groups at entry 113 and one of them deleted at entry
// 160: undone step by step to the start, the redo to 160 must not find the layer
// back in the group it left.
TEST_F(SoakTest, GroupOperationsWithSeed104) { RunGroupOperations(104); }

// Moving the active layer away slides a member of a collapsed group under the
// active index; the group becomes active, and undo brings back the layer that was.
TEST_F(SoakTest, UndoOfAMoveThatUncoversACollapsedMemberRestoresTheActiveLayer) {
  GroupOps = true;
  TPixelLayer* moved = AddPixel("Moved", 0);
  TPixelLayer* member = AddPixel("Member", 1);
  Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, 2);
  auto* group = dynamic_cast<TGroupLayer*>(Doc->Layer()->Active());
  ASSERT_NE(group, nullptr);
  group->LinkLayer(member, false);
  group->SetExpanded(false);
  AddPixel("Top", 3);
  Doc->Layer()->SetActiveIndex(moved->Index());
  ASSERT_EQ(Doc->Layer()->ActiveIndex(), 0);
  History->Clear();
  const std::string before = State();
  {
    THistoryAdd add = History->BeginAdd("Move", THistoryEntryKind::Default);
    ASSERT_TRUE(add);
    MoveLayer(*add.Item(), moved, 3);
    SettleActive(*add.Item());
  }
  ASSERT_EQ(member->Index(), 0);
  EXPECT_EQ(Doc->Layer()->Active(), group);
  const std::string after = State();
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Doc->Layer()->Active(), moved);
  EXPECT_EQ(State(), before);
  ASSERT_TRUE(Redo());
  EXPECT_EQ(Doc->Layer()->Active(), group);
  EXPECT_EQ(State(), after);
}

// Seeds whose moves leave a member of a collapsed group at the active position.
class GroupSoakSeedTest : public SoakTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(GroupSoakSeedTest, UndoAndRedoToEveryRecordedState) { RunGroupOperations(GetParam()); }

INSTANTIATE_TEST_SUITE_P(MovesOntoCollapsedMembers, GroupSoakSeedTest, ::testing::Values(130u, 137u, 143u));

}  // namespace
}  // namespace velvorin
