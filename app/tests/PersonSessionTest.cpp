// A person's first minutes with the real program, played with synthetic X input
// (xdotool) on a private Xvfb without a window manager: the program starts with a
// document named on its command line and greets with its welcome message, the person
// closes it, picks the brush by its key, drags a stroke, undoes and redoes it, makes
// the brush wider in the property bar and paints a second, wider stroke, saves, runs a
// selection, a layer and a view command from the menus by mouse, saves under a typed
// name, opens a second document through the file dialog, makes a third through the
// new-document dialog and quits. What the screen shows is checked on grabs of the
// display, and the saved files are read back with the document reader.
// Shorter sessions follow: a colour picked in the Colors palette paints and a layer
// hidden in the Layers palette leaves the screen; the property bar is torn off into a
// window of its own, used there and docked back; a painted layer is copied to a new
// one with the clipboard keys, a filter module from the Filter menu inverts the copy,
// and Ctrl+W closes the saved document; the space bar pans and Alt picks a colour
// while the brush is active, and the move tool's frame scales the layer.
//
// The parent test starts Xvfb on a free display and runs the child test in a copy of
// this program there (the child needs a Qt application on that display to grab it);
// both are skipped with a message where Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include <map>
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
constexpr int SecondWidth = 420;
constexpr int SecondHeight = 260;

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
  const bool finished = child.waitForFinished(480000);
  const QString output = QString::fromLocal8Bit(child.readAll());
  if (!finished) child.kill();
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(finished) << output.toStdString();
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  // Every child session passed (each PersonSessionChild test is one session).
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ]")) && !output.contains(QStringLiteral("[  FAILED  ]")) &&
              !output.contains(QStringLiteral("[  SKIPPED ]")))
      << output.toStdString();
}

// The grabs' pixels as 0xRRGGBB.
uint32_t Rgb(const QImage& Image, int X, int Y) { return Image.pixel(X, Y) & 0xFFFFFFu; }

