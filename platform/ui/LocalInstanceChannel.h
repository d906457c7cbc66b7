#pragma once
// IInstanceChannel over QLockFile and QLocalServer in $XDG_RUNTIME_DIR (reachable
// by the same user only). Frames on the socket: one kind byte, a 32-bit
// little-endian length and that many bytes; arguments travel whole, as UTF-8.
#include <QByteArray>
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/InstanceChannel.h"

class QLocalSocket;

namespace velvorin {

class TLocalInstanceChannel : public QObject, public IInstanceChannel {
  Q_OBJECT
 public:
  // Frame kinds.
  static constexpr char KindIdentify = 'I';
  static constexpr char KindActivate = 'A';
  static constexpr char KindArgument = 'S';
  // Longest argument accepted; a longer frame ends the connection.
  static constexpr quint32 MaxArgumentBytes = 1u << 20;
  static constexpr int WaitMilliseconds = 2000;

  // Lock and socket in the given folder; the default is the per-user runtime folder.
  explicit TLocalInstanceChannel(QString Folder = {});
  ~TLocalInstanceChannel() override;

  void SetArgumentHandler(std::function<void(const std::string&)> Handler) override;
  TInstanceClaim Claim() override;
  bool HandOver(const std::vector<std::string>& Arguments) override;
  std::string LastProblem() const override;

  QString LockFileName() const;
  QString ServerName() const;
  bool Listening() const;

  // The per-user runtime folder: $XDG_RUNTIME_DIR, else a private folder under the
  // temporary folder; empty when that folder is not this user's own (the channel is
  // then refused).
  static QString RuntimeFolder();
  // True for a folder, made when missing, that is no link, belongs to this user and
  // has mode 0700.
  static bool IsPrivateFolder(const QString& Folder);

 private:
  void OnNewConnection();
  void OnReadyRead(QLocalSocket* Socket);
  bool Listen();
  static void ActivateMainWindow();

  QString FFolder;
  std::unique_ptr<QLockFile> FLock;
  QPointer<QLocalServer> FServer;
  std::unique_ptr<QLocalSocket> FClient;  // second copy: the link to the first
  std::function<void(const std::string&)> FArgumentHandler;
  std::string FProblem;
};

}  // namespace velvorin
