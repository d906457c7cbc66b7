// The program's container gives every user of a library the same instance, built from
// the services the library asks for.
#include <gtest/gtest.h>

#include "presets/libraries/Registration.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "presets/interfaces/Presets.h"
#include "services/Preferences.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

TEST(PresetsRegistrationTest, LibrariesAreSharedSingletons) {
  // The registry is shared by the whole process, so clearing it first drops types that other tests
  // in the same program registered. After that, only the preset libraries' types are copied in.
  TTypesRegistry::Instance().Clear();
  RegisterPresetsLibrariesTypes();
  TContainer container;
  container.RegisterInstance<IStandardResources>(std::make_shared<TMemoryResources>());
  container.RegisterInstance<IMessenger>(std::make_shared<TKeepingMessenger>());
  container.RegisterInstance<ILocalization>(std::make_shared<TPresetLocalization>());
  container.RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  container.RegisterInstance<IClipboard>(std::make_shared<TEmptyClipboard>());
  container.RegisterInstance<IDisplayInformation>(std::make_shared<TUnknownScreen>());
  // The container registers itself through a shared_ptr with a no-op deleter, so the object on the
  // stack is never deleted when the last reference goes away.
  container.RegisterInstance<TContainer>(std::shared_ptr<TContainer>(&container, [](TContainer*) {}));
  // The types are copied in only after each service instance above has been registered.
  TTypesRegistry::Instance().CopyInto(container);
  // Resolving twice and comparing the pointers shows that each library is kept as one instance
  // rather than built anew on each request.
  const auto captured = container.Resolve<ICapturedLibrary>();
  ASSERT_NE(captured, nullptr);
  EXPECT_EQ(container.Resolve<ICapturedLibrary>(), captured);
  EXPECT_EQ(container.Resolve<IPaperLibrary>(), container.Resolve<IPaperLibrary>());
  EXPECT_NE(container.Resolve<IImagestampLibrary>(), nullptr);
  EXPECT_EQ(container.Resolve<IGradientLibrary>(), container.Resolve<IGradientLibrary>());
  EXPECT_EQ(container.Resolve<ICustomShapeLibrary>(), container.Resolve<ICustomShapeLibrary>());
  EXPECT_EQ(container.Resolve<IColorSetLibrary>(), container.Resolve<IColorSetLibrary>());
  EXPECT_NE(container.Resolve<IGradientLibrary>(), nullptr);
  EXPECT_EQ(container.Resolve<IPalettesLayoutLibrary>(), container.Resolve<IPalettesLayoutLibrary>());
  const auto sizes = container.Resolve<IDocumentSizePresets>();
  ASSERT_NE(sizes, nullptr);
  EXPECT_EQ(container.Resolve<IDocumentSizePresets>(), sizes);
  // With no files in the in-memory resources and a screen of unknown size, the sizes library still
  // holds exactly one preset.
  EXPECT_EQ(sizes->PresetCount(), 1);
  // The facade also needs the brush library, registered from its own folder.
  EXPECT_TRUE(container.IsRegistered<IPresets>());
}

}  // namespace
}  // namespace velvorin