// Where the white document shows on screen: the rows that hold the longest runs of
// white, and the runs' ends (shorter white areas, such as a palette's preview, are
// left out).
QRect FindCanvas(const QImage& Screen) {
  std::vector<int> lefts, rights, rows, lengths(Screen.height(), 0), starts(Screen.height(), -1);
  int longest = 0;
  for (int y = 0; y < Screen.height(); ++y) {
    for (int x = 0, start = -1; x <= Screen.width(); ++x) {
      const bool white = x < Screen.width() && Rgb(Screen, x, y) == 0xFFFFFFu;
      if (white && start < 0) start = x;
      if (!white && start >= 0) {
        if (x - start > lengths[y]) starts[y] = start, lengths[y] = x - start;
        start = -1;
      }
    }
    longest = std::max(longest, lengths[y]);
  }
  for (int y = 0; y < Screen.height(); ++y)
    if (lengths[y] >= 200 && lengths[y] * 10 >= longest * 9) {
      rows.push_back(y);
      lefts.push_back(starts[y]);
      rights.push_back(starts[y] + lengths[y] - 1);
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

// The brush size box of the property bar: the first run of an edit's width in the strip
// between the menu bar (From) and the documents (Above); the tool's mode buttons before
// it are square and narrower, a list box is wider.
QPoint FindSizeBox(const QImage& Screen, int From, int Above) {
  // An edit field: a run of one colour between two borders, some rows high, white in the
  // light style and darker than the bar around it in the dark one.
  const auto editLike = [&](int Start, int End, int Y) {
    const QRgb c = Rgb(Screen, Start, Y);
    if (Start < 5 || End >= Screen.width()) return false;
    if (Rgb(Screen, Start - 1, Y) == c || Rgb(Screen, End, Y) == c) return false;
    // One border colour on both sides (the bar's empty end meets the screen's edge).
    if (Rgb(Screen, Start - 1, Y) != Rgb(Screen, End, Y)) return false;
    if (Y + 6 >= Screen.height() || Rgb(Screen, Start + 1, Y + 6) != c) return false;
    const int grey = qGray(c), around = qGray(Screen.pixel(Start - 5, Y));
    return c == 0xFFFFFFu || (around < 128 && grey + 8 < around);
  };
  for (int y = std::max(0, From); y < Above; ++y)
    for (int x = 1, start = 0; x <= Screen.width(); ++x) {
      if (x < Screen.width() && Rgb(Screen, x, y) == Rgb(Screen, start, y)) continue;
      const int length = x - start;
      if (length >= 28 && length <= 45 && editLike(start, x, y)) return QPoint(start + length / 2, y + 6);
      start = x;
    }
  return {-1, -1};
}

// How many rows of the column at X, within Rows, are painted dark.
int DarkRows(const QImage& Screen, int X, int Top, int Bottom) {
  int dark = 0;
  for (int y = Top; y <= Bottom; ++y)
    if (qGray(Screen.pixel(X, y)) < 200) ++dark;
  return dark;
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
    FSecondFile = FBase + "/second.vld";
    WriteWhiteDocument(FSecondFile.toStdString(), SecondWidth, SecondHeight, false);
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

  // A white background and, when asked, an empty layer above it that the brush paints on
  // (layer commands leave a background alone).
  static void WriteWhiteDocument(const std::string& FileName, int Width = DocumentWidth, int Height = DocumentHeight,
                                 bool PaintLayer = true) {
    auto document = NewDocument(Width, Height);
    ASSERT_TRUE(document->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
    if (PaintLayer) {
      ASSERT_TRUE(document->Layer()->NewPixel("Layer 1", Width, Height, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0},
                                              100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1));
      document->Layer()->SetActiveIndex(1);
    }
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

  // A stroke as a hand drags it.
  void Drag(QPoint From, QPoint To) {
    QStringList drag = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(From.x()),
                        QString::number(From.y()), QStringLiteral("sleep"), QStringLiteral("0.2"),
                        QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int Steps = 30;
    for (int i = 1; i <= Steps; ++i) {
      const QPoint at = From + (To - From) * i / Steps;
      drag << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove") << QString::number(at.x())
           << QString::number(at.y());
    }
    drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
    XDo(drag);
  }

  // Types a size into the property bar's size box and confirms it with Enter.
  void ChangeBrushSize(const QRect& Canvas, const QString& Size) {
    const QImage screen = SettledGrab("property-bar");
    // The menu bar's titles take the top rows of the window.
    const QRect window = WindowNamed(QStringLiteral("Velvorin"));
    ASSERT_FALSE(window.isEmpty());
    const QPoint box = FindSizeBox(screen, window.top() + 24, Canvas.top() - 40);
    ASSERT_GE(box.x(), 0) << "the size box shows in the property bar";
    MoveTo(box);
    XDo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("1")});
    XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), Size});
    Key(QStringLiteral("Return"));
    SettledGrab("size-typed");
  }

  // A grab once the screen has stopped changing (the viewer repaints after a stroke or
  // an undo on its own time).
  QImage SettledGrab(const QString& Name, int Milliseconds = 5000) {
    QImage last;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
      QThread::msleep(300);
      QCoreApplication::processEvents();
      QImage now = QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
      if (now == last || clock.elapsed() > Milliseconds) {
        now.save(ArtifactFolder() + "/person-" + Name + ".png");
        return now;
      }
      last = std::move(now);
    }
  }


  QRect WindowGeometry(const QString& Id) {
    QRect r;
    for (const QString& line :
         XDoOutput({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), Id}).split('\n', Qt::SkipEmptyParts)) {
      const QString value = line.section('=', 1);
      if (line.startsWith(QStringLiteral("X="))) r.moveLeft(value.toInt());
      if (line.startsWith(QStringLiteral("Y="))) r.moveTop(value.toInt());
      if (line.startsWith(QStringLiteral("WIDTH="))) r.setWidth(value.toInt());
      if (line.startsWith(QStringLiteral("HEIGHT="))) r.setHeight(value.toInt());
    }
    return r;
  }

  // The program's shown windows (menus pop up as windows of their own), by id.
  std::map<QString, QRect> VisibleWindows() {
    std::map<QString, QRect> windows;
    for (const QString& id : XDoOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                        QString::number(FProgram->processId())})
                                 .split('\n', Qt::SkipEmptyParts))
      windows[id] = WindowGeometry(id);
    return windows;
  }

  // The window that shows now and did not in Before, once it is there.
  QRect NewWindow(const std::map<QString, QRect>& Before) {
    QRect found;
    WaitFor(
        [&] {
          for (const auto& [id, r] : VisibleWindows())
            if (!Before.count(id) && !r.isEmpty()) found = r;
          return !found.isEmpty();
        },
        5000);
    return found;
  }

  // The screen rectangle of the largest shown window whose title matches Pattern; empty
  // when none shows within Milliseconds.
  QRect WindowRect(const QString& Pattern, int Milliseconds) {
    QRect found;
    WaitFor(
        [&] {
          const QStringList ids =
              XDoOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), Pattern})
                  .split('\n', Qt::SkipEmptyParts);
          for (const QString& id : ids)
            if (const QRect r = WindowGeometry(id); r.width() * r.height() > found.width() * found.height()) found = r;
          return !found.isEmpty();
        },
        Milliseconds);
    return found;
  }

  // Without a window manager a closed dialog leaves the keyboard focus nowhere: the
  // person's next keys go to the main window as they would after a click on it.
  void FocusMainWindow() {
    const QStringList ids = XDoOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                       QStringLiteral("Velvorin")})
                                .split('\n', Qt::SkipEmptyParts);
    QString largest;
    int area = 0;
    for (const QString& id : ids)
      if (const QRect r = WindowGeometry(id); r.width() * r.height() > area) area = r.width() * r.height(), largest = id;
    if (!largest.isEmpty()) XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), largest});
  }

  void Click(QPoint P) {
    XDo({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(P.x()), QString::number(P.y()),
         QStringLiteral("sleep"), QStringLiteral("0.15"), QStringLiteral("click"), QStringLiteral("1")});
  }

  void Type(const QString& Text) { XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), Text}); }

  // Runs of "ink" (pixels far from the area's own colour) across Area, along x when
  // Across is true, else along y; runs closer than Gap join.
  static std::vector<std::pair<int, int>> InkRuns(const QImage& Image, const QRect& Area, bool Across, int Gap) {
    const int background = qGray(Image.pixel(Area.left() + 2, Area.top() + 2));
    const int from = Across ? Area.left() : Area.top(), to = Across ? Area.right() : Area.bottom();
    std::vector<std::pair<int, int>> runs;
    for (int i = from; i <= to; ++i) {
      bool ink = false;
      const int crossFrom = Across ? Area.top() : Area.left(), crossTo = Across ? Area.bottom() : Area.right();
      for (int j = crossFrom; j <= crossTo && !ink; ++j)
        ink = std::abs(qGray(Across ? Image.pixel(i, j) : Image.pixel(j, i)) - background) > 60;
      if (!ink) continue;
      if (!runs.empty() && i - runs.back().second <= Gap)
        runs.back().second = i;
      else
        runs.push_back({i, i});
    }
    return runs;
  }

  // Opens the menu under the menu bar's title number Title (counted from 0) by a click
  // and answers the popped-up menu's rectangle and its item rows.
  QRect OpenMenu(int Title, std::vector<std::pair<int, int>>& Rows) {
    const QRect window = WindowRect(QStringLiteral("Velvorin"), 5000);
    EXPECT_FALSE(window.isEmpty()) << "no main window";
    const QRect bar(window.left() + 1, window.top() + 4, window.width() - 2, 12);
    // The pointer waits on the bar first, so only the menu changes the screen.
    MoveTo(QPoint(bar.right() - 10, bar.center().y()));
    const QImage before = SettledGrab(QStringLiteral("menu-closed"));
    const auto titles = InkRuns(before, bar, true, 8);
    EXPECT_GE(int(titles.size()), 9) << "the menu bar's titles";
    if (int(titles.size()) <= Title) return {};
    const auto shown = VisibleWindows();
    Click(QPoint((titles[size_t(Title)].first + titles[size_t(Title)].second) / 2, bar.center().y()));
    const QRect menu = NewWindow(shown);
    EXPECT_FALSE(menu.isEmpty()) << "no menu popped up";
    const QImage opened = SettledGrab(QStringLiteral("menu-%1").arg(Title));
    Rows = InkRuns(opened, menu.adjusted(4, 2, -22, -2), false, 3);
    return menu;
  }

  // Starts the program on the first document; each session starts afresh, so the
  // welcome message greets again and its OK closes it.
  void StartPastTheWelcome() {
    FProgram = std::make_unique<QProcess>();
    FProgram->setProcessEnvironment(FEnvironment);
    FProgram->setProcessChannelMode(QProcess::MergedChannels);
    FProgram->start(QStringLiteral(VELVORIN_PROGRAM_FILE), {FDocumentFile});
    ASSERT_TRUE(FProgram->waitForStarted(10000));
    ASSERT_TRUE(WaitFor([&] { return Log().contains("{TWelcomeMessageFormAccess} Showing"); }, 40000))
        << Log().toStdString();
    const QRect welcome = WindowRect(QStringLiteral("^Welcome$"), 10000);
    ASSERT_FALSE(welcome.isEmpty()) << "the welcome window shows";
    Click(QPoint(welcome.right() - 8 - 50, welcome.bottom() - 8 - 12));
    ASSERT_TRUE(WaitFor([&] { return Log().contains("{TMainForm} Main window ready") && Log().contains("Document added"); },
                        40000))
        << Log().toStdString();
  }

  QString FBase, FUserData, FDocumentFile, FSecondFile;
  QProcessEnvironment FEnvironment;
  std::unique_ptr<QProcess> FProgram;
};

