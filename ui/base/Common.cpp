#include "ui/base/Common.h"

#include <QApplication>
#include <stdexcept>

namespace velvorin {

namespace {
bool GInitialized = false;
}

TFrameworkPopupMenuHook& FrameworkPopupMenuHook() {
  static TFrameworkPopupMenuHook hook;
  return hook;
}

TFrameworkExceptionHook& FrameworkExceptionHook() {
  static TFrameworkExceptionHook hook;
  return hook;
}

void InitializeFramework() {
  if (GInitialized) return;
  GInitialized = true;
  // No focus glow, no animated pop-ups: controls look the same focused or not.
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
  QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false);
  QApplication::setEffectEnabled(Qt::UI_FadeTooltip, false);
}

bool FrameworkInitialized() { return GInitialized; }

std::string TranslateText(const std::string& text) { return text; }

void HandleFrameworkException(const std::string& className, const std::exception& e) {
  if (FrameworkExceptionHook()) FrameworkExceptionHook()(className, e);
}

void GuardFramework(const std::string& className, const std::function<void()>& body) {
  try {
    body();
  } catch (const std::exception& e) {
    HandleFrameworkException(className, e);
  } catch (...) {
    HandleFrameworkException(className, std::runtime_error("Unknown exception"));
  }
}

void InvokePopupMenuHook(QMenu* menu) {
  if (menu && FrameworkPopupMenuHook()) FrameworkPopupMenuHook()(menu);
}

}  // namespace velvorin
