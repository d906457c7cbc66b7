// One printer for the session, through the program's own menu rows (File > Page
// Setup, Print and Print with Preview as the menu builds them) and the real printer
// service: the paper chosen in Page Setup is the page the print preview shows
// and the page that prints, and the print dialog's printer (its copies) is the one
// that prints, whether the user came through Print or Print with Preview.
#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "services/interfaces/UserInteraction.h"
#include "ui/controls/Labl.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/dialogs/DialogMenuCommands.h"
#include "ui/dialogs/DocumentPrinter.h"
#include "ui/dialogs/PrintPreviewForm.h"
#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/mainwindow/menucommands/MenuCommandTable.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"

namespace velvorin {
namespace {

// What pdfinfo says of a file: its page count and the first page's size in points.
struct TPdfInfo {
  int Pages = 0;
  QSizeF PageSize;
};

TPdfInfo ReadPdfInfo(const QString& File) {
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {File});
  info.waitForFinished(10000);
  TPdfInfo result;
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("Pages:"))) result.Pages = line.mid(6).trimmed().toInt();
    if (line.startsWith(QStringLiteral("Page size:"))) {
      const QStringList words = line.mid(10).simplified().split(QLatin1Char(' '));
      if (words.size() >= 3) result.PageSize = QSizeF(words[0].toDouble(), words[2].toDouble());
    }
  }
  return result;
}

// Runs Work on the first modal window of type T to come up (polled, so it finds a
// window that opens after others closed). The poll ends with Owner.
template <class T>
void WhenModal(QObject& Owner, std::function<void(T*)> Work) {
  auto* timer = new QTimer(&Owner);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, Work] {
    auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
    if (!window) return;
    timer->stop();
    timer->deleteLater();
    Work(window);
  });
  timer->start();
}

template <class T>
T* FindByText(QWidget& Parent, const QString& Text) {
  for (T* widget : Parent.findChildren<T*>())
    if (widget->text().remove(QLatin1Char('&')) == Text) return widget;
  return nullptr;
}

class TNothingBlocked : public IUserInteraction {
 public:
  void Block(TInteraction) override {}
  void Block(TInteractions) override {}
  void Block(TInteraction, const TBlockExceptions&) override {}
  void Block(TInteractions, const TBlockExceptions&) override {}
  void Unblock(TInteraction) override {}
  void Unblock(TInteractions) override {}
  bool IsBlocked(TInteraction) override { return false; }
  bool IsBlocked(TInteractions) override { return false; }
};

// Runs actions at once; the print command prints the active document on the service.
class TPrintingCommandFactory : public ICommandFactory {
 public:
  using ICommandFactory::Execute;
  void Execute(const std::string& Name, std::unique_ptr<TCommandParameter>, TCommandOptions) override {
    Names.push_back(Name);
    if (Name == "PrintDocument") Printed = Printer->Print(Documents->GetActive());
  }
  void Execute(bool, TCommandAction Action, TCommandOptions) override { Action(); }
  std::vector<std::string> GetExecuting() override { return {}; }
  std::shared_ptr<IDocumentPrinter> Printer;
  std::shared_ptr<IDocuments> Documents;
  std::vector<std::string> Names;
  bool Printed = false;
};

class SessionPrinterTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      GTEST_SKIP() << "pdfinfo is missing (poppler-utils)";
    // The dialogs wait for the "user" below.
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    ASSERT_TRUE(Folder.isValid());
    Printer->SetOutputFileName(Pdf().toStdString());
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    Container->RegisterInstance<IDocumentPrinter>(Printer);
    Container->RegisterInstance<ILocalization>(Localization);
    Container->RegisterInstance<IColorDialog>(std::make_shared<testing::TFakeColorDialog>());
    Documents->FActive = std::make_shared<testing::TFakeDocument>(std::make_unique<TDocumentData>(
        "/pictures/Harbour.vld", 600, 400, 300, TTesselColorMode::RGB8, "New", 10, false, "Velvorin"));
    Factory->Printer = Printer;
    Factory->Documents = Documents;
  }
  void TearDown() override {
    qunsetenv("VELVORIN_AUTO_DISMISS");
    Container->Clear();
    Documents->FActive.reset();
    DocumentTest::TearDown();
  }
  // Runs the menu command of that class as a click on its menu item does.
  void Run(const std::string& ClassName) {
    std::vector<TMenuCommandRow> rows(FileMenuCommands().begin(), FileMenuCommands().end());
    rows.insert(rows.end(), DialogMenuCommands().begin(), DialogMenuCommands().end());
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const TMenuCommandRow& R) { return R.ClassName == ClassName; });
    ASSERT_NE(row, rows.end()) << ClassName;
    auto status = std::make_shared<TMenuCommandStatus>(Documents, std::make_shared<TNothingBlocked>(),
                                                       std::make_shared<testing::TScriptedDialogs>(), Localization);
    TTableMenuCommand command(*row, status, Factory, Container);
    command.Execute();
  }
  QString Pdf() const { return Folder.filePath(QStringLiteral("page.pdf")); }

  // Page Setup as a user makes it: A5, landscape, OK.
  void ChooseA5Landscape() {
    WhenModal<QPageSetupDialog>(Polls, [this](QPageSetupDialog* dialog) {
      EXPECT_EQ(dialog->printer(), &Printer->SessionPrinter()) << "the session's printer";
      auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
      ASSERT_NE(sizes, nullptr);
      const int a5 = sizes->findText(QStringLiteral("A5"), Qt::MatchStartsWith);
      ASSERT_GE(a5, 0);
      sizes->setCurrentIndex(a5);
      auto* landscape = FindByText<QRadioButton>(*dialog, QStringLiteral("Landscape"));
      ASSERT_NE(landscape, nullptr);
      landscape->click();
      dialog->accept();
    });
    Run("TPrintSetupCommand");
  }
  // The print dialog as a user leaves it: the session's printer with two copies, OK.
  void PrintTwoCopies() {
    WhenModal<QPrintDialog>(Polls, [this](QPrintDialog* dialog) {
      EXPECT_EQ(dialog->printer(), &Printer->SessionPrinter()) << "the session's printer";
      dialog->printer()->setCopyCount(2);
      // Done, not accept: the platform dialog would take its own widgets' printer.
      dialog->done(QDialog::Accepted);
    });
  }

  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TDocumentPrinter> Printer = std::make_shared<TDocumentPrinter>();
  std::shared_ptr<testing::TPlainLocalization> Localization = std::make_shared<testing::TPlainLocalization>();
  std::shared_ptr<testing::TFakeDocuments> Documents = std::make_shared<testing::TFakeDocuments>();
  std::shared_ptr<TPrintingCommandFactory> Factory = std::make_shared<TPrintingCommandFactory>();
  QTemporaryDir Folder;
  QObject Polls;
};

TEST_F(SessionPrinterTest, PageSetupChoosesThePaperThatPrints) {
  ChooseA5Landscape();
  const TPrinterPageInfo page = Printer->PageInfo();
  EXPECT_GT(page.Size.Width, page.Size.Height) << "landscape";
  PrintTwoCopies();
  Run("TPrintCommand");
  ASSERT_TRUE(Factory->Printed);
  const TPdfInfo pdf = ReadPdfInfo(Pdf());
  EXPECT_EQ(pdf.Pages, 2) << "two copies";
  // A5 landscape: 210 x 148 mm.
  EXPECT_NEAR(pdf.PageSize.width(), 595.3, 1);
  EXPECT_NEAR(pdf.PageSize.height(), 419.5, 1);
}

TEST_F(SessionPrinterTest, ThePreviewShowsTheSessionsPageAndPrintsOnIt) {
  ChooseA5Landscape();
  WhenModal<TPrintPreviewForm>(Polls, [this](TPrintPreviewForm* form) {
    const TPrinterPageInfo page = Printer->PageInfo();
    EXPECT_EQ(form->PageSize(), QSize(page.Size.Width, page.Size.Height));
    EXPECT_GT(form->PagePreview().Size().width(), form->PagePreview().Size().height()) << "a landscape miniature";
    // The preview zooms in and back to the whole page.
    const int fitted = form->Preview()->Zoom();
    form->ZoomInBtnClick();
    EXPECT_GT(form->Preview()->Zoom(), fitted);
    EXPECT_EQ(form->ZoomLabel()->text(), QStringLiteral("%1%").arg(form->Preview()->Zoom()));
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(form->Preview(), &twice);
    EXPECT_EQ(form->Preview()->Zoom(), fitted);
    form->accept();
  });
  PrintTwoCopies();
  Run("TPrintWithPreviewCommand");
  ASSERT_TRUE(Factory->Printed);
  const TPdfInfo pdf = ReadPdfInfo(Pdf());
  EXPECT_EQ(pdf.Pages, 2);
  EXPECT_NEAR(pdf.PageSize.width(), 595.3, 1);
}

TEST_F(SessionPrinterTest, CancellingThePrintDialogPrintsNothing) {
  WhenModal<QPrintDialog>(Polls, [](QPrintDialog* dialog) { dialog->reject(); });
  Run("TPrintCommand");
  EXPECT_FALSE(Factory->Printed);
  EXPECT_TRUE(Factory->Names.empty());
}

}  // namespace
}  // namespace velvorin
