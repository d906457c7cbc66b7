#include "commands/SystemClipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMimeData>

#include "platform/Thread.h"

namespace velvorin {

namespace {

QClipboard* Clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// Runs Fn on the main thread (at once when already there) and returns its result.
template <class TResult, class TFn>
TResult OnMainThread(TFn Fn) {
  TResult result{};
  Synchronize([&] { result = Fn(); });
  return result;
}

}  // namespace

struct TQtSystemClipboard::TWatch {
  QMetaObject::Connection Connection;
};

TQtSystemClipboard::~TQtSystemClipboard() {
  if (FWatch) QObject::disconnect(FWatch->Connection);
}

void TQtSystemClipboard::Watch() {
  if (FWatch) return;
  FWatch = std::make_shared<TWatch>();
  if (QClipboard* clipboard = Clipboard())
    FWatch->Connection = QObject::connect(clipboard, &QClipboard::dataChanged, [this] { ++FChangeCount; });
}

bool TQtSystemClipboard::HasText() {
  return OnMainThread<bool>([this] {
    Watch();
    const QMimeData* data = Clipboard() ? Clipboard()->mimeData() : nullptr;
    return data && data->hasText();
  });
}

std::string TQtSystemClipboard::GetText() {
  return OnMainThread<std::string>([this] {
    Watch();
    return Clipboard() ? Clipboard()->text().toStdString() : std::string();
  });
}

void TQtSystemClipboard::SetText(const std::string& Text) {
  Synchronize([&] {
    Watch();
    if (QClipboard* clipboard = Clipboard()) {
      clipboard->setText(QString::fromStdString(Text));
      FOwned = true;
    }
  });
}

bool TQtSystemClipboard::HasImage() {
  return OnMainThread<bool>([this] {
    Watch();
    const QMimeData* data = Clipboard() ? Clipboard()->mimeData() : nullptr;
    return data && data->hasImage();
  });
}

QImage TQtSystemClipboard::GetImage() {
  return OnMainThread<QImage>([this] {
    Watch();
    return Clipboard() ? Clipboard()->image() : QImage();
  });
}

void TQtSystemClipboard::SetImage(const QImage& Image) {
  Synchronize([&] {
    Watch();
    QClipboard* clipboard = Clipboard();
    if (!clipboard) return;
    auto* data = new QMimeData;
    // PNG first, so that other programs asking for it get the alpha channel as it is.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Image.save(&buffer, "PNG");
    data->setData(QStringLiteral("image/png"), png);
    data->setImageData(Image);
    clipboard->setMimeData(data);
    FOwned = true;
  });
}

uint32_t TQtSystemClipboard::ChangeCount() {
  Synchronize([this] {
    Watch();
    // Qt does not always tell when another program takes over what this one offered
    // (X11 selection timestamps); asking who owns the clipboard always does.
    QClipboard* clipboard = Clipboard();
    if (FOwned && clipboard && !clipboard->ownsClipboard()) {
      FOwned = false;
      ++FChangeCount;
    }
  });
  return FChangeCount.load();
}

}  // namespace velvorin
