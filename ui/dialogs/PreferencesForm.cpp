/*
 * Builds and runs the preferences dialog: a list of pages on the left and one page's frame shown
 * at a time in the entry area. The constructor gathers the pages (built-in ones, then registered
 * ones with the Update page first, then plug-in pages, then the beta page), initializes each with
 * a host, and fills the list. Pages are arranged lazily the first time they are shown.
 * FUpdateCount guards keep the list's row-change signal from re-entering navigation. The
 * destructor finalizes every page with whether OK was pressed, then detaches the frames and
 * releases plug-in pages.
 */
#include "ui/dialogs/PreferencesForm.h"

#include <QListWidget>
#include <QPushButton>

#include "platform/Folders.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/Preferences.h"
#include "ui/controls/Button.h"
#include "ui/controls/Dialogs.h"
#include "ui/controls/Labl.h"
#include "ui/controls/ListBox.h"
#include "platform/ui/SvgImageList.h"
#include "ui/dialogs/PreferencesPages.h"
#include "ui/mainwindow/forms/ProgramForms.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"

#include <algorithm>

namespace velvorin {

namespace {

// Lets the pages reach the dialog without owning it.
class THost : public IPreferencesHost {
 public:
  // Holds a plain pointer, so the host must not be used after the dialog is destroyed; a null form
  // makes SetRestartNeeded do nothing.
  explicit THost(TPreferencesForm* Form) : FForm(Form) {}
  void SetRestartNeeded() override {
    if (FForm) FForm->SetRestartNeeded();
  }
  TPreferencesForm* FForm;
};

// The pages' list on the left, the page beside it with the restart hint at its foot,
// and a wider column of buttons with page stepping below OK and Cancel.
constexpr int ListWidth = 156, ContentLeft = 8 + ListWidth + 8, ContentWidth = 490;
constexpr int ColumnLeft = 674, ColumnButtonWidth = 100, ColumnButtonHeight = 22;
// 8 pixels of margin above and below the page; the hint sits 8 pixels above the bottom edge.
constexpr int PageHeight = TPreferencesForm::ClientHeight - 16, HintHeight = 60;

// Buttons step 27 pixels (22 high plus 5 apart): OK at 8, Cancel at 35, then a wider gap before
// Back at 72 and Next at 99.
constexpr TFormPlace ColumnButton(int Top) { return {ColumnLeft, Top, ColumnButtonWidth, ColumnButtonHeight}; }

using K = TFormControlKind;
// clang-format off
constexpr TFormControl Controls[] = {
    {K::Button, "BackBtn", ColumnButton(72), "Back"},
    {K::Button, "NextBtn", ColumnButton(99), "Next"},
    {K::ListBox, "NavigationListBox", {8, 8, ListWidth, PageHeight}},
    {K::Area, "EntryLayout", {ContentLeft + 8, 8, ContentWidth - 8, PageHeight}},
    {K::Area, "MessageLayout", {ContentLeft, TPreferencesForm::ClientHeight - 8 - HintHeight, ContentWidth, HintHeight}},
    {K::FixedLabel, "Label1", {58, 18, ContentWidth - 66, 24},
     "Changes will take effect the next time you start Velvorin.", "MessageLayout"},
};
// clang-format on

}  // namespace

// One flag for the process, so a pending restart hint still shows when the dialog is opened again;
// only a confirmed dialog changes it.
bool& TPreferencesForm::RememberedRestartHint() {
  static bool hint = false;
  return hint;
}

TPreferencesForm::TPreferencesForm(std::shared_ptr<TContainer> Container, QWidget* Parent)
    : TDialogForm("PreferencesForm", "Preferences", ClientWidth, ClientHeight, Container->Resolve<ILocalization>(),
                  Parent) {
  const TFormControls controls = Build(Controls);
  PlaceControl(*OKBtn(), "OKBtn", ColumnButton(8));
  PlaceControl(*CancelBtn(), "CancelBtn", ColumnButton(35));
  FNavigationListBox = controls.Get<TQDLListBox>("NavigationListBox");
  FNavigationListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FNavigationListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FNavigationListBox->setSpacing(2);
  FEntryLayout = controls.Find("EntryLayout");
  FMessageLayout = controls.Find("MessageLayout");
  auto* glyph = Place(new QLabel(FMessageLayout), "InfoGlyph", 16, 18, 24, 24);
  if (TSvgImageList* images = MessageImageList()) glyph->setPixmap(images->Pixmap(1, QSize(24, 24)));
  connect(controls.Get<TQDLButton>("BackBtn"), &QPushButton::clicked, this, [this] { BackBtnClick(); });
  connect(controls.Get<TQDLButton>("NextBtn"), &QPushButton::clicked, this, [this] { NextBtnClick(); });
  // Hidden while the pages are set up; the remembered flag decides its visibility at the end of
  // the constructor.
  FMessageLayout->hide();
  FinishSetup();

  TPreferencesPageServices services;
  services.Preferences = Container->Resolve<IPreferences>();
  services.Localization = FLocalization;
  services.Dialogs = Container->Resolve<IDialogs>();
  services.Messenger = Container->Resolve<IMessenger>();
  services.ColorDialog = Container->Resolve<IColorDialog>();
  services.LanguageFiles = Container->Resolve<ILanguageFiles>();
  services.CommandFactory = Container->Resolve<ICommandFactory>();
  services.TotalRam = TotalPhysicalMemory();
  FMessenger = services.Messenger;
  // Null entries are skipped; the false flag marks a page whose Arrange has not run yet.
  const auto add = [this](std::shared_ptr<IPreferencesEntry> Entry) {
    if (Entry) FEntries.emplace_back(std::move(Entry), false);
  };
  add(std::make_shared<TGeneralPreferencesFrame>(services));
  add(std::make_shared<TInterfacePreferencesFrame>(services));
  add(std::make_shared<TPaintingPreferencesFrame>(services));
  add(std::make_shared<TToolsPreferencesFrame>(services));
  add(std::make_shared<TFileHandlingPreferencesFrame>(services));
  add(std::make_shared<TPerformancePreferencesFrame>(services));
  add(std::make_shared<TTransparencyUnitsPreferencesFrame>(services));
  add(std::make_shared<TGuidesGridPreferencesFrame>(services));
  add(std::make_shared<TLanguagePreferencesFrame>(services));
  // The Update page first, then the pages plug-ins registered, in their order.
  std::vector<std::shared_ptr<IPreferencesEntry>> registered = Container->ResolveAll<IPreferencesEntry>();
  // Keeps the relative order of the other pages, e.g. [A, Update, B] becomes [Update, A, B].
  std::stable_partition(registered.begin(), registered.end(), [](const std::shared_ptr<IPreferencesEntry>& Entry) {
    return std::dynamic_pointer_cast<TUpdatePreferencesFrame>(Entry) != nullptr;
  });
  for (auto& entry : registered) add(std::move(entry));
  FPreferencesPlugin = Container->Resolve<IPreferencesPlugin>();
  // These plug-in pages are handed back through ReleaseEntries in the destructor.
  for (auto& entry : FPreferencesPlugin->CreateEntries(this)) add(std::move(entry));
  add(std::make_shared<TBetaPreferencesFrame>(services));

  const auto host = std::make_shared<THost>(this);
  for (auto& [entry, arranged] : FEntries) entry->Initialize(host);
  ShowEntry(0);
  {
    const TUpdateGuard guard(FUpdateCount);
    for (auto& [entry, arranged] : FEntries)
      FNavigationListBox->addItem(QString::fromStdString(entry->GetTitle()).replace(QStringLiteral("&&"), QStringLiteral("&")));
    FNavigationListBox->setCurrentRow(FActiveEntry);
  }
  // Connected only after the list is filled, so filling it never triggers navigation.
  connect(FNavigationListBox, &QListWidget::currentRowChanged, this, [this] { NavigationListBoxChange(); });
  FMessageLayout->setVisible(RememberedRestartHint());
}

TPreferencesForm::~TPreferencesForm() {
  const bool apply = Confirmed();
  // Every page writes, in order, also those never shown.
  for (auto& [entry, arranged] : FEntries) entry->Finalize(apply);
  // On Cancel the previous remembered value stays.
  if (apply) RememberedRestartHint() = RestartHintVisible();
  // The frames go with their pages, not with the dialog.
  for (auto& [entry, arranged] : FEntries)
    if (QWidget* frame = entry->GetFrame()) frame->setParent(nullptr);
  FEntries.clear();
  if (FPreferencesPlugin) FPreferencesPlugin->ReleaseEntries();
  if (apply && FMessenger) FMessenger->Send<TPreferencesChangedMessage>(this);
}

// Uses isHidden rather than isVisible, so the answer holds even after the dialog itself has
// closed.
bool TPreferencesForm::RestartHintVisible() const { return !FMessageLayout->isHidden(); }

void TPreferencesForm::SetRestartNeeded() { FMessageLayout->show(); }

// Detaches the old frame, attaches the new one sized to the entry area, and runs Arrange once per
// page. Asking for the page already active does nothing.
void TPreferencesForm::ShowEntry(int Index) {
  if (Index == FActiveEntry) return;
  const int count = EntryCount();
  if (FActiveEntry >= 0 && FActiveEntry < count)
    if (QWidget* frame = FEntries[size_t(FActiveEntry)].first->GetFrame()) {
      frame->hide();
      frame->setParent(nullptr);
    }
  FActiveEntry = Index;
  if (Index >= 0 && Index < count)
    if (QWidget* frame = FEntries[size_t(Index)].first->GetFrame()) {
      frame->setParent(FEntryLayout);
      frame->setGeometry(FEntryLayout->rect());
      frame->show();
      if (!FEntries[size_t(Index)].second) {
        FEntries[size_t(Index)].second = true;
        FEntries[size_t(Index)].first->Arrange();
      }
    }
  const TUpdateGuard guard(FUpdateCount);
  // The guard stops this row change from calling Navigate again; for an empty list the range
  // collapses to 0.
  FNavigationListBox->setCurrentRow(std::clamp(FActiveEntry, 0, std::max(0, FNavigationListBox->count() - 1)));
}

void TPreferencesForm::Navigate(int Index) {
  // Ignores row changes caused by the dialog's own updates.
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  // On the last page Next asks for one past the end; the clamp turns that back into the active
  // page, and ShowEntry then returns early.
  ShowEntry(std::clamp(Index, 0, EntryCount() - 1));
}

void TPreferencesForm::BackBtnClick() { Navigate(FActiveEntry - 1); }
void TPreferencesForm::NextBtnClick() { Navigate(FActiveEntry + 1); }
void TPreferencesForm::NavigationListBoxChange() { Navigate(FNavigationListBox->currentRow()); }

void TPreferencesFormAccess::Show() {
  Log::Info("Showing");
  const std::shared_ptr<TContainer> container = FContainer.lock();
  // The dialog is built, shown modally and destroyed inside this call, so its destructor applies
  // the settings on the main thread.
  RunOnMainThread([&] {
    TPreferencesForm form(container, MainFormWidget());
    form.ShowModal();
  });
}

}  // namespace velvorin
