// The plug-in cache file is replaced in one step through a temporary file of its own:
// a file or link already standing at a fixed temporary name is neither written
// through nor replaced.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "pluginhost/core/PluginCollector.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/tests/PluginTestSupport.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

TEST(PluginCacheFileTest, ALinkAtTheOldTemporaryNameIsNotWrittenThrough) {
  TScratchFolder folder{"cache-file"};
  const std::string cacheFile = folder.File("Plugin Cache");
  const std::string victim = folder.File("victim");
  WriteBytes(victim, "keep");
  fs::create_symlink(victim, cacheFile + ".tmp");
  fs::create_directories(folder.File("Plugins"));
  const std::string module = folder.File("Plugins/plain.plg");
  fs::copy_file(TestPluginFile("GccPlain"), module);

  TPluginInterface host;
  TPluginCollector collector(host.Registry(), host.Loader());
  ASSERT_TRUE(collector.SearchFile(module));
  ASSERT_TRUE(collector.Cache().ExportRegistry(cacheFile, PluginCacheVariant));

  EXPECT_EQ(ReadText(cacheFile).substr(0, 3), "VPC");
  EXPECT_EQ(ReadText(victim), "keep");
  EXPECT_TRUE(fs::is_symlink(cacheFile + ".tmp"));
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    EXPECT_EQ(entry.path().filename().string().find("Plugin Cache.tmp-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace velvorin
