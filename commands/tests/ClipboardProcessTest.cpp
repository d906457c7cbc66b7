// The program clipboard against a real system clipboard shared with another process:
// on a private Xvfb, one copy of this program (the owner) exports a half-transparent
// layer, a second (the peer, a plain Qt program) reads the PNG it offers and puts an
// image of its own there, and the owner imports that. The parent test starts Xvfb and
// both children; everything is skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

#include "commands/Clipboard.h"
#include "commands/tests/CommandFakes.h"
#include "platform/Thread.h"
#include "platform/ui/tests/TestApplication.h"
#include "tessel/BitmapHelper.h"
#include "tessel/tests/TesselMemoryFixture.h"

namespace velvorin::command_testing {
namespace {

constexpr const char* RoleVariable = "VELVORIN_CLIPBOARD_ROLE";
constexpr const char* FolderVariable = "VELVORIN_CLIPBOARD_FOLDER";

// The owner's layer: B, G, R, A rows, a different colour and alpha in every column.
uint32_t OwnerPixel(int X, int Y) { return uint32_t(0x20 + X * 7) << 24 | uint32_t(X * 9) << 16 | uint32_t(Y * 5) << 8 | 0x40u; }
// The peer's image.
QRgb PeerPixel(int X, int Y) { return qRgba(200 - X, 100 + Y, 17, 30 + X + Y); }
constexpr int Width = 23, Height = 11;

QString Flag(const char* Name) { return qEnvironmentVariable(FolderVariable) + QLatin1Char('/') + QLatin1String(Name); }
void Raise(const char* Name) {
  QFile file(Flag(Name));
  file.open(QIODevice::WriteOnly);
}
bool Raised(const char* Name) { return QFile::exists(Flag(Name)); }

// Serves the event loop and the hand-overs until Done or the time is up.
template <class TDone>
bool ServeUntil(TDone Done, int Milliseconds = 20000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > Milliseconds) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    CheckSynchronize();
    QThread::msleep(5);
  }
  return true;
}

QString StartXvfb(QProcess& Server) {
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  if (xvfb.isEmpty()) return {};
  Server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                      QStringLiteral("320x240x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!Server.waitForStarted(5000)) return {};
  QByteArray announced;
  QElapsedTimer timer;
  timer.start();
  while (!announced.contains('\n') && timer.elapsed() < 10000 && Server.state() == QProcess::Running)
    if (Server.waitForReadyRead(200)) announced += Server.readAllStandardOutput();
  bool numbered = false;
  const int display = announced.trimmed().toInt(&numbered);
  return numbered ? QStringLiteral(":%1").arg(display) : QString();
}

TEST(ClipboardProcessTest, AnRgbaLayerRoundTripsWithAnotherProgram) {
  if (qEnvironmentVariableIsSet(RoleVariable)) GTEST_SKIP() << "a child run";
  if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) GTEST_SKIP() << "Xvfb is missing";
  QProcess server;
  const QString display = StartXvfb(server);
  ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start: " << server.readAllStandardError().toStdString();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto start = [&](QProcess& Child, const char* Role) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QString::fromLatin1(RoleVariable), QString::fromLatin1(Role));
    environment.insert(QString::fromLatin1(FolderVariable), folder.path());
    Child.setProcessEnvironment(environment);
    Child.setProcessChannelMode(QProcess::MergedChannels);
    // No application object in the parent: the program file from the kernel.
    Child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")), {QStringLiteral("--gtest_filter=ClipboardChildTest.*")});
  };
  QProcess owner, peer;
  start(owner, "owner");
  start(peer, "peer");
  const bool ownerDone = owner.waitForFinished(60000);
  const bool peerDone = peer.waitForFinished(10000);
  const std::string ownerOutput = owner.readAll().toStdString(), peerOutput = peer.readAll().toStdString();
  if (!ownerDone) owner.kill();
  if (!peerDone) peer.kill();
  owner.waitForFinished(2000);
  peer.waitForFinished(2000);
  server.terminate();
  if (!server.waitForFinished(5000)) server.kill();
  ASSERT_TRUE(ownerDone && peerDone) << ownerOutput << peerOutput;
  EXPECT_EQ(owner.exitCode(), 0) << ownerOutput;
  EXPECT_EQ(peer.exitCode(), 0) << peerOutput;
  EXPECT_NE(ownerOutput.find("[  PASSED  ] 1 test"), std::string::npos) << ownerOutput;
  EXPECT_NE(peerOutput.find("[  PASSED  ] 1 test"), std::string::npos) << peerOutput;
}

