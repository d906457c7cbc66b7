/*
 * Reaches the process-wide main window through WithMainForm, which hands each call to Synchronize
 * and runs it only while MainForm() returns a window. The creator builds the window from its
 * container, and each blocking call forwards to the window's method of the same name.
 */
#include "ui/mainwindow/MainFormAccess.h"

#include <QTimer>

#include "platform/Thread.h"
#include "ui/mainwindow/MainForm.h"

namespace velvorin {

namespace {
// Runs Call with the main window on the main thread; nothing without one.
void WithMainForm(const std::function<void(TMainForm&)>& Call) {
  Synchronize([&] {
    if (TMainForm* form = MainForm()) Call(*form);
  });
}
}  // namespace

void* TMainFormAccess::GetHandle() {
  void* handle = nullptr;
  // Stays null when no window exists; winId gives the window a native handle if it has none yet.
  WithMainForm([&](TMainForm& F) { handle = reinterpret_cast<void*>(F.winId()); });
  return handle;
}

double TMainFormAccess::GetScale() {
  double scale = 1.0;
  // Stays 1.0 without a window; a display scaled to 200% gives 2.0.
  WithMainForm([&](TMainForm& F) { scale = F.devicePixelRatioF(); });
  return scale;
}

// With the form as context, the queued close is dropped if the window is destroyed before it runs.
void TMainFormAccess::Close() {
  // After the current event: a menu command closing the window returns first.
  WithMainForm([](TMainForm& F) { QTimer::singleShot(0, &F, [&F] { F.close(); }); });
}

QWidget* TMainFormCreator::CreateMainForm() {
  auto* form = new TMainForm(FContainer);
  // The window deletes itself once closed.
  form->setAttribute(Qt::WA_DeleteOnClose);
  return form;
}

void TMainFormBlocking::BlockMainWindow() { WithMainForm([](TMainForm& F) { F.BlockMainWindow(); }); }
void TMainFormBlocking::UnblockMainWindow() { WithMainForm([](TMainForm& F) { F.UnblockMainWindow(); }); }
void TMainFormBlocking::BlockDocumentSwitching() { WithMainForm([](TMainForm& F) { F.BlockDocumentSwitching(); }); }
void TMainFormBlocking::UnblockDocumentSwitching() { WithMainForm([](TMainForm& F) { F.UnblockDocumentSwitching(); }); }
void TMainFormBlocking::BlockPalette() { WithMainForm([](TMainForm& F) { F.BlockPalette(); }); }
void TMainFormBlocking::UnblockPalette() { WithMainForm([](TMainForm& F) { F.UnblockPalette(); }); }

}  // namespace velvorin
