// A person's first minutes with the real program, played with synthetic X input
// (xdotool) on a private Xvfb without a window manager: the program starts with a
// document named on its command line, the person picks the brush by its key, drags a
// stroke, undoes and redoes it, saves and quits. What the screen shows is checked on
// grabs of the display, and the saved file is read back with the document reader.
//
// The parent test starts Xvfb on a free display and runs the child test in a copy of
// this program there (the child needs a Qt application on that display to grab it);
// both are skipped with a message where Xvfb or xdotool is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/tests/DocumentTestSupport.h"
#include "files/vld/FileLoader.h"
#include "files/vld/FileSaver.h"
#include "files/vld/Flatten.h"
#include "services/ApplicationFolders.h"
#include "services/Preferences.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {
namespace {

constexpr const char* ChildVariable = "VELVORIN_PERSON_CHILD";
constexpr int DocumentWidth = 600;
constexpr int DocumentHeight = 400;

QString FindProgram(const QString& Name) { return QStandardPaths::findExecutable(Name); }

QString ArtifactFolder() {
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  return folder;
}

TEST(PersonSessionTest, APersonPaintsUndoesRedoesSavesAndQuits) {
  if (qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "the child run";
  const QString xvfb = FindProgram(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty() || FindProgram(QStringLiteral("xdotool")).isEmpty()) GTEST_SKIP() << "Xvfb or xdotool is missing";
  // Xvfb picks a free display number itself and tells it once it is ready.
  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("1280x900x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  ASSERT_TRUE(server.waitForStarted(5000));
  QByteArray announced;
  QElapsedTimer timer;
  timer.start();
  while (!announced.contains('\n') && timer.elapsed() < 10000 && server.state() == QProcess::Running)
    if (server.waitForReadyRead(200)) announced += server.readAllStandardOutput();
  bool numbered = false;
  const int display = announced.trimmed().toInt(&numbered);
  ASSERT_TRUE(numbered) << "Xvfb did not start: " << server.readAllStandardError().toStdString();

  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
  environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(), {QStringLiteral("--gtest_filter=PersonSessionChild.*")});
  const bool finished = child.waitForFinished(120000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// The grabs' pixels as 0xRRGGBB.
uint32_t Rgb(const QImage& Image, int X, int Y) { return Image.pixel(X, Y) & 0xFFFFFFu; }

// Where the white document shows on screen: the rows that hold a long run of white,
// and the run's ends.
QRect FindCanvas(const QImage& Screen) {
  std::vector<int> lefts, rights, rows;
  for (int y = 0; y < Screen.height(); ++y) {
    int bestStart = -1, bestLength = 0;
    for (int x = 0, start = -1; x <= Screen.width(); ++x) {
      const bool white = x < Screen.width() && Rgb(Screen, x, y) == 0xFFFFFFu;
      if (white && start < 0) start = x;
      if (!white && start >= 0) {
        if (x - start > bestLength) bestStart = start, bestLength = x - start;
        start = -1;
      }
    }
    if (bestLength >= 200) {
      rows.push_back(y);
      lefts.push_back(bestStart);
      rights.push_back(bestStart + bestLength - 1);
    }
  }
  if (rows.size() < 100) return {};
  std::sort(lefts.begin(), lefts.end());
  std::sort(rights.begin(), rights.end());
  return QRect(QPoint(lefts[lefts.size() / 2], rows.front()), QPoint(rights[rights.size() / 2], rows.back()));
}

// The number of pixels of Area that differ between two grabs, and how many of them lie
// further than Reach from the segment From-To.
struct TDifference {
  int Changed = 0;
  int FarFromPath = 0;
};

double DistanceToSegment(QPointF P, QPointF A, QPointF B) {
  const QPointF ab = B - A;
  const double t = std::clamp(QPointF::dotProduct(P - A, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
  const QPointF nearest = A + ab * t;
  return std::hypot(P.x() - nearest.x(), P.y() - nearest.y());
}

TDifference Compare(const QImage& Before, const QImage& After, const QRect& Area, QPoint From, QPoint To, double Reach) {
  TDifference result;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      if (Rgb(Before, x, y) != Rgb(After, x, y)) {
        ++result.Changed;
        if (DistanceToSegment(QPointF(x, y), From, To) > Reach) ++result.FarFromPath;
      }
  return result;
}

class PersonSessionChild : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    if (!qEnvironmentVariableIsSet(ChildVariable)) GTEST_SKIP() << "runs under the parent's Xvfb";
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QGuiApplication(argc, argv);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    std::string base = QDir::tempPath().toStdString() + "/person-XXXXXX";
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    FBase = QString::fromStdString(base);
    FEnvironment = QProcessEnvironment::systemEnvironment();
    FEnvironment.remove(QString::fromLatin1(ChildVariable));
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
      QDir().mkpath(FBase + "/" + name);
      QFile::setPermissions(FBase + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      FEnvironment.insert(name, FBase + "/" + name);
    }
    FUserData = FBase + "/XDG_DATA_HOME/Velvorin/" + QString::fromStdString(GetVersionFolderName());
    // The log tells when the window is ready and what happened if a step fails.
    ASSERT_TRUE(QDir().mkpath(FUserData));
    TPreferences preferences;
    preferences.SetValue(TPreferencesEntry::Logging, true);
    ASSERT_TRUE(preferences.SaveTo((FUserData + "/Preferences.xml").toStdString()));
    FDocumentFile = FBase + "/picture.vld";
    WriteWhiteDocument(FDocumentFile.toStdString());
  }

  void TearDown() override {
    if (FProgram && FProgram->state() != QProcess::NotRunning) {
      FProgram->kill();
      FProgram->waitForFinished(5000);
    }
    if (!FBase.isEmpty()) {
      // The program's log stays beside the grabs for whoever reads a failure.
      QFile::remove(ArtifactFolder() + "/person-log.txt");
      QFile log(ArtifactFolder() + "/person-log.txt");
      if (log.open(QIODevice::WriteOnly)) log.write(Log().toUtf8());
      QDir(FBase).removeRecursively();
    }
    DocumentTest::TearDown();
  }

  static void WriteWhiteDocument(const std::string& FileName) {
    auto document = NewDocument(DocumentWidth, DocumentHeight);
    ASSERT_TRUE(document->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
    TFileSaver saver(FileName, TWriterBaseOptions{TWriterBaseOption::Compression});
    ASSERT_TRUE(saver.SaveDocument(document.get(), TFileSaverVersion::Version5));
  }

  QString Log() const {
    const QStringList logs = QDir(FUserData + "/Logs").entryList({"*.log"}, QDir::Files);
    if (logs.isEmpty()) return {};
    QFile file(FUserData + "/Logs/" + logs[0]);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  // Serves the child's own events while waiting (the grabs need none, but the X
  // connection stays healthy).
  bool WaitFor(const std::function<bool()>& Done, int Milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (!Done()) {
      if (clock.elapsed() > Milliseconds) return false;
      if (FProgram && FProgram->state() == QProcess::NotRunning) return Done();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(50);
    }
    return true;
  }

  void XDo(const QStringList& Arguments) {
    QProcess tool;
    tool.start(FindProgram(QStringLiteral("xdotool")), Arguments);
    ASSERT_TRUE(tool.waitForFinished(20000)) << Arguments.join(' ').toStdString();
    EXPECT_EQ(tool.exitCode(), 0) << Arguments.join(' ').toStdString() << ": " << tool.readAllStandardError().toStdString();
  }

  // xdotool's answer (window ids, geometry).
  QString XDoOutput(const QStringList& Arguments) {
    QProcess tool;
    tool.start(FindProgram(QStringLiteral("xdotool")), Arguments);
    if (!tool.waitForFinished(20000)) return {};
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
  }

  // Where the top-level window of that exact title shows on screen; empty while none does.
  QRect WindowNamed(const QString& Title) {
    const QStringList ids =
        XDoOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                   QStringLiteral("^%1( |$)").arg(Title)})
            .split(u'\n', Qt::SkipEmptyParts);
    if (ids.isEmpty()) return {};
    QRect area;
    for (const QString& line :
         XDoOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), ids.last()}).split(u'\n')) {
      const QString value = line.section(u'=', 1);
      if (line.startsWith(QLatin1String("X="))) area.moveLeft(value.toInt());
      if (line.startsWith(QLatin1String("Y="))) area.moveTop(value.toInt());
      if (line.startsWith(QLatin1String("WIDTH="))) area.setWidth(value.toInt());
      if (line.startsWith(QLatin1String("HEIGHT="))) area.setHeight(value.toInt());
    }
    return area;
  }

  void Click(QPoint P) {
    XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P.x()), QString::number(P.y()),
         QStringLiteral("click"), QStringLiteral("1")});
  }

  // Replaces the text of the field under P, as a person selects it all and types.
  void TypeInto(QPoint P, const QString& Text) {
    Click(P);
    Key(QStringLiteral("ctrl+a"));
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"), Text});
    Key(QStringLiteral("Tab"));
  }

  void Key(const QString& Keys) { XDo({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), Keys}); }

  void MoveTo(QPoint P) {
    XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P.x()), QString::number(P.y())});
  }

  // A grab once the screen has stopped changing (the viewer repaints after a stroke or
  // an undo on its own time).
  QImage SettledGrab(const QString& Name) {
    QImage last;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      QThread::msleep(300);
      QCoreApplication::processEvents();
      QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
      if (now == last || clock.elapsed() > 5000) {
        now.save(ArtifactFolder() + "/person-" + Name + ".png");
        return now;
      }
      last = std::move(now);
    }
  }

  QString FBase, FUserData, FDocumentFile;
  QProcessEnvironment FEnvironment;
  std::unique_ptr<QProcess> FProgram;
};

