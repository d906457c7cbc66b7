#pragma once
// What the gradient and custom shape library tests add to the shared preset test
// support: a messenger that counts and private folders.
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
#include "presets/libraries/tests/PresetTestSupport.h"
#include "services/ApplicationFolders.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"

namespace velvorin::testing {

// Counts the messages of one class by their second value (or all of them).
template <class TMsg>
class TMessageCounter {
 public:
  explicit TMessageCounter(IMessenger& Messenger) {
    Messenger.SubscribeToMessage(MessageClassOf<TMsg>(), MakeListener<TMsg>([this](const void*, const TMsg& M) {
                                   Received.push_back(M);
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

  std::filesystem::path Root, Folder;
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TStandardResources> Resources = std::make_shared<TStandardResources>();
  std::shared_ptr<TPresetLocalization> Localization = std::make_shared<TPresetLocalization>();
};

}  // namespace velvorin::testing
