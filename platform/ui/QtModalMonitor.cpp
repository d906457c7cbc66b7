/*
 * Watches every event in the application through one event filter that Start installs and Stop
 * removes. A shown modal window goes into the list and fires the shown callback. A hide event or
 * the window's destruction takes it out again and fires the hidden callback.
 */
#include "platform/ui/QtModalMonitor.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace velvorin {

TModalMonitor::TModalMonitor() = default;

TModalMonitor::~TModalMonitor() { Stop(); }

bool TModalMonitor::Start() {
  // Start fails when it has already started or when no application object exists yet, so it must
  // run after the application is made.
  if (FStarted || !QCoreApplication::instance()) return false;
  QCoreApplication::instance()->installEventFilter(this);
  FStarted = true;
  return true;
}

bool TModalMonitor::Stop() {
  if (!FStarted) return false;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  FStarted = false;
  return true;
}

bool TModalMonitor::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Show && Watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(Watched);
    if (widget->isWindow() && widget->isModal()) Shown(widget);
  } else if (Event->type() == QEvent::Hide) {
    Hidden(Watched);
  }
  // Returning false lets every event reach its target unchanged.
  return false;
}

void TModalMonitor::Shown(QWidget* Form) {
  // A window shown again while tracked counts once.
  if (std::find(FModals.begin(), FModals.end(), Form) != FModals.end()) return;
  FModals.push_back(Form);
  // A window destroyed while shown never sends its hide event.
  connect(Form, &QObject::destroyed, this, [this](QObject* Gone) { Hidden(Gone); });
  if (FOnModalShown) FOnModalShown(Form);
}

void TModalMonitor::Hidden(QObject* Form) {
  const auto found = std::find(FModals.begin(), FModals.end(), Form);
  if (found == FModals.end()) return;
  FModals.erase(found);
  // Dropping the destroyed connection here means a window hidden and shown again holds only one
  // such connection.
  disconnect(Form, &QObject::destroyed, this, nullptr);
  if (FOnModalHidden) FOnModalHidden(Form);
}

}  // namespace velvorin
