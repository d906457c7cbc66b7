#pragma once
// The preferences pages of plug-ins: a page frame per registered page entry, whose
// form is a dialog-manager form standing for the page, so controls a plug-in makes
// for the page land on it. The page owns those controls from its first selector (17)
// to its last (18), across the plug-in calls in between.
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"

class QWidget;

namespace velvorin {

class TPluginDlgMgrSession;
class TPluginRegistryItem;

// The page's frame size the plug-ins lay out for.
inline constexpr int PluginPreferencesPageWidth = 482;
inline constexpr int PluginPreferencesPageHeight = 341;

class TPluginPreferencesFrame : public IPreferencesEntry, public IPreferencesPluginFrame {
 public:
  TPluginPreferencesFrame(QWidget* Owner, std::string Name, std::string Title, std::shared_ptr<IPluginHost> Host,
                          TPluginDlgMgrSession* Session);
  ~TPluginPreferencesFrame() override;

  std::string GetTitle() override { return FTitle; }
  QWidget* GetFrame() override;
  void Initialize(std::shared_ptr<IPreferencesHost> Host) override;
  void Arrange() override {}
  void Finalize(bool Apply) override;

  int32_t GetDlgMgrForm() override { return FDlgMgrForm; }
  TPreferencesPageArea GetClientRect() override;
  void AddControl(void* DMControl) override;
  void ShowRestartHint() override;

 private:
  void ReleaseControls();

  std::string FName;
  std::string FTitle;
  QPointer<QWidget> FFrame;
  std::shared_ptr<IPreferencesHost> FHost;
  std::shared_ptr<IPluginHost> FPluginHost;
  TPluginDlgMgrSession* FSession = nullptr;
  int32_t FDlgMgrForm = -1;
  std::vector<int32_t> FPluginControls;
};

class TPreferencesPlugin : public IPreferencesPlugin {
 public:
  // The plug-in host is looked up when the dialog asks: the host's blocks depend on
  // this service, so it cannot be built with it.
  using TInject = velvorin::TInject<TContainer>;
  explicit TPreferencesPlugin(std::shared_ptr<TContainer> Container);

  std::vector<std::shared_ptr<IPreferencesEntry>> CreateEntries(QWidget* Owner) override;
  void ReleaseEntries() override { FFrames.clear(); }
  IPreferencesPluginFrame* GetFrame(const std::string& Name) override;

  // For tests without a container.
  void SetHost(std::shared_ptr<IPluginHost> Host) { FHost = std::move(Host); }

 private:
  std::weak_ptr<TContainer> FContainer;
  std::shared_ptr<IPluginHost> FHost;
  std::map<std::string, std::shared_ptr<TPluginPreferencesFrame>> FFrames;
};

}  // namespace velvorin