TEST_F(PersonSessionChild, PaintUndoRedoSaveQuit) {
  FProgram = std::make_unique<QProcess>();
  FProgram->setProcessEnvironment(FEnvironment);
  FProgram->setProcessChannelMode(QProcess::MergedChannels);
  FProgram->start(QStringLiteral(VELVORIN_PROGRAM_FILE), {FDocumentFile});
  ASSERT_TRUE(FProgram->waitForStarted(10000));
  // A first start greets with the shipped welcome message; its OK button closes it.
  ASSERT_TRUE(WaitFor([&] { return Log().contains("{TWelcomeMessageFormAccess} Showing"); }, 40000)) << Log().toStdString();
  const QRect welcome = WindowRect(QStringLiteral("^Welcome$"), 10000);
  ASSERT_FALSE(welcome.isEmpty()) << "the welcome window shows";
  SettledGrab(QStringLiteral("welcome"));
  Click(QPoint(welcome.right() - 8 - 50, welcome.bottom() - 8 - 12));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("{TMainForm} Main window ready") && Log().contains("Document added"); },
                      40000))
      << Log().toStdString();
  EXPECT_FALSE(Log().contains("is invalid")) << Log().toStdString();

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

  // The brush size typed into the property bar: a wider stroke below the first one.
  {
    ChangeBrushSize(canvas, QStringLiteral("60"));
    const QPoint wideFrom(from.x(), canvas.top() + canvas.height() * 4 / 5);
    const QPoint wideTo(to.x(), wideFrom.y());
    Drag(wideFrom, wideTo);
    MoveTo(rest);
    const QImage wide = SettledGrab("wide-stroke");
    const int middle = (from.x() + to.x()) / 2;
    const int thin = DarkRows(wide, middle, canvas.top() + 1, wideFrom.y() - 50);
    const int thick = DarkRows(wide, middle, wideFrom.y() - 49, canvas.bottom() - 1);
    EXPECT_GE(thin, 1) << "the first stroke crosses the column";
    EXPECT_GT(thick, thin * 3) << "the stroke after the size change is wider: " << thin << " rows, then " << thick;
  }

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

  QThread::msleep(500);

  // Select > All by mouse: the marching ants run along the canvas's edges.
  std::vector<std::pair<int, int>> rows;
  QImage plain = SettledGrab(QStringLiteral("before-select"));
  QRect menu = OpenMenu(4, rows);
  ASSERT_FALSE(rows.empty()) << "the Select menu's items";
  Click(QPoint(menu.left() + 40, (rows[0].first + rows[0].second) / 2));
  MoveTo(rest);
  const QImage selected = SettledGrab(QStringLiteral("selected-all"), 900);  // the ants never settle
  int antsOnEdges = 0;
  for (int x = canvas.left(); x <= canvas.right(); ++x)
    for (int y : {canvas.top(), canvas.top() + 1, canvas.bottom() - 1, canvas.bottom()})
      if (Rgb(plain, x, y) != Rgb(selected, x, y)) ++antsOnEdges;
  EXPECT_GT(antsOnEdges, canvas.width() / 4) << "the whole canvas is selected";
  EXPECT_EQ(Compare(plain, selected, canvas.adjusted(4, 4, -4, -4), from, to, 1e9).Changed, 0)
      << "selecting changes nothing inside";
  // The ants march on; without them the screen settles for the next grabs.
  Key(QStringLiteral("ctrl+d"));

  // Layer > Transform > Flip Horizontal by mouse: the stroke turns to the other side.
  menu = OpenMenu(3, rows);
  std::vector<int> submenus;  // rows that open a submenu show its arrow at the right end
  const QImage layerMenu = SettledGrab(QStringLiteral("layer-menu"));
  const auto withLayerMenu = VisibleWindows();
  for (const auto& row : rows) {
    const QRect arrow(menu.right() - 18, row.first, 14, row.second - row.first + 1);
    const QRect text(menu.left() + 4, row.first, menu.width() - 44, row.second - row.first + 1);
    if (!InkRuns(layerMenu, arrow.adjusted(-2, -2, 0, 2), true, 1).empty() && !InkRuns(layerMenu, text, true, 8).empty())
      submenus.push_back((row.first + row.second) / 2);
  }
  ASSERT_GE(int(submenus.size()), 2) << "New and Transform open submenus";
  const QPoint transform(menu.left() + 60, submenus[1]);
  MoveTo(transform);
  QThread::msleep(600);  // the submenu opens on a pause
  const QRect submenu = NewWindow(withLayerMenu);
  const QImage withSubmenu = SettledGrab(QStringLiteral("layer-transform"));
  ASSERT_FALSE(submenu.isEmpty()) << "the Transform submenu opens";
  const auto transformRows = InkRuns(withSubmenu, submenu.adjusted(4, 2, -22, -2), false, 3);
  ASSERT_GE(int(transformRows.size()), 5) << "Scale, Rotate, Skew, Flip Horizontal, Flip Vertical";
  const int flipY = (transformRows[3].first + transformRows[3].second) / 2;
  // Along the Transform row into the submenu first, so it stays open.
  MoveTo(QPoint(submenu.left() + 30, transform.y()));
  Click(QPoint(submenu.left() + 30, flipY));
  MoveTo(rest);
  const QImage flipped = SettledGrab(QStringLiteral("flipped"));
  const auto mirrored = [&](QPoint P) { return QPoint(canvas.left() + canvas.right() - P.x(), P.y()); };
  int darkMirrored = 0, darkOriginal = 0;
  for (int i = 2; i < 9; ++i) {
    const QPoint at = from + (to - from) * i / 10;
    if (qGray(flipped.pixel(mirrored(at))) < 200) ++darkMirrored;
    if (qGray(flipped.pixel(at)) < 200) ++darkOriginal;
  }
  EXPECT_GE(darkMirrored, 6) << "the stroke shows mirrored";
  EXPECT_LE(darkOriginal, 2) << "and has left its place";

  // View > Zoom Out by mouse: the canvas shows smaller, still in the middle.
  menu = OpenMenu(6, rows);
  ASSERT_GE(int(rows.size()), 2) << "Zoom In, Zoom Out";
  Click(QPoint(menu.left() + 40, (rows[1].first + rows[1].second) / 2));
  MoveTo(rest);
  const QRect zoomed = FindCanvas(SettledGrab(QStringLiteral("zoomed-out")));
  ASSERT_FALSE(zoomed.isEmpty());
  EXPECT_LT(zoomed.width(), canvas.width() - 50) << "shown smaller";
  EXPECT_NEAR(zoomed.center().x(), canvas.center().x(), 3) << "around the same centre";

  // Save As with a typed name: the file dialog takes the whole path and Enter.
  const QString copyFile = FBase + "/copy.vld";
  Key(QStringLiteral("ctrl+shift+s"));
  QRect dialog = WindowRect(QStringLiteral("Save"), 10000);
  ASSERT_FALSE(dialog.isEmpty()) << "the save dialog shows";
  MoveTo(dialog.center());
  SettledGrab(QStringLiteral("save-as"));
  Key(QStringLiteral("ctrl+a"));
  Type(copyFile);
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(copyFile).size() > 0; }, 15000)) << "saved under the typed name";
  MoveTo(rest);

  // Ctrl+O opens a second document through the file dialog: it shows in its own window.
  QThread::msleep(500);
  FocusMainWindow();
  Key(QStringLiteral("ctrl+o"));
  dialog = WindowRect(QStringLiteral("Open"), 10000);
  ASSERT_FALSE(dialog.isEmpty()) << "the open dialog shows";
  MoveTo(dialog.center());
  Type(FSecondFile);
  SettledGrab(QStringLiteral("open-dialog"));
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return Log().count("Document added") >= 2; }, 15000)) << Log().toStdString();
  MoveTo(rest);
  const QRect second = FindCanvas(SettledGrab(QStringLiteral("second-document")));
  EXPECT_NEAR(second.width(), SecondWidth, 2) << "the second document shows at 100 %";
  EXPECT_NEAR(second.height(), SecondHeight, 2);

  // Step: a new document through the new-document dialog, with a size typed into its
  // width and height fields; the new window shows a white canvas of that size.
  {
    FocusMainWindow();
    Key(QStringLiteral("ctrl+n"));
    QRect newDialog;
    ASSERT_TRUE(WaitFor([&] { return !(newDialog = WindowNamed(QStringLiteral("New Document"))).isEmpty(); }, 10000))
        << "the new-document dialog opens";
    // Asked again once the screen settled: the window centres itself after it shows.
    SettledGrab("new-document-dialog");
    newDialog = WindowNamed(QStringLiteral("New Document"));
    // The fields sit in the size group: width in its second row, height in its third,
    // both a little right of the labels.
    TypeInto(newDialog.topLeft() + QPoint(130, 99), QStringLiteral("640"));
    TypeInto(newDialog.topLeft() + QPoint(130, 127), QStringLiteral("480"));
    SettledGrab("new-document-typed");
    MoveTo(newDialog.topLeft() + QPoint(newDialog.width() / 2, newDialog.height() - 6));
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(WaitFor([&] { return WindowNamed(QStringLiteral("New Document")).isEmpty(); }, 10000))
        << "OK closes the dialog";
    ASSERT_TRUE(WaitFor([&] { return Log().count(QStringLiteral("Document added")) >= 3; }, 15000)) << Log().toStdString();
    const QImage created = SettledGrab("new-document");
    const QRect newCanvas = FindCanvas(created);
    ASSERT_FALSE(newCanvas.isEmpty()) << "the new document shows";
    EXPECT_NEAR(newCanvas.width(), 640, 2) << "as wide as typed";
    EXPECT_NEAR(newCanvas.height(), 480, 2) << "as high as typed";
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
    FocusMainWindow();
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
    // Restyling every window takes the program a moment; the screen is still until then.
    ASSERT_TRUE(WaitFor([&] { return Log().contains("TPreferencesChangedMessage"); }, 15000)) << Log().toStdString();
    MoveTo(rest);
    const QImage after = SettledGrab("preferences-after");
    EXPECT_EQ(qGray(after.pixel(menuBar)) < 128, !wasDark) << "the window shows the chosen theme";
  }
  QThread::msleep(500);
  FocusMainWindow();
  Key(QStringLiteral("ctrl+q"));
  ASSERT_TRUE(FProgram->waitForFinished(30000)) << Log().toStdString();
  EXPECT_EQ(FProgram->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FProgram->exitCode(), 0) << FProgram->readAll().toStdString() << Log().toStdString();
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  {
    QFile preferences(FUserData + "/Preferences.xml");
    ASSERT_TRUE(preferences.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(preferences.readAll());
    if (!chosenTheme.isEmpty()) {
      EXPECT_TRUE(text.contains(chosenTheme)) << "the theme is kept: " << text.toStdString();
    }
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

  // The copy saved under the typed name reads back with the stroke mirrored.
  TFileLoader copyLoader(copyFile.toStdString(), TReaderBaseOptions{});
  std::unique_ptr<TDocumentData> copy;
  ASSERT_TRUE(copyLoader.LoadDocument(copy, "Open", 10, "Velvorin"));
  ASSERT_EQ(copy->Width(), DocumentWidth);
  flat = FlattenDocument(*copy);
  ASSERT_NE(flat, nullptr);
  int darkInCopy = 0;
  for (int i = 2; i < 9; ++i) {
    const QPoint at = from + (to - from) * i / 10;
    if (grey(QPoint(canvas.left() + canvas.right() - at.x(), at.y())) < 200) ++darkInCopy;
  }
  EXPECT_GE(darkInCopy, 6) << "the copy holds the mirrored stroke";
}

// --- The palettes: a colour picked in the Colors palette paints, a layer hidden in
// the Layers palette disappears. ---

// The first row right of X that holds the red channel bar: 100 pixels and more going
// from black to red.
int FindRedBar(const QImage& Screen, int X) {
  for (int y = 0; y < Screen.height(); ++y) {
    int run = 0;
    for (int x = X + 1; x < Screen.width(); ++x) {
      const QRgb c = Screen.pixel(x, y), left = Screen.pixel(x - 1, y);
      // Red over the others: the dark style's grey is dark enough to pass the rest.
      const bool reddish = qRed(c) > std::max(qGreen(c), qBlue(c)) + 15;
      run = qGreen(c) < 40 && qBlue(c) < 40 && qRed(c) >= qRed(left) && reddish ? run + 1 : 0;
      if (run >= 100) return y;
    }
  }
  return Screen.height();
}

// The right-most strongly red pixel right of X above the red bar: the red corner of
// the colour wheel's triangle (the wheel's own red lies further left, at its top).
QPoint FindRedCorner(const QImage& Screen, int X) {
  QPoint best(-1, -1);
  const int bar = FindRedBar(Screen, X);
  for (int y = 0; y < bar - 10; ++y)
    for (int x = X; x < Screen.width(); ++x) {
      const QRgb c = Screen.pixel(x, y);
      if (qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60 && x > best.x()) best = QPoint(x, y);
    }
  return best;
}

// The selected row of the layer list right of X: a band of one coloured (not grey)
// run at least 60 pixels wide (between the layer's name and its lock mark).
QRect FindSelectedRow(const QImage& Screen, int X) {
  QRect band;
  for (int y = 0; y < Screen.height(); ++y) {
    for (int x = X, start = X; x <= Screen.width(); ++x) {
      const QRgb c = x < Screen.width() ? Screen.pixel(x, y) : 0;
      const QRgb first = Screen.pixel(start, y);
      const bool grey = qRed(first) == qGreen(first) && qGreen(first) == qBlue(first);
      if (x == Screen.width() || c != first) {
        if (!grey && x - start >= 60) {
          const QRect run(QPoint(start, y), QPoint(x - 1, y));
          band = band.isEmpty() || y != band.bottom() + 1 ? run : band.united(run);
          if (band.height() >= 12) return band;
        }
        start = x;
      }
    }
  }
  return {};
}

TEST_F(PersonSessionChild, PickAColorPaintWithItAndHideALayer) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheWelcome());
  const QImage opened = SettledGrab("palettes-opened");
  const QRect canvas = FindCanvas(opened);
  ASSERT_FALSE(canvas.isEmpty()) << "no document on screen";
  const QPoint rest(canvas.left() - 30 > 0 ? canvas.left() - 30 : canvas.left() + 5, canvas.top() + 5);

  // A click near the red corner of the colour triangle makes red the foreground colour.
  const QPoint red = FindRedCorner(opened, canvas.right() + 20);
  ASSERT_GE(red.x(), 0) << "no colour wheel on screen";
  MoveTo(red - QPoint(8, 0));
  XDo({QStringLiteral("click"), QStringLiteral("1")});
  MoveTo(rest);
  const QImage before = SettledGrab("palettes-red-picked");
  EXPECT_EQ(Compare(opened, before, canvas, {}, {}, 0.0).Changed, 0) << "picking a colour leaves the canvas";

  // The stroke paints in that red.
  const QPoint from(canvas.left() + canvas.width() / 4, canvas.top() + canvas.height() / 3);
  const QPoint to(canvas.left() + canvas.width() * 3 / 4, canvas.top() + canvas.height() / 3 + 30);
  QStringList drag = {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(from.x()),
                      QString::number(from.y()), QStringLiteral("sleep"), QStringLiteral("0.2"),
                      QStringLiteral("mousedown"), QStringLiteral("1")};
  for (int i = 1; i <= 30; ++i) {
    const QPoint at = from + (to - from) * i / 30;
    drag << QStringLiteral("sleep") << QStringLiteral("0.02") << QStringLiteral("mousemove") << QString::number(at.x())
         << QString::number(at.y());
  }
  drag << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mouseup") << QStringLiteral("1");
  XDo(drag);
  MoveTo(rest);
  const QImage painted = SettledGrab("palettes-red-stroke");
  int redOnPath = 0;
  for (int i = 1; i < 10; ++i) {
    const QRgb c = painted.pixel(from + (to - from) * i / 10);
    if (qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110) ++redOnPath;
  }
  EXPECT_GE(redOnPath, 8) << "the stroke is red";

  // The eye of the selected row (the layer the stroke went on) hides that layer: the
  // stroke leaves the screen, the white background stays.
  const QRect row = FindSelectedRow(painted, canvas.right() + 20);
  ASSERT_FALSE(row.isEmpty()) << "no layer row on screen";
  MoveTo(QPoint(row.left() + 10, row.center().y()));
  XDo({QStringLiteral("click"), QStringLiteral("1")});
  MoveTo(rest);
  const QImage hidden = SettledGrab("palettes-layer-hidden");
  int whiteOnPath = 0;
  for (int i = 1; i < 10; ++i)
    if (Rgb(hidden, (from + (to - from) * i / 10).x(), (from + (to - from) * i / 10).y()) == 0xFFFFFFu) ++whiteOnPath;
  EXPECT_EQ(whiteOnPath, 9) << "the hidden layer's stroke is gone";
  const QRect corner(canvas.left() + 5, canvas.bottom() - 60, 60, 50);
  EXPECT_EQ(Compare(painted, hidden, corner, {}, {}, 0.0).Changed, 0) << "the background stays as it was";
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  // The document is changed: the program would ask to save it; the session ends here.
  FProgram->kill();
  FProgram->waitForFinished(5000);
}

