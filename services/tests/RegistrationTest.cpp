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
  container.Clear();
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
