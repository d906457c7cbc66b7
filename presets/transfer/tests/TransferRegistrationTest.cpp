// The preview cache is one shared instance; each user of the migrator gets its own.
#include <gtest/gtest.h>

#include "presets/previews/Registration.h"
#include "presets/transfer/Registration.h"
#include "presets/interfaces/BitmapCache.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/interfaces/PresetsImporter.h"
#include "presets/interfaces/PresetsMigrator.h"
#include "services/Preferences.h"
#include "services/TypesRegistry.h"

namespace velvorin {
namespace {

TEST(TransferRegistrationTest, CacheSharedMigratorNot) {
  // The global registry is cleared first so that registrations from other tests cannot change the
  // counts or lifetimes checked here.
  TTypesRegistry::Instance().Clear();
  RegisterPresetsPreviewsTypes();
  RegisterPresetsTransferTypes();
  TContainer container;
  container.RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  TTypesRegistry::Instance().CopyInto(container);
  ASSERT_NE(container.Resolve<IBitmapCache>(), nullptr);
  // Two resolves giving the same pointer show that the cache is a singleton. The migrator below
  // gives a new instance on each resolve.
  EXPECT_EQ(container.Resolve<IBitmapCache>(), container.Resolve<IBitmapCache>());
  ASSERT_NE(container.Resolve<IPresetsMigrator>(), nullptr);
  EXPECT_NE(container.Resolve<IPresetsMigrator>(), container.Resolve<IPresetsMigrator>());
  TTypesRegistry::Instance().Clear();
}

// Every format reaches the importer and the exporter through the container.
TEST(TransferRegistrationTest, ImporterAndExporterGetEveryFormat) {
  TTypesRegistry::Instance().Clear();
  RegisterPresetsTransferTypes();
  // Counts registrations of one service type that are singletons. The bool result of the test adds
  // 0 or 1.
  const auto count = [](std::type_index Service) {
    int n = 0;
    for (int i = 0; i < TTypesRegistry::Instance().Count(); ++i)
      n += TTypesRegistry::Instance().GetItem(i).ServiceType == Service && TTypesRegistry::Instance().GetItem(i).AsSingleton;
    return n;
  };
  // Seven importer formats and five exporter formats, the same lists the transfer fixture builds
  // by hand.
  EXPECT_EQ(count(typeid(IPresetsImporterFormat)), 7);
  EXPECT_EQ(count(typeid(IPresetsExporterFormat)), 5);
  EXPECT_EQ(count(typeid(IPresetsImporter)), 1);
  EXPECT_EQ(count(typeid(IPresetsExporter)), 1);
  // Cleared again so that later tests start with an empty global registry.
  TTypesRegistry::Instance().Clear();
}

}  // namespace
}  // namespace velvorin
