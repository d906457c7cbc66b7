#include "services/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/Messenger.h"
#include "services/interfaces/SingleInstance.h"
#include "services/StartupShutdown.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/SystemInformation.h"
#include "services/interfaces/UserInteraction.h"

namespace velvorin {
namespace {

TEST(ServicesRegistration, MessengerIsOneSharedInstance) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  TContainer container;
  TTypesRegistry::Instance().CopyInto(container);
  auto first = container.Resolve<IMessenger>();
  auto second = container.Resolve<IMessenger>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(dynamic_cast<TMessenger*>(first.get()), nullptr);
}

TEST(ServicesRegistration, StartupDriverAndItsStepsComeWithTheServices) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  TContainer container;
  TTypesRegistry::Instance().CopyInto(container);
  EXPECT_TRUE(container.IsRegistered<IStartupShutdown>());
  EXPECT_TRUE(container.IsRegisteredAny<IStartupShutdownTask>());
  EXPECT_TRUE(container.IsRegistered<ISingleInstance>());
}

TEST(ServicesRegistration, StepsAndServicesWhoseCollaboratorsExistResolve) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<TContainer>(container);
  TTypesRegistry::Instance().CopyInto(*container);
  std::vector<TStartupShutdownTask> steps;
  for (const auto& step : container->ResolveAll<IStartupShutdownTask>()) steps.push_back(step->Task());
  EXPECT_EQ(steps, (std::vector<TStartupShutdownTask>{
                       TStartupShutdownTask::PreInit, TStartupShutdownTask::EnvironmentInit,
                       TStartupShutdownTask::TesselInit, TStartupShutdownTask::PostRelease}));
  EXPECT_NE(container->Resolve<ICheck>(), nullptr);
  EXPECT_EQ(container->Resolve<IStandardResources>(), container->Resolve<IStandardResources>());
  EXPECT_NE(container->Resolve<IUserInteraction>(), nullptr);
  EXPECT_NE(container->Resolve<ISystemInformation>(), nullptr);
  container->Clear();
}

}  // namespace
}  // namespace velvorin
