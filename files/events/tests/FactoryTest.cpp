/*
 * Tests the process-wide registry that maps item IDs to item classes. It covers creating an item
 * by ID and looking up an ID by exact class. It also covers refusing a second class for a taken
 * ID, refusing negative IDs, and rebuilding an item from its ID and stored bytes. Registration
 * goes through a one-time initializer, so each test can call it without registering twice.
 */
#include "files/events/Factory.h"

#include <gtest/gtest.h>

#include "files/events/tests/TestItems.h"

namespace velvorin {
namespace {

// IDs in the tool range that no tool uses; the registry is process-wide and never
// shrinks, so each test class gets its own ID.
constexpr TEventsItemID AllKindsID = EventsToolItemIDs + 900;
constexpr TEventsItemID SmallID = EventsToolItemIDs + 901;
constexpr TEventsItemID EmptyID = EventsCommandItemIDs + 900;

// Derives from a registered class but is never registered itself, to show that lookups match the
// exact class only.
class TSecondSmallItem : public TEventsItemOf<TSecondSmallItem, TTestSmallItem> {};

void RegisterTestItems() {
  // A function-local static runs the lambda once per process, so later calls from other tests
  // register nothing new.
  static const bool once = [] {
    RegisterEventsItem<TTestAllKindsItem>(AllKindsID);
    RegisterEventsItem<TTestSmallItem>(SmallID);
    RegisterEventsItem<TTestEmptyItem>(EmptyID);
    return true;
  }();
  (void)once;
}

TEST(EventsFactoryTest, CreatesTheRegisteredClassWithItsDefaults) {
  RegisterTestItems();
  ASSERT_TRUE(HasEventsItemID(SmallID));
  auto item = CreateEventsItem(SmallID);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ClassType(), TEventsItemClass::Of<TTestSmallItem>());
  EXPECT_EQ(static_cast<TTestSmallItem&>(*item).FName, "default");
  EXPECT_EQ(CreateEventsItem(EmptyID)->ClassType(), TEventsItemClass::Of<TTestEmptyItem>());
}

TEST(EventsFactoryTest, UnknownIDsGiveNoItem) {
  RegisterTestItems();
  // Covers the no-ID marker, zero, an unregistered small number, an ID near the registered ones
  // and a large value.
  for (const TEventsItemID id : {EventsItemNoID, 0, 999, SmallID + 50, 1 << 30}) {
    EXPECT_FALSE(HasEventsItemID(id)) << id;
    EXPECT_EQ(CreateEventsItem(id), nullptr) << id;
  }
}

TEST(EventsFactoryTest, FindsTheIDOfExactlyTheClass) {
  RegisterTestItems();
  EXPECT_EQ(GetEventsItemID(TEventsItemClass::Of<TTestAllKindsItem>()), AllKindsID);
  EXPECT_EQ(GetEventsItemID(*TTestSmallItem::Create()), SmallID);
  EXPECT_TRUE(IsEventsItemRegistered(TEventsItemClass::Of<TTestEmptyItem>()));
  // A subclass of a registered class is not registered by its base.
  EXPECT_EQ(GetEventsItemID(TEventsItemClass::Of<TSecondSmallItem>()), EventsItemNoID);
  EXPECT_FALSE(IsEventsItemRegistered(TEventsItemClass::Of<TSecondSmallItem>()));
}

TEST(EventsFactoryTest, FirstRegistrationOfAnIDStays) {
  RegisterTestItems();
  // A second class for a taken ID is refused, the first mapping stays, and the refused class gets
  // no ID either.
  EXPECT_FALSE(RegisterEventsItem<TSecondSmallItem>(SmallID));
  EXPECT_EQ(CreateEventsItem(SmallID)->ClassType(), TEventsItemClass::Of<TTestSmallItem>());
  EXPECT_EQ(GetEventsItemID(TEventsItemClass::Of<TSecondSmallItem>()), EventsItemNoID);
}

TEST(EventsFactoryTest, NegativeIDsAreRefused) {
  // Runs without RegisterTestItems: the negative no-ID marker is refused whatever else is
  // registered.
  EXPECT_FALSE(RegisterEventsItem<TSecondSmallItem>(EventsItemNoID));
  EXPECT_FALSE(HasEventsItemID(EventsItemNoID));
}

// What a recording reader does: the ID beside the stored form picks the class.
TEST(EventsFactoryTest, ItemsComeBackThroughTheirIDAndStoredForm) {
  RegisterTestItems();
  auto original = TTestAllKindsItem::Create();
  original->FText = "through the registry";
  original->FBounds = TEventsRectHelper::Create({0, 0, 10, 20});
  const TEventsItemID id = GetEventsItemID(*original);
  TMemoryStream stream;
  ASSERT_TRUE(original->SaveTo(&stream));
  // Rewinds the stream so the fresh item reads from the first stored byte.
  stream.SetPosition(0);
  auto copy = CreateEventsItem(id);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(copy->LoadFrom(&stream));
  auto& typed = static_cast<TTestAllKindsItem&>(*copy);
  EXPECT_EQ(typed.FText, "through the registry");
  EXPECT_EQ(TEventsRectHelper::ToRect(typed.FBounds).Bottom, 20);
}

}  // namespace
}  // namespace velvorin
