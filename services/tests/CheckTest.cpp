/*
 * Tests TCheck against a real TTesselMemoryManager, capped at 64 MiB and initialised in SetUp,
 * with log lines captured for inspection. The memory checks compare each request with the
 * manager's available-free figure. The size check accepts each side from 1 to TCheck::MaxSize.
 */
#include "services/Check.h"

#include <gtest/gtest.h>

#include "platform/Format.h"
#include "services/tests/StartupFakes.h"

namespace velvorin {
namespace {

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FManager->SetMaxMemoryByte(64 << 20);
    FManager->Initialize();
  }
  std::shared_ptr<TTesselMemoryManager> FManager = std::make_shared<TTesselMemoryManager>();
  TCheck FCheck{FManager};
  testing::TLogCapture FLog;
};

TEST_F(CheckTest, MemoryMustExceedTheRequestStrictly) {
  const int64_t available = FManager->AvailableFreeMemory(TTesselMemoryManagerMemory::Physical);
  ASSERT_GT(available, 0);
  // With a nearly full disk the check could fail for a reason other than memory, so the test stops
  // here instead.
  ASSERT_GE(FManager->FreeDisk(), TCheck::MinimumFreeDisk) << "the test folder's disk is nearly full";
  // A request one byte below the free amount passes and an equal one fails. The error line shows
  // the request and the free amount side by side.
  EXPECT_TRUE(FCheck.IsMemoryOk(TCheckMemory::Physical, available - 1));
  EXPECT_FALSE(FCheck.IsMemoryOk(TCheckMemory::Physical, available));
  EXPECT_TRUE(FLog.Contains(Format("ERR {TCheck} Not enough memory available: %lld > %lld",
                                   static_cast<long long>(available), static_cast<long long>(available))));
}

TEST_F(CheckTest, OnlyPhysicalShortageAsksTheEngineToMakeRoom) {
  const int64_t physical = FManager->AvailableFreeMemory(TTesselMemoryManagerMemory::Physical);
  // A request 1000 bytes over free physical memory logs a reservation of exactly that 1000-byte
  // shortfall.
  EXPECT_FALSE(FCheck.IsMemoryOk(TCheckMemory::Physical, physical + 1000));
  EXPECT_TRUE(FLog.Contains("INF {TCheck} Reserving physical memory: 1000"));

  const int64_t virtualMemory = FManager->AvailableFreeMemory(TTesselMemoryManagerMemory::Virtual);
  const size_t before = FLog.Lines().size();
  // A virtual shortfall also fails, but none of the lines logged after this point may mention
  // reserving.
  EXPECT_FALSE(FCheck.IsMemoryOk(TCheckMemory::Virtual, virtualMemory + 1000));
  for (size_t i = before; i < FLog.Lines().size(); ++i)
    EXPECT_EQ(FLog.Lines()[i].find("Reserving"), std::string::npos);
  EXPECT_TRUE(FCheck.IsMemoryOk(TCheckMemory::Virtual, 1));
}

TEST_F(CheckTest, SizesFromOnePixelToTheLargestSideAreSupported) {
  struct TCase {
    int32_t Width, Height;
    bool Ok;
  };
  // Both sides must lie in 1..MaxSize inclusive; zero, a negative value or MaxSize + 1 on either
  // side fails.
  const TCase cases[] = {{1, 1, true},
                         {TCheck::MaxSize, TCheck::MaxSize, true},
                         {0, 10, false},
                         {10, 0, false},
                         {-5, 10, false},
                         {TCheck::MaxSize + 1, 10, false},
                         {10, TCheck::MaxSize + 1, false}};
  for (const TCase& c : cases) EXPECT_EQ(FCheck.IsSizeOk(c.Width, c.Height), c.Ok) << c.Width << "x" << c.Height;
  // The error line prints width x height.
  EXPECT_TRUE(FLog.Contains("ERR {TCheck} Unsupported size: 0x10"));
}

}  // namespace
}  // namespace velvorin
