// The colour set, gradient and custom shape libraries come from the program's
// container as shared instances built from the services they ask for.
#include <gtest/gtest.h>

#include "presets/interfaces/ColorSetLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/libraries/Registration.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/Preferences.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

TEST(GradientShapeRegistrationTest, LibrariesAreSharedSingletons) {
  // The types registry is one process-wide instance, so it is cleared before registering to drop
  // what other tests left, and cleared again at the end so this test's registrations reach no
  // later test.
  TTypesRegistry::Instance().Clear();
  RegisterPresetsLibrariesTypes();
  TContainer container;
  container.RegisterInstance<IStandardResources>(std::make_shared<TMemoryResources>());
  container.RegisterInstance<IMessenger>(std::make_shared<TRecordingMessenger>());
  container.RegisterInstance<ILocalization>(std::make_shared<TPresetLocalization>());
  container.RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  // CopyInto runs only after the four services are registered, so the libraries resolved below are
  // built from them; a second Resolve returning the same pointer shows each library is held as one
  // shared instance.
  TTypesRegistry::Instance().CopyInto(container);
  const auto gradients = container.Resolve<IGradientLibrary>();
  ASSERT_NE(gradients, nullptr);
  EXPECT_EQ(container.Resolve<IGradientLibrary>(), gradients);
  // Only sameness is checked for the shape library, not that it resolved to an object.
  EXPECT_EQ(container.Resolve<ICustomShapeLibrary>(), container.Resolve<ICustomShapeLibrary>());
  const auto colours = container.Resolve<IColorSetLibrary>();
  ASSERT_NE(colours, nullptr);
  EXPECT_EQ(container.Resolve<IColorSetLibrary>(), colours);
  TTypesRegistry::Instance().Clear();
}

}  // namespace
}  // namespace velvorin
