/*
 * Checks TTesselOverlayCollection and its overlays. It covers creation by class with Add and
 * Insert, lookup by class including descendants, and reordering with SetIndex, BringToFront and
 * SendToBack. It also covers painting and change notification in list order, and ownership:
 * deleting an overlay removes it from its collection, and Clear and the destructor free from last
 * to first. Moving overlays between collections and copying a collection by class with Assign are
 * checked too. TRecordingOverlay writes each Paint and Changed call, with its tag, to a global
 * journal, which the fixture points at its own vector.
 */
#include "tessel/Overlays.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace velvorin {
namespace {

// Set only while an OverlaysTest runs; overlays check it for null and record nothing otherwise.
std::vector<std::string>* GJournal = nullptr;

// An overlay that records its paints and changes, with a name for the journal.
class TRecordingOverlay : public TTesselCustomOverlay {
 public:
  using TTesselCustomOverlay::TTesselCustomOverlay;
  // Returning its own class record lets Insert and Assign create a TRecordingOverlay and lets Get
  // match it. TGridOverlay overrides it again for the same reason.
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TRecordingOverlay>; }
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect) override {
    if (GJournal) GJournal->push_back("paint " + std::to_string(Tag()) + " " + std::to_string(ClipRect.Right));
  }
  void Changed() override {
    if (GJournal) GJournal->push_back("changed " + std::to_string(Tag()));
  }
};

class TGridOverlay : public TRecordingOverlay {
 public:
  using TRecordingOverlay::TRecordingOverlay;
  TTesselOverlayClass ClassType() const override { return &OverlayClass<TGridOverlay>; }
};

class OverlaysTest : public ::testing::Test {
 protected:
  void SetUp() override { GJournal = &Journal; }
  void TearDown() override { GJournal = nullptr; }
  std::vector<std::string> Journal;
};

std::vector<int32_t> Tags(const TTesselOverlayCollection& Overlays) {
  std::vector<int32_t> tags;
  for (int32_t i = 0; i < Overlays.Count(); ++i) tags.push_back(Overlays.Items(i)->Tag());
  return tags;
}

TEST_F(OverlaysTest, GetFindsTheFirstInstanceOfAClassOrItsDescendants) {
  TTesselOverlayCollection overlays;
  auto* plain = overlays.Add<TTesselCustomOverlay>();
  auto* grid = overlays.Add<TGridOverlay>();
  auto* recording = overlays.Add<TRecordingOverlay>();
  EXPECT_EQ(overlays.Get<TTesselCustomOverlay>(), plain);
  // Get returns the first match in list order. Grid comes before recording and derives from
  // TRecordingOverlay, so it is found first.
  EXPECT_EQ(overlays.Get<TRecordingOverlay>(), grid);  // derived class counts
  EXPECT_EQ(overlays.Get<TGridOverlay>(), grid);
  // Deleting an overlay directly also takes it out of the collection, so the next Get finds the
  // following match.
  delete grid;
  EXPECT_EQ(overlays.Get<TRecordingOverlay>(), recording);
  delete recording;
  EXPECT_EQ(overlays.Get<TGridOverlay>(), nullptr);
}

TEST_F(OverlaysTest, IndexMovesAndPaintOrder) {
  TTesselOverlayCollection overlays;
  for (int i = 0; i < 3; ++i) overlays.Add<TRecordingOverlay>()->SetTag(i);
  // Traced on tags [0,1,2]: index 10 is clamped to the end, giving [1,2,0], and -3 to the start,
  // giving [0,1,2]. The hidden tag 1 still moves to the front of the paint order, which is the end
  // of the list, and then to the back. Insert then puts tag 7 at position 1.
  overlays.Items(0)->SetIndex(10);
  EXPECT_EQ(Tags(overlays), (std::vector<int32_t>{1, 2, 0}));
  overlays.Items(2)->SetIndex(-3);
  EXPECT_EQ(Tags(overlays), (std::vector<int32_t>{0, 1, 2}));
  overlays.Items(1)->SetVisible(false);
  overlays.Items(1)->BringToFront();
  EXPECT_EQ(Tags(overlays), (std::vector<int32_t>{0, 2, 1}));
  overlays.Items(2)->SendToBack();
  EXPECT_EQ(Tags(overlays), (std::vector<int32_t>{1, 0, 2}));
  overlays.Insert(1, &OverlayClass<TRecordingOverlay>)->SetTag(7);
  EXPECT_EQ(Tags(overlays), (std::vector<int32_t>{1, 7, 0, 2}));
  // No move leaves the collection inside an update.
  EXPECT_EQ(overlays.UpdateCount(), 0);

  // Invisible overlays are asked too: each decides itself.
  overlays.Paint(nullptr, TRect{0, 0, 5, 5});
  // The clip rectangle reaches each overlay unchanged, its Right of 5 showing in every paint line,
  // and paint and change calls both follow list order.
  overlays.Changed();
  EXPECT_EQ(Journal, (std::vector<std::string>{"paint 1 5", "paint 7 5", "paint 0 5", "paint 2 5", "changed 1",
                                               "changed 7", "changed 0", "changed 2"}));
}

