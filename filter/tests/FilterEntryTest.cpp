// Filter.so as the program loads it: its export, the host checks, registration of
// its entries and the other selectors, against recording blocks.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "filter/MosfilHost.h"
#include "filter/tests/FilterTestSupport.h"
#include "platform/TextEncoding.h"
#include "pluginhost/api/PluginApi.h"

namespace velvorin::filter {
namespace {

using namespace velvorin::filter::testing;
namespace fs = std::filesystem;

// Null or empty gives an empty string; reading stops at the first zero unit.
std::string Text(const char16_t* P) {
  std::u16string s;
  while (P != nullptr && *P) s.push_back(*P++);
  return Utf16ToUtf8(s);
}

// What the plug-in told the recording blocks.
struct TRecorder {
  // Every registration and dialog call as one line, in call order, compared verbatim by the tests.
  std::vector<std::string> Calls;
  std::map<std::string, std::string> Settings;
  // Owns the text last returned by Translate or GetString, so the pointer handed out stays valid
  // only until the next such call.
  std::u16string Kept;
  // -1 until SetProperties is called.
  int32_t Properties = -1;
  uint32_t Owner = 0;
};
// One record for the whole test program: the blocks hold plain function pointers, so their lambdas
// cannot capture and reach it as a global; SetUp resets it.
TRecorder Recorder;

// Declared ahead because MainBlock takes its address before its body.
void* GetBlock(int32_t ID);
// Every write of a block is refused with -1.
int32_t SetBlock(int32_t, void*) { return -1; }

// Version 8000 and ID 'V','L' pass the module's host check; the tests show 7999, 9000 and a
// different second ID letter refused.
TPluginHostBlock HostBlock = [] {
  TPluginHostBlock b{};
  b.BlockVersion = 4;
  b.GetID[0] = 'V';
  b.GetID[1] = 'L';
  b.GetVersion = 8000;
  b.GetHandle = 77;
  b.GetMaxDocumentSize = [] { return TPluginSize{25000, 25000}; };
  return b;
}();

TPluginRegisterBlock RegisterBlock = [] {
  TPluginRegisterBlock b{};
  b.BlockVersion = 3;
  b.SetProperties = [](int32_t P) {
    Recorder.Properties = P;
    return 0;
  };
  // Records one line per filter, for example "Filter VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM0
  // Blur/Blur... 51", where 51 is the mask 0x33 of a list with modes 0x210.
  b.RegisterFilter = [](const char* N, const char16_t* Path, const char16_t* Caption, uint32_t Modes) {
    Recorder.Calls.push_back("Filter " + std::string(N) + " " + Text(Path) + "/" + Text(Caption) + " " +
                             std::to_string(Modes));
    return 0;
  };
  b.RegisterAbout = [](const char* N, const char16_t* Caption) {
    Recorder.Calls.push_back("About " + std::string(N) + " " + Text(Caption));
    return 0;
  };
  b.RegisterDummy = [](const char* N) {
    Recorder.Calls.push_back("Dummy " + std::string(N));
    return 0;
  };
  b.RegisterToSelector = [](const char* N, int32_t S) {
    Recorder.Calls.push_back("Selector " + std::string(N) + " " + std::to_string(S));
    return 0;
  };
  return b;
}();

TPluginLanguageBlock LanguageBlock = [] {
  TPluginLanguageBlock b{};
  b.BlockVersion = 2;
  // Answers the text unchanged, so captions appear in recorded calls as the module wrote them.
  b.Translate = [](const char* V) {
    Recorder.Kept = Utf8ToUtf16(V);
    return static_cast<const char16_t*>(Recorder.Kept.c_str());
  };
  b.SetDefaultOwner = [](uint32_t O) {
    Recorder.Owner = O;
    return 0;
  };
  return b;
}();

TPluginDialogsBlock DialogsBlock = [] {
  TPluginDialogsBlock b{};
  b.BlockVersion = 4;
  // The three texts are recorded joined by '|'.
  b.AboutDialog = [](const char16_t* Title, const char16_t* Copyright, const char16_t* Misc) {
    Recorder.Calls.push_back("AboutDialog " + Text(Title) + "|" + Text(Copyright) + "|" + Text(Misc));
    return 0;
  };
  return b;
}();

TPluginSettingsStorageBlock SettingsBlock = [] {
  TPluginSettingsStorageBlock b{};
  b.BlockVersion = 1;
  // A stored value wins; otherwise the default is echoed back through Kept.
  b.GetString = [](const char16_t* Name, const char16_t* Def) {
    auto it = Recorder.Settings.find(Text(Name));
    Recorder.Kept = Utf8ToUtf16(it == Recorder.Settings.end() ? Text(Def) : it->second);
    return static_cast<const char16_t*>(Recorder.Kept.c_str());
  };
  b.SetString = [](const char16_t* Name, const char16_t* Value) {
    Recorder.Settings[Text(Name)] = Text(Value);
    return 0;
  };
  b.GetBool = [](const char16_t* Name, TPLGBool Def) {
    auto it = Recorder.Settings.find(Text(Name));
    // Missing names give the default; a stored "-1" is true and any other stored text false,
    // matching SetBool's "-1" and "0".
    return it == Recorder.Settings.end() ? Def : (it->second == "-1" ? PLG_TRUE : PLG_FALSE);
  };
  b.SetBool = [](const char16_t* Name, TPLGBool Value) {
    Recorder.Settings[Text(Name)] = Value ? "-1" : "0";
    return 0;
  };
  return b;
}();

TPluginPreferencesPageBlock PageBlock = [] {
  TPluginPreferencesPageBlock b{};
  b.BlockVersion = 1;
  b.RegisterPage = [](const char* N, const char16_t* Caption) {
    Recorder.Calls.push_back("Page " + std::string(N) + " " + Text(Caption));
    return 0;
  };
  return b;
}();

// The host, register and dialogs blocks are also held directly; language, settings and page blocks
// are reachable only through GetBlock.
TPluginMainBlock MainBlock{1, &GetBlock, &SetBlock, &HostBlock, &RegisterBlock, &DialogsBlock, 0};

void* GetBlock(int32_t ID) {
  // Unknown IDs get nullptr.
  switch (ID) {
    case PLG_BLOCK_HOST: return &HostBlock;
    case PLG_BLOCK_REGISTER: return &RegisterBlock;
    case PLG_BLOCK_LANGUAGE: return &LanguageBlock;
    case PLG_BLOCK_DIALOGS: return &DialogsBlock;
    case PLG_BLOCK_SETTINGS_STORAGE: return &SettingsBlock;
    case PLG_BLOCK_PREFERENCES_PAGE: return &PageBlock;
    default: return nullptr;
  }
}

class FilterEntryTest : public ::testing::Test {
 protected:
  void* Module = nullptr;
  TPLGMain Main = nullptr;
  fs::path Folder;

