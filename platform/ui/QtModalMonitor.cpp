#include "platform/ui/QtModalMonitor.h"

#include <QApplication>
#include <QEvent>
#include <algorithm>

namespace velvorin {

TModalMonitor::TModalMonitor() = default;

TModalMonitor::~TModalMonitor() { Stop(); }

bool TModalMonitor::Start() {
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

bool TModalMonitor::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->isWindow() && widget->isModal()) Shown(widget);
  } else if (event->type() == QEvent::Hide) {
    Hidden(watched);
  }
  return false;
}

void TModalMonitor::Shown(QWidget* form) {
  // A window shown again while tracked counts once.
  if (std::find(FModals.begin(), FModals.end(), form) != FModals.end()) return;
  FModals.push_back(form);
  // A window destroyed while shown never sends its hide event.
  connect(form, &QObject::destroyed, this, [this](QObject* gone) { Hidden(gone); });
  if (FOnModalShown) FOnModalShown(form);
}

void TModalMonitor::Hidden(QObject* form) {
  const auto found = std::find(FModals.begin(), FModals.end(), form);
  if (found == FModals.end()) return;
  FModals.erase(found);
  disconnect(form, &QObject::destroyed, this, nullptr);
  if (FOnModalHidden) FOnModalHidden(form);
}

}  // namespace velvorin
