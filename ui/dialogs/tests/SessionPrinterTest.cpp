// One printer for the session, through the program's own menu rows and the real
// printer service: the paper chosen in Page Setup is the page the print preview shows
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

#include "ui/controls/Labl.h"
#include "ui/controls/PreviewPanel.h"
#include "ui/dialogs/DocumentPrinter.h"
#include "ui/dialogs/PrintPreviewForm.h"
#include "ui/dialogs/Registration.h"
#include "ui/mainwindow/menucommands/tests/MenuCommandsFixture.h"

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
// window that opens after others closed).
template <class T>
void WhenModal(std::function<void(T*)> Work) {
  auto* timer = new QTimer();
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

class SessionPrinterTest : public testing::MenuCommandsTest {
 protected:
  void SetUp() override {
    MenuCommandsTest::SetUp();
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
      GTEST_SKIP() << "pdfinfo is missing (poppler-utils)";
    // The dialogs wait for the "user" below.
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    RegisterDialogsTypes();
    Build();
    Printer = std::dynamic_pointer_cast<TDocumentPrinter>(S.Container->Resolve<IDocumentPrinter>());
    ASSERT_NE(Printer, nullptr);
    ASSERT_TRUE(Folder.isValid());
    Printer->SetOutputFileName(Pdf().toStdString());
    Open("/pictures/Harbour.vld", 600, 400);
    // The print command prints the active document on the service.
    S.Factory->OnRequest = [this](const testing::TRecordingCommandFactory::TRequest& Request) {
      if (Request.Name == "PrintDocument") Printed = Printer->Print(S.Documents->GetActive());
    };
  }
  void TearDown() override {
    qunsetenv("VELVORIN_AUTO_DISMISS");
    MenuCommandsTest::TearDown();
  }
  QString Pdf() const { return Folder.filePath(QStringLiteral("page.pdf")); }

  // Page Setup as a user makes it: A5, landscape, OK.
  void ChooseA5Landscape() {
    WhenModal<QPageSetupDialog>([this](QPageSetupDialog* dialog) {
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
    WhenModal<QPrintDialog>([this](QPrintDialog* dialog) {
      EXPECT_EQ(dialog->printer(), &Printer->SessionPrinter()) << "the session's printer";
      dialog->printer()->setCopyCount(2);
      // Done, not accept: the platform dialog would take its own widgets' printer.
      dialog->done(QDialog::Accepted);
    });
  }

  std::shared_ptr<TDocumentPrinter> Printer;
  QTemporaryDir Folder;
  bool Printed = false;
};

TEST_F(SessionPrinterTest, PageSetupChoosesThePaperThatPrints) {
  ChooseA5Landscape();
  const TPrinterPageInfo page = Printer->PageInfo();
  EXPECT_GT(page.Size.Width, page.Size.Height) << "landscape";
  PrintTwoCopies();
  Run("TPrintCommand");
  ASSERT_TRUE(Printed);
  const TPdfInfo pdf = ReadPdfInfo(Pdf());
  EXPECT_EQ(pdf.Pages, 2) << "two copies";
  // A5 landscape: 210 x 148 mm.
  EXPECT_NEAR(pdf.PageSize.width(), 595.3, 1);
  EXPECT_NEAR(pdf.PageSize.height(), 419.5, 1);
}

TEST_F(SessionPrinterTest, ThePreviewShowsTheSessionsPageAndPrintsOnIt) {
  ChooseA5Landscape();
  WhenModal<TPrintPreviewForm>([this](TPrintPreviewForm* form) {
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
  ASSERT_TRUE(Printed);
  const TPdfInfo pdf = ReadPdfInfo(Pdf());
  EXPECT_EQ(pdf.Pages, 2);
  EXPECT_NEAR(pdf.PageSize.width(), 595.3, 1);
}

TEST_F(SessionPrinterTest, CancellingThePrintDialogPrintsNothing) {
  WhenModal<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); });
  Run("TPrintCommand");
  EXPECT_FALSE(Printed);
  for (const auto& request : S.Factory->Requests) EXPECT_NE(request.Name, "PrintDocument");
}

}  // namespace
}  // namespace velvorin
