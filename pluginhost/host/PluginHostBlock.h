#pragma once
// Block 1000, the host block: who the host is and its everyday services (colours,
// the call's caption, per-filter parameter memory, progress, colour selector, window
// and screen, preferences). Refilled at every call set-up.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/api/PluginApi.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "pluginhost/interfaces/PluginHostUserInterface.h"

namespace velvorin {

class ILocalization;
class IPreferences;

class IPluginHostBlockHelper {
 public:
  virtual ~IPluginHostBlockHelper() = default;
  virtual uint64_t GetApplicationHandle() = 0;
  virtual int32_t GetHostVersion() = 0;
  virtual std::string GetProgressText() = 0;
};

// "%d.%d%d" of major, minor and release read as a number, times 1000 and rounded:
// 8.1.0 gives 8100.
int32_t HostVersionNumber(int32_t Major, int32_t Minor, int32_t Release);

class TPluginHostBlockHelper : public IPluginHostBlockHelper {
 public:
  using TInject = velvorin::TInject<IPluginHostSession, ILocalization, TArrayOf<IPluginHostUserInterface>>;
  TPluginHostBlockHelper(std::shared_ptr<IPluginHostSession> Session, std::shared_ptr<ILocalization> Localization,
                         std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface);

  uint64_t GetApplicationHandle() override;
  int32_t GetHostVersion() override;
  std::string GetProgressText() override;

 private:
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPluginHostUserInterface> FUserInterface;  // null when there is none
};

class TPluginHostBlockFactory : public IPluginHostBlock {
 public:
  using TInject = velvorin::TInject<IPluginHostStringBuffer, IPluginHostFilterData, IPreferences,
                                    IPluginHostBlockHelper, TArrayOf<IPluginHostUserInterface>>;
  TPluginHostBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer,
                          std::shared_ptr<IPluginHostFilterData> FilterData, std::shared_ptr<IPreferences> Preferences,
                          std::shared_ptr<IPluginHostBlockHelper> HostHelper,
                          std::vector<std::shared_ptr<IPluginHostUserInterface>> UserInterface);
  ~TPluginHostBlockFactory() override;

  void Initialize(const std::shared_ptr<IPluginHostSession>& Session) override;
  void Clear() override;
  int32_t BlockId() override { return PLG_BLOCK_HOST; }
  void* BlockPtr() override { return &FBlock; }

  // What the block functions reach through the process-wide reference.
  std::shared_ptr<IPluginHostSession> Session() const { return FSession; }
  IPluginHostStringBuffer& StringBuffer() { return *FStringBuffer; }
  IPluginHostFilterData& FilterData() { return *FFilterData; }
  IPreferences& Preferences() { return *FPreferences; }
  IPluginHostBlockHelper& HostHelper() { return *FHostHelper; }
  IPluginHostUserInterface& UserInterface();
  bool ProgressShown = false;

  static TPluginHostBlockFactory* Instance();

 private:
  alignas(8) TPluginHostBlock FBlock{};  // aligned, though plug-ins read it as packed
  std::shared_ptr<IPluginHostSession> FSession;
  std::shared_ptr<IPluginHostStringBuffer> FStringBuffer;
  std::shared_ptr<IPluginHostFilterData> FFilterData;
  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<IPluginHostBlockHelper> FHostHelper;
  std::shared_ptr<IPluginHostUserInterface> FUserInterface;
};

}  // namespace velvorin
