/*
 * Covers TApplicationHelper's single process-wide container and its application state. Types are
 * added to the TTypesRegistry singleton, and BuildContainer turns them into a built container and
 * empties the registry. Resolve returns one shared instance per singleton, and ReleaseContainer
 * destroys the singletons newest first and leaves the container unbuilt. The tests share
 * process-wide state: the registry, the container, GReleased and the state value.
 */
#include "services/Application.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

struct IProbe {
  virtual ~IProbe() = default;
  virtual TContainer* Owner() = 0;
};
// TProbe asks for the container itself through TInject, so resolving it shows whether the
// container hands out a pointer to itself.
struct TProbe : IProbe {
  using TInject = velvorin::TInject<TContainer>;
  explicit TProbe(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  TContainer* Owner() override { return FContainer.get(); }
  std::shared_ptr<TContainer> FContainer;
};

TEST(ApplicationHelperTest, EmptyRegistryLeavesTheContainerUnbuilt) {
  // After clearing the registry, RegisterTypes has nothing to add, so the container stays unbuilt.
  TTypesRegistry::Instance().Clear();
  TContainer& container = TApplicationHelper::Container();
  EXPECT_EQ(&container, &TApplicationHelper::Container());  // one container per process
  TApplicationHelper::RegisterTypes();
  EXPECT_FALSE(container.IsBuilt());
}

TEST(ApplicationHelperTest, BuiltContainerHandsItselfToWhoeverAsksAndEmptiesTheRegistry) {
  // AsSingleton makes each Resolve return the same shared instance, checked below by pointer
  // equality.
  TTypesRegistry::Add<IProbe, TProbe>().AsSingleton();
  TApplicationHelper::BuildContainer();
  TContainer& container = TApplicationHelper::Container();
  EXPECT_TRUE(container.IsBuilt());
  EXPECT_EQ(TTypesRegistry::Instance().Count(), 0);
  EXPECT_EQ(container.Resolve<IProbe>()->Owner(), &container);
  EXPECT_EQ(container.Resolve<IProbe>(), container.Resolve<IProbe>());
}

// The destructors below append their names here, so the vector records release order.
std::vector<std::string> GReleased;
struct IFirst {
  virtual ~IFirst() = default;
};
struct ISecond {
  virtual ~ISecond() = default;
};
struct TFirst : IFirst {
  using TInject = velvorin::TInject<>;
  ~TFirst() override { GReleased.push_back("first"); }
};
struct TSecond : ISecond {
  using TInject = velvorin::TInject<IFirst>;
  // TSecond keeps its IFirst for its whole lifetime, so TSecond must be released while TFirst
  // still exists.
  explicit TSecond(std::shared_ptr<IFirst> First) : FFirst(std::move(First)) {}
  ~TSecond() override { GReleased.push_back("second"); }
  std::shared_ptr<IFirst> FFirst;
};

// At the program's end the singletons go, the newest first, so each one still has
// what it was built with while it is released.
TEST(ApplicationHelperTest, ReleaseFreesTheSingletonsNewestFirst) {
  TTypesRegistry::Add<IFirst, TFirst>().AsSingleton();
  TTypesRegistry::Add<ISecond, TSecond>().AsSingleton();
  TApplicationHelper::BuildContainer();
  // A weak_ptr does not keep the singleton alive, so expired() after release shows the container
  // really dropped it.
  std::weak_ptr<ISecond> second = TApplicationHelper::Container().Resolve<ISecond>();
  ASSERT_FALSE(second.expired());
  EXPECT_TRUE(GReleased.empty());
  TApplicationHelper::ReleaseContainer();
  EXPECT_TRUE(second.expired());
  EXPECT_EQ(GReleased, (std::vector<std::string>{"second", "first"}));
  EXPECT_FALSE(TApplicationHelper::Container().IsBuilt());
}

TEST(ApplicationHelperTest, StateMovesForwardThroughTheRun) {
  EXPECT_EQ(TApplicationHelper::GetState(), TApplicationState::Initializing);
  for (auto state : {TApplicationState::Starting, TApplicationState::Running,
                     TApplicationState::Stopping, TApplicationState::Finalizing}) {
    TApplicationHelper::SetState(state);
    EXPECT_EQ(TApplicationHelper::GetState(), state);
  }
  EXPECT_EQ(EnumName(TApplicationState::Finalizing), "Finalizing");
  // Resets the state to Initializing so the global is left as it was found.
  TApplicationHelper::SetState(TApplicationState::Initializing);
}

}  // namespace
}  // namespace velvorin
