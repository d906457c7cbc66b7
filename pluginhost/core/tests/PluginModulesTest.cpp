// The table of loaded modules: keys are issued per module, counted per load, never
// reused and never wrapped; a key of an unloaded module and one never issued are
// refused with different messages, and a module without resources answers that it has
// none.
#include <gtest/gtest.h>

#include <string>

#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/PluginModules.h"
#include "pluginhost/core/tests/PluginTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// Handles are only compared, never used: any distinct addresses serve.
int ModuleA, ModuleB, ModuleC;

std::string RefusalOf(const TPluginModules& Modules, TPluginModuleKey Key) {
  try {
    Modules.Resource(Key, PluginRawDataResourceType, 7);
  } catch (const EPluginModuleError& error) {
    return error.what();
  }
  return "(no refusal)";
}

TEST(PluginModulesTest, KeysAreCountedPerLoadAndNeverReused) {
  TPluginModules modules;
  const TPluginModuleKey a = modules.Add(&ModuleA, "/a.plg");
  EXPECT_NE(a, TPluginModules::NoKey);
  EXPECT_EQ(modules.Add(&ModuleA, "/a.plg"), a);  // the same module loaded twice
  EXPECT_EQ(modules.KeyOf(&ModuleA), a);
  modules.Remove(&ModuleA);
  EXPECT_TRUE(modules.IsLoaded(a));
  modules.Remove(&ModuleA);
  EXPECT_FALSE(modules.IsLoaded(a));
  EXPECT_EQ(modules.KeyOf(&ModuleA), TPluginModules::NoKey);

  // Loaded again, even at the same address, the module gets a new key.
  const TPluginModuleKey again = modules.Add(&ModuleA, "/a.plg");
  const TPluginModuleKey b = modules.Add(&ModuleB, "/b.plg");
  EXPECT_NE(again, a);
  EXPECT_NE(b, a);
  EXPECT_NE(b, again);
  EXPECT_EQ(modules.Count(), 2u);
  EXPECT_EQ(modules.Add(nullptr, "/none.plg"), TPluginModules::NoKey);
  modules.Remove(&ModuleC);  // never added: nothing happens
  EXPECT_EQ(modules.Count(), 2u);
}

TEST(PluginModulesTest, StaleForgedAndNullKeysAreRefusedClearly) {
  TPluginModules modules;
  const TPluginModuleKey stale = modules.Add(&ModuleA, "/a.plg");
  modules.Remove(&ModuleA);
  EXPECT_EQ(RefusalOf(modules, stale), "The module of key " + std::to_string(stale) + " is no longer loaded");
  EXPECT_EQ(RefusalOf(modules, stale + 1000), "No module is known under the key " + std::to_string(stale + 1000));
  EXPECT_EQ(RefusalOf(modules, TPluginModules::NoKey), "No module is known under the key 0");
  EXPECT_EQ(RefusalOf(modules, TPluginModules::LastKey), "No module is known under the key 4294967295");
}

TEST(PluginModulesTest, TheCounterStopsAtTheLastKeyInsteadOfWrapping) {
  TPluginModules modules(TPluginModules::LastKey - 1);
  EXPECT_EQ(modules.Add(&ModuleA, "/a.plg"), TPluginModules::LastKey - 1);
  EXPECT_EQ(modules.Add(&ModuleB, "/b.plg"), TPluginModules::LastKey);
  EXPECT_EQ(modules.Add(&ModuleC, "/c.plg"), TPluginModules::NoKey);
  modules.Remove(&ModuleB);
  EXPECT_EQ(modules.Add(&ModuleC, "/c.plg"), TPluginModules::NoKey);
  EXPECT_EQ(RefusalOf(modules, TPluginModules::LastKey),
            "The module of key " + std::to_string(TPluginModules::LastKey) + " is no longer loaded");
  // A module that already has its key keeps counting its loads.
  EXPECT_EQ(modules.Add(&ModuleA, "/a.plg"), TPluginModules::LastKey - 1);
}

TEST(PluginModulesTest, AModuleWithoutResourcesAnswersThatItHasNone) {
  TPluginModules modules;
  const TPluginModuleKey key = modules.Add(&ModuleA, TestPluginFile("GccPlain"));
  EXPECT_EQ(RefusalOf(modules, key), "The module of key " + std::to_string(key) + " has no resource RCDATA 7");
  const TPluginModuleKey missing = modules.Add(&ModuleB, "/no/such/module.plg");
  EXPECT_THROW(modules.Resource(missing, PluginRawDataResourceType, "Picture"), EPluginModuleError);
}

TEST(PluginModulesTest, TheLoaderKeysEveryModuleWhileItIsLoaded) {
  TPluginInterface plugins;
  TPluginLoader& loader = plugins.Loader();
  TPluginModuleHandle handle = loader.LoadModule(TestPluginFile("GccPlain"));
  ASSERT_NE(handle, nullptr);
  const TPluginModuleKey key = loader.Modules().KeyOf(handle);
  EXPECT_NE(key, TPluginModules::NoKey);
  loader.FreeModule(handle, false);
  EXPECT_FALSE(loader.Modules().IsLoaded(key));
  EXPECT_EQ(loader.Modules().Count(), 0u);
}

}  // namespace
}  // namespace velvorin
