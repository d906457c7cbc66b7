/*
 * Gives each test its own root under TMPDIR, or /tmp, named from the process id and a counter. It
 * points XDG_DATA_HOME at Root/data and works out the application folders again, so every user
 * folder resolves inside that root. SetUp then builds real libraries that share one messenger, one
 * set of resources, one localization and one set of preferences, and wires an importer with seven
 * formats and an exporter with five. Tests write their own files under Root/files. TreeOf and
 * OutsideBrushes show what an import wrote, and TearDown deletes the whole root.
 */
#pragma once
// Real libraries in a user data folder of the test's own, the transfer formats wired
// to them, and a writer of zip archives with any entry names, sizes and file types,
// for the import and export tests.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "presets/brushes/BrushLibrary.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/CustomShapeLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/tests/PresetTestSupport.h"
#include "presets/transfer/PresetsExporter.h"
#include "presets/transfer/PresetsExporterFormats.h"
#include "presets/transfer/PresetsExporterPBVFormat.h"
#include "presets/transfer/PresetsImporter.h"
#include "presets/transfer/PresetsImporterABRFormat.h"
#include "presets/transfer/PresetsImporterFormats.h"
#include "presets/transfer/PresetsImporterPBVFormat.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "services/StandardResources.h"

namespace velvorin::transfer_testing {

namespace fs = std::filesystem;

// Every regular file, link and folder below Root, as paths relative to it.
inline std::vector<std::string> TreeOf(const fs::path& Root) {
  std::vector<std::string> result;
  std::error_code error;
  // A missing root gives an empty list. The error_code overloads keep a failing walk from
  // throwing.
  if (!fs::exists(Root, error)) return result;
  for (auto it = fs::recursive_directory_iterator(Root, error); it != fs::recursive_directory_iterator(); ++it)
    result.push_back(fs::relative(it->path(), Root).string());
  // Sorted so that tests can compare against a fixed list, for example "brush.cbr" before
  // "brush_1.cbr".
  std::sort(result.begin(), result.end());
  return result;
}

// Entries written as given: a name, bytes, and optionally a Unix file type.
struct TZipEntry {
  std::string Name;
  std::string Bytes;
  mode_t Mode = 0;  // S_IFLNK for a link whose target is Bytes; 0 for a file
  // When true the entry is stored uncompressed; otherwise it is deflated.
  bool Store = false;
};

inline void WriteZip(const std::string& FileName, const std::vector<TZipEntry>& Entries) {
  int error = 0;
  zip_t* archive = zip_open(FileName.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(archive, nullptr);
  for (const TZipEntry& entry : Entries) {
    // With freep set to 0, libzip does not take ownership of the bytes. It reads sources only at
    // zip_close, so Entries must stay alive until the end of this call, which it does.
    zip_source_t* source = zip_source_buffer(archive, entry.Bytes.data(), entry.Bytes.size(), 0);
    // The name is passed through unchanged and marked as UTF-8, so tests can write names with
    // backslashes, "..", or any other form they need.
    const zip_int64_t index = zip_file_add(archive, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8);
    ASSERT_GE(index, 0) << entry.Name;
    // The final argument is the compression level, used only for deflated entries.
    zip_set_file_compression(archive, zip_uint64_t(index), entry.Store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 1);
    if (entry.Mode != 0)
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                       zip_uint32_t(entry.Mode | 0777) << 16);
  }
  // Nothing is written to disk until zip_close. A failure is reported with libzip's message.
  ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

class TransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pid keeps parallel test processes apart, and the counter keeps successive tests in one
    // process apart.
    static std::atomic<int> counter{0};
    const char* tmp = std::getenv("TMPDIR");
    Root = fs::path(tmp && *tmp ? tmp : "/tmp") /
           ("transfer-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Removes anything a previous process with the same pid left behind.
    fs::remove_all(Root);
    Files = Root / "files";
    fs::create_directories(Files);
    ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    // The folder roots are cached, so they must be worked out again after setenv, and before any
    // library or format asks for a user folder.
    InitializeApplicationFolders();
    Captured = std::make_shared<TCapturedLibrary>(Resources, Messenger, Localization);
    Paper = std::make_shared<TPaperLibrary>(Resources, Messenger, Localization);
    Imagestamp = std::make_shared<TImagestampLibrary>(Resources, Messenger, Localization);
    Gradient = std::make_shared<TGradientLibrary>(Resources, Messenger, Preferences, Localization);
    CustomShape = std::make_shared<TCustomShapeLibrary>(Resources, Messenger, Localization);
    Brushes = std::make_shared<TBrushLibrary>(Resources, Messenger);
    // The PBV and ABR formats both write brushes and captured tips. Each of the others serves one
    // library.
    Importer = std::make_shared<TPresetsImporter>(std::vector<std::shared_ptr<IPresetsImporterFormat>>{
        std::make_shared<TPresetsImporterPBVFormat>(Brushes, Captured, Resources, Localization),
        std::make_shared<TPresetsImporterABRFormat>(Brushes, Captured, Localization, Resources),
        std::make_shared<TPresetsImporterCBRFormat>(Captured), std::make_shared<TPresetsImporterPAPFormat>(Paper),
        std::make_shared<TPresetsImporterIMSFormat>(Imagestamp), std::make_shared<TPresetsImporterGRDFormat>(Gradient),
        std::make_shared<TPresetsImporterVSHFormat>(CustomShape)});
    Exporter = std::make_shared<TPresetsExporter>(std::vector<std::shared_ptr<IPresetsExporterFormat>>{
        std::make_shared<TPresetsExporterPBVFormat>(Brushes, Captured, Resources, Localization),
        std::make_shared<TPresetsExporterPAPFormat>(Paper, Localization),
        std::make_shared<TPresetsExporterIMSFormat>(Imagestamp, Localization),
        std::make_shared<TPresetsExporterCBRFormat>(Captured, Localization),
        std::make_shared<TPresetsExporterGRDFormat>(Gradient, Preferences, Localization)});
  }
  void TearDown() override {
    std::error_code error;
    // Uses the error_code overload so that a failed cleanup cannot throw out of TearDown.
    fs::remove_all(Root, error);
  }

  std::string File(const std::string& Name) const { return (Files / Name).string(); }
  fs::path UserData() const { return Root / "data"; }
  // After SetUp this resolves to Root/data/Velvorin/<version folder>/Brushes.
  fs::path BrushesFolder() const { return fs::path(GetUserBrushesFolder()); }
  // Everything in the user data folder outside "Brushes" and "Captured" (which the
  // package import may fill) and outside the files folder of the test.
  std::vector<std::string> OutsideBrushes() const {
    // Lists files that an import left outside the places it may write. Entries outside "data" are
    // reported even when they are folders, while folders inside "data" are skipped.
    std::vector<std::string> result;
    for (const std::string& path : TreeOf(Root)) {
      if (path == "files" || path.rfind("files/", 0) == 0) continue;
      const fs::path p(path);
      // The first component of the relative path, such as "data" for "data/Velvorin/...".
      const std::string first = p.begin()->string();
      if (first != "data") {
        result.push_back(path);
        continue;
      }
      // A substring test, so "/Brushes" or "/Captured" anywhere in the path excludes the entry, at
      // any depth.
      if (path.find("/Brushes") != std::string::npos || path.find("/Captured") != std::string::npos) continue;
      if (fs::is_directory(Root / path)) continue;
      result.push_back(path);
    }
    return result;
  }

  fs::path Root, Files;
  // These services are built when the fixture object is constructed, before SetUp, and every
  // library and format shares them.
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TStandardResources> Resources = std::make_shared<TStandardResources>();
  std::shared_ptr<testing::TPresetLocalization> Localization = std::make_shared<testing::TPresetLocalization>();
  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::shared_ptr<TCapturedLibrary> Captured;
  std::shared_ptr<TPaperLibrary> Paper;
  std::shared_ptr<TImagestampLibrary> Imagestamp;
  std::shared_ptr<TGradientLibrary> Gradient;
  std::shared_ptr<TCustomShapeLibrary> CustomShape;
  std::shared_ptr<TBrushLibrary> Brushes;
  std::shared_ptr<TPresetsImporter> Importer;
  std::shared_ptr<TPresetsExporter> Exporter;
};

}  // namespace velvorin::transfer_testing
