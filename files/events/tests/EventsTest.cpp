/*
 * Tests the event list's ownership of its items and its password and full protection. A counted
 * item type tracks live instances, and the fixture's teardown check shows exactly when the list
 * frees an item, keeps it or hands it back. The protection tests step through protecting, copying
 * and lifting. The password hash is checked against the hash of the text's UTF-16 bytes. A last
 * test adds items from one thread while another reads the list.
 */
#include "files/events/Events.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <stdexcept>

#include "files/events/tests/TestItems.h"
#include "services/Hash.h"

namespace velvorin {
namespace {

// Counts live items so the tests see exactly when the list frees one.
class TCountedItem : public TEventsItemOf<TCountedItem> {
 public:
  // Shared by every test, and moved by each constructor and destructor, so an item the list fails
  // to free shows as a nonzero count in TearDown.
  static inline int Alive = 0;
  explicit TCountedItem(int Tag = 0) : Tag(Tag) { ++Alive; }
  ~TCountedItem() override { --Alive; }
  void Reset() override {}
  int Tag;
};

std::unique_ptr<TEventsItem> Counted(int Tag) { return std::make_unique<TCountedItem>(Tag); }

// Casts without a check, so use it only on lists of TCountedItem and on indices inside the list;
// GetItem answers null outside it.
int TagAt(const TEvents& Events, int32_t Index) {
  return static_cast<TCountedItem*>(Events.GetItem(Index))->Tag;
}

class EventsTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(TCountedItem::Alive, 0); }
};

TEST_F(EventsTest, NewListIsEmptyVersionEightAndUnprotected) {
  TEvents events;
  EXPECT_EQ(events.Count(), 0);
  EXPECT_EQ(events.Version(), 8);
  EXPECT_EQ(events.Protection().Kind(), TEventsProtectionKind::None);
  EXPECT_FALSE(events.Protection().Enabled());
  EXPECT_TRUE(events.AllItems().empty());
}

TEST_F(EventsTest, AddInsertAndGetItemKeepOrder) {
  TEvents events;
  events.Add(Counted(1));
  // Trace: [1], then [1,3], [1,2,3], [0,1,2,3] and [0,1,2,3,4]. The null Add and the null Insert
  // at 2 are both dropped, leaving five items tagged 0 to 4.
  events.Add(nullptr);
  events.Add(Counted(3));
  events.Insert(1, Counted(2));
  events.Insert(0, Counted(0));
  // Inserting at Count is allowed and appends; one past it raises, as the next test shows.
  events.Insert(events.Count(), Counted(4));
  events.Insert(2, nullptr);
  ASSERT_EQ(events.Count(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TagAt(events, i), i);
  EXPECT_EQ(events.GetItem(-1), nullptr);
  EXPECT_EQ(events.GetItem(5), nullptr);
  const auto all = events.AllItems();
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[3], events.GetItem(3));
}

TEST_F(EventsTest, InsertOutsideTheListRaisesAndReleasesTheItem) {
  TEvents events;
  events.Add(Counted(1));
  EXPECT_THROW(events.Insert(2, Counted(9)), std::out_of_range);
  EXPECT_THROW(events.Insert(-1, Counted(9)), std::out_of_range);
  EXPECT_EQ(events.Count(), 1);
  // The rejected items were freed by their unique_ptr when Insert raised, so only the listed item
  // is alive.
  EXPECT_EQ(TCountedItem::Alive, 1);
}

TEST_F(EventsTest, RemoveWithoutReleaseHandsTheItemBack) {
  TEvents events;
  events.Add(Counted(1));
  events.Add(Counted(2));
  TEventsItem* second = events.GetItem(1);
  // With false, the list gives up ownership and returns the item; with true, it frees the item and
  // returns null.
  std::unique_ptr<TEventsItem> kept = events.Remove(second, false);
  ASSERT_EQ(kept.get(), second);
  EXPECT_EQ(events.Count(), 1);
  events.Clear();
  EXPECT_EQ(TCountedItem::Alive, 1);  // the removed item is the caller's now
  EXPECT_EQ(static_cast<TCountedItem&>(*kept).Tag, 2);
}

TEST_F(EventsTest, RemoveWithReleaseFreesAndUnknownItemsChangeNothing) {
  TEvents events;
  events.Add(Counted(1));
  events.Add(Counted(2));
  EXPECT_EQ(events.Remove(events.GetItem(0), true), nullptr);
  EXPECT_EQ(TCountedItem::Alive, 1);
  // A stack item the list never held; Remove must leave it alone, and it counts as alive until the
  // test ends.
  TCountedItem stranger;
  EXPECT_EQ(events.Remove(&stranger, true), nullptr);
  EXPECT_EQ(events.Remove(nullptr, true), nullptr);
  EXPECT_EQ(events.Count(), 1);
  EXPECT_EQ(TagAt(events, 0), 2);
}

