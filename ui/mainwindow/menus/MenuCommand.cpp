#include "ui/mainwindow/menus/MenuCommand.h"

#include <QPointer>

#include "platform/ExceptionHooks.h"
#include "services/Log.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

TMenuCommand::TMenuCommand(std::shared_ptr<IMenuCommandStatus> MenuStatus,
                           std::shared_ptr<ICommandFactory> CommandFactory)
    : FMenuStatus(std::move(MenuStatus)), FCommandFactory(std::move(CommandFactory)) {}

void TMenuCommand::Attach(TQDLMenuItem* MenuItem) {
  if (FMenuItem || !MenuItem) return;
  FMenuItem = MenuItem;
  // Commands live as long as the container; the item may go first (a closed window).
  QObject::connect(MenuItem, &QObject::destroyed, [this, MenuItem] {
    if (FMenuItem == MenuItem) FMenuItem = nullptr;
  });
  MenuItem->SetOnClick([this](TQDLMenuItem*) {
    // A click arrives inside Qt's event handling, which no exception may cross: it
    // goes to the application's exception handling as any other unhandled one.
    try {
      Execute();
    } catch (...) {
      if (!TExceptionHooks::RaiseApplicationEvent(std::current_exception(), "TMenuCommand"))
        TLog<TMenuCommand>::Error("Menu command failed: %s", TExceptionHooks::Describe(std::current_exception()));
    }
  });
  MenuItem->SetShortCutMode(TShortCutMode::Dynamic);
}

void TMenuCommand::Execute() {
  FMenuStatus->Update();
  if (IsVisible() && IsEnabled()) DoExecute();
}

void TMenuCommand::Update() {
  if (!FMenuItem) return;
  FMenuItem->setVisible(IsVisible());
  FMenuItem->setEnabled(IsEnabled());
}

}  // namespace velvorin