// --- File > Clone by mouse, then a stroke across the clone: the brush paints with the
// colours of the source under it, not with the foreground colour. ---
TEST_F(PersonSessionChild, CloneADocumentAndPaintWithItsColours) {
  // A band across the middle of the source's active layer (the layer a clone brush
  // takes its colours from): red on the left, blue on the right, the white background
  // above and below it so the canvas shows where it is.
  {
    auto document = NewDocument(DocumentWidth, DocumentHeight);
    ASSERT_TRUE(document->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default()));
    ASSERT_TRUE(document->Layer()->NewPixel("Layer 1", DocumentWidth, DocumentHeight, TTesselColorFormat::RGBA8,
                                            TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                                            TTesselBlendMode::Blend, false, -1));
    document->Layer()->SetActiveIndex(1);
    TTesselBitmap& band = *document->Layer()->GetLayer(1)->Pixel();
    const int top = DocumentHeight / 3, bottom = DocumentHeight * 2 / 3;
    TTesselBitmapHelper::FillRect8(band, 0, top, DocumentWidth / 2, bottom, 0xFFFF0000u);
    TTesselBitmapHelper::FillRect8(band, DocumentWidth / 2, top, DocumentWidth, bottom, 0xFF0000FFu);
    TFileSaver saver(FDocumentFile.toStdString(), TWriterBaseOptions{TWriterBaseOption::Compression});
    ASSERT_TRUE(saver.SaveDocument(document.get(), TFileSaverVersion::Version5));
  }
  ASSERT_NO_FATAL_FAILURE(StartPastTheWelcome());
  const QImage opened = SettledGrab("clone-source");
  const QRect source = FindCanvas(opened);
  ASSERT_FALSE(source.isEmpty()) << "no document on screen";
  const QPoint rest(source.left() - 30 > 0 ? source.left() - 30 : source.left() + 5, source.top() + 5);

  // File is the first title; Clone is its fifth item (rows of text, the separators'
  // thin lines left out).
  std::vector<std::pair<int, int>> rows;
  const QRect menu = OpenMenu(0, rows);
  std::vector<int> items;
  for (const auto& row : rows)
    if (row.second - row.first >= 4) items.push_back((row.first + row.second) / 2);
  ASSERT_GE(int(items.size()), 5) << "New, Open, Open Events, Open Recent, Clone";
  Click(QPoint(menu.left() + 40, items[4]));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("Executing (CloneDocument)"); }, 5000))
      << Log().toStdString();
  ASSERT_TRUE(WaitFor([&] { return Log().count("Document added") >= 2; }, 10000)) << "the clone opens in a window";
  MoveTo(rest);
  const QImage cloned = SettledGrab("clone-opened");
  const QRect canvas = FindCanvas(cloned);
  ASSERT_FALSE(canvas.isEmpty()) << "the clone shows";
  // The stroke runs along the band, from its red half into its blue half.
  const int y = canvas.top() + canvas.height() / 2;
  const QPoint from(canvas.left() + canvas.width() / 8, y), to(canvas.right() - canvas.width() / 8, y);
  Drag(from, to);
  MoveTo(rest);
  const QImage painted = SettledGrab("clone-stroke");
  int red = 0, blue = 0, dark = 0;
  for (int i = 1; i < 20; ++i) {
    const QPoint at = from + (to - from) * i / 20;
    const QRgb c = painted.pixel(at);
    const bool left = at.x() < canvas.center().x() - 10, right = at.x() > canvas.center().x() + 10;
    if (left && qRed(c) > 170 && qGreen(c) < 100 && qBlue(c) < 100) ++red;
    if (right && qBlue(c) > 170 && qRed(c) < 100 && qGreen(c) < 100) ++blue;
    if (qGray(c) < 40) ++dark;
  }
  EXPECT_GE(red, 6) << "the source's red under the left half of the stroke";
  EXPECT_GE(blue, 6) << "the source's blue under the right half";
  EXPECT_EQ(dark, 0) << "nothing in the foreground's black";
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  FProgram->kill();
  FProgram->waitForFinished(5000);
}

