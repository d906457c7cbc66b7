// The bracket guards close what they open on every way out of a scope, and only that.
#include "platform/Scope.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velvorin {
namespace {

struct TBracketed {
  int Updates = 0;
  int Locks = 0;
  void BeginUpdate() { ++Updates; }
  void EndUpdate() { --Updates; }
  void Lock() { ++Locks; }
  void Unlock() { --Locks; }
};

TEST(ScopeTest, BracketsCloseOnReturnAndOnException) {
  TBracketed object;
  const auto leaveEarly = [&](bool Early) {
    TUpdateScope update(object);
    TLockScope lock(&object);
    EXPECT_EQ(object.Updates, 1);
    EXPECT_EQ(object.Locks, 1);
    if (Early) return 1;
    {
      TUpdateScope nested(&object);
      EXPECT_EQ(object.Updates, 2);
    }
    EXPECT_EQ(object.Updates, 1);
    return 2;
  };
  EXPECT_EQ(leaveEarly(true), 1);
  EXPECT_EQ(leaveEarly(false), 2);
  EXPECT_THROW(
      {
        TUpdateScope update(object);
        TLockScope lock(object);
        throw std::runtime_error("fails inside");
      },
      std::runtime_error);
  EXPECT_EQ(object.Updates, 0);
  EXPECT_EQ(object.Locks, 0);
}

TEST(ScopeTest, NullObjectsOpenNothing) {
  TBracketed* none = nullptr;
  TUpdateScope update(none);
  TLockScope lock(none);
}

// A call that returns with the object locked hands the unlock to a guard; a guard
// told to keep the lock hands it on to its caller.
TEST(ScopeTest, HeldLocksAreReleasedAndKeptLocksPassedOn) {
  TBracketed object;
  object.Lock();
  { TLockScope held(object, TLockHeld{}); }
  EXPECT_EQ(object.Locks, 0);
  {
    TLockScope kept(object);
    kept.KeepLocked();
  }
  EXPECT_EQ(object.Locks, 1);
}

}  // namespace
}  // namespace velvorin