TEST_F(OverlaysTest, FreeingAnOverlayRemovesItAndNotifiesOnce) {
  TTesselOverlayCollection overlays;
  auto* a = overlays.Add<TRecordingOverlay>();
  auto* b = overlays.Add<TRecordingOverlay>();
  int destroyed = 0;
  a->SetOnDestroy([&](TTesselPersistent* Sender) {
    EXPECT_EQ(Sender, a);
    ++destroyed;
  });
  // OnDestroy fires once, with the overlay as Sender, and the remaining overlay moves up to index
  // 0.
  delete a;
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(overlays.Count(), 1);
  EXPECT_EQ(b->Index(), 0);
  overlays.Delete(0);
  EXPECT_EQ(overlays.Count(), 0);
  // Deleting at an index that does not exist throws std::out_of_range.
  EXPECT_THROW(overlays.Delete(0), std::out_of_range);
}

// The handlers see the whole overlay, as its own class, before its destruction starts.
TEST_F(OverlaysTest, OnDestroyFiresBeforeDestructionStarts) {
  int whole = 0;
  {
    TTesselOverlayCollection overlays;
    for (int i = 0; i < 4; ++i)
      overlays.Add<TRecordingOverlay>()->SetOnDestroy(
          [&](TTesselPersistent* Sender) { whole += dynamic_cast<TRecordingOverlay*>(Sender) != nullptr; });
    overlays.Delete(0);
    overlays.Items(0)->Free();
    EXPECT_EQ(whole, 2);
    overlays.Clear();
    EXPECT_EQ(whole, 4);
  }
}

TEST_F(OverlaysTest, ClearAndDestructionFreeFromTheLastToTheFirst) {
  std::vector<int32_t> order;
  std::vector<int> updateCounts;
  auto fill = [&](TTesselOverlayCollection& Overlays) {
    for (int i = 0; i < 3; ++i) {
      auto* overlay = Overlays.Add<TRecordingOverlay>();
      overlay->SetTag(i);
      // The overlay is captured by value so that its Tag and UpdateCount can be read while it is
      // being freed.
      overlay->SetOnDestroy([&, overlay](TTesselPersistent*) {
        order.push_back(overlay->Tag());
        updateCounts.push_back(overlay->UpdateCount());
      });
    }
  };
  TTesselOverlayCollection overlays;
  fill(overlays);
  overlays.Clear();
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
  // After Clear the collection's own update count is back to 0.
  EXPECT_EQ(updateCounts, (std::vector<int>{1, 1, 1}));  // freed inside their own update
  EXPECT_EQ(overlays.UpdateCount(), 0);
  order.clear();
  {
    TTesselOverlayCollection owned;
    fill(owned);
  }
  // The collection's destructor frees in the same order as Clear, last first.
  EXPECT_EQ(order, (std::vector<int32_t>{2, 1, 0}));
}

TEST_F(OverlaysTest, MovingAnOverlayBetweenCollections) {
  TTesselOverlayCollection first, second;
  auto* a = first.Add<TRecordingOverlay>();
  second.Add<TRecordingOverlay>();
  // The overlay leaves the first collection and is appended to the second, at index 1.
  a->SetOverlayCollection(&second);
  EXPECT_EQ(first.Count(), 0);
  EXPECT_EQ(a->Index(), 1);
  EXPECT_EQ(a->OverlayCollection(), &second);
  // Setting no collection detaches the overlay, with index -1. From then on the test owns it and
  // deletes it by hand.
  a->SetOverlayCollection(nullptr);
  EXPECT_EQ(second.Count(), 1);
  EXPECT_EQ(a->Index(), -1);
  delete a;
  // Deleting a detached overlay does not touch the collection it left.
  EXPECT_EQ(second.UpdateCount(), 0);
}

TEST_F(OverlaysTest, AssignRecreatesOverlaysOfTheSameClasses) {
  TTesselOverlayCollection source;
  source.Add<TGridOverlay>()->SetTag(5);
  auto* hidden = source.Add<TTesselCustomOverlay>();
  hidden->SetVisible(false);
  TTesselOverlayCollection target;
  target.Add<TRecordingOverlay>();
  // Assign drops the target's own overlay and recreates the source's overlays by their classes,
  // copying Tag and Visible.
  target.Assign(&source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_NE(dynamic_cast<TGridOverlay*>(target.Items(0)), nullptr);
  EXPECT_EQ(target.Items(0)->Tag(), 5);
  EXPECT_EQ(typeid(*target.Items(1)), typeid(TTesselCustomOverlay));
  EXPECT_FALSE(target.Items(1)->Visible());
  // SetItems copies the source overlay's properties onto the existing item: tag 5, and visible
  // again.
  target.SetItems(1, source.Items(0));
  EXPECT_EQ(target.Items(1)->Tag(), 5);
  EXPECT_TRUE(target.Items(1)->Visible());
  struct TOther : TTesselPersistent {};
  TOther other;
  // Assigning from something that is not an overlay collection throws std::invalid_argument.
  EXPECT_THROW(target.Assign(&other), std::invalid_argument);
}

}  // namespace
}  // namespace velvorin
