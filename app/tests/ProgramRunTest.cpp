// The real program started the way scripts/run starts it, unattended and offscreen: it
// shows the splash, runs every start-up step, logs all of it and reaches its main
// window. (Its clean shut-down is driven by hand in the Xvfb session test.)
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <string>

#include "services/ApplicationFolders.h"
#include "services/Preferences.h"

namespace velvorin {
namespace {

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = QDir::tempPath().toStdString() + "/program-XXXXXX";
    ASSERT_NE(::mkdtemp(base.data()), nullptr);
    FBase = QString::fromStdString(base);
    FEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
      QDir().mkpath(FBase + "/" + name);
      QFile::setPermissions(FBase + "/" + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      FEnvironment.insert(name, FBase + "/" + name);
    }
    FEnvironment.insert("QT_QPA_PLATFORM", "offscreen");
    FUserData = FBase + "/XDG_DATA_HOME/Velvorin/" + QString::fromStdString(GetVersionFolderName());
  }

  void TearDown() override { QDir(FBase).removeRecursively(); }

  void WritePreferences(bool Logging) {
    ASSERT_TRUE(QDir().mkpath(FUserData));
    TPreferences preferences;
    preferences.SetValue(TPreferencesEntry::Logging, Logging);
    ASSERT_TRUE(preferences.SaveTo((FUserData + "/Preferences.xml").toStdString()));
  }

  // Starts the program and waits until Done says it got far enough (or the time is
  // up); the run is then ended from outside, as nobody can close its window here.
  bool RunUntil(const std::function<bool()>& Done, int Milliseconds = 45000) {
    QProcess program;
    const bool done = StartAndWait(program, Done, Milliseconds);
    FStillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(10000);
    return done;
  }

