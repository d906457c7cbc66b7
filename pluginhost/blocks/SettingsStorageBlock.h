#pragma once
// Block 4004, the settings storage block: named integers, texts and Booleans kept
// for plug-ins in "Plugin Settings.xml" in the user data folder, read at the first
// access of a call and written at its end when a value changed. Names are compared
// exactly; a name that appears twice in the file keeps its last value; names that
// cannot stand as attribute names are refused.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

// Whether Name can be stored: not empty, at most 256 bytes, no blank, control or
// markup character.
bool IsPluginSettingName(const std::string& Name);

class TPluginSettingsStorageBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer>;
  // FileName empty: "Plugin Settings.xml" in the user data folder.
  explicit TPluginSettingsStorageBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                                              std::string FileName = {});
  ~TPluginSettingsStorageBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  // Writes the call's changes, then forgets them.
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_SETTINGS_STORAGE; }
  void* BlockPtr() override { return &FBlock; }

  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  // The stored text, empty when Name is not stored.
  std::string GetValue(const std::string& Name);
  void SetValue(const std::string& Name, const std::string& Value);

 private:
  void Load();
  std::string FileName() const;

  alignas(8) TPluginSettingsStorageBlock FBlock{};
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::string FFileName;
  std::mutex FLock;
  std::map<std::string, std::string> FSettings;
  bool FLoaded = false;
  bool FModified = false;
};

}  // namespace velvorin
