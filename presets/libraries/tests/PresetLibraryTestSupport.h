#pragma once
// What the gradient and custom shape library tests share: a localization that
// translates shipped preset names, a messenger that counts, and private folders.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Folders.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"
#include "services/interfaces/Localization.h"

namespace velvorin::testing {

class TPresetLocalization : public ILocalization {
 public:
  void Initialize() override {}
  int32_t LanguageCode() override { return 1031; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& input, uint32_t) override { return input; }
  std::string TranslateText(const std::string& input) override { return input; }
  std::string TranslatePreset(const std::string& input) override {
    const auto found = Presets.find(input);
    return found == Presets.end() ? input : found->second;
  }
  std::map<std::string, std::string> Presets;
};

// Counts the messages of one class by their second value (or all of them).
template <class TMsg>
class TMessageCounter {
 public:
  explicit TMessageCounter(IMessenger& Messenger) {
    Messenger.SubscribeToMessage(MessageClassOf<TMsg>(), MakeListener<TMsg>([this](const void*, const TMsg& m) {
                                   Received.push_back(m);
                                 }));
  }
  std::vector<TMsg> Received;
};

class PresetFolderTest : public ::testing::Test {
 protected:
  // Tests run side by side in processes of their own: each gets its own user data.
  void SetUp() override {
    const char* tmp = std::getenv("TMPDIR");
    Root = std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / ("presets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Root);
    Folder = Root / "files";
    std::filesystem::create_directories(Folder);
    ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
    InitializeApplicationFolders();
  }
  void TearDown() override { std::filesystem::remove_all(Root); }
  std::vector<uint8_t> Bytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path Root, Folder;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TStandardResources> Resources = std::make_shared<TStandardResources>();
  std::shared_ptr<TPresetLocalization> Localization = std::make_shared<TPresetLocalization>();
};

inline TGUID TestId(uint32_t n) {
  TGUID id;
  id.D1 = 0x12345678;
  id.D2 = uint16_t(n);
  id.D4[0] = uint8_t(n);
  return id;
}

}  // namespace velvorin::testing
