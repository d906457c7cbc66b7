/*
 * Builds the error window from a control table, fills it from an error report and, when a report
 * service address is set, lets the user send it. Sending hands a copy of the report and comment to
 * a worker that reports 0, 1 or 2 through a shared atomic, and a 25 ms timer polls that state
 * until it changes or the time-out passes. TFatalErrorFormAccess snapshots the report, looks up
 * translations if the container still has them, and runs the form on the main thread. The form
 * must be filled before Run, because Run lays out only the blocks that are visible then.
 */
#include "ui/mainwindow/forms/ErrorForm.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "platform/Format.h"
#include "platform/Thread.h"
#include "platform/ui/ModalPolicy.h"
#include "services/Application.h"
#include "services/errors/ErrorReportUploader.h"
#include "services/interfaces/Localization.h"
#include "ui/controls/Button.h"
#include "ui/controls/FormTable.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Memo.h"
#include "ui/controls/ProgressBar.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

namespace {

// Pixel geometry shared by the control table and Arrange. The blocks sit at BlockLeft, BlockWidth
// wide, separated by BlockGap, and each begins with a TitleHeight-tall heading.
constexpr int BlockLeft = 8, BlockWidth = 514, BlockGap = 8, TitleHeight = 18;
constexpr int ButtonHeight = 24, ButtonTop = 482;

using K = TFormControlKind;
// The window's blocks one under the other, each a titled part shown only when it has
// something to show; Arrange closes the gaps of the hidden ones.
// clang-format off
constexpr TFormControl Controls[] = {
    {K::Heading, "Label1", {72, 8, 450, 48}},
    {K::Area, "ReportLayout", {BlockLeft, 68, BlockWidth, 50}},
    {K::TextLabel, "Label2", {0, 0, BlockWidth, 50}, nullptr, "ReportLayout"},
    {K::Area, "DetailsLayout", {BlockLeft, 122, BlockWidth, 50}},
    {K::Heading, "Title", {0, 0, BlockWidth, TitleHeight}, "Error Message", "DetailsLayout"},
    {K::TextLabel, "Label4", {0, TitleHeight, BlockWidth, 50 - TitleHeight}, nullptr, "DetailsLayout"},
    {K::Area, "CommentsLayout", {BlockLeft, 176, BlockWidth, 120}},
    {K::Heading, "Title", {0, 0, BlockWidth, TitleHeight}, "Please tell us more", "CommentsLayout"},
    {K::Memo, "CommentsEdit", {0, TitleHeight, BlockWidth, 120 - TitleHeight}, nullptr, "CommentsLayout"},
    {K::Area, "DataLayout", {BlockLeft, 304, BlockWidth, 150}},
    {K::Heading, "Title", {0, 0, BlockWidth, TitleHeight}, "Error Report", "DataLayout"},
    {K::Memo, "DataEdit", {0, TitleHeight, BlockWidth, 150 - TitleHeight}, nullptr, "DataLayout"},
    {K::Button, "SendBtn", {382, ButtonTop, 140, ButtonHeight}, "OK"},
    {K::Button, "CancelBtn", {256, ButtonTop, 120, ButtonHeight}, "Do not send"},
    {K::TextLabel, "SendLabel", {BlockLeft, ButtonTop, 240, ButtonHeight}},
};
// clang-format on

// Uploads a report and its comment; runs on a worker and owns what it sends, so the
// window may stop waiting for it.
void Upload(const std::string& Address, TErrorReportData Report, const std::string& Comment,
            const std::shared_ptr<std::atomic<int>>& State) {
  // State becomes 1 once the report is accepted, even if adding the comment then fails, which is
  // only logged as a warning. A rejected report or any exception gives 2.
  try {
    TErrorReportUploader uploader(Address);
    if (!uploader.NewReport(Report)) {
      TLog<TErrorForm>::Error("Unable to upload error report");
      State->store(2);
      return;
    }
    if (!Comment.empty() && !uploader.AddComment(Report.ID, Comment))
      TLog<TErrorForm>::Warning("Unable to add comment to error report");
    State->store(1);
  } catch (const std::exception& e) {
    TLog<TErrorForm>::Error(e, "Failed to upload error report");
    State->store(2);
  }
}

// The error window shows whether or not start-up got as far as the translations, and
// after the container is released at the end: it asks for them only when they are there.
std::shared_ptr<ILocalization> LocalizationIfAny(const std::weak_ptr<TContainer>& Container) {
  // Null when the container has already been released or ILocalization was never registered; Tr
  // then returns texts untranslated.
  const auto container = Container.lock();
  return container && container->IsRegistered<ILocalization>() ? container->Resolve<ILocalization>() : nullptr;
}

}  // namespace