  void SetUp() override {
    Module = dlopen(VELVORIN_FILTER_MODULE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Module, nullptr) << dlerror();
    Main = reinterpret_cast<TPLGMain>(dlsym(Module, "PLGMain"));
    ASSERT_NE(Main, nullptr);
    // The globals outlive each test, so the record is cleared and the version that one test
    // changes is restored.
    Recorder = TRecorder{};
    HostBlock.GetVersion = 8000;
    const char* tmp = std::getenv("TMPDIR");
    // A folder per process, stored as setting FilterHostFolder1 so registration scans the fixture
    // modules written into it.
    Folder = fs::path(tmp ? tmp : "/tmp") / ("velvorin-filter-entry-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Recorder.Settings["FilterHostFolder1"] = Folder.string();
  }
  void TearDown() override {
    // Its result is not checked, since OtherSelectors has already quit and a second quit answers
    // failure.
    Main(MosfilPluginName, PLG_SELECTOR_HOST_QUIT, &MainBlock);  // module state back to none
    dlclose(Module);
    std::error_code ec;
    fs::remove_all(Folder, ec);
  }
  void AddModule(const std::string& Name, const std::vector<TFixtureResource>& Resources) {
    // Written as an ELF file whose section holds the resource container, the form the folder scan
    // reads.
    std::ofstream out(Folder / Name, std::ios::binary);
    const std::string bytes = ElfWithSection(Container(Resources));
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
};

TEST_F(FilterEntryTest, ExportsOnlyItsEntry) {
  // The mangled name of TMosfilFilter::Host must stay hidden; only PLGMain is exported with
  // default visibility.
  EXPECT_EQ(dlsym(Module, "_ZN8velvorin6filter13TMosfilFilter4HostEv"), nullptr);
}

TEST_F(FilterEntryTest, HostsOutsideTheVersionRangeOrIdAreRefused) {
  for (int32_t version : {7999, 9000}) {
    HostBlock.GetVersion = version;
    EXPECT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_UNSUPPORTED) << version;
    // Refusal comes before anything is registered.
    EXPECT_TRUE(Recorder.Calls.empty());
  }
  HostBlock.GetVersion = 8999;
  // A version inside the range but a different ID is refused too; the letter is put back so the
  // next check isolates the null block.
  HostBlock.GetID[1] = 'X';
  EXPECT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_UNSUPPORTED);
  HostBlock.GetID[1] = 'L';
  EXPECT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, nullptr), PLG_RESULT_UNSUPPORTED);
}

