// The error window: which blocks it shows and where, when it offers to send the
// report, the sending itself (on a worker, to a loopback service), and a real error
// raised on purpose reaching the window with its report through the error handler.
#include "ui/mainwindow/forms/ErrorForm.h"

#include <QLabel>
#include <QPushButton>
#include <stdexcept>

#include "services/Application.h"
#include "services/ApplicationFolders.h"
#include "services/errors/ErrorHandler.h"
#include "services/errors/ErrorReport.h"
#include "testing/HttpTestServer.h"
#include "ui/controls/Memo.h"
#include "ui/mainwindow/forms/tests/FormsTestSupport.h"

namespace velvorin::testing {
// Outside an anonymous namespace, so the report can name it.
[[noreturn, gnu::noinline]] void PaintStrokeThatFails() { throw std::runtime_error("The stroke failed on purpose"); }
}  // namespace velvorin::testing

namespace velvorin {
namespace {

using testing::PaintStrokeThatFails;
using testing::TTestServer;
using testing::TWindowTest;

// Builds a report with an id and every optional list filled with one line each, so the window has
// report data to show and to offer for sending.
TErrorReportData ReportWithEverything(const std::string& Message) {
  TErrorReportData report = TErrorReportData::Create("0123456789ABCDEF0123456789ABCDEF", Message);
  report.SystemInfo =
      std::make_shared<TStringList>(TStringList{"Operating System:       Linux", "Program:  Velvorin 8.0"});
  report.StackTrace = std::make_shared<TStringList>(TStringList{"Velvorin [0x10] main"});
  report.Session = std::make_shared<TStringList>(TStringList{"Active Tool:     Brush"});
  report.History = std::make_shared<TStringList>(TStringList{"2: BrushTool"});
  return report;
}

// Places of the blocks and buttons once the window is up.
struct TPlaces {
  // Top of each block that is not hidden, keyed by its layout name; a hidden block gets no entry,
  // which is how the tests check that a block was left out.
  std::map<std::string, int> Top;
  // Top of the send button and the height of the whole window, both read while the window is up.
  int ButtonsTop = 0, Height = 0;
};

class ErrorFormTest : public TWindowTest {
 protected:
  // Runs the form modally and returns the places read once it is up; the callback runs inside
  // Run's loop, so the captured places are filled before Run returns.
  TPlaces Show(TErrorForm& Form) {
    TPlaces places;
    WhenShown(QStringLiteral("ErrorForm"), [&](QWidget* Window) {
      for (const char* name : {"ReportLayout", "DetailsLayout", "CommentsLayout", "DataLayout"})
        if (!Form.Block(name)->isHidden()) places.Top[name] = Form.Block(name)->y();
      places.ButtonsTop = Form.SendButton()->y();
      places.Height = Window->height();
      // Closing the dialog from inside the callback ends Run; without it the modal loop would not
      // return.
      static_cast<QDialog*>(Window)->reject();
    });
    Form.Run();
    return places;
  }
};

TEST_F(ErrorFormTest, AReportWithoutContentOffersNoSending) {
  // The loopback address only gives the form a service to offer; this test never sends.
  TErrorForm form(nullptr, "http://127.0.0.1:9");
  // A report made from a message alone has no lists, so the report and data blocks stay hidden and
  // a single OK button is all that is offered.
  form.SetErrorReport(TErrorReportData::Create("Something failed"));
  EXPECT_TRUE(form.Block("ReportLayout")->isHidden());
  EXPECT_TRUE(form.Block("DataLayout")->isHidden());
  EXPECT_FALSE(form.Block("CommentsLayout")->isHidden());
  EXPECT_FALSE(form.CanSend());
  EXPECT_EQ(form.SendButton()->text(), QStringLiteral("OK"));
  EXPECT_TRUE(form.CancelButton()->isHidden());
}

TEST_F(ErrorFormTest, WithoutAReportServiceNothingIsOfferedForSending) {
  // An empty service address turns sending off even though the report is full.
  TErrorForm form(nullptr, "");
  form.SetErrorReport(ReportWithEverything("Failed"));
  EXPECT_FALSE(form.Block("DataLayout")->isHidden()) << "the report is still shown";
  EXPECT_FALSE(form.CanSend());
  EXPECT_EQ(form.SendButton()->text(), QStringLiteral("OK"));
  EXPECT_TRUE(form.CancelButton()->isHidden());
}

TEST_F(ErrorFormTest, BlocksStackUpAndTheWindowFitsThem) {
  TErrorForm full(nullptr, "http://127.0.0.1:9");
  full.SetErrorReport(ReportWithEverything("Failed"));
  const TPlaces all = Show(full);
  // From Report to Comments each block starts 58 below the one before it (68, 126, 184), and Data
  // follows Comments at 312.
  EXPECT_EQ(all.Top, (std::map<std::string, int>{
                         {"ReportLayout", 68}, {"DetailsLayout", 126}, {"CommentsLayout", 184}, {"DataLayout", 312}}));
  EXPECT_EQ(all.ButtonsTop, 490);
  EXPECT_EQ(all.Height, 490 + 24 + 8);
  // Sending is offered, but Enter answers "Do not send".
  EXPECT_TRUE(full.CanSend());
  EXPECT_FALSE(full.SendButton()->isDefault());
  EXPECT_TRUE(full.CancelButton()->isDefault());
  EXPECT_EQ(full.DataEdit()->font().family(), QStringLiteral("Liberation Mono"));
  // The data block carries the report's stack trace lines.
  EXPECT_NE(full.DataEdit()->toPlainText().indexOf(QStringLiteral("Velvorin [0x10] main")), -1);

  // The same report without an error message: Details is hidden, Comments moves up to Details'
  // place at 126, and the buttons rise by 58, the gap between Details and Comments (184 − 126), to
  // 432.
  TErrorForm noMessage(nullptr, "http://127.0.0.1:9");
  noMessage.SetErrorReport(ReportWithEverything("Failed"));
  noMessage.SetErrorMsg("");
  TPlaces moved = Show(noMessage);
  EXPECT_EQ(moved.Top.count("DetailsLayout"), 0u);
  EXPECT_EQ(moved.Top["CommentsLayout"], 126);
  EXPECT_EQ(moved.ButtonsTop, 490 - 58);
}

TEST_F(ErrorFormTest, SendingGoesOutOnAWorkerWithTheComment) {
  TTestServer server(false, nullptr);
  const std::string id = "0123456789abcdef0123456789abcdef";
  // The served paths use the id in lower case, while ReportWithEverything creates it in upper
  // case.
  const std::string base = "/api/report/velvorin/" + GetVersion() + "/" + id;
  server.Serve(base, {200, "upload"});
  server.Serve("/api/comment/velvorin/" + GetVersion() + "/" + id, {200, "ok"});
  TErrorForm form(nullptr, server.BaseUrl() + "/api");
  form.SetErrorReport(ReportWithEverything("Failed"));
  form.CommentsEdit()->setPlainText(QStringLiteral("I was painting a sky."));
  int ticks = 0;
  // A 1 ms timer ticks only while events are served, so a tick count above zero shows the modal
  // loop kept running while the report was being sent.
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(1);
  // Clicking send from inside the shown callback starts the upload; the window then closes with
  // Accepted by itself.
  WhenShown(QStringLiteral("ErrorForm"), [&](QWidget*) { form.SendButton()->click(); });
  EXPECT_EQ(form.Run(), QDialog::Accepted);
  EXPECT_TRUE(form.Sent());
  EXPECT_GT(ticks, 0) << "the window kept serving events while the report went out";
  const auto requests = server.Requests();
  // Three requests reach the server: the second is a POST, and the last one carries the comment to
  // its own path.
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[1].Method, "POST");
  EXPECT_EQ(requests[2].Path, "/api/comment/velvorin/" + GetVersion() + "/" + id);
}

TEST_F(ErrorFormTest, AFailedUploadStillClosesTheWindow) {
  // No path is served, so the upload fails; Run still ends with Accepted, and Sent stays false.
  TTestServer server(false, nullptr);
  TErrorForm form(nullptr, server.BaseUrl() + "/api");
  form.SetErrorReport(ReportWithEverything("Failed"));
  WhenShown(QStringLiteral("ErrorForm"), [&](QWidget*) { form.SendButton()->click(); });
  EXPECT_EQ(form.Run(), QDialog::Accepted);
  EXPECT_FALSE(form.Sent());
}

// A real error, raised and caught, reaches the window through the error handler.
TEST_F(ErrorFormTest, ARealErrorIsShownWithItsReport) {
  auto container = std::make_shared<TContainer>();
  // The container registers itself; the no-op deleter keeps this second shared pointer from
  // deleting the container, which container already owns.
  container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(container.get(), [](TContainer*) {}));
  container->RegisterType<IErrorReport, TErrorReport>();
  container->RegisterType<IFatalErrorForm, TFatalErrorFormAccess>();
  container->Build();
  TErrorHandler handler(container);
  QString message, report;
  WhenShown(QStringLiteral("ErrorForm"), [&](QWidget* Window) {
    // Label4 holds the message and DataEdit the report text; both are read inside the callback
    // while the window is still up.
    message = Window->findChild<QLabel*>(QStringLiteral("Label4"))->text();
    report = Window->findChild<TQDLMemo*>(QStringLiteral("DataEdit"))->toPlainText();
    KeepPicture(Window, QStringLiteral("error-window-real"));
    static_cast<QDialog*>(Window)->reject();
  });
  try {
    PaintStrokeThatFails();
  } catch (const std::exception&) {
    // ShowError is called inside the catch block, while the exception is still being handled; the
    // shown message includes the exception's text, as the checks below expect.
    handler.ShowError(TErrorCode::UnhandledException);
  }
  EXPECT_NE(message.indexOf(QStringLiteral("An unknown error has occurred (Error: 7).")), -1);
  EXPECT_NE(message.indexOf(QStringLiteral("The stroke failed on purpose")), -1);
  EXPECT_NE(report.indexOf(QStringLiteral("Error Data:")), -1);
  // The report names the throwing function; on failure, the whole report is printed with the
  // message.
  EXPECT_NE(report.indexOf(QStringLiteral("PaintStrokeThatFails")), -1) << report.toStdString();
}

}  // namespace
}  // namespace velvorin
