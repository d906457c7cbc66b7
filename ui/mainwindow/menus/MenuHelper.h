#pragma once
// Turns the main menu's fixed items into a working menu: one builder per branch binds
// the menu commands named in the menu table, adds the branch's dynamic entries
// (recent files, plug-ins, palettes, documents, layouts) and, each time a top-level
// menu opens, refreshes the shared status and then the states, check marks and texts
// of every branch. Main thread only.
#include <QPointer>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/Log.h"
#include "services/Subscriptions.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "ui/mainwindow/interfaces/MenuCommandFactory.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/mainwindow/menus/MenuCommandStatus.h"

class QMenuBar;

namespace velvorin {

class IMenuHelperItem {
 public:
  virtual ~IMenuHelperItem() = default;
  // Builds the branch once in the menu bar.
  virtual void Initialize(QMenuBar* MainMenu) = 0;
  // Refreshes the branch; the caller refreshed the status first.
  virtual void Update() = 0;
  // The component name of the branch's item ("MenuFile").
  virtual std::string Name() = 0;
};

class TMenuHelperItem : public IMenuHelperItem {
 public:
  explicit TMenuHelperItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory);
  // Every command this builder bound, in attach order.
  void Update() override;

 protected:
  // Binds every item of the menu table that this branch owns to its command.
  void AttachBranchCommands();
  void AttachCommand(const std::string& CommandClassName, TQDLMenuItem* MenuItem);
  // Name, or Name with "0" appended until no item of the menu bar has it.
  std::string UniqueName(const std::string& Name);
  TQDLMenuItem* Item(const char* Name) const;
  // False (with nothing built) while there is no menu bar.
  bool SetMainMenu(QMenuBar* MainMenu);

  using Log = TLog<TMenuHelperItem>;
  std::shared_ptr<IMenuCommandFactory> FMenuCommandFactory;
  std::vector<std::shared_ptr<IMenuCommand>> FCommands;
  QPointer<QMenuBar> FMainMenu;
};

class TMenuHelper {
 public:
  using TInject = velvorin::TInject<IMenuCommandStatus, IMessenger, TArrayOf<IMenuHelperItem>>;
  // Two builders of one name are an error.
  TMenuHelper(std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<IMessenger> Messenger,
              std::vector<std::shared_ptr<IMenuHelperItem>> MenuItems);
  ~TMenuHelper();

  // Builds every branch in the menu bar (once), makes opening any top-level menu
  // refresh all nine, and the recent-files list follow its changes.
  void Initialize(QMenuBar* MainMenu);
  // Refreshes the status, then the branch of that name; an unknown name is logged.
  void UpdateMenu(const std::string& Name);
  // All nine branches, in bar order.
  void UpdateMenus();
  // True while Initialize runs (dynamic entries then need no native menu rebuild).
  static bool Initializing();

 private:
  using Log = TLog<TMenuHelper>;
  void OnRecentFilesChanged(const void* Sender, const TMostRecentlyUsedChangedMessage& Message);

  std::map<std::string, std::shared_ptr<IMenuHelperItem>> FItems;
  std::shared_ptr<IMenuCommandStatus> FMenuStatus;
  std::shared_ptr<IMessenger> FMessenger;
  TMessengerSubscriptions FSubscriptions;
  // Hand-overs from other threads run only while the helper is there.
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

}  // namespace velvorin
