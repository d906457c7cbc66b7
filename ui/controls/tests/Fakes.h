#pragma once
// Stand-ins for the services the control set reads: preferences, localization,
// standard resources and the quick-info frame.
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"
#include "ui/controls/interfaces/QuickInfo.h"

namespace velvorin::testing {

class TFakePreferences : public IPreferences, public IStartupPreferences {
 public:
  std::map<TPreferencesEntry, TValue> Values;
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry entry) override {
    auto it = Values.find(entry);
    return it == Values.end() ? TValue() : it->second;
  }
  void SetValue(TPreferencesEntry entry, const TValue& value) override { Values[entry] = value; }
};

// Translates "Text" to "Text@<source>" so the context of each call shows.
class TFakeLocalization : public ILocalization {
 public:
  std::vector<uint32_t> Sources;
  void Initialize() override {}
  int32_t LanguageCode() override { return 1; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& input, uint32_t source) override {
    Sources.push_back(source);
    return input + "@" + std::to_string(source);
  }
  std::string TranslateText(const std::string& input) override { return input; }
  std::string TranslatePreset(const std::string& input) override { return "P:" + input; }
};

// Files held in memory by full path.
class TFakeStandardResources : public IStandardResources {
 public:
  std::map<std::string, std::string> Files;
  std::vector<std::string> Loaded;
  void Initialize(const std::string&) override {}
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& fileName) override { return Files.count(fileName) > 0; }
  std::unique_ptr<std::istream> Load(const std::string& fileName) override {
    auto it = Files.find(fileName);
    if (it == Files.end()) return nullptr;
    Loaded.push_back(fileName);
    return std::make_unique<std::istringstream>(it->second);
  }
  bool Copy(const std::string&, const std::string&) override { return false; }
};

class TFakeQuickInfoFrame : public IQuickInfoFrame {
 public:
  std::vector<std::string> Calls;
  void Show(TQuickInfoPosition position, const std::string& text) override {
    Calls.push_back("Show " + std::to_string(int(position)) + " " + text);
  }
  void Update(const std::string& text) override { Calls.push_back("Update " + text); }
  void Hide() override { Calls.push_back("Hide"); }
};

}  // namespace velvorin::testing
