/*
 * Builds the dialog that offers an update, fills its release notes, sizes it and runs it; also the
 * access object and the start-up item. The constructor places widgets at fixed coordinates and
 * translates two texts that carry the product name. SetChangelog picks notes in the user's
 * language and hides the notes area when nothing is left. Arrange runs in the constructor and
 * again in Run, placing the buttons and setting the window height by whether notes are shown. The
 * access runs a new dialog on the main thread and reports Accepted as install.
 */
#include "ui/mainwindow/forms/UpdateAvailableForm.h"

#include <QLabel>
#include <QPushButton>
#include <exception>

#include "platform/Format.h"
#include "platform/ui/ModalPolicy.h"
#include "services/Application.h"
#include "services/update/ChangelogParser.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/Button.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

namespace {

constexpr int ButtonsTop = 310, NotesTop = 98, ButtonHeight = 24;
constexpr int32_t EnglishLanguageCode = 1033;

}  // namespace

TUpdateAvailableForm::TUpdateAvailableForm(std::shared_ptr<ILocalization> Localization, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FLocalization(std::move(Localization)) {
  setObjectName(QStringLiteral("UpdateAvailableForm"));
  setWindowTitle(QStringLiteral("Update Available"));
  NewLogoLabel(this, 48)->move(8, 8);
  QLabel* title = NewLabel(this, "Label1", 72, 8, 520, 32, true, 14);
  QLabel* question = NewLabel(this, "Label2", 72, 40, 520, 32);
  FNotesLabel = NewLabel(this, "Label3", 8, 78, 520, 17, true);
  FNotesLabel->setText(QStringLiteral("Release notes"));
  FReleaseNotesViewer = new TQDLHtmlPanel(this);
  FReleaseNotesViewer->setObjectName(QStringLiteral("ReleaseNotesViewer"));
  FReleaseNotesViewer->setGeometry(8, NotesTop, 584, 184);
  FLaterButton = new TQDLButton(this);
  FLaterButton->setObjectName(QStringLiteral("LaterBtn"));
  FLaterButton->setText(QStringLiteral("Later"));
  FLaterButton->setAutoDefault(false);
  connect(FLaterButton, &QPushButton::clicked, this, [this] { reject(); });
  FInstallButton = new TQDLButton(this);
  FInstallButton->setObjectName(QStringLiteral("InstallBtn"));
  FInstallButton->setText(QStringLiteral("Install Update"));
  FInstallButton->setDefault(true);
  connect(FInstallButton, &QPushButton::clicked, this, [this] { accept(); });
  TFormHelper::SetupForm(this, FLocalization);

  // Translates with the form's object name as the source context, or keeps the English source
  // without localization. FormatTranslated also gets the source and the product name for the %s.
  const auto translated = [this](const char* Source) {
    const std::string text =
        FLocalization ? FLocalization->Translate(Source, TranslationSourceOf(objectName())) : Source;
    return QString::fromStdString(FormatTranslated(text, Source, ProductName));
  };
  title->setText(translated("A new version of %s is available!"));
  question->setText(translated("There is an update for %s available. Would you like to download and install it now?"));
  Arrange();
  FInstallButton->setFocus();
}

void TUpdateAvailableForm::Arrange() {
  // Worked example: with notes, the buttons sit at y 310 and the window is 340 high. Without notes
  // they move up to 98 and the height becomes 98 + 24 + 8 = 130.
  const int top = NotesShown() ? ButtonsTop : NotesTop;
  FInstallButton->setGeometry(462, top, 130, ButtonHeight);
  FLaterButton->setGeometry(346, top, 110, ButtonHeight);
  setFixedSize(ClientWidth, NotesShown() ? ClientHeight : top + ButtonHeight + 8);
}

// isHidden reads the widget's own hidden flag, so it is correct before the dialog is shown.
// isVisible would be false for every child at that point.
bool TUpdateAvailableForm::NotesShown() const { return !FReleaseNotesViewer->isHidden(); }

void TUpdateAvailableForm::HideNotes() {
  FNotesLabel->hide();
  FReleaseNotesViewer->hide();
}

void TUpdateAvailableForm::SetChangelog(const std::string& Value) {
  if (Value.empty()) {
    HideNotes();
    return;
  }
  // Tries the user's language first, falling back to the English code when there is no
  // localization. An empty result is retried in English.
  std::string notes = GetChangelogContent(Value, FLocalization ? FLocalization->LanguageCode() : EnglishLanguageCode);
  if (notes.empty()) notes = GetChangelogContent(Value, EnglishLanguageCode);
  std::string html = TChangelogParser::ExportAsSimpleHtml(notes, true);
  while (!html.empty() && (html.back() == '\r' || html.back() == '\n')) html.pop_back();
  // A panel that rejects the HTML only logs a warning. The check below then hides the notes if no
  // text was taken, and the dialog still opens.
  try {
    FReleaseNotesViewer->SetText(QString::fromStdString(html));
  } catch (const std::exception& e) {
    Log::Warning("Release notes not shown: %s", e.what());
  }
  if (FReleaseNotesViewer->Text().isEmpty()) HideNotes();
}

int TUpdateAvailableForm::Run() {
  // Arrange runs again because SetChangelog may have hidden the notes after the constructor's
  // layout.
  Arrange();
  return ExecModal(*this);
}

void TUpdateAvailableForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  CenterOnMainForm(this);
}

bool TUpdateAvailableFormAccess::Show(const std::string& Changelog) {
  Log::Info("Showing");
  bool install = false;
  // The captures are by reference, which holds because RunOnMainThread waits. When nothing runs,
  // install stays false, which counts as "later".
  RunOnMainThread([&] {
    TUpdateAvailableForm form(FLocalization);
    form.SetChangelog(Changelog);
    install = form.Run() == QDialog::Accepted;
  });
  return install;
}

bool TUpdateAvailableMessage::Show() {
  try {
    // Stops with false, leaving the program open, when there is no update or the install result is
    // anything but success.
    if (!FProductUpdater->HasUpdate()) return false;
    if (FProductUpdater->Install() != TProductUpdaterInstallResult::Succesful) return false;
    // The installer replaces the program's files: the program makes way.
    FMenuCommandFactory->Execute("TCloseAppCommand");
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to offer the update");
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
    return false;
  }
}

}  // namespace velvorin
