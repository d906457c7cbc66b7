#pragma once
// The pages plug-ins add to the preferences dialog: one page per page entry a
// plug-in registered, made when the dialog is built. The plug-in fills its page with
// dialog-manager controls when the page is initialised (selector 17), stores its
// settings when the dialog closes with OK (19) and lets go of the page at the end
// (18).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/dialogs/interfaces/PreferencesEntry.h"

class QWidget;

namespace velvorin {

struct TPreferencesPageArea {
  int32_t X1 = 0;
  int32_t Y1 = 0;
  int32_t X2 = 0;
  int32_t Y2 = 0;
};

// One plug-in page as its block sees it.
class IPreferencesPluginFrame {
 public:
  virtual ~IPreferencesPluginFrame() = default;
  // The dialog-manager id of the page's form; -1 while the page is not initialised.
  virtual int32_t GetDlgMgrForm() = 0;
  // The page's bounds in the dialog.
  virtual TPreferencesPageArea GetClientRect() = 0;
  // The page takes over a dialog-manager control made on it.
  virtual void AddControl(void* DMControl) = 0;
  virtual void ShowRestartHint() = 0;
};

class IPreferencesPlugin {
 public:
  virtual ~IPreferencesPlugin() = default;
  // The pages of every registered page entry, parented to Owner.
  virtual std::vector<std::shared_ptr<IPreferencesEntry>> CreateEntries(QWidget* Owner) = 0;
  virtual void ReleaseEntries() = 0;
  // The page of an entry; null when there is none.
  virtual IPreferencesPluginFrame* GetFrame(const std::string& Name) = 0;
};

}  // namespace velvorin
