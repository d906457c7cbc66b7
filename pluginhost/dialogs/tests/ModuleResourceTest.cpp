// Pictures and glyphs a plug-in ships in its module, looked up by the module's key:
// found while the module is loaded, refused once it is gone, and module files whose
// resource section was damaged never take the host down.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/core/ModuleResources.h"
#include "pluginhost/core/PluginModules.h"
#include "pluginhost/core/tests/PluginTestSupport.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/dialogs/ModulePictures.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "testing/FuzzSettings.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

std::string GccDialogFile() { return std::string(VELVORIN_TEST_PLUGIN_DIR) + "/GccDialog.plg"; }

TEST(ModuleResourceTest, PicturesAndDrawingsAreFoundByTheModulesKeyWhileItIsLoaded) {
  TestApplication();
  TPluginInterface plugins;  // outlives the module, as the running host does
  uint32_t key = 0;
  {
    TDialogPlugin plugin(GccDialogFile());
    key = plugin.ModuleKey();
    ASSERT_NE(key, TPluginModules::NoKey);
    const QImage picture = DecodeModulePicture(ModuleResourceData(key, 7u), "Resource 7");
    EXPECT_EQ(picture.size(), QSize(12, 10));
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(picture.pixelColor(11, 9), QColor(0, 0, 255));
    EXPECT_EQ(ModuleResourceData(key, std::string("PICTURE")), ModuleResourceData(key, 7u));
    const QImage glyph = RenderModuleSvg(DecodeModuleText(ModuleResourceData(key, 8u)), {18, 18}, "Resource 8");
    EXPECT_GT(qAlpha(glyph.pixel(9, 10)), 0);  // inside the triangle
    EXPECT_EQ(qAlpha(glyph.pixel(1, 1)), 0);
    EXPECT_THROW(DecodeModulePicture(ModuleResourceData(key, 9u), "Resource 9"), EDlgMgrError);
    EXPECT_THROW(ModuleResourceData(key, 10u), EPluginModuleError);
    EXPECT_THROW(ModuleResourceData(key, 0x80000000u), EPluginModuleError);
  }
  try {
    ModuleResourceData(key, 7u);
    ADD_FAILURE() << "a stale key was accepted";
  } catch (const EPluginModuleError& error) {
    EXPECT_EQ(std::string(error.what()), "The module of key " + std::to_string(key) + " is no longer loaded");
  }
}

TEST(ModuleResourceTest, TextOfDrawingsIsReadByItsByteOrderMark) {
  EXPECT_EQ(DecodeModuleText("\xEF\xBB\xBF<svg>\xC3\xA9</svg>"), QString::fromUtf8("<svg>\xC3\xA9</svg>"));
  EXPECT_EQ(DecodeModuleText(std::string("\xFF\xFE<\0s\0\xE9\0", 8)), QString::fromUtf8("<s\xC3\xA9"));
  EXPECT_EQ(DecodeModuleText(std::string("\xFE\xFF\0<\0s\0\xE9", 8)), QString::fromUtf8("<s\xC3\xA9"));
  EXPECT_EQ(DecodeModuleText("<s\xE9"), QString::fromUtf8("<s\xC3\xA9"));  // Windows-1252
  EXPECT_EQ(DecodeModuleText(std::string("\xFF\xFE<", 3)), QString());      // half a unit is dropped
}

// Where the resource container sits in a module file.
size_t ContainerOffset(const std::string& Module) {
  const size_t at = Module.find(std::string("VRSC\x01\0\0\0", 8));
  return at == std::string::npos ? 0 : at;
}

// Damage lands in the container (its header, table and data) and now and then in the
// section headers that lead to it.
std::string Mutate(const std::string& Good, size_t Container, std::mt19937& Random) {
  return MutateBytes(Good, Random, [Container](std::mt19937& R, size_t Size) {
    if (R() % 5 == 0) return size_t(R() % Size);
    return Container + R() % std::min<size_t>(16 + 32 * 5 + 256, Size - Container);
  });
}

TEST(ModuleResourceFuzzTest, DamagedResourceSectionsAreRefusedOrReadWithinBounds) {
  TestApplication();
  TScratchFolder folder{"moduleresources"};
  const std::string good = ReadText(GccDialogFile());
  const size_t container = ContainerOffset(good);
  ASSERT_NE(container, 0u);
  const std::string file = folder.File("Mutated.plg");
  std::mt19937 random(FuzzSeed(39));
  const int rounds = FuzzCount(150);
  int found = 0, refused = 0, pictures = 0;
  int handles[1];
  for (int round = 0; round < rounds; ++round) {
    WriteBytes(file, Mutate(good, container, random));
    TPluginModules modules;  // a fresh table reads the file again
    const TPluginModuleKey key = modules.Add(&handles[0], file);
    for (const auto& lookup : {std::string("7"), std::string("8"), std::string("9"), std::string("Picture"),
                               std::string("Glyph")}) {
      std::string data;
      try {
        data = lookup[0] >= '0' && lookup[0] <= '9' ? modules.Resource(key, PluginRawDataResourceType, std::stoi(lookup))
                                                    : modules.Resource(key, PluginRawDataResourceType, lookup);
        ++found;
      } catch (const EPluginModuleError&) {
        ++refused;
        continue;
      }
      EXPECT_LE(data.size(), good.size());
      try {
        DecodeModulePicture(data, "Resource");
        ++pictures;
      } catch (const EDlgMgrError&) {
      }
      try {
        RenderModuleSvg(DecodeModuleText(data), {18, 18}, "Resource");
      } catch (const EDlgMgrError&) {
      }
    }
  }
  // Both outcomes occur, so the mutations reach the reader's checks and pass them.
  EXPECT_GT(found, 0);
  EXPECT_GT(refused, 0);
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace velvorin
