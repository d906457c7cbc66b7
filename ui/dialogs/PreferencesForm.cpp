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
  explicit THost(TPreferencesForm* Form) : FForm(Form) {}
  void SetRestartNeeded() override {
    if (FForm) FForm->SetRestartNeeded();
  }
  TPreferencesForm* FForm;
};

constexpr int ListWidth = 156, ContentLeft = 8 + ListWidth + 8, ContentWidth = 490, ButtonLeft = 674;

}  // namespace

bool& TPreferencesForm::RememberedRestartHint() {
  static bool hint = false;
  return hint;
}

TPreferencesForm::TPreferencesForm(std::shared_ptr<TContainer> Container, QWidget* Parent)
    : TDialogForm("PreferencesForm", "Preferences", ClientWidth, ClientHeight,
                  Container->Resolve<ILocalization>(), Parent) {
  // A wider column of buttons, with page stepping below OK and Cancel.
  OKBtn()->setGeometry(ButtonLeft, 8, 100, 22);
  CancelBtn()->setGeometry(ButtonLeft, 35, 100, 22);
  auto* back = new TQDLButton(this);
  back->setObjectName(QStringLiteral("BackBtn"));
  back->setText(QStringLiteral("Back"));
  back->setGeometry(ButtonLeft, 72, 100, 22);
  back->setAutoDefault(false);
  auto* next = new TQDLButton(this);
  next->setObjectName(QStringLiteral("NextBtn"));
  next->setText(QStringLiteral("Next"));
  next->setGeometry(ButtonLeft, 99, 100, 22);
  next->setAutoDefault(false);
  connect(back, &QPushButton::clicked, this, [this] { BackBtnClick(); });
  connect(next, &QPushButton::clicked, this, [this] { NextBtnClick(); });

  FNavigationListBox = new TQDLListBox(this);
  FNavigationListBox->setObjectName(QStringLiteral("NavigationListBox"));
  FNavigationListBox->setGeometry(8, 8, ListWidth, ClientHeight - 16);
  FNavigationListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FNavigationListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FNavigationListBox->setSpacing(2);
  FEntryLayout = new QWidget(this);
  FEntryLayout->setObjectName(QStringLiteral("EntryLayout"));
  FEntryLayout->setGeometry(ContentLeft + 8, 8, ContentWidth - 8, ClientHeight - 16);
  FMessageLayout = new QWidget(this);
  FMessageLayout->setObjectName(QStringLiteral("MessageLayout"));
  FMessageLayout->setGeometry(ContentLeft, ClientHeight - 8 - 60, ContentWidth, 60);
  auto* glyph = new QLabel(FMessageLayout);
  glyph->setObjectName(QStringLiteral("InfoGlyph"));
  glyph->setGeometry(16, 18, 24, 24);
  if (TSvgImageList* images = MessageImageList()) glyph->setPixmap(images->Pixmap(1, QSize(24, 24)));
  auto* hint = new TQDLLabel(QStringLiteral("Changes will take effect the next time you start Velvorin."),
                             FMessageLayout);
  hint->setObjectName(QStringLiteral("Label1"));
  hint->setGeometry(58, 18, ContentWidth - 66, 24);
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
  std::stable_partition(registered.begin(), registered.end(), [](const std::shared_ptr<IPreferencesEntry>& Entry) {
    return std::dynamic_pointer_cast<TUpdatePreferencesFrame>(Entry) != nullptr;
  });
  for (auto& entry : registered) add(std::move(entry));
  FPreferencesPlugin = Container->Resolve<IPreferencesPlugin>();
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
  connect(FNavigationListBox, &QListWidget::currentRowChanged, this, [this] { NavigationListBoxChange(); });
  FMessageLayout->setVisible(RememberedRestartHint());
}

TPreferencesForm::~TPreferencesForm() {
  const bool apply = Confirmed();
  // Every page writes, in order, also those never shown.
  for (auto& [entry, arranged] : FEntries) entry->Finalize(apply);
  if (apply) RememberedRestartHint() = RestartHintVisible();
  // The frames go with their pages, not with the dialog.
  for (auto& [entry, arranged] : FEntries)
    if (QWidget* frame = entry->GetFrame()) frame->setParent(nullptr);
  FEntries.clear();
  if (FPreferencesPlugin) FPreferencesPlugin->ReleaseEntries();
  if (apply && FMessenger) FMessenger->Send<TPreferencesChangedMessage>(this);
}

bool TPreferencesForm::RestartHintVisible() const { return !FMessageLayout->isHidden(); }

void TPreferencesForm::SetRestartNeeded() { FMessageLayout->show(); }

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
  FNavigationListBox->setCurrentRow(std::clamp(FActiveEntry, 0, std::max(0, FNavigationListBox->count() - 1)));
}

void TPreferencesForm::Navigate(int Index) {
  if (FUpdateCount != 0) return;
  const TUpdateGuard guard(FUpdateCount);
  ShowEntry(std::clamp(Index, 0, EntryCount() - 1));
}

void TPreferencesForm::BackBtnClick() { Navigate(FActiveEntry - 1); }
void TPreferencesForm::NextBtnClick() { Navigate(FActiveEntry + 1); }
void TPreferencesForm::NavigationListBoxChange() { Navigate(FNavigationListBox->currentRow()); }

void TPreferencesFormAccess::Show() {
  Log::Info("Showing");
  const std::shared_ptr<TContainer> container = FContainer.lock();
  RunOnMainThread([&] {
    TPreferencesForm form(container, MainFormWidget());
    form.ShowModal();
  });
}

}  // namespace velvorin