TEST_F(PersonSessionChild, PaintUndoRedoSaveQuit) {
  FProgram = std::make_unique<QProcess>();
  FProgram->setProcessEnvironment(FEnvironment);
  FProgram->setProcessChannelMode(QProcess::MergedChannels);
  FProgram->start(QStringLiteral(VELVORIN_PROGRAM_FILE), {FDocumentFile});
  ASSERT_TRUE(FProgram->waitForStarted(10000));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("{TMainForm} Main window ready") && Log().contains("Document added"); },
                      40000))
      << Log().toStdString();

  // The document shows white on the window's grey, somewhere in the middle.
  const QImage opened = SettledGrab("opened");
  const QRect canvas = FindCanvas(opened);
  ASSERT_FALSE(canvas.isEmpty()) << "no document on screen";
  EXPECT_NEAR(canvas.width(), DocumentWidth, 2) << "shown at 100 %";
  EXPECT_NEAR(canvas.height(), DocumentHeight, 2);

  // Keys go to the window under the pointer (no window manager gives focus): the pointer
  // rests on the document area beside the canvas, where no tool draws.
  const QPoint rest(canvas.left() - 30 > 0 ? canvas.left() - 30 : canvas.left() + 5, canvas.top() + 5);
  MoveTo(rest);
  Key(QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("TToolsActiveChangedMessage"); }, 5000));
  const QImage before = SettledGrab("before-stroke");

  // A stroke across the middle of the document, as a hand drags it.
  const QPoint from(canvas.left() + canvas.width() / 4, canvas.center().y());
  const QPoint to(canvas.left() + canvas.width() * 3 / 4, canvas.center().y() + 40);
  QStringList drag = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                      QString::number(from.y()), QStringLiteral("sleep"), QStringLiteral("0.2"),
                      QStringLiteral("mousedown"), QStringLiteral("1")};
  constexpr int Steps = 30;
  for (int i = 1; i <= Steps; ++i) {
    const QPoint at = from + (to - from) * i / Steps;
    drag << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove") << QString::number(at.x())
         << QString::number(at.y());
  }
  drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
  XDo(drag);
  MoveTo(rest);
  const QImage painted = SettledGrab("stroke");

  // Changed along the path, nowhere else on the canvas.
  const TDifference stroke = Compare(before, painted, canvas, from, to, 40.0);
  EXPECT_GT(stroke.Changed, (to - from).manhattanLength()) << "the stroke shows along its path";
  EXPECT_EQ(stroke.FarFromPath, 0) << "nothing changed away from the path";
  int darkOnPath = 0;
  for (int i = 1; i < 10; ++i) {
    const QPoint at = from + (to - from) * i / 10;
    if (qGray(painted.pixel(at)) < 200) ++darkOnPath;
  }
  EXPECT_GE(darkOnPath, 8) << "the stroke covers its path";

  // Undo shows the canvas as before, redo shows the stroke again.
  Key(QStringLiteral("ctrl+z"));
  const QImage undone = SettledGrab("undone");
  EXPECT_EQ(Compare(before, undone, canvas, from, to, 0.0).Changed, 0) << "undo brings the canvas back";
  Key(QStringLiteral("ctrl+shift+z"));
  const QImage redone = SettledGrab("redone");
  EXPECT_EQ(Compare(painted, redone, canvas, from, to, 0.0).Changed, 0) << "redo shows the stroke again";

  // Save, then quit: the program ends by itself with success.
  const QDateTime savedBefore = QFileInfo(FDocumentFile).lastModified();
  const qint64 sizeBefore = QFileInfo(FDocumentFile).size();
  Key(QStringLiteral("ctrl+s"));
  ASSERT_TRUE(WaitFor(
      [&] {
        const QFileInfo file(FDocumentFile);
        return file.lastModified() != savedBefore || file.size() != sizeBefore;
      },
      15000))
      << "the file was saved";

  // Step: a new document through the new-document dialog, with a size typed into its
  // width and height fields; the new window shows a white canvas of that size.
  {
    Key(QStringLiteral("ctrl+n"));
    QRect dialog;
    ASSERT_TRUE(WaitFor([&] { return !(dialog = WindowNamed(QStringLiteral("New Document"))).isEmpty(); }, 10000))
        << "the new-document dialog opens";
    // Asked again once the screen settled: the window centres itself after it shows.
    SettledGrab("new-document-dialog");
    dialog = WindowNamed(QStringLiteral("New Document"));
    // The fields sit in the size group: width in its second row, height in its third,
    // both a little right of the labels.
    TypeInto(dialog.topLeft() + QPoint(130, 99), QStringLiteral("640"));
    TypeInto(dialog.topLeft() + QPoint(130, 127), QStringLiteral("480"));
    SettledGrab("new-document-typed");
    MoveTo(dialog.topLeft() + QPoint(dialog.width() / 2, dialog.height() - 6));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return WindowNamed(QStringLiteral("New Document")).isEmpty(); }, 10000))
        << "OK closes the dialog";
    ASSERT_TRUE(WaitFor([&] { return Log().count(QStringLiteral("Document added")) >= 2; }, 15000)) << Log().toStdString();
    const QImage created = SettledGrab("new-document");
    const QRect newCanvas = FindCanvas(created);
    ASSERT_FALSE(newCanvas.isEmpty()) << "the new document shows";
    EXPECT_NEAR(newCanvas.width(), 640, 2) << "as wide as typed";
    EXPECT_NEAR(newCanvas.height(), 480, 2) << "as high as typed";
    // The closed dialog took the keyboard along: a click on the main window's empty
    // tab row gives it back, as a person clicks a window before typing into it.
    const QRect mainWindow = WindowNamed(QStringLiteral("Velvorin"));
    ASSERT_FALSE(mainWindow.isEmpty());
    Click(QPoint(mainWindow.left() + mainWindow.width() * 3 / 4, mainWindow.top() + 33));
    MoveTo(rest);
  }

  // Step: the colour theme changed in the preferences: Ctrl+K, the Interface page,
  // the theme opposite to the one on screen, OK; the window takes the new look at
  // once and the choice is in the saved preferences after quitting.
  QString chosenTheme;
  {
    const QRect mainWindow = WindowNamed(QStringLiteral("Velvorin"));
    ASSERT_FALSE(mainWindow.isEmpty());
    // The empty end of the menu bar shows the window's background.
    const QPoint menuBar(mainWindow.right() - 20, mainWindow.top() + 8);
    const QImage before = SettledGrab("preferences-before");
    const bool wasDark = qGray(before.pixel(menuBar)) < 128;
    chosenTheme = wasDark ? QStringLiteral("Light") : QStringLiteral("Dark");
    Key(QStringLiteral("ctrl+k"));
    QRect dialog;
    ASSERT_TRUE(WaitFor([&] { return !(dialog = WindowNamed(QStringLiteral("Preferences"))).isEmpty(); }, 10000))
        << "the preferences open";
    SettledGrab("preferences-dialog");
    dialog = WindowNamed(QStringLiteral("Preferences"));
    // Next (below Back in the button column) shows the Interface page.
    Click(dialog.topLeft() + QPoint(724, 110));
    // The theme box is the page's first row; its list takes the typed initial.
    Click(dialog.topLeft() + QPoint(450, 19));
    Key(chosenTheme.left(1).toLower());
    Key(QStringLiteral("Return"));
    SettledGrab("preferences-theme");
    Click(dialog.topLeft() + QPoint(724, 19));
    ASSERT_TRUE(WaitFor([&] { return WindowNamed(QStringLiteral("Preferences")).isEmpty(); }, 10000))
        << "OK closes the preferences";
    Click(QPoint(mainWindow.left() + mainWindow.width() * 3 / 4, mainWindow.top() + 33));
    MoveTo(rest);
    const QImage after = SettledGrab("preferences-after");
    EXPECT_EQ(qGray(after.pixel(menuBar)) < 128, !wasDark) << "the window shows the chosen theme";
    EXPECT_TRUE(Log().contains("TPreferencesChangedMessage")) << Log().toStdString();
  }
  QThread::msleep(500);
  Key(QStringLiteral("ctrl+q"));
  ASSERT_TRUE(FProgram->waitForFinished(30000)) << Log().toStdString();
  EXPECT_EQ(FProgram->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FProgram->exitCode(), 0) << FProgram->readAll().toStdString() << Log().toStdString();
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  {
    QFile preferences(FUserData + "/Preferences.xml");
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(preferences.readAll());
    EXPECT_TRUE(text.contains(chosenTheme)) << "the theme is kept: " << text.toStdString();
  }

  // The saved file holds the stroke where the screen showed it (the view is at 100 %).
  TFileLoader loader(FDocumentFile.toStdString(), TReaderBaseOptions{});
  std::unique_ptr<TDocumentData> saved;
  ASSERT_TRUE(loader.LoadDocument(saved, "Open", 10, "Velvorin"));
  ASSERT_EQ(saved->Width(), DocumentWidth);
  ASSERT_EQ(saved->Height(), DocumentHeight);
  std::unique_ptr<TTesselBitmap> flat = FlattenDocument(*saved);
  ASSERT_NE(flat, nullptr);
  const auto grey = [&](QPoint Screen) {
    uint8_t pixel[8] = {};
    TTesselBitmapHelper::GetPixel(*flat, Screen.x() - canvas.left(), Screen.y() - canvas.top(), pixel);
    return (int(pixel[0]) + pixel[1] + pixel[2]) / 3;
  };
  int darkInFile = 0;
  for (int i = 1; i < 10; ++i)
    if (grey(from + (to - from) * i / 10) < 200) ++darkInFile;
  EXPECT_GE(darkInFile, 8) << "the saved file holds the stroke";
  EXPECT_EQ(grey(QPoint(canvas.left() + 10, canvas.top() + 10)), 255) << "and nothing else";
  EXPECT_EQ(grey(QPoint(canvas.right() - 10, canvas.bottom() - 10)), 255);
}

}  // namespace
}  // namespace velvorin
