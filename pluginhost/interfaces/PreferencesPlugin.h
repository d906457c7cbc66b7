#pragma once
// Pages of the preferences dialog that plug-ins fill through the dialog manager. A
// plug-in registers a page entry (block 4010); the preferences dialog asks for one page
// per entry when it is made, and the block reaches a page by its entry name while the
// dialog is open.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tessel/Types.h"

class QWidget;

namespace velvorin {

// The menu path that marks a registry entry as a plug-in's preferences page; the
// entry's menu item is the page's title.
inline constexpr const char* PluginPreferencesPagePath = "PreferencesPage";

// One plug-in's page as the preferences dialog drives it (main thread).
class IPluginPreferencesPage {
 public:
  virtual ~IPluginPreferencesPage() = default;
  virtual std::string GetTitle() = 0;
  // The page's frame, owned by the page.
  virtual QWidget* GetFrame() = 0;
  // The plug-in builds its controls now; RestartNeeded tells the dialog that a change
  // takes effect at the next start.
  virtual void Initialize(std::function<void()> RestartNeeded) = 0;
  // The plug-in stores its settings when Apply, then lets go of the page.
  virtual void Finalize(bool Apply) = 0;
};

// What block 4010 reaches of a page.
class IPreferencesPluginFrame {
 public:
  virtual ~IPreferencesPluginFrame() = default;
  // The dialog-manager pointer of the page's form (the form argument of the New
  // functions of block 9999); all bits set while the page is not initialised.
  virtual void* GetDlgMgrForm() = 0;
  // The frame's bounds in its parent.
  virtual TRect GetClientRect() = 0;
  // The page takes over a control made on its form: it lives as long as the page.
  virtual void AddControl(void* Control) = 0;
  virtual void ShowRestartHint() = 0;
};

class IPreferencesPlugin {
 public:
  virtual ~IPreferencesPlugin() = default;
  // One page per page entry of the plug-in registry, made anew for each dialog.
  virtual std::vector<std::shared_ptr<IPluginPreferencesPage>> CreateEntries() = 0;
  virtual void ReleaseEntries() = 0;
  // The page of the entry Name while the dialog is open; null otherwise.
  virtual std::shared_ptr<IPreferencesPluginFrame> GetFrame(const std::string& Name) = 0;
};

}  // namespace velvorin
