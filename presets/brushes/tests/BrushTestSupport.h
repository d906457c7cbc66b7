/*
 * Provides the shared fixture and helpers for the brush tests. Each test gets a fresh temporary
 * folder, a recording logger installed as the default, and a messenger whose three brush message
 * kinds are turned into text lines in Messages, in arrival order. It also gets standard resources
 * that sort their listings and count loads. Definition builds a minimal definition text, and
 * ReadText and WriteText move such text to and from disk byte for byte. SetUp must run before any
 * helper, because Path, Shipped, Lines and Listen use the folder, logger and messenger it creates;
 * TearDown installs a fresh default logger and deletes both folders.
 */
#pragma once
// A private folder, a messenger that records the brush messages and a logger that
// records error lines, for the brush library's tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "presets/brushes/BrushId.h"
#include "presets/libraries/PresetId.h"
#include "presets/interfaces/BrushLibrary.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin::brush_testing {

// Reads the file in binary mode, so CRLF line ends come back unchanged for byte-for-byte
// comparisons. A file that cannot be opened yields an empty string.
inline std::string ReadText(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Creates missing parent folders first, so a nested name like "Cat/G.xml" can be written into an
// empty test folder. The trunc flag replaces any earlier content.
inline void WriteText(const std::string& FileName, const std::string& Text) {
  std::filesystem::create_directories(std::filesystem::path(FileName).parent_path());
  std::ofstream(FileName, std::ios::binary | std::ios::trunc) << Text;
}

// A minimal definition naming a variant, with extra items as "entry", "item=value" lines.
inline std::string Definition(const std::string& Name, const std::vector<std::string>& Lines = {}) {
  // Unlike a written file, this text has no byte order mark and no variant-version, which is why
  // readers treat it as a version 5 file. The name is inserted without escaping.
  std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Velvorin 8.0 Brush Definition -->\r\n"
                     "<Velvorin-Brush-Definition>\r\n\t<variant-parameters\r\n\t\tvariant-name=\"" +
                     Name + "\">\r\n\t</variant-parameters>\r\n";
  // Each line becomes its own entry element, even when two lines name the same entry. Tests use
  // this to check that only the first entry of a name is read.
  for (const std::string& line : Lines) {
    const size_t at = line.find(' ');
    // The line is split at its first space. For example, "brush-parameters brush-size=33" gives
    // entry "brush-parameters" and item "brush-size=33", which becomes
    // `\t<brush-parameters\r\n\t\tbrush-size="33">\r\n\t</brush-parameters>\r\n`.
    const std::string entry = line.substr(0, at), item = line.substr(at + 1);
    // Only the first '=' separates the item name from its value, so a value may itself contain
    // '='.
    const size_t eq = item.find('=');
    text += "\t<" + entry + "\r\n\t\t" + item.substr(0, eq) + "=\"" + item.substr(eq + 1) + "\">\r\n\t</" + entry +
            ">\r\n";
  }
  return text + "</Velvorin-Brush-Definition>\r\n";
}

// A category that only lists variants, for the cache.
class TListCategory : public IBrushCategory {
 public:
  // Only Variants carries data. Id is the empty GUID, GetVariant returns null and the setters do
  // nothing.
  explicit TListCategory(TBrushVariantList List) : FList(std::move(List)) {}
  TGUID Id() override { return {}; }
  std::string GetName() override { return "List"; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return false; }
  const TBrushVariantList& Variants() override { return FList; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID&) override { return nullptr; }
  TGUID GetActiveVariant() override { return {}; }
  void SetActiveVariant(const TGUID&) override {}

 private:
  TBrushVariantList FList;
};

// Standard resources that count the files handed out, so a test sees whether a
// definition was parsed, and list folders and files of the disk in name order, as
// they are listed from the resources container.
class TCountingResources : public TStandardResources {
 public:
  // The base listing is sorted so that tests which depend on order see the same order on every
  // disk.
  std::vector<std::string> GetFiles(const std::string& Folder, const std::string& Pattern) override {
    auto files = TStandardResources::GetFiles(Folder, Pattern);
    std::sort(files.begin(), files.end());
    return files;
  }
  std::vector<std::string> GetFolders(const std::string& Folder) override {
    auto folders = TStandardResources::GetFolders(Folder);
    std::sort(folders.begin(), folders.end());
    return folders;
  }
  // Every call counts, whether or not the file exists, so a test can compare Loads before and
  // after an operation.
  std::unique_ptr<std::istream> Load(const std::string& FileName) override {
    ++Loads;
    return TStandardResources::Load(FileName);
  }
  int Loads = 0;
};

class BrushTest : public ::testing::Test {
 protected:
  // The recording logger is installed before the folders and messenger are made, so lines logged
  // during setup are recorded too.
  void SetUp() override {
    Logger = new TRecordingLogger();
    TTesselLogger::SetDefault(Logger);
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp replaces the six X's in place with a
    // unique suffix and creates the folder.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/brushes-XXXXXX";
    // On failure ASSERT_NE ends SetUp here, and the test body is then not run.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Dir = pattern;
    Messenger = std::make_shared<TMessenger>();
    Resources = std::make_shared<TCountingResources>();
    // Subscriptions are made per test on a fresh messenger, so Messages only holds what this test
    // caused.
    Listen<TBrushVariantChangedMessage>("variant");
    Listen<TBrushCategoryChangedMessage>("category");
    Listen<TBrushLibraryActiveChangedMessage>("active");
  }
  void TearDown() override {
    // A new default logger replaces the recording one before the folders go, so nothing logs into
    // a finished test's recorder.
    TTesselLogger::SetDefault(new TTesselDefaultLogger());
    std::filesystem::remove_all(Dir);
    if (!ShippedDir.empty()) std::filesystem::remove_all(ShippedDir);
  }

  // A folder inside the standard folder, where files count as shipped (read-only).
  std::string Shipped(const std::string& Name) {
    // The shipped folder is made at most once per test and reused for later names, so several
    // shipped files share one folder.
    if (ShippedDir.empty()) {
      std::filesystem::create_directories(GetStandardFolder());
      std::string pattern = GetStandardFolder() + "/shipped-XXXXXX";
      if (mkdtemp(pattern.data())) ShippedDir = pattern;
    }
    return ShippedDir + "/" + Name;
  }

  std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
  // Snapshot is taken at each call, so lines logged later are seen by the next call.
  std::vector<std::string> Lines() { return Logger->Snapshot(); }
  bool Logged(const std::string& Text) {
    for (const std::string& line : Lines())
      if (line.find(Text) != std::string::npos) return true;
    return false;
  }

  template <class TMsg>
  void Listen(const std::string& Kind) {
    // Kind and this are captured by value. Each message is recorded as "kind ValueA ValueB", for
    // example "variant {id} 2" for a variant change whose content value is 2.
    Messenger->Subscribe<TMsg>(MakeListener<TMsg>([this, Kind](const void*, const TMsg& M) {
      Messages.push_back(Kind + " " + IdToString(M.ValueA()) + " " + Describe(M.ValueB()));
    }));
  }
  // The GUID overload is chosen over the template for TGUID arguments, because a non-template
  // exact match wins. Other values of enumeration type print as their integer.
  static std::string Describe(const TGUID& Value) { return IdToString(Value); }
  template <class TEnum>
  static std::string Describe(TEnum Value) {
    return std::to_string(static_cast<int>(Value));
  }

  // Points to the logger installed in SetUp. Lines reads it through Snapshot.
  TRecordingLogger* Logger = nullptr;
  std::string Dir;
  std::string ShippedDir;
  std::shared_ptr<TMessenger> Messenger;
  std::shared_ptr<TCountingResources> Resources;
  std::vector<std::string> Messages;
};

}  // namespace velvorin::brush_testing
