// The preview cache is one shared instance; each user of the migrator gets its own.
#include <gtest/gtest.h>

#include "presets/previews/Registration.h"
#include "presets/transfer/Registration.h"
#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "services/Preferences.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

TEST(TransferRegistrationTest, CacheSharedMigratorNot) {
  TTypesRegistry::Instance().Clear();
  RegisterPresetsPreviewsTypes();
  RegisterPresetsTransferTypes();
  TContainer container;
  container.RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  TTypesRegistry::Instance().CopyInto(container);
  ASSERT_NE(container.Resolve<IBitmapCache>(), nullptr);
  EXPECT_EQ(container.Resolve<IBitmapCache>(), container.Resolve<IBitmapCache>());
  ASSERT_NE(container.Resolve<IPresetsMigrator>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetsMigrator>(), container.Resolve<IPresetsMigrator>());
  TTypesRegistry::Instance().Clear();
}

}  // namespace
}  // namespace velvorin
