#pragma once
// The "Update" page of the preferences: which releases the updater looks for, and
// whether it checks on its own. A change of the automatic check takes effect after a
// restart; the page's own loading never asks for one.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/interfaces/PreferencesEntry.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace velvorin {

class TUpdatePreferencesFrame : public IPreferencesEntry {
 public:
  using TInject = velvorin::TInject<IPreferences, ILocalization>;
  TUpdatePreferencesFrame(std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ILocalization> Localization);
  ~TUpdatePreferencesFrame() override;

  std::string GetTitle() override;
  QWidget* GetFrame() override { return FFrame; }
  void Initialize(std::shared_ptr<IPreferencesHost> Host) override;
  void Arrange() override;
  void Finalize(bool Apply) override;

  QComboBox* UpdateChannelBox() const { return FUpdateChannelBox; }
  QCheckBox* AutoUpdateBox() const { return FAutoUpdateBox; }

 private:
  void SetRestartNeeded();

  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferencesHost> FHost;
  int FUpdateCount = 0;
  QPointer<QWidget> FFrame;
  QLabel* FLabel = nullptr;
  QComboBox* FUpdateChannelBox = nullptr;
  QCheckBox* FAutoUpdateBox = nullptr;
};

}  // namespace velvorin