// Starts from an empty report and the four kinds of content the window will show and send.
TErrorForm::TErrorForm(std::shared_ptr<ILocalization> Localization, std::string ServiceAddress, QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint),
      FLocalization(std::move(Localization)),
      FServiceAddress(std::move(ServiceAddress)),
      FErrorReport(TErrorReportData::Create("")),
      FErrorReportContents({TErrorReportDataContent::SystemInfo, TErrorReportDataContent::StrackTrace,
                            TErrorReportDataContent::Session, TErrorReportDataContent::History}) {
  setObjectName(QStringLiteral("ErrorForm"));
  setWindowTitle(QString::fromUtf8(ProductName));
  NewLogoLabel(this, 48)->move(8, 8);
  // The table's fixed texts, such as headings and button captions, are passed through Tr as the
  // form is built.
  const TFormControls controls = BuildForm(*this, Controls, [this](const std::string& Text) { return Tr(Text); });
  FTitleLabel = controls.Get<TQDLLabel>("Label1");
  QFont titleFont = FTitleLabel->font();
  titleFont.setPixelSize(14);
  FTitleLabel->setFont(titleFont);
  // FormatTranslated receives both the translated and the original format, each with a %s filled
  // with ProductName.
  FTitleLabel->setText(QString::fromStdString(FormatTranslated(
      Tr("The application %s has encountered an unknown error. We are sorry for the inconvenience."),
      "The application %s has encountered an unknown error. We are sorry for the inconvenience.", ProductName)));
  // Said plainly: the report names this computer and what the program was doing.
  FReportLabel = controls.Get<TQDLLabel>("Label2");
  FReportLabel->setText(QString::fromStdString(FormatTranslated(
      Tr("An error report has been created that can be sent to the manufacturer to improve %s. It holds details "
         "of this computer and of what the program was doing, shown below, and is sent only when you choose to."),
      "An error report has been created that can be sent to the manufacturer to improve %s. It holds details of "
      "this computer and of what the program was doing, shown below, and is sent only when you choose to.",
      ProductName)));
  FMessageLabel = controls.Get<TQDLLabel>("Label4");
  FMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FCommentsEdit = controls.Get<TQDLMemo>("CommentsEdit");
  FDataEdit = controls.Get<TQDLMemo>("DataEdit");
  FDataEdit->setReadOnly(true);
  FDataEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont mono(QStringLiteral("Liberation Mono"));
  mono.setStyleHint(QFont::Monospace);
  mono.setPixelSize(11);
  FDataEdit->setFont(mono);

  FSendButton = controls.Get<TQDLButton>("SendBtn");
  // Tag 0 makes the send button a plain OK that closes the window. SetErrorReport sets it to 1
  // only when there is a report and a service address to send it to.
  FSendButton->setProperty("Tag", 0);
  connect(FSendButton, &QPushButton::clicked, this, [this] { SendClick(); });
  FCancelButton = controls.Get<TQDLButton>("CancelBtn");
  connect(FCancelButton, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

  FProgress = new TQDLProgressBar(this);
  FProgress->setObjectName(QStringLiteral("SendProgress"));
  FProgress->setRange(0, 0);
  FProgress->hide();
  FProgressLabel = controls.Get<TQDLLabel>("SendLabel");
  FProgressLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FProgressLabel->hide();

  // These blocks stay hidden until SetErrorMsg or SetErrorReport finds something for them. The
  // comments block is the only one always shown.
  for (const char* hidden : {"ReportLayout", "DetailsLayout", "DataLayout"}) Block(hidden)->hide();
  FCancelButton->hide();
  FSendButton->setDefault(true);
  // A provisional height; Arrange sets the real one when Run is called.
  setFixedSize(ClientWidth, 512);
}

std::string TErrorForm::Tr(const std::string& Text) const {
  // The translation source comes from the object name "ErrorForm".
  return FLocalization ? FLocalization->Translate(Text, TranslationSourceOf(objectName())) : Text;
}

bool TErrorForm::CanSend() const { return FSendButton->property("Tag").toInt() == 1; }

// Finds the first child of that name. The block names are unique, but "Title" is shared by three
// headings, so it cannot be looked up here.
QWidget* TErrorForm::Block(const char* Name) const { return findChild<QWidget*>(QString::fromLatin1(Name)); }

void TErrorForm::SetErrorMsg(const std::string& Value) {
  // The details block is shown only when there is a message, so an empty message hides it again.
  Block("DetailsLayout")->setVisible(!Value.empty());
  FMessageLabel->setText(QString::fromStdString(Value));
}

void TErrorForm::SetErrorReport(const TErrorReportData& Value) {
  FErrorReport = Value;
  SetErrorMsg(Value.Msg);
  const bool hasContent = Value.HasContent(FErrorReportContents);
  Block("ReportLayout")->setVisible(hasContent);
  // Without content, the data block stays hidden and the button stays a plain OK.
  if (!hasContent) return;
  Block("DataLayout")->setVisible(true);
  QStringList lines;
  for (const std::string& line : Value.GetContent(FErrorReportContents)) lines.append(QString::fromStdString(line));
  FDataEdit->setPlainText(lines.join(u'\n'));
  // Without a report service there is nowhere to send it: the window only shows it.
  if (FServiceAddress.empty()) {
    FReportLabel->setText(QString::fromStdString(
        Tr("An error report has been created. It holds details of this computer and of what the program was doing, "
           "shown below, and stays on this computer; you may copy it into a message to the maker.")));
    return;
  }
  FSendButton->setText(QString::fromStdString(Tr("Send Error Report")));
  // CanSend now holds, so a click on the button uploads instead of closing.
  FSendButton->setProperty("Tag", 1);
  FCancelButton->setVisible(true);
  // Sending is a choice the user makes, never what Enter does.
  FSendButton->setDefault(false);
  FCancelButton->setDefault(true);
}

void TErrorForm::Arrange() {
  // Starts below the logo and heading. With all four blocks at heights 50, 50, 120 and 150, y
  // steps 68, 126, 184, 312 and ends at 470. The buttons then go to 490 and the window is 490+24+8
  // = 522 high. With only the comments block, y ends at 196 and the window is 248 high.
  int y = 68;
  for (const char* name : {"ReportLayout", "DetailsLayout", "CommentsLayout", "DataLayout"}) {
    QWidget* block = Block(name);
    if (block->isHidden()) continue;
    block->move(BlockLeft, y);
    y += block->height() + BlockGap;
  }
  FCancelButton->move(FCancelButton->x(), y + 20);
  FSendButton->move(FSendButton->x(), y + 20);
  FProgressLabel->move(BlockLeft, y + 20);
  // The 8 px bar is centred in the 24 px button row, (24-8)/2 = 8 px down, with its left edge at
  // BlockLeft.
  FProgress->setGeometry(BlockLeft, y + 20 + (ButtonHeight - 8) / 2, 120, 8);
  // Leaves the label just right of the 120 px bar with an 8 px gap, on the button row.
  FProgressLabel->move(BlockLeft + 128, y + 20);
  setFixedSize(ClientWidth, y + 20 + ButtonHeight + 8);
}

int TErrorForm::Run() {
  // Must come after the Set calls have decided which blocks are visible.
  Arrange();
  return ExecModal(*this);
}

void TErrorForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Centres only after the base class has shown the window, so its final size is used.
  CenterOnMainForm(this);
}

