#pragma once
// The preferences dialog: the page list on the left, the active page beside it, and
// the hint that a confirmed change takes effect at the next start. Pages read their
// values when the dialog is made and write them only when it closes with OK; then
// one message tells the program that the preferences changed.
#include <memory>
#include <utility>
#include <vector>

#include "platform/Container.h"
#include "services/Log.h"
#include "ui/dialogs/DialogForm.h"
#include "ui/dialogs/interfaces/Forms.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"
#include "ui/dialogs/interfaces/PreferencesEntry.h"

namespace velvorin {

class IMessenger;
class TQDLListBox;

class TPreferencesForm : public TDialogForm {
  Q_OBJECT
 public:
  static constexpr int ClientWidth = 782, ClientHeight = 357;

  // Pages: the program's own in order, the Update page and plug-in pages from the
  // container (registered under IPreferencesEntry), Advanced last.
  TPreferencesForm(std::shared_ptr<TContainer> Container, QWidget* Parent = nullptr);
  ~TPreferencesForm() override;

  int ActiveEntry() const { return FActiveEntry; }
  int EntryCount() const { return int(FEntries.size()); }
  IPreferencesEntry* Entry(int Index) const { return FEntries[size_t(Index)].first.get(); }
  bool Arranged(int Index) const { return FEntries[size_t(Index)].second; }
  bool RestartHintVisible() const;
  TQDLListBox* NavigationListBox() const { return FNavigationListBox; }

  void ShowEntry(int Index);
  void BackBtnClick();
  void NextBtnClick();
  void NavigationListBoxChange();
  void SetRestartNeeded();

  // The restart hint kept for later openings in this run.
  static bool& RememberedRestartHint();

 private:
  void Navigate(int Index);

  std::shared_ptr<IMessenger> FMessenger;
  // Makes the pages plug-ins registered.
  std::shared_ptr<IPreferencesPlugin> FPreferencesPlugin;
  std::vector<std::pair<std::shared_ptr<IPreferencesEntry>, bool>> FEntries;
  int FActiveEntry = -1;
  TQDLListBox* FNavigationListBox;
  QWidget* FEntryLayout;
  QWidget* FMessageLayout;
};

class TPreferencesFormAccess : public IPreferencesForm {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TPreferencesFormAccess(std::shared_ptr<TContainer> Container) : FContainer(Container) {}
  void Show() override;

 private:
  using Log = TLog<TPreferencesFormAccess>;
  std::weak_ptr<TContainer> FContainer;
};

}  // namespace velvorin
