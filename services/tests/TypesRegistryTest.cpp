/*
 * Tests TTypesRegistry, a process-wide list of interface-to-class registrations that CopyInto
 * moves into a TContainer, and TLog, which writes class-prefixed lines through the engine logger.
 * Registrations are gathered with Add, may be marked AsSingleton, and are emptied from the
 * registry once copied. The container then gives one shared instance per singleton name and a new
 * instance on every other Resolve.
 */
#include "services/TypesRegistry.h"

#include <gtest/gtest.h>

namespace velvorin {
namespace {

struct IShape {
  virtual ~IShape() = default;
};
struct TCircle : IShape {};
struct TSquare : IShape {};

class TypesRegistryTest : public ::testing::Test {
 protected:
  // The registry is one global instance, so each test clears it before and after to keep
  // registrations from leaking between tests.
  void SetUp() override { TTypesRegistry::Instance().Clear(); }
  void TearDown() override { TTypesRegistry::Instance().Clear(); }
};

// Marking the same registration twice still leaves a single item, with the flag set.
TEST_F(TypesRegistryTest, AsSingletonTwiceFlagsOnce) {
  auto r = TTypesRegistry::Add<IShape, TCircle>();
  r.AsSingleton();
  r.AsSingleton();
  EXPECT_TRUE(TTypesRegistry::Instance().GetItem(r.FIndex).AsSingleton);
  EXPECT_EQ(TTypesRegistry::Instance().Count(), 1);
}

TEST_F(TypesRegistryTest, BadIndexRaises) {
  // With an empty registry, index 0 is as out of range as -1.
  EXPECT_THROW(TTypesRegistry::Instance().GetItem(0), std::out_of_range);
  EXPECT_THROW(TTypesRegistry::Instance().GetItem(-1), std::out_of_range);
}

TEST_F(TypesRegistryTest, EmptyRegistryLeavesContainerUnbuilt) {
  TContainer c;
  // With nothing to copy, the container is never built.
  TTypesRegistry::Instance().CopyInto(c);
  EXPECT_FALSE(c.IsBuilt());
}

TEST_F(TypesRegistryTest, CopyIntoBuildsAndEmpties) {
  TTypesRegistry::Add<IShape, TCircle>("TCircle").AsSingleton();
  TTypesRegistry::Add<IShape, TSquare>("TSquare");
  TContainer c;
  TTypesRegistry::Instance().CopyInto(c);
  EXPECT_TRUE(c.IsBuilt());
  // CopyInto empties the registry. The singleton TCircle resolves to the same object each time,
  // and TSquare to a new one.
  EXPECT_EQ(TTypesRegistry::Instance().Count(), 0);
  EXPECT_EQ(c.ResolveAll<IShape>().size(), 2u);
  EXPECT_EQ(c.Resolve<IShape>("TCircle"), c.Resolve<IShape>("TCircle"));
  EXPECT_NE(c.Resolve<IShape>("TSquare"), c.Resolve<IShape>("TSquare"));
}

// The singleton flag belongs to one registration: another class of the same
// service stays unshared, and each singleton is shared under its own name only.
TEST_F(TypesRegistryTest, SingletonFlagsBelongToTheirOwnRegistration) {
  TTypesRegistry::Add<IShape, TSquare>("TSquare");
  TTypesRegistry::Add<IShape, TCircle>("TCircle").AsSingleton();
  TTypesRegistry::Add<IShape, TCircle>("Other").AsSingleton();
  TContainer c;
  TTypesRegistry::Instance().CopyInto(c);
  EXPECT_NE(c.Resolve<IShape>("TSquare"), c.Resolve<IShape>("TSquare"));
  EXPECT_EQ(c.Resolve<IShape>("TCircle"), c.Resolve<IShape>("TCircle"));
  EXPECT_NE(c.Resolve<IShape>("TCircle"), c.Resolve<IShape>("Other"));
  EXPECT_NE(dynamic_cast<TCircle*>(c.Resolve<IShape>("Other").get()), nullptr);
}

}  // namespace
}  // namespace velvorin

#include "services/Log.h"

namespace velvorin {
namespace {

// Appends each message to a vector owned by the test and ignores the severity.
struct TLogCapture : TTesselLogger {
  std::vector<std::string>* Lines;
  explicit TLogCapture(std::vector<std::string>* L) : Lines(L) {}
  void Log(TTesselLoggerSeverity, const std::string& Msg) override { Lines->push_back(Msg); }
};
class TMessengerLike {};

TEST(ClassLog, PrefixesClassNameAndDropsVerbose) {
  std::vector<std::string> lines;
  TTesselLogger::SetDefault(new TLogCapture(&lines));
  // Formatting is printf-like and accepts a std::string for %s. Each line starts with the class
  // name in braces, and Verbose produces no line.
  TLog<TMessengerLike>::Info("Sending %s (%s)", std::string("A"), "B");
  TLog<TMessengerLike>::Verbose("never %s", "x");
  TLog<TMessengerLike>::Warning("count %d", 3);
  // The default logger goes back before the checks, so later logging never writes into this local
  // vector once the test has returned.
  TTesselLogger::SetDefault(new TTesselDefaultLogger());
  EXPECT_EQ(lines, (std::vector<std::string>{"{TMessengerLike} Sending A (B)",
                                             "{TMessengerLike} count 3"}));
}

}  // namespace
}  // namespace velvorin
