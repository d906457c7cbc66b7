// Every services folder's registrations together, as the program makes them, with the
// steps whose collaborators the services provide.
#include "services/startup/Registration.h"

#include <gtest/gtest.h>

#include "platform/Container.h"
#include "services/Registration.h"
#include "services/StartupShutdown.h"
#include "services/TypesRegistry.h"
#include "services/errors/ErrorHandler.h"
#include "services/errors/Registration.h"
#include "services/errors/UnhandledExceptionHandler.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/StandardResources.h"
#include "services/interfaces/SystemInformation.h"
#include "services/interfaces/UserInteraction.h"
#include "services/session/MostRecentlyUsed.h"
#include "services/session/Registration.h"
#include "services/session/Session.h"
#include "services/session/SessionStore.h"
#include "services/tests/ExpectService.h"
#include "services/tests/SystemInformationFakes.h"
#include "services/update/Registration.h"
#include "services/update/tests/UpdateWindowsFakes.h"
#include "services/welcome/Registration.h"
#include "services/welcome/tests/WelcomeFakes.h"
#include "testing/QuietInteraction.h"

namespace velvorin {
namespace {

using testing::ExpectService;

// Clears the shared registry first, so each test starts from the same set of types whichever test
// ran before; the session-entry order checked in the last test matches the order of these calls.
void RegisterEveryServicesFolder() {
  TTypesRegistry::Instance().Clear();
  RegisterServicesTypes();
  RegisterServicesSessionTypes();
  RegisterServicesUpdateTypes();
  RegisterServicesWelcomeTypes();
  RegisterServicesErrorsTypes();
  RegisterStartupStepTypes();
}

// What the services take from higher folders (the windows, the tablet, the screens),
// registered by the program from those folders.
void RegisterHigherFolderFakes(TContainer& Container) {
  testing::RegisterQuietInteraction(Container);
  testing::RegisterSystemInformationFakes(Container);
  testing::RegisterUpdateWindowsFakes(Container);
  // The welcome form is registered as one instance, so every resolve of it returns the same
  // counting window.
  Container.RegisterInstance<IWelcomeMessageForm>(std::make_shared<testing::TCountingWelcomeWindow>());
}

TEST(StartupRegistration, StepsComeWithTheDriver) {
  RegisterEveryServicesFolder();
  TContainer container;
  // CopyInto hands the registry's registrations to this container; without it the container would
  // have none.
  TTypesRegistry::Instance().CopyInto(container);
  EXPECT_TRUE(container.IsRegistered<IStartupShutdown>());
  EXPECT_TRUE(container.IsRegisteredAny<IStartupShutdownTask>());
}

TEST(StartupRegistration, EveryThemedServiceResolvesToItsClassWithItsSharing) {
  RegisterEveryServicesFolder();
  TContainer container;
  // The container registers itself with a deleter that does nothing, so services that take the
  // container can resolve it while the shared_ptr never deletes this stack object.
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  TTypesRegistry::Instance().CopyInto(container);
  // The bool is the sharing each service is expected to have: true for one shared instance, false
  // for a new object on each resolve. The session entry is also looked up by its registration
  // name.
  ExpectService<ISessionStore, TSessionStore>(container, false);
  ExpectService<IMostRecentlyUsed, TMostRecentlyUsed>(container, true);
  ExpectService<ISessionEntry, TMostRecentlyUsedSession>(container, false, "TMostRecentlyUsedSession");
  ExpectService<IErrorHandler, TErrorHandler>(container, true);
  ExpectService<IUnhandledExceptionHandler, TUnhandledExceptionHandler>(container, true);
  container.Clear();
}

TEST(StartupRegistration, StepsAndServicesWhoseCollaboratorsExistResolve) {
  RegisterEveryServicesFolder();
  auto container = std::make_shared<TContainer>();
  // The container holds a shared_ptr to itself, which forms a reference cycle; the Clear at the
  // end of the test releases it.
  container->RegisterInstance<TContainer>(container);
  RegisterHigherFolderFakes(*container);
  TTypesRegistry::Instance().CopyInto(*container);
  std::vector<TStartupShutdownTask> steps;
  for (const auto& step : container->ResolveAll<IStartupShutdownTask>()) steps.push_back(step->Task());
  // Only these four steps are expected, so ResolveAll returns just the steps whose collaborators
  // are all registered here.
  EXPECT_EQ(steps, (std::vector<TStartupShutdownTask>{
                       TStartupShutdownTask::PreInit, TStartupShutdownTask::EnvironmentInit,
                       TStartupShutdownTask::TesselInit, TStartupShutdownTask::PostRelease}));
  EXPECT_NE(container->Resolve<ICheck>(), nullptr);
  // The same pointer on two resolves shows that the standard resources are shared.
  EXPECT_EQ(container->Resolve<IStandardResources>(), container->Resolve<IStandardResources>());
  EXPECT_NE(container->Resolve<IUserInteraction>(), nullptr);
  EXPECT_NE(container->Resolve<ISystemInformation>(), nullptr);
  container->Clear();
}

// The session entries keep their order: recent files, the updater, the welcome message.
TEST(StartupRegistration, SessionEntriesInTheProgramsOrder) {
  RegisterEveryServicesFolder();
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<TContainer>(container);
  RegisterHigherFolderFakes(*container);
  TTypesRegistry::Instance().CopyInto(*container);
  std::vector<TSessionSection> sections;
  // GetSection gives each entry's section, which makes the order of the resolved entries
  // comparable.
  for (const auto& entry : container->ResolveAll<ISessionEntry>()) sections.push_back(entry->GetSection());
  EXPECT_EQ(sections, (std::vector<TSessionSection>{TSessionSection::MRU, TSessionSection::ProductUpdate,
                                                    TSessionSection::Messages}));
  container->Clear();
}

}  // namespace
}  // namespace velvorin