TEST_F(EventsTest, ClearFreesItemsButKeepsTheProtection) {
  TEvents events;
  events.Add(Counted(1));
  events.Add(Counted(2));
  ASSERT_TRUE(events.Protection().ProtectWithPassword(77));
  events.Clear();
  EXPECT_EQ(events.Count(), 0);
  EXPECT_EQ(TCountedItem::Alive, 0);
  // Clear touches only the items; the protection's kind and hash survive it.
  EXPECT_EQ(events.Protection().Kind(), TEventsProtectionKind::Password);
  EXPECT_EQ(events.Protection().PasswordHash(), 77u);
}

TEST_F(EventsTest, DestroyingTheListFreesItsItems) {
  {
    TEvents events;
    events.Add(Counted(1));
    events.Insert(0, Counted(0));
  }
  EXPECT_EQ(TCountedItem::Alive, 0);
}

TEST(EventsProtectionTest, AnExistingProtectionIsNeverReplaced) {
  TEventsProtection p;
  ASSERT_TRUE(p.ProtectWithPassword(1234));
  // Once a protection is set, neither protect call replaces it, and both answer false.
  EXPECT_FALSE(p.ProtectFull());
  EXPECT_FALSE(p.ProtectWithPassword(99));
  EXPECT_EQ(p.Kind(), TEventsProtectionKind::Password);
  EXPECT_EQ(p.PasswordHash(), 1234u);
  EXPECT_TRUE(p.CanUnprotect());
}

TEST(EventsProtectionTest, OnlyTheRightPasswordLiftsAPasswordProtection) {
  TEventsProtection p;
  p.ProtectWithPassword(5);
  EXPECT_FALSE(p.Unprotect(6));
  EXPECT_TRUE(p.Enabled());
  EXPECT_TRUE(p.Unprotect(5));
  EXPECT_EQ(p.Kind(), TEventsProtectionKind::None);
  EXPECT_EQ(p.PasswordHash(), 0u);
  // Once lifted, Unprotect answers false even when given the hash, which is now zero.
  EXPECT_FALSE(p.Unprotect(0));
}

TEST(EventsProtectionTest, FullProtectionCannotBeLifted) {
  TEventsProtection p;
  ASSERT_TRUE(p.ProtectFull());
  EXPECT_EQ(p.PasswordHash(), 0u);
  EXPECT_FALSE(p.CanUnprotect());
  // A full protection stores a zero hash, yet even that value does not lift it.
  EXPECT_FALSE(p.Unprotect(0));
  EXPECT_EQ(p.Kind(), TEventsProtectionKind::Full);
}

TEST(EventsProtectionTest, CopyFromTakesKindAndHash) {
  TEventsProtection source;
  source.ProtectWithPassword(42);
  TEventsProtection target;
  target.ProtectFull();
  target.CopyFrom(source);
  EXPECT_EQ(target.Kind(), TEventsProtectionKind::Password);
  EXPECT_EQ(target.PasswordHash(), 42u);
}

TEST(EventsProtectionTest, PasswordHashCoversTheUtf16BytesAndLetterCase) {
  EXPECT_EQ(TEventsProtection::GetPasswordHash(""), 0u);
  const uint8_t a[] = {'a', 0};
  // One ASCII letter becomes the two bytes of one UTF-16 unit, low byte first.
  EXPECT_EQ(TEventsProtection::GetPasswordHash("a"), SuperFastHash(a, 2));
  // "é" is one UTF-16 unit: E9 00.
  const uint8_t e[] = {0xE9, 0};
  EXPECT_EQ(TEventsProtection::GetPasswordHash("\xC3\xA9"), SuperFastHash(e, 2));
  // No case folding is done before hashing.
  EXPECT_NE(TEventsProtection::GetPasswordHash("Secret"), TEventsProtection::GetPasswordHash("secret"));
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// A painting tool appends from its thread while another thread copies the list.
TEST(EventsConcurrencyTest, AppendingAndCopyingFromTwoThreads) {
  TEvents events;
  std::atomic<bool> done{false};
  // Adds 2000 items while the loop below keeps reading the count, the items and copies of the list
  // until done is set.
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) events.Add(TCountedItem::Create());
    done = true;
  });
  size_t seen = 0;
  while (!done) {
    for (int32_t i = 0; i < events.Count(); ++i) seen += events.GetItem(i) != nullptr;
    seen += events.AllItems().size();
  }
  writer.join();
  // Only the final count is checked; the reading loop is there to run reads alongside the adds.
  EXPECT_EQ(events.Count(), 2000);
  EXPECT_GT(seen + 1, 0u);
}

}  // namespace
}  // namespace velvorin
