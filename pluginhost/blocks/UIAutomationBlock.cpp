/*
 * Gives plug-ins the UI automation block: a table of C functions that find a visible top-level
 * window and an object inside it by object name, then click, type, move the mouse, or read and set
 * values there. Each exported function converts its plug-in texts on the caller's thread and runs
 * its Qt work inside OnMainThread, which waits for the main thread to finish. The functions have
 * no context argument, so they reach the factory through the AutomationFactory pointer. The
 * factory sets that pointer when it is built and clears it when it is destroyed. Texts given back
 * to the plug-in come from the factory's string buffer, and the held mouse button is kept in its
 * FMouseButton field.
 */
#include "pluginhost/blocks/UIAutomationBlock.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSpinBox>
#include <QWidget>
#include <atomic>
#include <cmath>
#include <stdexcept>

#include "platform/Thread.h"
#include "platform/ui/Keys.h"
#include "pluginhost/blocks/PluginBlockCall.h"
#include "pluginhost/core/PluginText.h"

namespace velvorin {

namespace {

// Set by the factory's constructor and cleared by its destructor; the C function table has no
// context pointer, so this is the only way the exported functions reach the factory.
std::atomic<TPluginUIAutomationBlockFactory*> AutomationFactory{nullptr};

// Throws when no factory exists; a call made through OnMainThread then ends with its Failure value
// instead of a crash.
TPluginUIAutomationBlockFactory& Factory() {
  TPluginUIAutomationBlockFactory* factory = AutomationFactory.load();
  if (factory == nullptr) throw std::logic_error("No UI automation block");
  return *factory;
}

// Runs Body on the main thread and waits; failures are logged with the function's
// name and give Failure.
template <class TResult, class TBody>
TResult OnMainThread(const char* Name, TResult Failure, TBody&& Body) noexcept {
  return PluginBlockCall<TPluginUIAutomationBlock>(Name, Failure, [&] {
    // Starts at Failure because TResult may be a pointer or an enum with no useful default value,
    // and the result must be defined even if Body never assigns it.
    TResult result = Failure;
    Synchronize([&] { result = Body(); });
    return result;
  });
}

// Only A to Z are folded.
bool SameName(const QString& A, const std::string& B) {
  // Non-ASCII characters become several UTF-8 bytes and are compared exactly. The size check comes
  // first because the loop indexes both strings; for example "okbtn" matches "OKBtn".
  const std::string a = A.toStdString();
  if (a.size() != B.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char C) { return C >= 'a' && C <= 'z' ? char(C - 32) : C; };
    if (fold(a[i]) != fold(B[i])) return false;
  }
  return true;
}

// Hidden top-level windows are skipped, so a form that is closed or not yet shown is not found.
// When two windows share a name, the first one in Qt's list wins.
QWidget* FindWindow(const std::string& Name) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isWindow() && window->isVisible() && SameName(window->objectName(), Name)) return window;
  return nullptr;
}

// Depth-first, each object before its children; the window itself is no candidate.
QObject* FindObject(QObject* Parent, const std::string& Name) {
  // Searches all QObjects, not only widgets, so an action or another non-widget child can match. A
  // match deep inside an earlier sibling wins over a later sibling with the same name.
  for (QObject* child : Parent->children()) {
    if (SameName(child->objectName(), Name)) return child;
    if (QObject* found = FindObject(child, Name)) return found;
  }
  return nullptr;
}

QObject* FindControl(const std::string& Window, const std::string& Control) {
  QWidget* window = FindWindow(Window);
  return window ? FindObject(window, Control) : nullptr;
}

// Walks in the same order as FindObject. First is shared across the recursion, so separators fall
// only between names. An unnamed object still adds an empty entry, which gives two semicolons in a
// row.
void ListObjects(QObject* Parent, std::string& List, bool& First) {
  for (QObject* child : Parent->children()) {
    if (!First) List += ';';
    First = false;
    List += child->objectName().toStdString();
    ListObjects(child, List, First);
  }
}

