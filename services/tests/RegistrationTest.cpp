#include "services/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/Messenger.h"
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

}  // namespace
}  // namespace velvorin
