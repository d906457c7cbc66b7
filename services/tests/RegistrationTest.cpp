#include "services/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/Messenger.h"
#include "services/interfaces/SingleInstance.h"
#include "services/StartupShutdown.h"
#include "services/TypesRegistry.h"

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

}  // namespace
}  // namespace velvorin