// --- The property bar torn off by its grip into a window of its own, used there, and
// docked back into the strip by that window's title. ---
TEST_F(PersonSessionChild, TearOffThePropertyBarUseItAndDockItBack) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheWelcome());
  const QRect window = WindowNamed(QStringLiteral("Velvorin"));
  ASSERT_FALSE(window.isEmpty());
  const QImage opened = SettledGrab("bar-opened");
  const QRect canvas = FindCanvas(opened);
  ASSERT_FALSE(canvas.isEmpty()) << "no document on screen";
  const QPoint box = FindSizeBox(opened, window.top() + 24, canvas.top() - 40);
  ASSERT_GE(box.x(), 0) << "the size box shows in the strip";
  const QPoint rest(canvas.left() - 30 > 0 ? canvas.left() - 30 : canvas.left() + 5, canvas.top() + 5);
  MoveTo(rest);
  Key(QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("TToolsActiveChangedMessage"); }, 5000));

  // A first stroke at the brush's own size, across the upper part of the document.
  const int middle = canvas.center().x();
  const QPoint thinFrom(canvas.left() + canvas.width() / 4, canvas.top() + canvas.height() / 4);
  Drag(thinFrom, QPoint(canvas.left() + canvas.width() * 3 / 4, thinFrom.y()));
  MoveTo(rest);

  // The grip at the bar's left edge, dragged below the main window: the bar floats there
  // in a window of its own, size box and all.
  const QPoint grip(window.left() + 5, box.y());
  Drag(grip, QPoint(window.left() + 200, window.bottom() + 40));
  const QRect floating = WindowRect(QStringLiteral("^Property Bar$"), 5000);
  ASSERT_FALSE(floating.isEmpty()) << "the bar floats in a window of its own";
  EXPECT_GT(floating.top(), window.bottom()) << "where it was dropped";
  MoveTo(rest);
  const QImage torn = SettledGrab("bar-floating");
  const QPoint floatingBox = FindSizeBox(torn, floating.top(), floating.bottom() + 1);
  ASSERT_TRUE(floating.contains(floatingBox)) << "the size box went with the bar";

  // The floating bar works as the docked one did: a wider stroke below the first.
  MoveTo(floatingBox);
  XDo({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("3"), QStringLiteral("1")});
  XDo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("60")});
  Key(QStringLiteral("Return"));
  const QRect moved = FindCanvas(torn);
  ASSERT_FALSE(moved.isEmpty()) << "the document still shows";
  const QPoint wideFrom(moved.left() + moved.width() / 4, moved.top() + moved.height() * 3 / 4);
  Drag(wideFrom, QPoint(moved.left() + moved.width() * 3 / 4, wideFrom.y()));
  MoveTo(rest);
  const QImage wide = SettledGrab("bar-floating-wide-stroke");
  const int split = (moved.top() + wideFrom.y()) / 2 + 10;
  const int thin = DarkRows(wide, middle, moved.top() + 1, split);
  const int thick = DarkRows(wide, middle, split + 1, moved.bottom() - 1);
  EXPECT_GE(thin, 1) << "the first stroke crosses the column";
  EXPECT_GT(thick, thin * 3) << "the size typed in the floating bar paints: " << thin << " rows, then " << thick;

  // The window's title strip (its left end) dragged onto the strip's place under the
  // menu bar docks the bar back: the window goes, the size box shows in the strip again.
  Drag(QPoint(floating.left() + 6, floating.center().y()), QPoint(window.left() + 300, box.y()));
  MoveTo(rest);
  EXPECT_TRUE(WaitFor([&] { return WindowNamed(QStringLiteral("Property Bar")).isEmpty(); }, 5000))
      << "the floating window closes";
  const QImage back = SettledGrab("bar-docked-back");
  const QRect settled = FindCanvas(back);
  ASSERT_FALSE(settled.isEmpty());
  EXPECT_EQ(settled.top(), canvas.top()) << "the document area gives the strip its room back";
  const QPoint dockedBox = FindSizeBox(back, window.top() + 24, settled.top() - 40);
  EXPECT_GE(dockedBox.x(), 0) << "the size box is back in the strip";
  EXPECT_EQ(dockedBox.y(), box.y());
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  FProgram->kill();
  FProgram->waitForFinished(5000);
}