// A whole number, or nothing.
bool ReadInteger(const std::string& Text, int& Value) {
  bool ok = false;
  // Trimming lets " 77 " read as 77, while "7.5", "abc" or an empty text fail; on failure toInt
  // leaves Value at 0.
  Value = QString::fromStdString(Text).trimmed().toInt(&ok);
  return ok;
}

TPLGBool Bool(bool Value) { return Value ? PLG_TRUE : PLG_FALSE; }

// The control under a point of the window, or the window itself.
QWidget* TargetAt(QWidget* Window, QPoint Point) {
  // childAt expects window coordinates and returns the deepest visible child at that point.
  QWidget* child = Window->childAt(Point);
  return child ? child : Window;
}

void SendMouse(QWidget* Window, QEvent::Type Type, QPoint Point, Qt::MouseButton Button, Qt::MouseButtons Held) {
  QWidget* target = TargetAt(Window, Point);
  const QPointF local = target->mapFrom(Window, Point);
  // The event position is converted to the target's own coordinates, and the global position is
  // derived from that, so a nested control gets the coordinates it would get from a real mouse.
  QMouseEvent event(Type, local, target->mapToGlobal(local), Button, Held, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// Codes 0 and 1, and any other value, give the left button. MouseEvent rejects codes outside 0 to
// 3 before any of them reach here.
Qt::MouseButton QtButton(int32_t Button) {
  switch (Button) {
    case 2: return Qt::RightButton;
    case 3: return Qt::MiddleButton;
    default: return Qt::LeftButton;
  }
}

TPLGBool SetTracking(const char16_t* Window) {
  const std::string name = PluginText(Window);
  return OnMainThread("SetTracking", TPLGBool{PLG_FALSE}, [&] {
    QWidget* window = FindWindow(name);
    // While the grab lasts, every mouse event of the application goes to this window. The result
    // only says whether the window was found.
    if (window) window->grabMouse();
    return Bool(window != nullptr);
  });
}

TPLGBool ClickEvent(const char16_t* Window, const char16_t* Control) {
  const std::string window = PluginText(Window), control = PluginText(Control);
  return OnMainThread("ClickEvent", TPLGBool{PLG_FALSE}, [&] {
    // A control that is not a widget, such as a named action, casts to null and is refused here.
    auto* widget = qobject_cast<QWidget*>(FindControl(window, control));
    if (widget == nullptr) return TPLGBool{PLG_FALSE};
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
      // A combo box opens its list instead of taking a mouse click.
      combo->showPopup();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      // click() emits clicked synchronously, so connected handlers have run before the call
      // returns.
      button->click();
    } else {
      // Any other control gets a click in its middle, as from the user.
      const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
      // The release carries no held buttons because the left button is up after it.
      for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, middle, widget->mapToGlobal(middle), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
      }
    }
    return TPLGBool{PLG_TRUE};
  });
}

TPLGBool MouseEvent(const char16_t* Window, int32_t X, int32_t Y, int32_t Button) {
  const std::string name = PluginText(Window);
  return OnMainThread("MouseEvent", TPLGBool{PLG_FALSE}, [&] {
    QWidget* window = FindWindow(name);
    // Codes 0 to 3 are allowed; 0 means no button is pressed.
    if (window == nullptr || Button < 0 || Button > 3) return TPLGBool{PLG_FALSE};
    // The held button lasts across calls. For example, the calls 1, 1, 0 give a left press, then a
    // move with the left button held, then a left release. A second button sent while one is held
    // becomes a move, not a second press.
    int32_t& held = Factory().FMouseButton;
    const QPoint point(X, Y);
    if (Button != 0 && held == 0) {
      held = Button;
      SendMouse(window, QEvent::MouseButtonPress, point, QtButton(Button), QtButton(Button));
    } else if (Button == 0 && held != 0) {
      const Qt::MouseButton released = QtButton(held);
      held = 0;
      SendMouse(window, QEvent::MouseButtonRelease, point, released, Qt::NoButton);
    } else {
      SendMouse(window, QEvent::MouseMove, point, Qt::NoButton, held ? QtButton(held) : Qt::NoButton);
    }
    return TPLGBool{PLG_TRUE};
  });
}

