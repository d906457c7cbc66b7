#pragma once
// What the welcome service reads besides its messages, for tests: files straight from
// disk and preferences that hold nothing.
#include <filesystem>
#include <fstream>
#include <memory>

#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"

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

}  // namespace velvorin::testing