// --- The clipboard, a filter and closing: Ctrl+A, Ctrl+C and Ctrl+V put a copy of the
// painted layer on a layer of its own, the test filter module from the Filter menu
// inverts that copy, the saved file holds both, and Ctrl+W closes the document. ---
TEST_F(PersonSessionChild, CopyPasteFilterSaveAndClose) {
  // The filter host's invert module, alone in a folder of this session, named as the
  // second filter folder in the plug-in settings.
  const QString filters = FBase + "/filters";
  ASSERT_TRUE(QDir().mkpath(filters));
  ASSERT_TRUE(QFile::copy(QStringLiteral(VELVORIN_TEST_FILTER_DIR "/Invert.8bf"), filters + "/Invert.8bf"));
  {
    QFile settings(FUserData + "/Plugin Settings.xml");
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Velvorin-Plugin-Settings>\n\t<Data\n"
                                  "\t\tFilterHostFolder2=\"%1\">\n\t</Data>\n</Velvorin-Plugin-Settings>\n")
                       .arg(filters)
                       .toUtf8());
  }
  // Update checks meet a closed port of this machine.
  FEnvironment.insert(QStringLiteral("VELVORIN_UPDATE_SERVER"), QStringLiteral("https://127.0.0.1:9/8"));
  ASSERT_NO_FATAL_FAILURE(StartPastTheWelcome());
  const QImage opened = SettledGrab("clipboard-opened");
  const QRect canvas = FindCanvas(opened);
  ASSERT_FALSE(canvas.isEmpty()) << "no document on screen";
  const QPoint rest(canvas.left() - 30 > 0 ? canvas.left() - 30 : canvas.left() + 5, canvas.top() + 5);
  MoveTo(rest);
  Key(QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("TToolsActiveChangedMessage"); }, 5000));
  const QPoint from(canvas.left() + canvas.width() / 4, canvas.center().y());
  const QPoint to(canvas.left() + canvas.width() * 3 / 4, canvas.center().y() - 30);
  Drag(from, to);
  MoveTo(rest);
  const auto darkOnPath = [&](const QImage& Screen) {
    int dark = 0;
    for (int i = 1; i < 10; ++i)
      if (qGray(Screen.pixel(from + (to - from) * i / 10)) < 200) ++dark;
    return dark;
  };
  const QImage painted = SettledGrab("clipboard-stroke");
  ASSERT_GE(darkOnPath(painted), 8) << "the stroke shows";

  // Select all, copy, paste: the copy lands on a new layer over the stroke.
  Key(QStringLiteral("ctrl+a"));
  Key(QStringLiteral("ctrl+c"));
  Key(QStringLiteral("ctrl+v"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("PasteFromClipboard"); }, 10000)) << Log().toStdString();
  Key(QStringLiteral("ctrl+d"));
  MoveTo(rest);
  const QImage pasted = SettledGrab("clipboard-pasted");
  EXPECT_GE(darkOnPath(pasted), 8) << "the copy lies on the stroke";
  EXPECT_FALSE(Log().contains("parameters are not valid")) << Log().toStdString();

  // Filter > Velvorin Tests > Test Invert by mouse: the copy turns light over the stroke.
  std::vector<std::pair<int, int>> rows;
  const QRect menu = OpenMenu(5, rows);
  ASSERT_GE(int(rows.size()), 2) << "Last Filter and the test module's group";
  const auto withMenu = VisibleWindows();
  const QPoint group(menu.left() + 40, (rows[1].first + rows[1].second) / 2);
  MoveTo(group);
  QThread::msleep(600);  // the submenu opens on a pause
  const QRect submenu = NewWindow(withMenu);
  ASSERT_FALSE(submenu.isEmpty()) << "the group of the test module opens";
  const QImage withSubmenu = SettledGrab(QStringLiteral("filter-menu"));
  const auto entries = InkRuns(withSubmenu, submenu.adjusted(4, 2, -22, -2), false, 3);
  ASSERT_FALSE(entries.empty()) << "Test Invert";
  MoveTo(QPoint(submenu.left() + 30, group.y()));
  Click(QPoint(submenu.left() + 30, (entries[0].first + entries[0].second) / 2));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("ApplyFilter"); }, 10000)) << Log().toStdString();
  MoveTo(rest);
  const QImage inverted = SettledGrab("filter-inverted");
  EXPECT_LE(darkOnPath(inverted), 2) << "the inverted copy covers the stroke";
  EXPECT_EQ(Compare(pasted, inverted, QRect(canvas.left() + 5, canvas.bottom() - 60, 60, 50), {}, {}, 0.0).Changed, 0)
      << "away from the stroke nothing changed";

  // Saved, then Ctrl+W closes the document: no canvas is left.
  const QDateTime savedBefore = QFileInfo(FDocumentFile).lastModified();
  FocusMainWindow();
  MoveTo(rest);
  Key(QStringLiteral("ctrl+s"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(FDocumentFile).lastModified() != savedBefore; }, 15000))
      << "the file was saved";
  QThread::msleep(500);
  Key(QStringLiteral("ctrl+w"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("Document removed"); }, 10000)) << Log().toStdString();
  EXPECT_TRUE(FindCanvas(SettledGrab("closed")).isEmpty()) << "the document's window is gone";
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  FocusMainWindow();
  Key(QStringLiteral("ctrl+q"));
  ASSERT_TRUE(FProgram->waitForFinished(30000)) << Log().toStdString();
  EXPECT_EQ(FProgram->exitCode(), 0) << Log().toStdString();

  // The saved file: the stroke's layer and, above it, its inverted copy.
  TFileLoader loader(FDocumentFile.toStdString(), TReaderBaseOptions{});
  std::unique_ptr<TDocumentData> saved;
  ASSERT_TRUE(loader.LoadDocument(saved, "Open", 10, "Velvorin"));
  ASSERT_EQ(saved->Layer()->Count(), 3) << "the background, the stroke and the copy";
  int copied = 0, light = 0;
  for (int i = 1; i < 10; ++i) {
    const QPoint at = from + (to - from) * i / 10 - canvas.topLeft();
    uint8_t stroke[8] = {}, copy[8] = {};
    TTesselBitmapHelper::GetPixel(*saved->Layer()->GetLayer(1)->Pixel(), at.x(), at.y(), stroke);
    TTesselBitmapHelper::GetPixel(*saved->Layer()->GetLayer(2)->Pixel(), at.x(), at.y(), copy);
    if (stroke[3] > 128 && copy[3] == stroke[3]) ++copied;
    if ((int(copy[0]) + copy[1] + copy[2]) / 3 > 200) ++light;
  }
  EXPECT_GE(copied, 8) << "the copy holds the stroke where it was";
  EXPECT_GE(light, 8) << "inverted";
}

