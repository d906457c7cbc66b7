#include "services/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/EnvironmentInit.h"
#include "services/ErrorHandler.h"
#include "services/Localization.h"
#include "services/Messenger.h"
#include "services/MostRecentlyUsed.h"
#include "services/PreInit.h"
#include "services/Preferences.h"
#include "services/Session.h"
#include "services/SessionStore.h"
#include "services/SingleInstance.h"
#include "services/Startup.h"
#include "services/UnhandledExceptionHandler.h"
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

class TFakeChannel : public IInstanceChannel {
 public:
  void SetArgumentHandler(std::function<void(const std::string&)>) override {}
  TInstanceClaim Claim() override { return TInstanceClaim::First; }
  bool HandOver(const std::vector<std::string>&) override { return true; }
  std::string LastProblem() const override { return {}; }
};

// Resolves the service twice: it must come as its class, one shared object for a
// singleton and a new one each time otherwise.
template <class TService, class TClass>
void ExpectService(TContainer& Container, bool Singleton, const std::string& Name = {}) {
  SCOPED_TRACE(typeid(TClass).name());
  const auto first = Container.Resolve<TService>(Name), second = Container.Resolve<TService>(Name);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(dynamic_cast<TClass*>(first.get()), nullptr);
  EXPECT_EQ(first == second, Singleton);
}

TEST(ServicesRegistration, EveryServiceResolvesToItsClassWithItsSharing) {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  TContainer container;
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  container.RegisterInstance<IInstanceChannel>(std::make_shared<TFakeChannel>());
  TTypesRegistry::Instance().CopyInto(container);
  ExpectService<IMessenger, TMessenger>(container, true);
  ExpectService<IPreferences, TPreferences>(container, true);
  ExpectService<IStartupPreferences, TStartupPreferences>(container, true);
  ExpectService<ISessionStore, TSessionStore>(container, false);
  ExpectService<ILocalization, TLocalization>(container, true);
  ExpectService<IMostRecentlyUsed, TMostRecentlyUsed>(container, true);
  ExpectService<ISessionEntry, TMostRecentlyUsedSession>(container, false, "TMostRecentlyUsedSession");
  ExpectService<IErrorHandler, TErrorHandler>(container, true);
  ExpectService<IUnhandledExceptionHandler, TUnhandledExceptionHandler>(container, true);
  ExpectService<ISingleInstance, TSingleInstance>(container, true);
  ExpectService<IStartupShutdown, TStartupShutdown>(container, false);
  // The steps in the order of their registration.
  const auto steps = container.ResolveAll<IStartupShutdownTask>();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_NE(dynamic_cast<TStartupShutdownPreInitTask*>(steps[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<TStartupShutdownEnvironmentInitTask*>(steps[1].get()), nullptr);
  container.Clear();
}

}  // namespace
}  // namespace velvorin
