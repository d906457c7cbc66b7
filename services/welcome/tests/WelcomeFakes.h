#pragma once
// What the welcome service reads besides its messages, for tests: files straight from
// disk, preferences that hold nothing and a window that records what it was asked to show.
#include <filesystem>
#include <fstream>
#include <memory>

#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"
#include "ui/mainwindow/interfaces/WelcomeMessageForm.h"

namespace velvorin::testing {

// Reads files straight from disk, as the resources service does for files outside its container.
class TDiskResources : public IStandardResources {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& F) override { return std::filesystem::exists(F); }
  std::unique_ptr<std::istream> Load(const std::string& F) override {
    return std::make_unique<std::ifstream>(F, std::ios::binary);
  }
  bool Copy(const std::string&, const std::string&) override { return false; }
};

class TNoPreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry) override { return TValue(); }
  void SetValue(TPreferencesEntry, const TValue&) override {}
};

// Shows nothing; counts the messages it was given.
class TCountingWelcomeWindow : public IWelcomeMessageForm {
 public:
  bool Show(const TVLWelcomeMessage&, bool, bool&, std::string&) override {
    ++Shown;
    return true;
  }
  int Shown = 0;
};

}  // namespace velvorin::testing