TPLGBool KeyEvent(const char16_t* Window, int32_t Key) {
  const std::string name = PluginText(Window);
  return OnMainThread("KeyEvent", TPLGBool{PLG_FALSE}, [&] {
    QWidget* window = FindWindow(name);
    if (window == nullptr) return TPLGBool{PLG_FALSE};
    // Only the low 16 bits are used as the virtual key code.
    const uint16_t code = static_cast<uint16_t>(Key & 0xFFFF);
    // Only printable ASCII (32 to 126) carries text, so 65 types "A" while 13 sends the key with
    // empty text.
    const QString text = Key >= 32 && Key <= 126 ? QString(QChar(char16_t(Key))) : QString();
    // Keys go where a user's typing would go: the window's focused child, or the window itself
    // when nothing has focus.
    QWidget* target = window->focusWidget() ? window->focusWidget() : window;
    const int qtKey = QtKeyFromVirtualKey(code);
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, qtKey, Qt::NoModifier, text);
      QCoreApplication::sendEvent(target, &event);
    }
    return TPLGBool{PLG_TRUE};
  });
}

TPLGBool SetValue(const char16_t* Window, const char16_t* Control, const char16_t* Value) {
  // The texts are converted on the caller's thread before the hop, so the main-thread lambda only
  // captures these strings by reference.
  const std::string window = PluginText(Window), control = PluginText(Control), value = PluginText(Value);
  // A null Value is refused, which is different from an empty text.
  const bool hasValue = Value != nullptr;
  return OnMainThread("SetValue", TPLGBool{PLG_FALSE}, [&] {
    QObject* object = FindControl(window, control);
    if (object == nullptr || !hasValue) return TPLGBool{PLG_FALSE};
    int number = 0;
    const bool isNumber = ReadInteger(value, number);
    // The order matters: spin boxes come before the generic "value" property branch. A text that
    // is not a whole number leaves spin boxes, combo boxes and lists unchanged, but the call still
    // reports success.
    if (auto* spin = qobject_cast<QSpinBox*>(object)) {
      spin->setValue(isNumber ? number : spin->value());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(object)) {
      // For a non-number text, the current value is rounded to a whole number.
      real->setValue(isNumber ? number : std::nearbyint(real->value()));
    } else if (object->metaObject()->indexOfProperty("value") >= 0 && !qobject_cast<QLineEdit*>(object)) {
      // The set's slider boxes and number boxes carry their value as a property.
      if (isNumber) object->setProperty("value", number);
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
      edit->setText(QString::fromStdString(value));
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
      combo->setCurrentIndex(isNumber ? number : combo->currentIndex());
    } else if (auto* list = qobject_cast<QListWidget*>(object)) {
      list->setCurrentRow(isNumber ? number : list->currentRow());
    } else {
      return TPLGBool{PLG_FALSE};
    }
    return TPLGBool{PLG_TRUE};
  });
}

const char16_t* GetValue(const char16_t* Window, const char16_t* Control) {
  const std::string window = PluginText(Window), control = PluginText(Control);
  return OnMainThread("GetValue", static_cast<const char16_t*>(nullptr), [&]() -> const char16_t* {
    QObject* object = FindControl(window, control);
    if (object == nullptr) return nullptr;
    std::string text;
    // Checked by class name through the meta-object, so this branch wins over the generic "text"
    // property further down.
    if (object->inherits("velvorin::TQDLDocumentFrame")) {
      text = static_cast<QWidget*>(object)->windowTitle().toStdString();
    } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
      text = button->text().toStdString();
    } else if (auto* action = qobject_cast<QAction*>(object)) {
      text = action->text().toStdString();
    } else if (auto* label = qobject_cast<QLabel*>(object)) {
      text = label->text().toStdString();
    } else if (auto* spin = qobject_cast<QSpinBox*>(object)) {
      text = std::to_string(spin->value());
    } else if (auto* real = qobject_cast<QDoubleSpinBox*>(object)) {
      // Rounded in the current rounding mode, so 2.6 gives "3"; the result matches what SetValue
      // writes.
      text = std::to_string(static_cast<long long>(std::nearbyint(real->value())));
    } else if (auto* edit = qobject_cast<QLineEdit*>(object)) {
      text = edit->text().toStdString();
    } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
      // A combo box gives its selected index as text, not the item's caption.
      text = std::to_string(combo->currentIndex());
    } else if (object->metaObject()->indexOfProperty("text") >= 0) {
      text = object->property("text").toString().toStdString();
    } else {
      return nullptr;
    }
    // The text belongs to the factory's string buffer, and the plug-in gets a pointer into it; an
    // unsupported object gives null instead.
    return Factory().StringBuffer().New(text);
  });
}