// --- Temporary tools and the move tool's frame: with the brush active the space bar
// pans the view and Alt picks a colour; a corner handle of the move tool's frame
// scales the layer. ---

// The pixels of Area that are not white.
int NotWhite(const QImage& Screen, const QRect& Area) {
  int count = 0;
  for (int y = Area.top(); y <= Area.bottom(); ++y)
    for (int x = Area.left(); x <= Area.right(); ++x)
      if (Rgb(Screen, x, y) != 0xFFFFFFu) ++count;
  return count;
}

// The empty check boxes of the strip between From and Above, left to right: the
// centres of small square outlines (a top edge of one colour, sides of that colour a
// little further out where the corners are rounded, an inside of another colour).
std::vector<QPoint> FindCheckBoxes(const QImage& Screen, int From, int Above) {
  std::vector<QPoint> boxes;
  const auto column = [&](int X, int Top, int Bottom, QRgb C) {
    for (int y = Top; y <= Bottom; ++y)
      if (Rgb(Screen, X, y) != C) return false;
    return true;
  };
  for (int y = std::max(0, From); y < Above; ++y)
    for (int x = 4; x + 20 < Screen.width(); ++x) {
      const QRgb c = Rgb(Screen, x, y);
      if (Rgb(Screen, x - 1, y) == c) continue;
      int side = 0;
      while (side < 18 && Rgb(Screen, x + side, y) == c) ++side;
      if (side < 9 || side > 16 || y + side + 4 >= Screen.height()) continue;
      bool left = false, right = false;
      for (int d = 0; d <= 3; ++d) {
        left = left || column(x - d, y + 3, y + side - 2, c);
        right = right || column(x + side - 1 + d, y + 3, y + side - 2, c);
      }
      if (!left || !right || Rgb(Screen, x + side / 2, y + side / 2) == c) continue;
      // An empty box: its inside is one colour (a letter's loop is not).
      const QRgb inside = Rgb(Screen, x + side / 2, y + side / 2);
      bool plain = true;
      for (int iy = y + 3; iy <= y + side - 2 && plain; ++iy)
        for (int ix = x + 1; ix <= x + side - 2 && plain; ++ix) plain = Rgb(Screen, ix, iy) == inside;
      if (!plain) continue;
      const QPoint centre(x + side / 2, y + side / 2 + 1);
      if (std::none_of(boxes.begin(), boxes.end(), [&](QPoint B) { return (B - centre).manhattanLength() < 10; }))
        boxes.push_back(centre);
    }
  std::sort(boxes.begin(), boxes.end(), [](QPoint A, QPoint B) { return A.x() < B.x(); });
  return boxes;
}

