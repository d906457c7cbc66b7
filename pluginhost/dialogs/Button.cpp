#include "pluginhost/dialogs/Button.h"

#include <QKeyEvent>

#include "platform/ui/Keys.h"
#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/QtInput.h"

namespace velvorin {

namespace {

// Hands every key-down and key-up of the button to a callback.
class TKeyForwarder : public QObject {
 public:
  explicit TKeyForwarder(std::function<void(QKeyEvent*)> OnKey) : FOnKey(std::move(OnKey)) {}

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease)
      FOnKey(static_cast<QKeyEvent*>(Event));
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::function<void(QKeyEvent*)> FOnKey;
};

}  // namespace

TPluginButton::TPluginButton() : TPluginWidgetControl(new TQDLButton()) {
  Widget()->resize(88, 22);
  // Plug-ins size their buttons themselves, some just wide enough for "...": the text
  // keeps the room the set's wide padding would take.
  Widget()->setStyleSheet(QStringLiteral("QPushButton { padding-left: 1px; padding-right: 1px; }"));
  // Enter belongs to the dialog (OK), not to the button that has the focus.
  Widget()->setAutoDefault(false);
  QObject::connect(Widget(), &QPushButton::clicked, Widget(), [this] { Clicked(); });
  FKeyFilter = std::make_unique<TKeyForwarder>([this](QKeyEvent* Event) {
    if (!FKeyHandler || Event->isAutoRepeat()) return;
    auto handler = FKeyHandler;
    handler(VirtualKeyFromQtKey(Event->key(), Event->modifiers().testFlag(Qt::KeypadModifier)),
            ShiftStateOf(Event->modifiers()));
  });
  Widget()->installEventFilter(FKeyFilter.get());
}

void TPluginButton::SetCaption(const std::string& Value) { W()->setText(QString::fromStdString(Value)); }

std::string TPluginButton::GetCaption() { return W()->text().toStdString(); }

void TPluginButton::Clicked() {
  QPointer<TQDLButton> button = Widget();
  const TModalResult result = FModalResult;
  if (FClickHandler) {
    auto handler = FClickHandler;  // the plug-in may free this button from its handler
    handler();
  }
  if (result == mrNone || !button) return;
  if (auto* window = qobject_cast<TPluginFormWindow*>(button->window())) window->CloseWith(result);
}

}  // namespace velvorin
