// The program's container gives every user of the brush library the same instance.
#include <gtest/gtest.h>

#include "platform/Container.h"
#include "presets/brushes/Registration.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

TEST(BrushRegistrationTest, TheLibraryIsASharedSingleton) {
  // The registry is process-wide, so clearing it first keeps types registered by other tests out
  // of this container.
  TTypesRegistry::Instance().Clear();
  RegisterPresetsBrushesTypes();
  TContainer container;
  container.RegisterInstance<IStandardResources>(std::make_shared<TStandardResources>());
  container.RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
  TTypesRegistry::Instance().CopyInto(container);
  // Clearing again once the types are copied leaves later tests an empty registry.
  TTypesRegistry::Instance().Clear();
  const auto library = container.Resolve<IBrushLibrary>();
  ASSERT_NE(library, nullptr);
  // A second Resolve must return the very same pointer, which shows the library is held as one
  // shared instance.
  EXPECT_EQ(container.Resolve<IBrushLibrary>(), library);
}

}  // namespace
}  // namespace velvorin