void TErrorForm::SendClick() {
  if (!CanSend()) {
    // Nothing to send: OK simply closes with Accepted.
    done(QDialog::Accepted);
    return;
  }
  // Both buttons and the comment box are frozen, so a second send cannot start and the comment
  // already captured for the worker matches what is shown.
  FSendButton->setEnabled(false);
  FCancelButton->setEnabled(false);
  FCommentsEdit->setReadOnly(true);
  FProgress->show();
  FProgressLabel->setText(QString::fromStdString(Tr("Sending the error report...")));
  FProgressLabel->show();
  // Each send gets a fresh state. The worker captures its own copies of the address, report,
  // trimmed comment and state pointer, so it can outlive the window.
  FSendState = std::make_shared<std::atomic<int>>(0);
  FSendStart = std::chrono::steady_clock::now();
  RunTask([address = FServiceAddress, report = FErrorReport,
           comment = FCommentsEdit->toPlainText().trimmed().toStdString(),
           state = FSendState] { Upload(address, report, comment, state); });
  // The window stays responsive meanwhile and gives up waiting after the time-out.
  FWaitTimer = new QTimer(this);
  connect(FWaitTimer, &QTimer::timeout, this, [this] {
    // Keeps waiting while the state is still 0 and less than SendTimeout (45 s) has passed. Any
    // result, or the time-out, ends the wait.
    if (FSendState->load() == 0 && std::chrono::steady_clock::now() - FSendStart < SendTimeout) return;
    FWaitTimer->stop();
    SendingFinished();
  });
  FWaitTimer->start(25);
}

void TErrorForm::SendingFinished() {
  // Sent only on state 1. State 2 was already logged by Upload, and state 0 here means the
  // time-out passed. The window closes as Accepted in every case.
  FSent = FSendState->load() == 1;
  if (FSendState->load() == 0) Log::Warning("The error report did not go out within the time allowed");
  done(QDialog::Accepted);
}

void TFatalErrorFormAccess::Show(const std::string& Message, TErrorReportData& Report) {
  Log::Info("Showing");
  // The report is copied and the translations looked up before switching threads, so the form
  // works from its own snapshot.
  const TErrorReportData report = Report;
  const std::shared_ptr<ILocalization> localization = LocalizationIfAny(FContainer);
  try {
    // When the process has no QApplication, RunOnMainThread does nothing and no window appears.
    RunOnMainThread([&] {
      TErrorForm form(localization, ErrorReportServiceAddress());
      form.SetErrorReport(report);
      // Replaces the message SetErrorReport took from the report with the one passed in, so this
      // call has to come second.
      form.SetErrorMsg(Message);
      form.Run();
    });
  } catch (const std::exception& e) {
    Log::Error(e, "Failed to show");
  }
}

}  // namespace velvorin
