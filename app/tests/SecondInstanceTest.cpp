// Two real processes: a first copy holding the instance channel and the program
// started as a second copy.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <string>

namespace velvorin {
namespace {

// Gives both copies the same new XDG_RUNTIME_DIR, made by mkdtemp, so they meet each other and no
// other run, and sets the offscreen Qt platform so neither copy needs a display.
QProcessEnvironment PrivateRuntime() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  std::string folder = QDir::tempPath().toStdString() + "/instance-XXXXXX";
  EXPECT_NE(::mkdtemp(folder.data()), nullptr);
  environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder));
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  return environment;
}

TEST(SecondInstanceTest, SecondCopyHandsItsCommandLineToTheFirstAndEnds) {
  const QProcessEnvironment environment = PrivateRuntime();
  QProcess first;
  first.setProcessEnvironment(environment);
  first.start(VELVORIN_PROBE_FILE, {"2"});
  ASSERT_TRUE(first.waitForStarted());
  ASSERT_TRUE(first.waitForReadyRead(30000));
  // The first copy prints "ready" once it is set up; starting the second copy before this line
  // could race it.
  ASSERT_EQ(first.readLine().trimmed(), "ready");

  // "/home/user/" (11) plus 300 characters plus ".vld" (4) gives a 315-character argument, which
  // the length prefix checked below must match.
  const QString longName = "/home/user/" + QString(300, 'p') + ".vld";
  QProcess second;
  second.setProcessEnvironment(environment);
  second.start(VELVORIN_PROGRAM_FILE, {longName, "with space.png"});
  ASSERT_TRUE(second.waitForFinished(30000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardError().contains("There is already another instance running"));

  ASSERT_TRUE(first.waitForFinished(30000));
  EXPECT_EQ(first.exitCode(), 0);
  // The first copy prints one line per argument it got, as length, colon, text; "with space.png"
  // is 14 characters, so the space stays inside one argument.
  const QList<QByteArray> lines = first.readAllStandardOutput().trimmed().split('\n');
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(QString::fromUtf8(lines[0]), QString::number(longName.size()) + ":" + longName);
  EXPECT_EQ(lines[1], "14:with space.png");
  // Removes the runtime folder only after both processes have ended.
  QDir(environment.value("XDG_RUNTIME_DIR")).removeRecursively();
}

}  // namespace
}  // namespace velvorin
