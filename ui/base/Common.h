#pragma once
// The set-up every control of the set runs when it is built, and the two hooks the
// rest of the program plugs in: translation of text-field context menus and
// reporting of exceptions the controls catch in painting and mouse code.
#include <exception>
#include <functional>
#include <string>

class QMenu;

namespace velvorin {

using TFrameworkPopupMenuHook = std::function<void(QMenu* menu)>;
using TFrameworkExceptionHook = std::function<void(const std::string& className, const std::exception& e)>;

TFrameworkPopupMenuHook& FrameworkPopupMenuHook();
TFrameworkExceptionHook& FrameworkExceptionHook();

// Idempotent: switches the framework's focus glow and animations off.
void InitializeFramework();
bool FrameworkInitialized();
// The framework's own translation step: texts stay as they are (the program
// translates them itself).
std::string TranslateText(const std::string& Text);
// Hands e to the exception hook; dropped when no hook is set.
void HandleFrameworkException(const std::string& ClassName, const std::exception& E);
// Runs body and hands any exception it throws to HandleFrameworkException.
void GuardFramework(const std::string& ClassName, const std::function<void()>& Body);

// Text fields call this with each context menu they build.
void InvokePopupMenuHook(QMenu* Menu);

}  // namespace velvorin
