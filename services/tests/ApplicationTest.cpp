#include "services/Application.h"

#include <gtest/gtest.h>

#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

struct IProbe {
  virtual ~IProbe() = default;
  virtual TContainer* Owner() = 0;
};
struct TProbe : IProbe {
  using TInject = velvorin::TInject<TContainer>;
  explicit TProbe(std::shared_ptr<TContainer> container) : FContainer(std::move(container)) {}
  TContainer* Owner() override { return FContainer.get(); }
  std::shared_ptr<TContainer> FContainer;
};

TEST(ApplicationHelperTest, EmptyRegistryLeavesTheContainerUnbuilt) {
  TTypesRegistry::Instance().Clear();
  TContainer& container = TApplicationHelper::Container();
  EXPECT_EQ(&container, &TApplicationHelper::Container());  // one container per process
  TApplicationHelper::RegisterTypes();
  EXPECT_FALSE(container.IsBuilt());
}

TEST(ApplicationHelperTest, BuiltContainerHandsItselfToWhoeverAsksAndEmptiesTheRegistry) {
  TTypesRegistry::Add<IProbe, TProbe>().AsSingleton();
  TApplicationHelper::BuildContainer();
  TContainer& container = TApplicationHelper::Container();
  EXPECT_TRUE(container.IsBuilt());
  EXPECT_EQ(TTypesRegistry::Instance().Count(), 0);
  EXPECT_EQ(container.Resolve<IProbe>()->Owner(), &container);
  EXPECT_EQ(container.Resolve<IProbe>(), container.Resolve<IProbe>());
}

TEST(ApplicationHelperTest, StateMovesForwardThroughTheRun) {
  EXPECT_EQ(TApplicationHelper::GetState(), TApplicationState::Initializing);
  for (auto state : {TApplicationState::Starting, TApplicationState::Running,
                     TApplicationState::Stopping, TApplicationState::Finalizing}) {
    TApplicationHelper::SetState(state);
    EXPECT_EQ(TApplicationHelper::GetState(), state);
  }
  EXPECT_EQ(EnumName(TApplicationState::Finalizing), "Finalizing");
  TApplicationHelper::SetState(TApplicationState::Initializing);
}

}  // namespace
}  // namespace velvorin
