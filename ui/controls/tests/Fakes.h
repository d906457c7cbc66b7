/*
 * Implements the preference, localization, resource and quick-info interfaces in memory, with
 * public fields a test can fill beforehand and read back afterwards. Each class records what it
 * was asked: the sources passed to translation, the files actually loaded, and a text line per
 * quick-info call. Assertions can therefore check call order and arguments directly. Nothing
 * reaches the disk; load, save and copy calls only return fixed results.
 */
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
#include "workspace/interfaces/QuickInfo.h"

namespace velvorin::testing {

class TFakePreferences : public IPreferences, public IStartupPreferences {
 public:
  // Entries a test seeds or reads back; GetValue returns a default TValue for any entry not in the
  // map.
  std::map<TPreferencesEntry, TValue> Values;
  // Reports success without reading any file, so Values stays exactly as the test set it.
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    auto it = Values.find(Entry);
    return it == Values.end() ? TValue() : it->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
};

// Translates "Text" to "Text@<source>" so the context of each call shows.
class TFakeLocalization : public ILocalization {
 public:
  // Every source handed to Translate, in call order, duplicates included.
  std::vector<uint32_t> Sources;
  void Initialize() override {}
  int32_t LanguageCode() override { return 1; }
  std::string LanguageFile() override { return {}; }
  std::string Translate(const std::string& Input, uint32_t Source) override {
    Sources.push_back(Source);
    // For example, "OK" with source 7 comes back as "OK@7".
    return Input + "@" + std::to_string(Source);
  }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return "P:" + Input; }
};

// Files held in memory by full path.
class TFakeStandardResources : public IStandardResources {
 public:
  std::map<std::string, std::string> Files;
  // Only paths that Load found are appended; a missing path returns nullptr and leaves this list
  // unchanged.
  std::vector<std::string> Loaded;
  void Initialize(const std::string&) override {}
  void Release() override {}
  std::vector<std::string> GetFiles(const std::string&, const std::string&) override { return {}; }
  std::vector<std::string> GetFolders(const std::string&) override { return {}; }
  bool Exists(const std::string& FileName) override { return Files.count(FileName) > 0; }
  std::unique_ptr<std::istream> Load(const std::string& FileName) override {
    auto it = Files.find(FileName);
    if (it == Files.end()) return nullptr;
    Loaded.push_back(FileName);
    return std::make_unique<std::istringstream>(it->second);
  }
  bool Copy(const std::string&, const std::string&) override { return false; }
};

class TFakeQuickInfoFrame : public IQuickInfoFrame {
 public:
  std::vector<std::string> Calls;
  void Show(TQuickInfoPosition Position, const std::string& Text) override {
    // The position is written as its integer value, e.g. "Show 2 Hint" for a position whose value
    // is 2.
    Calls.push_back("Show " + std::to_string(int(Position)) + " " + Text);
  }
  void Update(const std::string& Text) override { Calls.push_back("Update " + Text); }
  void Hide() override { Calls.push_back("Hide"); }
};

}  // namespace velvorin::testing
