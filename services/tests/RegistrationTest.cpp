/*
 * Checks that RegisterServicesTypes fills the global TTypesRegistry, and that copying it into a
 * TContainer resolves each service interface to its class, shared or not. Every test clears the
 * registry first, because that singleton outlives each test in the executable. Collaborators that
 * the registrations do not provide are registered by hand before CopyInto.
 */
#include "services/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/SingleInstance.h"
#include "services/Startup.h"
#include "services/StartupShutdown.h"
#include "services/TypesRegistry.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/SingleInstance.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/SystemInformation.h"
#include "services/interfaces/UserInteraction.h"
#include "services/tests/ExpectService.h"
#include "services/tests/StartupFakes.h"
#include "services/tests/SystemInformationFakes.h"
#include "testing/QuietInteraction.h"

namespace velvorin {
namespace {

using testing::ExpectService;

// Resolving twice gives the same pointer, so IMessenger is kept as one shared instance of
// TMessenger.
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

TEST(ServicesRegistration, StartupDriverComesWithTheServices) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  TContainer container;
  TTypesRegistry::Instance().CopyInto(container);
  EXPECT_TRUE(container.IsRegistered<IStartupShutdown>());
  EXPECT_TRUE(container.IsRegistered<ISingleInstance>());
}

// A channel stub that always claims First. It is registered by hand below so that the services
// taking an IInstanceChannel can be built.
class TFakeChannel : public IInstanceChannel {
 public:
  void SetArgumentHandler(std::function<void(const std::string&)>) override {}
  TInstanceClaim Claim() override { return TInstanceClaim::First; }
  bool HandOver(const std::vector<std::string>&) override { return true; }
  std::string LastProblem() const override { return {}; }
};

TEST(ServicesRegistration, EveryServiceResolvesToItsClassWithItsSharing) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  TContainer container;
  // The container registers itself with a no-op deleter. The shared_ptr then never deletes the
  // stack object when the last reference goes.
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  container.RegisterInstance<IInstanceChannel>(std::make_shared<TFakeChannel>());
  // The error handler comes with services/errors.
  container.RegisterInstance<IErrorHandler>(std::make_shared<testing::TRecordingErrorHandler>());
  TTypesRegistry::Instance().CopyInto(container);
  // The last argument gives the sharing the test expects. Of the services checked here, only
  // TStartupShutdown is expected to be unshared.
  ExpectService<IMessenger, TMessenger>(container, true);
  ExpectService<IPreferences, TPreferences>(container, true);
  ExpectService<IStartupPreferences, TStartupPreferences>(container, true);
  ExpectService<ILocalization, TLocalization>(container, true);
  ExpectService<ISingleInstance, TSingleInstance>(container, true);
  ExpectService<IStartupShutdown, TStartupShutdown>(container, false);
  // Releases the resolved services and the non-owning self-registration while the container still
  // exists.
  container.Clear();
}

TEST(ServicesRegistration, ServicesWhoseCollaboratorsExistResolve) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  // Here the container lives on the heap and registers its own shared_ptr, so it holds a reference
  // to itself. The Clear at the end drops those registrations.
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<TContainer>(container);
  // What the user interaction and the system information need from higher folders.
  testing::RegisterQuietInteraction(*container);
  testing::RegisterSystemInformationFakes(*container);
  TTypesRegistry::Instance().CopyInto(*container);
  EXPECT_NE(container->Resolve<ICheck>(), nullptr);
  // Two resolutions comparing equal show that IStandardResources is shared.
  EXPECT_EQ(container->Resolve<IStandardResources>(), container->Resolve<IStandardResources>());
  EXPECT_NE(container->Resolve<IUserInteraction>(), nullptr);
  EXPECT_NE(container->Resolve<ISystemInformation>(), nullptr);
  container->Clear();
}

}  // namespace
}  // namespace velvorin
