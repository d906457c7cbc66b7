// The real program started the way scripts/run starts it, unattended: it must show
// the splash, run the steps it has, stop at the first that fails or is missing,
// log all of it and end with a failure code.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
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

  int Run(const QStringList& Arguments = {}) {
    QProcess program;
    program.setProcessEnvironment(FEnvironment);
    program.start(VELVORIN_PROGRAM_FILE, Arguments);
    EXPECT_TRUE(program.waitForFinished(60000));
    FStderr = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return program.exitCode();
  }

  QStringList LogFiles() const {
    return QDir(FUserData + "/Logs").entryList({"*.log"}, QDir::Files);
  }

  QString FBase, FUserData;
  QProcessEnvironment FEnvironment;
  QByteArray FStderr;
};

TEST_F(ProgramRunTest, FailedStartupIsLoggedAndEndsWithAFailureCode) {
  WritePreferences(true);
  FEnvironment.insert("VELVORIN_SCREENSHOT", FBase + "/splash.png");
  EXPECT_EQ(Run(), 1);

  const QStringList logs = LogFiles();
  ASSERT_EQ(logs.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\d{8}-\\d{6}\\.log$").match(logs[0]).hasMatch()) << logs[0].toStdString();
  QFile file(FUserData + "/Logs/" + logs[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString log = QString::fromUtf8(file.readAll());
  const auto has = [&](const QString& Text) { return log.contains(Text); };
  // Every line in the log's layout: time, severity, thread id, text; CR LF ends.
  for (const QString& line : log.split("\r\n", Qt::SkipEmptyParts))
    EXPECT_TRUE(QRegularExpression("^\\S.* \\[(ERR|WAR|INF)\\] \\(\\d{6,}\\) \\{T\\w+\\} ").match(line).hasMatch())
        << line.toStdString();
  EXPECT_TRUE(has("{TStartupShutdownPreInitTask} Velvorin")) << log.toStdString();
  EXPECT_TRUE(has("TStartupShutdownTaskExecutedMessage")) << log.toStdString();
  // The step that stopped start-up is named, whichever it is as the program grows
  // (today the first step after EnvironmentInit that is not registered yet).
  EXPECT_TRUE(QRegularExpression("Task \\w+ (failed|is not implemented)").match(log).hasMatch())
      << log.toStdString();
  EXPECT_TRUE(has("{TErrorHandler} An unknown error has occurred (Error: "));
  // The program folder has what EnvironmentInit requires, the filter host plug-in
  // among it, so start-up gets past that step.
  EXPECT_FALSE(has("Application files not found")) << log.toStdString();
  EXPECT_FALSE(has("Task EnvironmentInit")) << log.toStdString();
  // Every preset library exists, so start-up gets past loading the presets too.
  EXPECT_FALSE(has("Task PresetsInit")) << log.toStdString();
  // The splash was on screen while the steps ran.
  EXPECT_TRUE(QFile::exists(FBase + "/splash.png"));
}

TEST_F(ProgramRunTest, WithoutTheLoggingPreferenceNoLogIsWritten) {
  WritePreferences(false);
  EXPECT_EQ(Run(), 1);
  EXPECT_FALSE(QDir(FUserData + "/Logs").exists());
}

}  // namespace
}  // namespace velvorin