class ClipboardChildTest : public TesselMemoryTest {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet(RoleVariable)) GTEST_SKIP() << "runs under the parent's Xvfb";
    TesselMemoryTest::SetUp();
    StartManager(64 << 20);
    testing::TestApplication();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  }
  static bool Is(const char* Role) { return qEnvironmentVariable(RoleVariable) == QLatin1String(Role); }
};

TEST_F(ClipboardChildTest, Owner) {
  if (!Is("owner")) GTEST_SKIP() << "the peer's run";
  auto system = std::make_shared<TQtSystemClipboard>();
  auto clipboard = std::make_shared<TClipboard>(nullptr, std::make_shared<TFakePreferences>(),
                                                std::make_shared<TFakeCheck>(), system);
  TTesselBitmap layer;
  layer.SetSize(Width, Height, TTesselColorFormat::RGBA8);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      const uint32_t pixel = OwnerPixel(x, y);
      TTesselBitmapHelper::WriteHorzLine(layer, x, y, 1, &pixel);
    }
  const auto copied = std::make_shared<TClipboardBitmapData>(TClipboardLocation::Create(0, 0, Width, Height), &layer,
                                                             nullptr);
  ASSERT_TRUE(clipboard->SetData(copied));
  ASSERT_TRUE(ServeUntil([&] { return !clipboard->IsBusy(); }));
  Raise("exported");
  // The peer reads while this program still owns the clipboard, then offers its own.
  ASSERT_TRUE(ServeUntil([] { return Raised("offered"); }));
  // Activations import once the peer's change is seen.
  ASSERT_TRUE(ServeUntil([&] {
    clipboard->ImportData();
    return !clipboard->IsBusy() && clipboard->GetData() != copied;
  }));
  Raise("imported");
  auto imported = std::dynamic_pointer_cast<TClipboardBitmapData>(clipboard->GetData());
  ASSERT_TRUE(imported);
  ASSERT_EQ(imported->Pixel()->Width(), Width);
  ASSERT_EQ(imported->Pixel()->Height(), Height);
  int wrong = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) {
      uint32_t pixel = 0;
      TTesselBitmapHelper::ReadHorzLine(*imported->Pixel(), x, y, 1, &pixel);
      wrong += pixel != uint32_t(PeerPixel(x, y));
    }
  EXPECT_EQ(wrong, 0);
}

TEST_F(ClipboardChildTest, Peer) {
  if (!Is("peer")) GTEST_SKIP() << "the owner's run";
  ASSERT_TRUE(ServeUntil([] { return Raised("exported"); }));
  QClipboard* clipboard = QGuiApplication::clipboard();
  QByteArray png;
  ASSERT_TRUE(ServeUntil([&] {
    const QMimeData* data = clipboard->mimeData();
    if (data && data->hasFormat(QStringLiteral("image/png"))) png = data->data(QStringLiteral("image/png"));
    return !png.isEmpty();
  }));
  // What another program gets: a PNG whose alpha is the layer's own.
  const QImage received = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(received.size(), QSize(Width, Height));
  EXPECT_TRUE(received.hasAlphaChannel());
  int wrong = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) wrong += received.pixel(x, y) != OwnerPixel(x, y);
  EXPECT_EQ(wrong, 0);

  // X refuses a new clipboard owner whose time stamp is older than the current
  // owner's; a program without windows has seen no events since it started, so it
  // shows one first, as any program the user copies from has.
  QWindow window;
  window.resize(8, 8);
  window.show();
  ASSERT_TRUE(ServeUntil([&] { return window.isExposed(); }));
  QImage offered(Width, Height, QImage::Format_ARGB32);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) offered.setPixel(x, y, PeerPixel(x, y));
  clipboard->setImage(offered);
  Raise("offered");
  // The owner reads while this program owns the clipboard.
  EXPECT_TRUE(ServeUntil([] { return Raised("imported"); }));
}

}  // namespace
}  // namespace velvorin::command_testing
