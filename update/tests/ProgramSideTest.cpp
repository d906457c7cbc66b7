// The program's update service driving the real Update.so against a loopback server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/ApplicationFolders.h"
#include "services/update/KVRLibrary.h"
#include "services/update/ProductUpdater.h"
#include "testing/HttpTestServer.h"
#include "update/Catalog.h"
#include "update/PackedFile.h"
#include "update/tests/UpdateFixture.h"

namespace velvorin {
namespace {

using velvorin::testing::TTestCertificates;
using velvorin::testing::TTestServer;

// Preferences that report automatic update as on and an empty value for every other entry. Loading
// and saving succeed without touching any file.
class TOnPreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    if (Entry == TPreferencesEntry::AutomaticUpdate) return true;
    return TValue();
  }
  void SetValue(TPreferencesEntry, const TValue&) override {}
};

// A localization that returns each text unchanged, with language code 1033.
class TEnglish : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1033; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }
};

class ProgramSideTest : public update::testing::TUpdateFolderTest {};

TEST_F(ProgramSideTest, ScheduledCheckFindsTheUpdateThroughTheLibrary) {
  const TTestCertificates certificates(Path("certificates"));
  TTestServer server(true, &certificates);
  update::TIndex index;
  index.AddChannel(std::make_unique<update::TChannel>("Release", "catalog.dat"));
  index.SaveToFile(Path("index.xml"));
  // Non-".xml" files are unpacked when loaded, so the index and the catalog are served packed
  // under /8.
  update::PackData(ReadFile(Path("index.xml")), Path("index.dat"));
  server.Serve("/8/index.dat", {200, ReadFile(Path("index.dat"))});
  update::TCatalog catalog;
  auto setup = std::make_unique<update::TSetupModule>("Next");
  setup->FName = "linx64";
  setup->FKind = "setup";
  // A setup module of version 9.0 for the same platform name, which the check is expected to
  // report.
  setup->FVersion = "9.0";
  catalog.AddModule(std::move(setup));
  catalog.SaveToFile(Path("catalog.xml"));
  update::PackData(ReadFile(Path("catalog.xml")), Path("catalog.dat"));
  server.Serve("/8/catalog.dat", {200, ReadFile(Path("catalog.dat"))});

  // Both variables point the updater at the loopback server and its test CA. They are removed at
  // the end of the test.
  setenv("VELVORIN_UPDATE_SERVER", (server.BaseUrl() + "/8").c_str(), 1);
  setenv("VELVORIN_UPDATE_CA_FILE", certificates.CaFile.c_str(), 1);
  InitializeApplicationFolders();
  TKVRLibrary::SetLibraryFileName(VELVORIN_UPDATE_LIBRARY);
  auto preferences = std::make_shared<TOnPreferences>();
  auto language = std::make_shared<TEnglish>();
  // The offer window, documents and progress serve only an installation, which this check never starts.
  TProductUpdater updater(preferences, nullptr, nullptr,
                          std::make_shared<TProductUpdaterConfiguration>(preferences, language), nullptr, language);
  // LastCheck starts at "0", and after the check the saved value must differ from it.
  TSessionValues old{{"LastCheck", "0"}};
  updater.LoadSession(&old);
  // The check needs to write into the program folder, so without write access the test is skipped
  // rather than failed.
  if (access(GetProgramFolder().c_str(), W_OK) != 0) GTEST_SKIP() << "program folder not writable here";
  updater.CheckScheduled();
  EXPECT_TRUE(updater.HasUpdate());
  TSessionValues saved;
  updater.SaveSession(&saved);
  EXPECT_EQ(saved["Available"], "-1");
  EXPECT_NE(saved["LastCheck"], "0");
  bool askedForIndex = false;
  // Confirms that the index came from the test server and not from somewhere else.
  for (const auto& request : server.Requests()) askedForIndex |= request.Path == "/8/index.dat";
  EXPECT_TRUE(askedForIndex);
  unsetenv("VELVORIN_UPDATE_SERVER");
  unsetenv("VELVORIN_UPDATE_CA_FILE");
}

}  // namespace
}  // namespace velvorin
