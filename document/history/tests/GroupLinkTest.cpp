// A layer moved from one group into another, recorded the way the program's
// recorder does: undo puts it back through its properties before the groups'
// memberships come back, and redo must still find it in the group it moved to.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "document/history/tests/DocumentState.h"

namespace velvorin {
namespace {

using namespace history_testing;
using Dir = TRestoreDirection;

class GroupLinkTest : public HistoryDocumentTest {
 protected:
  // Base, a layer and two groups, the layer linked into From; then one recorded
  // entry moves it into To.
  void SetUp() override {
    HistoryDocumentTest::SetUp();
    Paint(AddPixel("Base"), 0, 0, 100, 80, 0xFF808080u);
    Layer = AddPixel("Layer", 1, 60, 40);
    Paint(Layer, 0, 0, 20, 20, 0xFF102030u);
    To = NewGroup();
    From = NewGroup();
    From->LinkLayer(Layer, false);
    History->Clear();
    States.push_back(State());
  }

  TGroupLayer* NewGroup() {
    Doc->Layer()->NewGroup("G", TLayerColor::Default(), false, Doc->Layer()->Count());
    return dynamic_cast<TGroupLayer*>(Doc->Layer()->Active());
  }

  void Record(const std::function<void(THistoryItem&)>& Operation) {
    {
      THistoryAdd add = History->BeginAdd("Op", THistoryEntryKind::Default);
      ASSERT_TRUE(add);
      Operation(*add.Item());
    }
    States.push_back(State());
  }

  void MoveLayerIntoTo() {
    Record([&](THistoryItem& Item) {
      LayerProperties(Item).Push(Layer);
      LayerProperties(Item).Push(To);
      GroupLayerData(Item).Push(To);
      LayerProperties(Item).Push(From);
      GroupLayerData(Item).Push(From);
      To->LinkLayer(Layer, false);
    });
  }

  // Deletes a group; its members leave it on the way.
  void DeleteGroup(TGroupLayer* Group) {
    Record([&](THistoryItem& Item) {
      ActiveLayer(Item).Push(D());
      LayerProperties(Item).SetPopDirections({Dir::Back});
      LayerProperties(Item).Push(Group);
      GroupLayerData(Item).SetPopDirections({Dir::Back});
      GroupLayerData(Item).Push(Group);
      for (TPixelLayer* member : Group->LinkedLayers()) LayerProperties(Item).Push(member);
      LayerDeletion(Item).Push(Group);
      Doc->Layer()->SetActiveIndex(Doc->Layer()->Delete(Group->Index(), false) - 1);
    });
  }

  void ExpectUndoThenRedoOneStepAtATime() {
    const int newest = int(States.size()) - 1;
    for (int i = newest - 1; i >= 0; --i) {
      ASSERT_TRUE(Undo());
      ASSERT_EQ(State(), States[size_t(i)]) << "undo to " << i;
    }
    for (int i = 1; i <= newest; ++i) {
      ASSERT_TRUE(Redo());
      ASSERT_EQ(State(), States[size_t(i)]) << "redo to " << i;
    }
  }

  TPixelLayer* Layer = nullptr;
  TGroupLayer* From = nullptr;
  TGroupLayer* To = nullptr;
  std::vector<std::string> States;
};

TEST_F(GroupLinkTest, MoveBetweenGroupsUndoesAndRedoes) {
  MoveLayerIntoTo();
  ASSERT_EQ(Layer->Master(), To);
  ExpectUndoThenRedoOneStepAtATime();
}

TEST_F(GroupLinkTest, MoveBetweenGroupsThenDeletingTheNewGroupRedoesStepByStep) {
  MoveLayerIntoTo();
  DeleteGroup(To);
  ASSERT_EQ(Layer->Master(), nullptr);
  ExpectUndoThenRedoOneStepAtATime();
}

TEST_F(GroupLinkTest, MoveBetweenGroupsThenDeletingTheOldGroupRedoesStepByStep) {
  MoveLayerIntoTo();
  DeleteGroup(From);
  ExpectUndoThenRedoOneStepAtATime();
}

TEST_F(GroupLinkTest, JumpsOverTheMoveBothWays) {
  MoveLayerIntoTo();
  DeleteGroup(To);
  ASSERT_TRUE(History->Step(0, Options));
  ASSERT_EQ(State(), States[0]);
  ASSERT_TRUE(History->Step(2, Options));
  ASSERT_EQ(State(), States[2]);
  ASSERT_TRUE(History->Step(1, Options));
  ASSERT_EQ(State(), States[1]);
}

}  // namespace
}  // namespace velvorin
