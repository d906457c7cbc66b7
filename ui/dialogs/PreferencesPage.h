#pragma once
// A preferences page described by its rows: each row is a control bound to one
// preference entry, with the way its value converts, whether a change needs a
// restart, and where it sits. The page loads every row in Initialize, writes them in
// Finalize when applied, and lines up labels and controls in Arrange. Pages with
// more behaviour add their own rows of loading and writing in the same order.
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"
#include "ui/dialogs/interfaces/PreferencesEntry.h"

namespace velvorin {

class TQDLCheckBox;
class TQDLComboBox;
class TQDLComboTrackBar;
class TQDLEdit;
class TQDLLabel;

// An item of a drop-down box and the value it stands for: an enumeration member's
// name, "true" or "false" for a Boolean preference.
struct TChoice {
  const char* Text;
  const char* Member;
};

class TPreferencesPage : public IPreferencesEntry {
 public:
  static constexpr int FrameWidth = 482, FrameHeight = 341;

  TPreferencesPage(const char* Name, const char* Title, std::shared_ptr<IPreferences> Preferences,
                   std::shared_ptr<ILocalization> Localization);
  ~TPreferencesPage() override;

  std::string GetTitle() override;
  QWidget* GetFrame() override { return FFrame; }
  void Initialize(std::shared_ptr<IPreferencesHost> Host) override;
  void Arrange() override;
  void Finalize(bool Apply) override;

  // A named control of the page (tests and the dialog's person-like use).
  template <class T>
  T* Control(const char* Name) const {
    return FFrame ? FFrame->findChild<T*>(QString::fromLatin1(Name)) : nullptr;
  }
  bool Updating() const { return FUpdateCount != 0; }

 protected:
  // The rows, top to bottom. Check boxes added with a column share one grid row.
  TQDLComboBox* AddCombo(const char* Name, const char* Label, std::vector<TChoice> Choices, TPreferencesEntry Entry,
                         bool Restart, int DefaultIndex = 0);
  TQDLCheckBox* AddCheck(const char* Name, const char* Text, TPreferencesEntry Entry, bool Restart, int Column = -1);
  // A check box with a box beside it: unchecked stores "None", checked the item's member.
  TQDLComboBox* AddCheckCombo(const char* CheckName, const char* Text, const char* ComboName,
                              std::vector<TChoice> Choices, TPreferencesEntry Entry, bool Restart);
  TQDLComboTrackBar* AddNumber(const char* Name, const char* Label, TPreferencesEntry Entry, int Min, int Max,
                               bool Restart, const char* Suffix = nullptr);
  // The same over the whole range the preference may hold.
  TQDLComboTrackBar* AddNumber(const char* Name, const char* Label, TPreferencesEntry Entry, bool Restart,
                               const char* Suffix = nullptr);
  TQDLEdit* AddFolder(const char* Name, const char* ButtonName, const char* Label, TPreferencesEntry Entry,
                      bool Restart);
  // A check box for a Boolean entry with a drop-down for another entry beside it,
  // enabled while the box is checked.
  TQDLComboBox* AddCheckAndCombo(const char* CheckName, const char* Text, TPreferencesEntry CheckEntry,
                                 const char* ComboName, std::vector<TChoice> Choices, TPreferencesEntry ComboEntry,
                                 bool Restart);
  QWidget* AddButton(const char* Name, const char* Text, std::function<void()> Click);
  void AddSeparator();
  // A row of loading and writing with no control of its own.
  void AddBinding(std::function<void()> Load, std::function<void()> Store);
  // A label and a control placed by the caller in the label column.
  TQDLLabel* AddLabelRow(const char* Name, const char* Label, QWidget* Control, int Height = 22);
  // Labels lined up with their controls in Arrange, as one group.
  void ArrangeGroup(std::vector<QWidget*> Labels, std::vector<QWidget*> Controls, int Options = 1);

  std::string _(const std::string& Text) const;
  void SetRestartNeeded();
  // Runs Work with the update counter raised.
  void Quietly(const std::function<void()>& Work);
  // Refreshes the enabling of dependent controls.
  void Enable();
  QWidget* Frame() const { return FFrame; }
  int NextTop() const { return FTop; }

  std::shared_ptr<IPreferences> FPreferences;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IPreferencesHost> FHost;
  // The folder dialog of the browse buttons; null leaves them without effect.
  std::shared_ptr<IDialogs> FDialogs;
  int FUpdateCount = 0;
  // Dependent controls refreshed after loading and on changes.
  std::vector<std::function<void()>> FEnablers;

 private:
  struct TBinding {
    std::function<void()> Load;
    std::function<void()> Store;
  };
  struct TArrangeGroup {
    std::vector<QWidget*> Labels;
    std::vector<QWidget*> Controls;
    int Options;
  };

  const char* FTitle;
  QPointer<QWidget> FFrame;
  std::vector<TBinding> FBindings;
  std::vector<TArrangeGroup> FGroups;
  int FTop = 0;
  bool FGridRowOpen = false;
};

// Reads a text preference, "" when it holds another kind.
std::string PreferenceText(IPreferences& Preferences, TPreferencesEntry Entry);

}  // namespace velvorin
