/*
 * Makes one running copy per user the first instance and lets later copies hand it their command
 * line. Claim takes a QLockFile in a private folder, and the holder listens on a local socket
 * beside it. A copy that finds the lock held connects, sends an identify frame, and becomes second
 * only when the expected four-byte answer comes back; HandOver then sends an activate frame and
 * one frame per argument. Each frame is a kind byte, a little-endian 32-bit payload length and the
 * payload. OnReadyRead parses frames and keeps any partial one in a socket property between reads.
 */
#include "platform/ui/LocalInstanceChannel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>
#include <QtEndian>

namespace velvorin {

namespace {

// Both the lock file name and the socket name are built from this, so they always change together.
const QString BaseName = QStringLiteral("Velvorin-%1").arg(InstanceChannelAnswer);

// The header is five bytes: a 3-byte argument becomes the kind, 03 00 00 00, then the 3 bytes, 8
// bytes in all.
QByteArray Frame(char Kind, const QByteArray& Payload = {}) {
  QByteArray frame;
  frame.reserve(5 + Payload.size());
  frame.append(Kind);
  char length[4];
  qToLittleEndian<quint32>(static_cast<quint32>(Payload.size()), length);
  frame.append(length, 4);
  frame.append(Payload);
  return frame;
}

// A short write fails at once. Otherwise it blocks until the buffer is flushed, with each wait
// limited to WaitMilliseconds.
bool WriteAll(QLocalSocket& Socket, const QByteArray& Data) {
  if (Socket.write(Data) != Data.size()) return false;
  while (Socket.bytesToWrite() > 0)
    if (!Socket.waitForBytesWritten(TLocalInstanceChannel::WaitMilliseconds)) return false;
  return true;
}

// A first copy that has just taken the lock may not listen yet: keep trying for a
// while before taking it for one that does not answer.
bool ConnectWithin(QLocalSocket& Socket, const QString& Server, int Milliseconds) {
  // Each connect attempt waits at most the time left. A failed socket is aborted before the next
  // try, and tries are 20 ms apart until the deadline passes.
  QDeadlineTimer deadline(Milliseconds);
  for (;;) {
    Socket.connectToServer(Server);
    if (Socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) return true;
    Socket.abort();
    if (deadline.hasExpired()) return false;
    QThread::msleep(20);
  }
}

}  // namespace

// An empty Folder selects RuntimeFolder(), which may itself be empty; Claim then runs as first
// without a lock.
TLocalInstanceChannel::TLocalInstanceChannel(QString Folder)
    : FFolder(Folder.isEmpty() ? RuntimeFolder() : std::move(Folder)) {}

// The server is closed before the lock is released.
TLocalInstanceChannel::~TLocalInstanceChannel() {
  if (FServer) FServer->close();
  if (FLock) FLock->unlock();
}

QString TLocalInstanceChannel::RuntimeFolder() {
  // XDG_RUNTIME_DIR is used only when it names an existing folder.
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
    return QString::fromLocal8Bit(runtime);
  // Without a runtime folder: a folder of our own under the shared temporary folder,
  // where another user may have made it first.
  const QString folder = QDir::tempPath() + QStringLiteral("/velvorin-%1").arg(::getuid());
  // Empty when the folder cannot be made or does not pass the privacy check.
  return IsPrivateFolder(folder) ? folder : QString();
}

bool TLocalInstanceChannel::IsPrivateFolder(const QString& Folder) {
  const QByteArray path = QFile::encodeName(Folder);
  // EEXIST is accepted so that an existing folder is checked below instead of being rejected. The
  // mode given here is reduced by the umask, and the 0700 check below then catches any mode that
  // comes out different.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
  // Checked on the opened folder itself, so nothing can be swapped in between.
  const int handle = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (handle < 0) return false;
  struct stat info {};
  // The folder must be a directory owned by this user, with exactly rwx for the owner and no
  // set-id or sticky bits; a mode of 0755 fails.
  const bool ok = ::fstat(handle, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
                  (info.st_mode & 07777) == 0700;
  ::close(handle);
  return ok;
}

QString TLocalInstanceChannel::LockFileName() const { return FFolder + "/" + BaseName + ".lock"; }
QString TLocalInstanceChannel::ServerName() const { return FFolder + "/" + BaseName; }
bool TLocalInstanceChannel::Listening() const { return FServer && FServer->isListening(); }
std::string TLocalInstanceChannel::LastProblem() const { return FProblem; }

void TLocalInstanceChannel::SetArgumentHandler(std::function<void(const std::string&)> Handler) {
  FArgumentHandler = std::move(Handler);
}

TInstanceClaim TLocalInstanceChannel::Claim() {
  FProblem.clear();
  if (FFolder.isEmpty()) {
    FProblem = "No private folder for the instance channel; running as the first instance";
    return TInstanceClaim::First;
  }
  FLock = std::make_unique<QLockFile>(LockFileName());
  // The lock is held for the whole run: never take it for stale while its owner lives.
  FLock->setStaleLockTime(0);
  // tryLock(0) returns at once. On success this copy is first even if Listen fails, and FProblem
  // then says why.
  if (FLock->tryLock(0)) {
    Listen();
    return TInstanceClaim::First;
  }
  // Errors other than a held lock leave this copy first, without a lock or a server.
  if (FLock->error() != QLockFile::LockFailedError) {
    FProblem = "Cannot create the instance lock " + LockFileName().toStdString() +
               "; running as the first instance";
    FLock.reset();
    return TInstanceClaim::First;
  }
  // Another copy holds the lock: it is the first one when it answers.
  FLock.reset();
  auto client = std::make_unique<QLocalSocket>();
  if (ConnectWithin(*client, ServerName(), WaitMilliseconds) && WriteAll(*client, Frame(KindIdentify))) {
    QByteArray answer;
    // Reads until four bytes have arrived, each wait taking up to WaitMilliseconds. Fewer bytes, a
    // wrong value or a failed connect all end in the first-instance fallback below.
    while (answer.size() < 4 && client->waitForReadyRead(WaitMilliseconds))
      answer += client->read(4 - answer.size());
    if (answer.size() == 4 && qFromLittleEndian<quint32>(answer.constData()) == InstanceChannelAnswer) {
      FClient = std::move(client);
      return TInstanceClaim::Second;
    }
  }
  // This copy then runs as first, holding no lock and not listening.
  FProblem = "Another instance holds the lock but does not answer; running as the first instance";
  return TInstanceClaim::First;
}

bool TLocalInstanceChannel::Listen() {
  auto* server = new QLocalServer(this);
  // UserAccessOption limits the socket to the current user.
  server->setSocketOptions(QLocalServer::UserAccessOption);
  // We hold the lock, so a socket file left behind belongs to a copy that is gone.
  QLocalServer::removeServer(ServerName());
  if (!server->listen(ServerName())) {
    FProblem = "Cannot listen for other instances: " + server->errorString().toStdString();
    delete server;
    return false;
  }
  connect(server, &QLocalServer::newConnection, this, &TLocalInstanceChannel::OnNewConnection);
  FServer = server;
  return true;
}

void TLocalInstanceChannel::OnNewConnection() {
  // Takes every pending connection in turn. Data that came in before the readyRead connection was
  // made is parsed at once. Each socket deletes itself when its peer disconnects.
  while (QLocalSocket* socket = FServer->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    if (socket->bytesAvailable() > 0) OnReadyRead(socket);
  }
}

void TLocalInstanceChannel::OnReadyRead(QLocalSocket* Socket) {
  // Bytes kept from the previous call go in front of the new ones, so a frame split across reads
  // is parsed whole.
  QByteArray buffer = Socket->property("velvorinBuffer").toByteArray() + Socket->readAll();
  qsizetype offset = 0;
  while (buffer.size() - offset >= 5) {
    const char kind = buffer[offset];
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + offset + 1);
    const bool known = kind == KindIdentify || kind == KindActivate || kind == KindArgument;
    // Unknown kinds, lengths above MaxArgumentBytes, and identify or activate frames that carry a
    // payload abort the connection and drop all of its remaining data.
    if (!known || length > MaxArgumentBytes || (kind != KindArgument && length != 0)) {
      Socket->abort();  // not one of ours
      return;
    }
    // An incomplete payload stops parsing; its header is read again once more bytes arrive.
    if (static_cast<quint64>(buffer.size() - offset - 5) < length) break;
    const QByteArray payload = buffer.mid(offset + 5, static_cast<qsizetype>(length));
    offset += 5 + static_cast<qsizetype>(length);
    if (kind == KindIdentify) {
      char answer[4];
      qToLittleEndian<quint32>(InstanceChannelAnswer, answer);
      Socket->write(answer, 4);
      Socket->flush();
    } else if (kind == KindActivate) {
      ActivateMainWindow();
    } else if (FArgumentHandler) {
      FArgumentHandler(payload.toStdString());
    }
  }
  // Keeps the unparsed tail, such as 3 bytes of a half-received header, for the next readyRead.
  Socket->setProperty("velvorinBuffer", buffer.mid(offset));
}

void TLocalInstanceChannel::ActivateMainWindow() {
  // Only a visible top-level widget named MainForm is acted on. When a modal dialog is active, it
  // is raised and activated instead of the main window.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() != QStringLiteral("MainForm") || !widget->isVisible()) continue;
    if (widget->isMinimized()) widget->showNormal();
    QWidget* target = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : widget;
    target->raise();
    target->activateWindow();
    return;
  }
}

// Returns false without a connection from Claim. All frames go out in one write, and oversized
// arguments are left out one by one so that the rest still arrive. The client is always released
// afterwards, so one Claim allows only one HandOver.
bool TLocalInstanceChannel::HandOver(const std::vector<std::string>& Arguments) {
  if (!FClient) return false;
  QByteArray data = Frame(KindActivate);
  bool skipped = false;
  for (const auto& argument : Arguments) {
    if (argument.size() > MaxArgumentBytes) {
      skipped = true;  // the first copy would refuse the whole connection
      continue;
    }
    data += Frame(KindArgument, QByteArray::fromStdString(argument));
  }
  const bool ok = WriteAll(*FClient, data);
  FClient->disconnectFromServer();
  // A socket still connecting or closing gets up to WaitMilliseconds to finish before it is freed.
  if (FClient->state() != QLocalSocket::UnconnectedState)
    FClient->waitForDisconnected(WaitMilliseconds);
  FClient.reset();
  if (!ok) FProblem = "Cannot hand the command line to the first instance";
  else if (skipped) FProblem = "An argument too long to hand over was left out";
  return ok;
}

}  // namespace velvorin