TEST_F(PersonSessionChild, PanAndPickWithTheBrushAndScaleByTheMoveFrame) {
  ASSERT_NO_FATAL_FAILURE(StartPastTheWelcome());
  const QRect window = WindowNamed(QStringLiteral("Velvorin"));
  ASSERT_FALSE(window.isEmpty());
  const QImage opened = SettledGrab("temporary-opened");
  const QRect canvas = FindCanvas(opened);
  ASSERT_FALSE(canvas.isEmpty()) << "no document on screen";
  MoveTo(QPoint(canvas.left() - 30, canvas.top() + 5));
  Key(QStringLiteral("b"));
  ASSERT_TRUE(WaitFor([&] { return Log().contains("TToolsActiveChangedMessage"); }, 5000));

  // The space bar held, a drag with the brush: the canvas follows the hand, unpainted
  // (and stays whole in the view: it has some 70 pixels of grey on each side).
  const QPoint pan(-50, -45);
  XDo({QStringLiteral("keydown"), QStringLiteral("space")});
  Drag(canvas.center(), canvas.center() + pan);
  XDo({QStringLiteral("keyup"), QStringLiteral("space")});
  // From now on the pointer rests on the grey below the moved canvas.
  const QPoint rest(canvas.center().x() + pan.x(), canvas.bottom() + pan.y() + 25);
  MoveTo(rest);
  const QImage panned = SettledGrab("temporary-panned");
  const QRect moved = FindCanvas(panned);
  ASSERT_FALSE(moved.isEmpty()) << "the document still shows";
  EXPECT_NEAR(moved.left() - canvas.left(), pan.x(), 4) << "the view moved with the drag";
  EXPECT_NEAR(moved.top() - canvas.top(), pan.y(), 4);
  EXPECT_NEAR(moved.width(), canvas.width(), 2);
  EXPECT_EQ(NotWhite(panned, moved.adjusted(1, 1, -1, -1)), 0) << "the brush painted nothing";

  // A black stroke; red chosen in the Colors palette; Alt+click on the stroke takes its
  // black back instead of painting a red dot.
  const QPoint a1(moved.left() + moved.width() / 5, moved.top() + moved.height() / 4);
  const QPoint a2(moved.left() + moved.width() * 4 / 5, a1.y());
  Drag(a1, a2);
  MoveTo(rest);
  const QPoint red = FindRedCorner(SettledGrab("temporary-black-stroke"), moved.right() + 20);
  ASSERT_GE(red.x(), 0) << "no colour wheel on screen";
  MoveTo(red - QPoint(8, 0));
  XDo({QStringLiteral("click"), QStringLiteral("1")});
  const QPoint pick((a1.x() + a2.x()) / 2, a1.y());
  MoveTo(pick);
  XDo({QStringLiteral("keydown"), QStringLiteral("alt"), QStringLiteral("click"), QStringLiteral("1"),
       QStringLiteral("keyup"), QStringLiteral("alt")});
  MoveTo(rest);
  const QImage picked = SettledGrab("temporary-picked");
  const auto reddish = [](QRgb C) { return qRed(C) > std::max(qGreen(C), qBlue(C)) + 60; };
  EXPECT_FALSE(reddish(picked.pixel(pick))) << "Alt+click paints no dot";
  const QPoint b1(a1.x(), moved.top() + moved.height() / 2);
  const QPoint b2(a2.x(), b1.y());
  Drag(b1, b2);
  MoveTo(rest);
  const QImage second = SettledGrab("temporary-second-stroke");
  int dark = 0, redOnPath = 0;
  for (int i = 1; i < 10; ++i) {
    const QRgb c = second.pixel(b1 + (b2 - b1) * i / 10);
    if (qGray(c) < 120) ++dark;
    if (reddish(c)) ++redOnPath;
  }
  EXPECT_GE(dark, 8) << "the second stroke paints in the picked black";
  EXPECT_EQ(redOnPath, 0) << "not in the red chosen before";

  // The move tool with its transform controls: the layer covers the canvas, so the
  // frame's bottom-right handle sits on the canvas's corner. Dragged to three quarters
  // of the canvas and applied with Enter, the layer shrinks to that size.
  const int switches = Log().count(QStringLiteral("TToolsActiveChangedMessage"));
  Key(QStringLiteral("v"));
  ASSERT_TRUE(WaitFor([&] { return Log().count(QStringLiteral("TToolsActiveChangedMessage")) > switches; }, 5000));
  // The property bar is the strip under the menu bar.
  const std::vector<QPoint> boxes =
      FindCheckBoxes(SettledGrab("temporary-move-tool"), window.top() + 24, window.top() + 60);
  std::string found;
  for (QPoint b : boxes) found += std::to_string(b.x()) + "," + std::to_string(b.y()) + " ";
  ASSERT_EQ(boxes.size(), 2u) << "Auto select and Show transform controls: " << found;
  Click(boxes[1]);
  MoveTo(rest);
  const QImage framed = SettledGrab("temporary-move-frame");
  EXPECT_NE(Rgb(framed, moved.right(), moved.bottom()), Rgb(panned, moved.right(), moved.bottom()))
      << "a handle shows on the layer's corner";
  const QPoint target(moved.left() + moved.width() * 3 / 4, moved.top() + moved.height() * 3 / 4);
  Drag(QPoint(moved.right(), moved.bottom()), target);
  SettledGrab("temporary-handle-dragged");
  Key(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return Log().count(QStringLiteral("TToolsActiveChangedMessage")) >= switches + 3; }, 10000))
      << "the transform ends and the move tool is active again";
  MoveTo(rest);
  const QImage scaled = SettledGrab("temporary-scaled");
  // Each stroke shrinks towards the canvas's top-left corner by a quarter.
  const auto shrunk = [&](QPoint P) {
    return QPoint(moved.left() + (P.x() - moved.left()) * 3 / 4, moved.top() + (P.y() - moved.top()) * 3 / 4);
  };
  int darkScaled = 0, leftBehind = 0;
  for (int i = 2; i < 9; ++i) {
    if (qGray(scaled.pixel(shrunk(b1 + (b2 - b1) * i / 10))) < 200) ++darkScaled;
    if (qGray(scaled.pixel(b1 + (b2 - b1) * i / 10)) < 200) ++leftBehind;
  }
  EXPECT_GE(darkScaled, 6) << "the stroke shows scaled down";
  EXPECT_LE(leftBehind, 1) << "and has left its old place";
  // The grey around the canvas shows nothing of the frame.
  const QRect around(moved.right() + 2, moved.top(), 30, moved.height() + 30);
  EXPECT_EQ(Compare(panned, scaled, around, {}, {}, 0.0).Changed, 0) << "no frame is left beside the canvas";
  EXPECT_FALSE(Log().contains("[ERR]")) << Log().toStdString();
  FProgram->kill();
  FProgram->waitForFinished(5000);
}

}  // namespace
}  // namespace velvorin