  // Starts the program and waits until Done says it got far enough, it ended, or the
  // time is up.
  bool StartAndWait(QProcess& Program, const std::function<bool()>& Done, int Milliseconds) {
    Program.setProcessEnvironment(FEnvironment);
    Program.start(VELVORIN_PROGRAM_FILE, {});
    EXPECT_TRUE(Program.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    while (!done && clock.elapsed() < Milliseconds && Program.state() == QProcess::Running) {
      Program.waitForFinished(100);
      done = Done();
    }
    return done;
  }

  QString Log() const {
    const QStringList logs = LogFiles();
    if (logs.isEmpty()) return {};
    QFile file(FUserData + "/Logs/" + logs[0]);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  QStringList LogFiles() const {
    return QDir(FUserData + "/Logs").entryList({"*.log"}, QDir::Files);
  }

  QString FBase, FUserData;
  QProcessEnvironment FEnvironment;
  bool FStillRunning = false;
};

TEST_F(ProgramRunTest, StartupIsLoggedAndReachesTheMainWindow) {
  WritePreferences(true);
  FEnvironment.insert("VELVORIN_SCREENSHOT", FBase + "/splash.png");
  ASSERT_TRUE(RunUntil([&] { return Log().contains("{TMainForm} Main window ready"); })) << Log().toStdString();
  EXPECT_TRUE(FStillRunning) << "the program stays up with its window open";

  const QStringList logs = LogFiles();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}\\.log$").match(logs[0]).hasMatch()) << logs[0].toStdString();
  const QString log = Log();
  const auto has = [&](const QString& Text) { return log.contains(Text); };
  // Every line in the log's layout: time, severity, thread id, text; CR LF ends.
  for (const QString& line : log.split("\r\n", Qt::SkipEmptyParts))
    EXPECT_TRUE(QRegularExpression("^\\S.* \\[(ERR|WAR|INF)\\] \\(\\d{6,}\\) \\{T\\w+\\} ").match(line).hasMatch())
        << line.toStdString();
  EXPECT_TRUE(has("{TStartupShutdownPreInitTask} Velvorin")) << log.toStdString();
  EXPECT_TRUE(has("TStartupShutdownTaskExecutedMessage")) << log.toStdString();
  // Every step is registered and succeeds: the program folder has what EnvironmentInit
  // requires, every preset library exists, and the window steps find their services.
  EXPECT_FALSE(QRegularExpression("Task \\w+ (failed|is not implemented)").match(log).hasMatch()) << log.toStdString();
  EXPECT_FALSE(has("Application files not found")) << log.toStdString();
  EXPECT_FALSE(has("[ERR]")) << log.toStdString();
  // The start-up marker the bench reads.
  EXPECT_TRUE(has("{TMainForm} Main window shown")) << log.toStdString();
  // The splash was on screen while the steps ran.
  EXPECT_TRUE(QFile::exists(FBase + "/splash.png"));
}

// A termination request (SIGTERM, as a desktop's logout sends) ends the program as
// closing its window does: every shut-down step runs, the session is written, and the
// exit code says all went well.
TEST_F(ProgramRunTest, TerminationSignalEndsTheProgramInFull) {
  WritePreferences(true);
  QProcess program;
  ASSERT_TRUE(StartAndWait(program, [&] { return Log().contains("{TMainForm} Main window ready"); }, 45000))
      << Log().toStdString();
  const QString session = FUserData + "/Session.xml";
  QFile::remove(session);

  program.terminate();  // SIGTERM
  const bool ended = program.waitForFinished(30000);
  if (!ended) program.kill(), program.waitForFinished(5000);
  ASSERT_TRUE(ended) << Log().toStdString();
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by itself, not by the signal";
  EXPECT_EQ(program.exitCode(), 0) << Log().toStdString();
  const QString log = Log();
  EXPECT_TRUE(log.contains("{TTerminationSignals} Signal 15 received")) << log.toStdString();
  EXPECT_TRUE(log.contains("Sending TMainFormReleasingMessage")) << log.toStdString();
  EXPECT_FALSE(log.contains("[ERR]")) << log.toStdString();
  QFile written(session);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the session is written";
  EXPECT_TRUE(written.readAll().contains("Main.Maximized"));
}

// The largest resident size the process has had (VmHWM), in bytes; 0 when unknown.
int64_t PeakResidentBytes(qint64 Pid) {
  QFile status(QString("/proc/%1/status").arg(Pid));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

// A damaged palette copy, a preference naming an absurd history and a small file that
// declares a huge document: the program starts with each, stays small, and a
// termination request ends it within a few seconds whatever it is doing.
TEST_F(ProgramRunTest, HostileUserFilesAndHugeDocumentsNeitherStopNorSwellTheProgram) {
  constexpr int64_t MemoryCeiling = int64_t(1536) << 20;
  const QString palettes = FUserData + "/Custom Palettes";
  const QString palette =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Velvorin 8.0 Custom Palette -->\n"
      "<Velvorin-Custom-Palette>\n\t<Properties\n\t\tUID=\"{5F0C2A7E-1B3D-4E6F-8A9B-0C1D2E3F4A5B}\"\n"
      "\t\tName=\"%1\">\n\t</Properties>\n\t<Command-1\n\t\tAction=\"SelectTool\"\n\t\tValue=\"Eraser\">\n"
      "\t</Command-1>\n</Velvorin-Custom-Palette>\n";
  // The small document of the reader tests, declaring 20000 x 20000 in its header and
  // its background layer; its rows no longer fit, so it opens blank.
  QFile sample(QStringLiteral(VELVORIN_SOURCE_DIR "/files/vld/tests/data/raw.vld"));
  ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
  QByteArray huge = sample.readAll();
  const auto put32 = [&huge](int At, quint32 Value) {
    for (int i = 0; i < 4; ++i) huge[At + i] = char((Value >> (8 * i)) & 0xFF);
  };
  put32(4, 20000);
  put32(8, 20000);
  const int layer = huge.indexOf(QByteArray("\xec\x03\x00\x00", 4)) + 8;  // block 1004's data
  ASSERT_GT(layer, 8);
  put32(layer + 12, 20000);
  put32(layer + 16, 20000);
  const QString document = FBase + "/huge.vld";
  {
    QFile out(document);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(huge);
  }
  ASSERT_LT(huge.size(), 1024);

  struct TCase {
    const char* What;
    std::function<void()> Prepare;
    QStringList Arguments;
  };
  const TCase cases[] = {
      {"two palettes of one UID",
       [&] {
         WritePreferences(true);
         QDir().mkpath(palettes);
         for (const char* name : {"Original", "Copy of Original"}) {
           QFile file(palettes + "/" + name + ".xml");
           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
           file.write(palette.arg(name).toUtf8());
         }
       },
       {}},
      {"HistoryCount 2147483647",
       [&] {
         QDir(palettes).removeRecursively();
         TPreferences preferences;
         preferences.SetValue(TPreferencesEntry::Logging, true);
         preferences.SetValue(TPreferencesEntry::HistoryCount, INT32_MAX);
         ASSERT_TRUE(preferences.SaveTo((FUserData + "/Preferences.xml").toStdString()));
       },
       {sample.fileName()}},  // a document opened makes a history
      {"a 1 KB file declaring 20000 x 20000", [&] { WritePreferences(true); }, {document}},
  };
  for (const TCase& c : cases) {
    QDir(FUserData + "/Logs").removeRecursively();
    c.Prepare();
    QProcess program;
    program.setProcessEnvironment(FEnvironment);
    program.start(VELVORIN_PROGRAM_FILE, c.Arguments);
    ASSERT_TRUE(program.waitForStarted(10000)) << c.What;
    QElapsedTimer clock;
    clock.start();
    bool ready = false;
    while (!ready && clock.elapsed() < 60000 && program.state() == QProcess::Running) {
      program.waitForFinished(100);
      ready = Log().contains("{TMainForm} Main window ready");
    }
    EXPECT_TRUE(ready) << c.What << "\n" << Log().toStdString();
    // Whatever the window renders now (the document, the navigator's picture) is done
    // well within this.
    QElapsedTimer settle;
    settle.start();
    while (ready && settle.elapsed() < 5000 && program.state() == QProcess::Running) program.waitForFinished(100);
    const int64_t peak = PeakResidentBytes(program.processId());
    EXPECT_GT(peak, 0) << c.What;
    EXPECT_LT(peak, MemoryCeiling) << c.What;
    program.terminate();
    const bool ended = program.waitForFinished(10000);
    if (!ended) program.kill(), program.waitForFinished(5000);
    EXPECT_TRUE(ended) << c.What;
    EXPECT_FALSE(Log().contains("Task UserInterfaceInit failed")) << c.What;
  }
}

TEST_F(ProgramRunTest, WithoutTheLoggingPreferenceNoLogIsWritten) {
  WritePreferences(false);
  FEnvironment.insert("VELVORIN_SCREENSHOT", FBase + "/splash.png");
  // The splash's picture shows that start-up runs; a few seconds more reach the window.
  QElapsedTimer sinceSplash;
  RunUntil([&] {
    if (!sinceSplash.isValid() && QFile::exists(FBase + "/splash.png")) sinceSplash.start();
    return sinceSplash.isValid() && sinceSplash.elapsed() > 3000;
  });
  EXPECT_TRUE(sinceSplash.isValid());
  EXPECT_FALSE(QDir(FUserData + "/Logs").exists());
}

}  // namespace
}  // namespace velvorin
