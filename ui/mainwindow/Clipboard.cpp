/*
 * Keeps the program's own copied data behind a mutex and reports what kind of content can be
 * pasted. Held data takes priority over whatever the system clipboard offers. SetData and
 * ClearData replace or drop the held pointer, and GetContent only asks Qt's clipboard when nothing
 * is held.
 */
#include "ui/mainwindow/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace velvorin {

bool TClipboard::ClearData() {
  std::lock_guard lock(FLock);
  const bool had = FData != nullptr;
  FData.reset();
  return had;
}

TClipboardContent TClipboard::GetContent() {
  {
    std::lock_guard lock(FLock);
    // Held data that is a TClipboardBitmapData counts as Bitmap; any other held data counts as
    // Text.
    if (FData) return dynamic_cast<TClipboardBitmapData*>(FData.get()) ? TClipboardContent::Bitmap : TClipboardContent::Text;
  }
  // The lock has already been released here, so the system clipboard is queried without holding
  // it.
  const QClipboard* system = QGuiApplication::clipboard();
  const QMimeData* data = system ? system->mimeData() : nullptr;
  if (!data) return TClipboardContent::None;
  if (data->hasImage()) return TClipboardContent::Bitmap;
  if (data->hasText()) return TClipboardContent::Text;
  return TClipboardContent::None;
}

std::shared_ptr<IClipboardData> TClipboard::GetData() {
  std::lock_guard lock(FLock);
  // The caller gets its own shared reference, which keeps the data alive after a later ClearData
  // or SetData.
  return FData;
}

bool TClipboard::SetData(std::shared_ptr<IClipboardData> Data) {
  std::lock_guard lock(FLock);
  FData = std::move(Data);
  return true;
}

}  // namespace velvorin