TEST_F(FilterEntryTest, RegistersItselfItsPageAndEachUsableFilter) {
  // Only the second list registers; the others are dropped, Gray because its modes 0x01 give no
  // colour mode, as the colour-mode table shows.
  AddModule("One.8bf", {{"PIPL", 1, FilterPiPL("No Entry", "Art", false)},
                        {"PIPL", 2, FilterPiPL(" Blur... ", " Blur ", true, 0x210)},
                        {"PIPL", 3, FilterPiPL("Secret", "**hidden**")},
                        {"PIPL", 4, FilterPiPL("Gray", "Zed", true, 0x01)}});
  ASSERT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_OK);
  EXPECT_EQ(Recorder.Properties, 3);
  // Items are numbered by their place in the sorted list, so the Blur filter is ITEM0 and its
  // caption and category lose the outer blanks.
  const std::vector<std::string> expected{
      "Dummy VELVORIN_DEFAULT_EXTENSION_MOSFIL",
      "About VELVORIN_DEFAULT_EXTENSION_MOSFIL 8BF Filter Host...",
      "Selector VELVORIN_DEFAULT_EXTENSION_MOSFIL 11",
      "Page VELVORIN_DEFAULT_EXTENSION_MOSFIL_PREFERENCES Plugins",
      // Sorted: " Blur ", "**hidden**", "Art", "Zed"; only index 0 is usable.
      "Filter VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM0 Blur/Blur... 51",
      "About VELVORIN_DEFAULT_EXTENSION_MOSFIL_ITEM0 Blur..."};
  EXPECT_EQ(Recorder.Calls, expected);
  EXPECT_NE(Recorder.Owner, 0u);
  // A second registration while the host object exists is refused.
  EXPECT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_FAILED);
}

TEST_F(FilterEntryTest, SwitchedOffFindsNothing) {
  AddModule("One.8bf", {{"PIPL", 1, FilterPiPL("Blur", "Blur")}});
  // Read through GetBool, "0" is false: registration still succeeds but lists no filter items.
  Recorder.Settings["FilterHostEnabled"] = "0";
  ASSERT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_OK);
  for (const std::string& call : Recorder.Calls) EXPECT_EQ(call.find("ITEM"), std::string::npos) << call;
}

TEST_F(FilterEntryTest, OtherSelectors) {
  ASSERT_EQ(Main(nullptr, PLG_SELECTOR_REGISTER, &MainBlock), PLG_RESULT_OK);
  // Execute and menu update on the host's own name answer unsupported.
  EXPECT_EQ(Main(MosfilPluginName, PLG_SELECTOR_EXECUTE, &MainBlock), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Main(MosfilPluginName, PLG_SELECTOR_MENU_UPDATE, &MainBlock), PLG_RESULT_UNSUPPORTED);
  EXPECT_EQ(Main(MosfilPreferencesName, PLG_SELECTOR_PREFERENCES_CREATE, &MainBlock), PLG_RESULT_OK);
  EXPECT_EQ(Main(MosfilPluginName, PLG_SELECTOR_ABOUT, &MainBlock), PLG_RESULT_OK);
  EXPECT_EQ(Recorder.Calls.back(),
            "AboutDialog 8BF Filter Host 8.0|ABOUT_DEFAULT_COPYRIGHT|An extension module that runs 8BF image "
            "filters.");
  // The first quit ends the host object; a second finds none and fails.
  EXPECT_EQ(Main(MosfilPluginName, PLG_SELECTOR_HOST_QUIT, &MainBlock), PLG_RESULT_OK);
  EXPECT_EQ(Main(MosfilPluginName, PLG_SELECTOR_HOST_QUIT, &MainBlock), PLG_RESULT_FAILED);
}

TEST(FilterSettingsTest, LoadAndSaveFolders) {
  // Runs the settings code in the test program itself, against the same recording blocks and
  // without loading Filter.so.
  TPluginFilterBlocks blocks;
  blocks.Setup(&MainBlock);
  // Cleared after Setup so no earlier test's settings leak in.
  Recorder = TRecorder{};
  TMosfilHost host;
  host.LoadSettings(blocks);
  EXPECT_TRUE(host.Enabled);
  // With nothing stored, folder 1 falls back to the default filter folder.
  EXPECT_EQ(host.PluginFolders[0], DefaultFilterFolder());
  EXPECT_EQ(host.PluginFolders[1], "");
  // An empty stored folder 1 still reads as the default; folder 3 is taken as stored.
  Recorder.Settings["FilterHostFolder1"] = "";
  Recorder.Settings["FilterHostFolder3"] = "/old/three";
  host.LoadSettings(blocks);
  EXPECT_EQ(host.PluginFolders[0], DefaultFilterFolder());
  EXPECT_EQ(host.PluginFolders[2], "/old/three");

  // Folder 1 equal to the default in other letters is stored empty; a cleared folder 3
  // is stored cleared, so it does not come back.
  std::string upper = DefaultFilterFolder();
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  host.PluginFolders[0] = upper;
  host.PluginFolders[2] = "";
  host.Enabled = false;
  host.SaveSettings(blocks);
  EXPECT_EQ(Recorder.Settings["FilterHostFolder1"], "");
  EXPECT_EQ(Recorder.Settings["FilterHostFolder3"], "");
  EXPECT_EQ(Recorder.Settings["FilterHostEnabled"], "0");
  // A fresh host reads back what was saved: disabled, and folder 3 empty rather than the old path.
  TMosfilHost reloaded;
  reloaded.LoadSettings(blocks);
  EXPECT_FALSE(reloaded.Enabled);
  EXPECT_EQ(reloaded.PluginFolders[2], "");
}

}  // namespace
}  // namespace velvorin::filter