// Shared by GetVisible and GetEnabled. A missing window, a missing control or a non-widget all
// give PLG_FALSE, the same answer as a false flag.
template <class TProperty>
TPLGBool WidgetFlag(const char* Name, const char16_t* Window, const char16_t* Control, TProperty&& Property) {
  const std::string window = PluginText(Window), control = PluginText(Control);
  return OnMainThread(Name, TPLGBool{PLG_FALSE}, [&] {
    auto* widget = qobject_cast<QWidget*>(FindControl(window, control));
    return Bool(widget != nullptr && Property(*widget));
  });
}

// The control's own flags; its parents do not count.
TPLGBool GetVisible(const char16_t* Window, const char16_t* Control) {
  return WidgetFlag("GetVisible", Window, Control, [](QWidget& W) { return !W.isHidden(); });
}
TPLGBool GetEnabled(const char16_t* Window, const char16_t* Control) {
  // Qt sets WA_ForceDisabled only on a widget disabled directly, not on one disabled through a
  // parent.
  return WidgetFlag("GetEnabled", Window, Control, [](QWidget& W) { return !W.testAttribute(Qt::WA_ForceDisabled); });
}

const char16_t* GetWindows() {
  return OnMainThread("GetWindows", static_cast<const char16_t*>(nullptr), [&] {
    std::string list;
    bool first = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      // Uses the same filter as FindWindow, so each listed name can be found again by the other
      // functions.
      if (!window->isWindow() || !window->isVisible()) continue;
      if (!first) list += ';';
      first = false;
      list += window->objectName().toStdString();
    }
    // With no visible window the result is an empty text, not null.
    return Factory().StringBuffer().New(list);
  });
}

const char16_t* GetControls(const char16_t* Window) {
  const std::string name = PluginText(Window);
  return OnMainThread("GetControls", static_cast<const char16_t*>(nullptr), [&] {
    std::string list;
    bool first = true;
    // An unknown window gives an empty list, not null; GetValue gives null in the same case.
    if (QWidget* window = FindWindow(name)) ListObjects(window, list, first);
    return Factory().StringBuffer().New(list);
  });
}

}  // namespace

TPluginUIAutomationBlockFactory::TPluginUIAutomationBlockFactory(std::shared_ptr<IPluginHostStringBuffer> StringBuffer)
    : FStringBuffer(std::move(StringBuffer)) {
  // The factory built most recently is the one the exported functions use.
  AutomationFactory.store(this);
}

TPluginUIAutomationBlockFactory::~TPluginUIAutomationBlockFactory() {
  TPluginUIAutomationBlockFactory* self = this;
  // The pointer is cleared only while it still points to this factory, so destroying an older
  // factory leaves a newer one registered.
  AutomationFactory.compare_exchange_strong(self, nullptr);
}

void TPluginUIAutomationBlockFactory::Initialize(const std::shared_ptr<IPluginHostSession>&) {
  // The automation test expects a plug-in to read version 1 from this field.
  FBlock.BlockVersion = 1;
  FBlock.SetTracking = SetTracking;
  FBlock.ClickEvent = ClickEvent;
  FBlock.MouseEvent = MouseEvent;
  FBlock.KeyEvent = KeyEvent;
  FBlock.SetValue = SetValue;
  FBlock.GetValue = GetValue;
  FBlock.GetVisible = GetVisible;
  FBlock.GetEnabled = GetEnabled;
  FBlock.GetWindows = GetWindows;
  FBlock.GetControls = GetControls;
}

}  // namespace velvorin
