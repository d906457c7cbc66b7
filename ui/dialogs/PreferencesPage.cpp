/*
 * Builds preferences pages row by row. Each Add method creates its controls on the page's frame at
 * the running top position FTop, records an arrange group for later alignment, and stores a pair
 * of load and store closures. Initialize runs every load closure and then the enablers, Finalize
 * runs every store closure only when the dialog is confirmed, and Arrange lines up the recorded
 * groups. FUpdateCount is raised by Quietly around loading, storing and button work, and the
 * change handlers check it, so only user edits ask the host for a restart. Rows have to be added
 * before Initialize, because binding order is load order.
 */
#include "ui/dialogs/PreferencesPage.h"

#include <QComboBox>
#include <QPushButton>
#include <cmath>

#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Edit.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Separator.h"
#include "ui/dialogs/DialogForm.h"

namespace velvorin {

using namespace DialogMetrics;

namespace {

// FieldLeft is where controls start beside their labels, ControlWidth is the width given to a
// control that has no usable width of its own, and ColumnWidth is one check-box grid column, so
// column 1 starts at x 240.
constexpr int FieldLeft = PreferencesFieldLeft, ControlWidth = 200, ColumnWidth = 240;

// Returns the position of the first choice whose Member equals Member, ignoring case, or Default
// when none matches; e.g. members Nearest, Linear with stored "linear" give 1, and an unlisted
// stored name gives Default.
int IndexOfMember(const std::vector<TChoice>& Choices, const std::string& Member, int Default) {
  for (size_t i = 0; i < Choices.size(); ++i)
    if (QString::fromStdString(Member).compare(QLatin1String(Choices[i].Member), Qt::CaseInsensitive) == 0)
      return int(i);
  return Default;
}

// Only the first member is tested, and an empty list is not Boolean.
bool IsBooleanChoice(const std::vector<TChoice>& Choices) {
  return !Choices.empty() && (std::string(Choices[0].Member) == "true" || std::string(Choices[0].Member) == "false");
}

}  // namespace

// GetValueAs is given "" as its default, so a missing entry or one of another kind reads as "".
std::string PreferenceText(IPreferences& Preferences, TPreferencesEntry Entry) {
  return Preferences.GetValueAs<std::string>(Entry, "");
}

// The frame has no parent and the fixed page size; controls added later are parented to it, and
// GetFrame hands it out.
TPreferencesPage::TPreferencesPage(const char* Name, const char* Title, std::shared_ptr<IPreferences> Preferences,
                                   std::shared_ptr<ILocalization> Localization)
    : FPreferences(std::move(Preferences)), FLocalization(std::move(Localization)), FTitle(Title), FFrame(new QWidget()) {
  FFrame->setObjectName(QString::fromLatin1(Name));
  FFrame->resize(FrameWidth, FrameHeight);
}

// FFrame is a QPointer, so a frame already destroyed elsewhere gives null here and the delete does
// nothing; otherwise the frame goes with every control parented to it.
TPreferencesPage::~TPreferencesPage() { delete FFrame.data(); }

// The untranslated title is kept and translated on each call.
std::string TPreferencesPage::GetTitle() { return _(FTitle); }

// Once the frame is gone the text is returned untranslated, because Translate is given the frame.
std::string TPreferencesPage::_(const std::string& Text) const {
  return FFrame ? TFormHelper::Translate(FFrame, Text) : Text;
}

// Handlers test FUpdateCount != 0, so anything Work sets on the page's controls is treated as a
// programmatic change rather than a user edit.
void TPreferencesPage::Quietly(const std::function<void()>& Work) {
  const TUpdateGuard guard(FUpdateCount);
  Work();
}

// Ignored while the page is updating its own controls, so loading values, applying a preset or
// converting a unit flags no restart; also ignored until Initialize has supplied a host.
void TPreferencesPage::SetRestartNeeded() {
  if (FUpdateCount != 0 || !FHost) return;
  Quietly([this] { FHost->SetRestartNeeded(); });
}

// Run quietly, so an enabler that sets controls does not set off their restart handlers.
void TPreferencesPage::Enable() {
  Quietly([this] {
    for (const auto& enabler : FEnablers) enabler();
  });
}

// Loading runs inside Quietly so the signals from setCurrentIndex and setChecked flag no restart;
// Enable comes after loading so dependent controls follow the loaded check boxes.
void TPreferencesPage::Initialize(std::shared_ptr<IPreferencesHost> Host) {
  FHost = std::move(Host);
  TFormHelper::SetupFrame(FFrame, FLocalization);
  Quietly([this] {
    for (const TBinding& binding : FBindings)
      if (binding.Load) binding.Load();
  });
  Enable();
}

// Each group is aligned by ArrangeControlsEx with the options it was recorded with.
void TPreferencesPage::Arrange() {
  for (const TArrangeGroup& group : FGroups) ArrangeControlsEx(group.Labels, group.Controls, group.Options);
}

// Nothing is written on Cancel or without a preferences store; otherwise the stores run in the
// order the rows were added, and bindings with an empty Store (display-only rows) are skipped.
void TPreferencesPage::Finalize(bool Apply) {
  if (!Apply || !FPreferences) return;
  Quietly([this] {
    for (const TBinding& binding : FBindings)
      if (binding.Store) binding.Store();
  });
}

// Either closure may be empty; Initialize and Finalize skip an empty Load or Store.
void TPreferencesPage::AddBinding(std::function<void()> Load, std::function<void()> Store) {
  FBindings.push_back({std::move(Load), std::move(Store)});
}

// Only recorded here; nothing moves until Arrange.
void TPreferencesPage::ArrangeGroup(std::vector<QWidget*> Labels, std::vector<QWidget*> Controls, int Options) {
  FGroups.push_back({std::move(Labels), std::move(Controls), Options});
}

// A preceding column-0 check box can no longer take a partner once a labelled row follows.
TQDLLabel* TPreferencesPage::AddLabelRow(const char* Name, const char* Label, QWidget* Control, int Height) {
  FGridRowOpen = false;
  auto* label = new TQDLLabel(QString::fromUtf8(Label), FFrame);
  label->setObjectName(QString::fromLatin1(Name));
  label->setGeometry(0, FTop, FieldLeft - 8, RowHeight);
  // A null Control gives a label-only row that serves as vertical space.
  if (Control) {
    Control->setParent(FFrame);
    // A control keeps its width only when that width is above 0 and below FrameWidth; otherwise it
    // gets ControlWidth. E.g. a number box resized to 90 stays 90 wide, while an unsized one
    // becomes 200 wide.
    Control->setGeometry(FieldLeft, FTop,
                         Control->width() > 0 && Control->width() < FrameWidth ? Control->width() : ControlWidth,
                         Height);
  }
  // The next row starts below the taller of Height and RowHeight, plus a 6-pixel gap.
  FTop += std::max(Height, RowHeight) + 6;
  return label;
}

// Draws a top line across the frame in an 8-pixel strip and moves 12 pixels down, closing any open
// grid row.
void TPreferencesPage::AddSeparator() {
  FGridRowOpen = false;
  auto* separator = new TQDLSeparator(FFrame);
  separator->SetLineType(TLineType::Top);
  separator->setGeometry(0, FTop, FrameWidth, 8);
  FTop += 12;
}

// The box is sized before AddLabelRow, so it keeps ControlWidth. Items are added in Choices order,
// so item index equals choice index, and both closures rely on that.
TQDLComboBox* TPreferencesPage::AddCombo(const char* Name, const char* Label, std::vector<TChoice> Choices,
                                         TPreferencesEntry Entry, bool Restart, int DefaultIndex) {
  auto* box = new TQDLComboBox(FFrame);
  box->setObjectName(QString::fromLatin1(Name));
  box->resize(ControlWidth, RowHeight);
  for (const TChoice& choice : Choices) box->addItem(QString::fromUtf8(choice.Text));
  TQDLLabel* label = AddLabelRow((std::string(Name) + "Label").c_str(), Label, box);
  ArrangeGroup({label}, {box});
  // Boolean lists read and write a bool; e.g. choices lower case/"true" and upper case/"false"
  // show a stored true as item 0. Other lists compare the stored text with the members.
  const bool boolean = IsBooleanChoice(Choices);
  AddBinding(
      [this, box, Choices, Entry, DefaultIndex, boolean] {
        if (boolean) {
          const bool value = FPreferences->GetValueAs<bool>(Entry, false);
          box->setCurrentIndex(IndexOfMember(Choices, value ? "true" : "false", DefaultIndex));
        } else {
          box->setCurrentIndex(IndexOfMember(Choices, PreferenceText(*FPreferences, Entry), DefaultIndex));
        }
      },
      [this, box, Choices, Entry, boolean] {
        // Clamping makes a box with no current item (-1) write the first choice; this needs at
        // least one choice.
        const int index = std::clamp(box->currentIndex(), 0, int(Choices.size()) - 1);
        if (boolean)
          FPreferences->SetValue(Entry, std::string(Choices[size_t(index)].Member) == "true");
        else
          FPreferences->SetValue(Entry, std::string(Choices[size_t(index)].Member));
      });
  // Loading runs under Quietly, which SetRestartNeeded ignores, so only user changes flag a
  // restart.
  if (Restart) QObject::connect(box, &QComboBox::currentIndexChanged, FFrame, [this] { SetRestartNeeded(); });
  return box;
}

// Column -1 gives a full-width row, column 0 opens a two-box grid row, and column 1 fills it.
TQDLCheckBox* TPreferencesPage::AddCheck(const char* Name, const char* Text, TPreferencesEntry Entry, bool Restart,
                                         int Column) {
  auto* box = new TQDLCheckBox(QString::fromUtf8(Text), FFrame);
  box->setObjectName(QString::fromLatin1(Name));
  // A column-1 box moves back up one row step (RowHeight + 6) onto the line of the column-0 box
  // just placed, at x Column × 240, and does not advance FTop.
  if (Column > 0 && FGridRowOpen) {
    // The second column of the grid row just added.
    box->setGeometry(Column * ColumnWidth, FTop - RowHeight - 6, ColumnWidth, RowHeight);
    FGridRowOpen = false;
  } else {
    // Any other case starts a new line, including a column-1 box with no open row, which lands at
    // x 0 with column width.
    box->setGeometry(0, FTop, Column >= 0 ? ColumnWidth : FrameWidth, RowHeight);
    FTop += RowHeight + 6;
    // Only column 0 leaves the row open, and every other row-placing method closes it, so a
    // column-1 box pairs only with the column-0 box added directly before it.
    FGridRowOpen = Column == 0;
  }
  // A missing value loads unchecked.
  AddBinding([this, box, Entry] { box->setChecked(FPreferences->GetValueAs<bool>(Entry, false)); },
             [this, box, Entry] { FPreferences->SetValue(Entry, box->isChecked()); });
  // clicked is not emitted by setChecked, so loading cannot reach this handler.
  if (Restart) QObject::connect(box, &QCheckBox::clicked, FFrame, [this] { SetRestartNeeded(); });
  return box;
}

TQDLComboBox* TPreferencesPage::AddCheckCombo(const char* CheckName, const char* Text, const char* ComboName,
                                              std::vector<TChoice> Choices, TPreferencesEntry Entry, bool Restart) {
  FGridRowOpen = false;
  auto* check = new TQDLCheckBox(QString::fromUtf8(Text), FFrame);
  check->setObjectName(QString::fromLatin1(CheckName));
  check->setGeometry(0, FTop, FieldLeft - 8, RowHeight);
  check->SetAutoWidth(true);
  auto* box = new TQDLComboBox(FFrame);
  box->setObjectName(QString::fromLatin1(ComboName));
  box->setGeometry(FieldLeft, FTop, ControlWidth, RowHeight);
  for (const TChoice& choice : Choices) box->addItem(QString::fromUtf8(choice.Text));
  FTop += RowHeight + 6;
  ArrangeGroup({check}, {box});
  // "None" is the unchecked box; the drop-down then shows its first item.
  AddBinding(
      [this, check, box, Choices, Entry] {
        // E.g. a stored "none" in any case unchecks the box and selects item 0; a stored "Precise"
        // with members Basic, Precise checks it and selects 1; an unknown member checks it and
        // selects 0.
        const std::string member = PreferenceText(*FPreferences, Entry);
        const bool none = QString::fromStdString(member).compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
        check->setChecked(!none);
        box->setCurrentIndex(none ? 0 : IndexOfMember(Choices, member, 0));
      },
      [this, check, box, Choices, Entry] {
        const int index = std::clamp(box->currentIndex(), 0, int(Choices.size()) - 1);
        FPreferences->SetValue(Entry, check->isChecked() ? std::string(Choices[size_t(index)].Member)
                                                          : std::string("None"));
      });
  // The drop-down is greyed while the box is unchecked; this runs after loading and on every
  // toggle.
  FEnablers.push_back([check, box] { box->setEnabled(check->isChecked()); });
  // toggled is used rather than clicked, so programmatic setChecked also refreshes the enabling.
  QObject::connect(check, &QCheckBox::toggled, FFrame, [this] { Enable(); });
  if (Restart) {
    QObject::connect(check, &QCheckBox::clicked, FFrame, [this] { SetRestartNeeded(); });
    QObject::connect(box, &QComboBox::currentIndexChanged, FFrame, [this] { SetRestartNeeded(); });
  }
  return box;
}

// The box is resized to 90 before AddLabelRow so it keeps that width.
TQDLComboTrackBar* TPreferencesPage::AddNumber(const char* Name, const char* Label, TPreferencesEntry Entry, int Min,
                                               int Max, bool Restart, const char* Suffix) {
  auto* edit = new TQDLComboTrackBar(FFrame);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->resize(90, RowHeight);
  edit->SetRange(Min, Max);
  edit->SetDecimals(0);
  // top is taken before AddLabelRow advances FTop, so the suffix lands on the same line, 96 pixels
  // right of FieldLeft, filling the rest of the frame.
  const int top = FTop;
  TQDLLabel* label = AddLabelRow((std::string(Name) + "Label").c_str(), Label, edit);
  ArrangeGroup({label}, {edit});
  if (Suffix) {
    auto* suffix = new TQDLLabel(QString::fromUtf8(Suffix), FFrame);
    suffix->setObjectName(QString::fromLatin1((std::string(Name) + "Suffix").c_str()));
    suffix->setGeometry(FieldLeft + 96, top, FrameWidth - FieldLeft - 96, RowHeight);
  }
  // A missing value loads as Min; the store rounds to the nearest integer, halves away from zero,
  // so 42.5 writes 43.
  AddBinding([this, edit, Entry, Min] { edit->SetValue(FPreferences->GetValueAs<int32_t>(Entry, Min)); },
             [this, edit, Entry] { FPreferences->SetValue(Entry, int32_t(std::lround(edit->Value()))); });
  // OnChange is assigned, not added to, so a caller that sets its own handler has to call
  // SetRestartNeeded itself.
  if (Restart) edit->OnChange = [this](TQDLComboTrackBar*) { SetRestartNeeded(); };
  return edit;
}

// Only for entries that have a range: value() is taken without a check.
TQDLComboTrackBar* TPreferencesPage::AddNumber(const char* Name, const char* Label, TPreferencesEntry Entry,
                                               bool Restart, const char* Suffix) {
  const TPreferenceRange range = PreferenceRange(Entry).value();
  return AddNumber(Name, Label, Entry, range.Min, range.Max, Restart, Suffix);
}

TQDLEdit* TPreferencesPage::AddFolder(const char* Name, const char* ButtonName, const char* Label,
                                      TPreferencesEntry Entry, bool Restart) {
  auto* edit = new TQDLEdit(FFrame);
  edit->setObjectName(QString::fromLatin1(Name));
  edit->setReadOnly(true);
  // 36 pixels are left at the right for the 30-wide browse button, which sits at the frame's right
  // edge on the row's line.
  edit->resize(FrameWidth - FieldLeft - 36, RowHeight);
  const int top = FTop;
  TQDLLabel* label = AddLabelRow((std::string(Name) + "Label").c_str(), Label, edit);
  ArrangeGroup({label}, {edit}, 3);
  auto* browse = new TQDLButton(FFrame);
  browse->setObjectName(QString::fromLatin1(ButtonName));
  browse->setText(QStringLiteral("..."));
  browse->setGeometry(FrameWidth - 30, top, 30, RowHeight);
  AddBinding([this, edit, Entry] { edit->setText(QString::fromStdString(PreferenceText(*FPreferences, Entry))); },
             [this, edit, Entry] { FPreferences->SetValue(Entry, edit->text().toStdString()); });
  // The folder is replaced by one the folder dialog returns, never typed or cleared.
  QObject::connect(browse, &QPushButton::clicked, FFrame, [this, edit, Restart] {
    // Ignored while the page is updating and when no dialog service is set.
    if (FUpdateCount != 0 || !FDialogs) return;
    Quietly([&] {
      std::string folder;
      // Cancelling the folder dialog leaves the text and the restart state as they were.
      if (!FDialogs->SelectDirectory(_("Select Directory"), folder)) return;
      edit->setText(QString::fromStdString(folder));
      // The host is called directly, because SetRestartNeeded returns early while Quietly holds
      // the counter.
      if (Restart && FHost) FHost->SetRestartNeeded();
    });
  });
  return edit;
}

// Unlike AddCheckCombo, the check and the drop-down have separate entries and bindings, so the
// drop-down's member is stored even while the box is unchecked.
TQDLComboBox* TPreferencesPage::AddCheckAndCombo(const char* CheckName, const char* Text, TPreferencesEntry CheckEntry,
                                                 const char* ComboName, std::vector<TChoice> Choices,
                                                 TPreferencesEntry ComboEntry, bool Restart) {
  FGridRowOpen = false;
  auto* check = new TQDLCheckBox(QString::fromUtf8(Text), FFrame);
  check->setObjectName(QString::fromLatin1(CheckName));
  check->setGeometry(0, FTop, FieldLeft - 8, RowHeight);
  check->SetAutoWidth(true);
  auto* box = new TQDLComboBox(FFrame);
  box->setObjectName(QString::fromLatin1(ComboName));
  box->setGeometry(FieldLeft, FTop, ControlWidth, RowHeight);
  for (const TChoice& choice : Choices) box->addItem(QString::fromUtf8(choice.Text));
  FTop += RowHeight + 6;
  ArrangeGroup({check}, {box});
  AddBinding([this, check, CheckEntry] { check->setChecked(FPreferences->GetValueAs<bool>(CheckEntry, false)); },
             [this, check, CheckEntry] { FPreferences->SetValue(CheckEntry, check->isChecked()); });
  AddBinding(
      [this, box, Choices, ComboEntry] {
        // An unknown stored member shows the first item.
        box->setCurrentIndex(IndexOfMember(Choices, PreferenceText(*FPreferences, ComboEntry), 0));
      },
      [this, box, Choices, ComboEntry] {
        const int index = std::clamp(box->currentIndex(), 0, int(Choices.size()) - 1);
        FPreferences->SetValue(ComboEntry, std::string(Choices[size_t(index)].Member));
      });
  FEnablers.push_back([check, box] { box->setEnabled(check->isChecked()); });
  QObject::connect(check, &QCheckBox::toggled, FFrame, [this] { Enable(); });
  if (Restart) {
    QObject::connect(check, &QCheckBox::clicked, FFrame, [this] { SetRestartNeeded(); });
    QObject::connect(box, &QComboBox::currentIndexChanged, FFrame, [this] { SetRestartNeeded(); });
  }
  return box;
}

// The button is 200 wide and ButtonHeight tall, and FTop moves down by ButtonHeight plus 6.
QWidget* TPreferencesPage::AddButton(const char* Name, const char* Text, std::function<void()> Click) {
  FGridRowOpen = false;
  auto* button = new TQDLButton(FFrame);
  button->setObjectName(QString::fromLatin1(Name));
  button->setText(QString::fromUtf8(Text));
  button->setGeometry(0, FTop, 200, ButtonHeight);
  QObject::connect(button, &QPushButton::clicked, FFrame, [this, Click = std::move(Click)] {
    // Clicks during an update are dropped, and Click runs quietly, so controls it sets flag no
    // restart.
    if (FUpdateCount == 0) Quietly(Click);
  });
  FTop += ButtonHeight + 6;
  return button;
}

}  // namespace velvorin
