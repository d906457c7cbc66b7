#pragma once
// A page of the preferences dialog and the dialog as its host.
#include <memory>
#include <string>

class QWidget;

namespace velvorin {

// Where a page's fields start right of their labels, in the page's coordinates; every
// page, the program's and those registered from other folders, keeps to it.
inline constexpr int PreferencesFieldLeft = 170;

class IPreferencesHost {
 public:
  virtual ~IPreferencesHost() = default;
  // The changed settings take effect only after a restart.
  virtual void SetRestartNeeded() = 0;
};

class IPreferencesEntry {
 public:
  virtual ~IPreferencesEntry() = default;
  virtual std::string GetTitle() = 0;
  // The page's frame, owned by the page.
  virtual QWidget* GetFrame() = 0;
  // Loads the controls.
  virtual void Initialize(std::shared_ptr<IPreferencesHost> host) = 0;
  virtual void Arrange() = 0;
  // Stores the controls when apply is true.
  virtual void Finalize(bool apply) = 0;
};

}  // namespace velvorin
