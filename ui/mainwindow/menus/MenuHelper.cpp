/*
 * Binds the main menu's fixed items to commands and keeps the menus current. Each TMenuHelperItem
 * builder attaches the commands of its branch and refreshes them. TMenuHelper owns all builders by
 * name and builds them while a scope flag is set. It hooks every top-level branch so that opening
 * it refreshes the status and then every branch. It also moves recent-file changes over to the
 * main thread.
 */
#include "ui/mainwindow/menus/MenuHelper.h"

#include <QMenuBar>
#include <stdexcept>

#include "platform/Thread.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "ui/controls/MenuItem.h"

namespace velvorin {

namespace {

// Read through TMenuHelper::Initializing; only TInitializingScope sets and clears it.
bool GInitializing = false;

// Sets the initialising flag for a scope, also when an exception passes.
class TInitializingScope {
 public:
  TInitializingScope() { GInitializing = true; }
  ~TInitializingScope() { GInitializing = false; }
};

}  // namespace

TMenuHelperItem::TMenuHelperItem(std::shared_ptr<IMenuCommandFactory> MenuCommandFactory)
    : FMenuCommandFactory(std::move(MenuCommandFactory)) {}

bool TMenuHelperItem::SetMainMenu(QMenuBar* MainMenu) {
  FMainMenu = MainMenu;
  return MainMenu != nullptr;
}

void TMenuHelperItem::Update() {
  for (const auto& command : FCommands) command->Update();
}

void TMenuHelperItem::AttachCommand(const std::string& CommandClassName, TQDLMenuItem* MenuItem) {
  std::shared_ptr<IMenuCommand> command = FMenuCommandFactory->Get(CommandClassName);
  // A class name the factory does not know leaves the item unbound, without an error.
  if (!command) return;
  command->Attach(MenuItem);
  FCommands.push_back(std::move(command));
}

void TMenuHelperItem::AttachBranchCommands() {
  const std::string branch = Name();
  for (const TMainMenuEntry& entry : MainMenuEntries()) {
    // Entries without a command, or owned by another builder, are skipped; an owned entry whose
    // item is not in the menu bar throws.
    if (!entry.Command || MainMenuBuilderOf(entry) != branch) continue;
    TQDLMenuItem* item = Item(entry.Name);
    if (!item) throw std::logic_error(std::string("Missing menu item ") + entry.Name);
    AttachCommand(entry.Command, item);
  }
}

std::string TMenuHelperItem::UniqueName(const std::string& Name) {
  std::string name = Name;
  if (!FMainMenu) return name;
  if (FMainMenu->findChild<QAction*>(QString::fromStdString(name))) Log::Warning("Name %s already exists", Name);
  while (FMainMenu->findChild<QAction*>(QString::fromStdString(name))) name += "0";
  return name;
}

TQDLMenuItem* TMenuHelperItem::Item(const char* Name) const {
  return FindMenuItem(FMainMenu, QString::fromLatin1(Name));
}

TMenuHelper::TMenuHelper(std::shared_ptr<IMenuCommandStatus> MenuStatus, std::shared_ptr<IMessenger> Messenger,
                         std::vector<std::shared_ptr<IMenuHelperItem>> MenuItems)
    : FMenuStatus(std::move(MenuStatus)), FMessenger(std::move(Messenger)) {
  for (auto& item : MenuItems) {
    const std::string name = item->Name();
    // emplace keeps the first builder and reports false for a repeated name, which becomes an
    // exception.
    if (!FItems.emplace(name, std::move(item)).second) throw std::logic_error("Duplicate menu builder " + name);
  }
}

TMenuHelper::~TMenuHelper() {
  if (FMessenger) FSubscriptions.Unsubscribe(*FMessenger);
}

bool TMenuHelper::Initializing() { return GInitializing; }

void TMenuHelper::Initialize(QMenuBar* MainMenu) {
  {
    TInitializingScope scope;
    // Builders run in the map's name order, each even with a null menu bar; the flag is cleared on
    // return or on an exception.
    for (auto& [name, item] : FItems) item->Initialize(MainMenu);
  }
  if (!MainMenu) return;
  for (const char* branch : MainMenuBranches())
    if (TQDLMenuItem* item = FindMenuItem(MainMenu, QString::fromLatin1(branch)))
      item->SetOnClick([this](TQDLMenuItem*) { UpdateMenus(); });
  // The empty check keeps a second Initialize from subscribing twice.
  if (FMessenger && FSubscriptions.Items().empty())
    FSubscriptions.Subscribe(*FMessenger, MakeListener(this, &TMenuHelper::OnRecentFilesChanged),
                             {MessageClassOf<TMostRecentlyUsedChangedMessage>()});
}

void TMenuHelper::OnRecentFilesChanged(const void*, const TMostRecentlyUsedChangedMessage&) {
  // The list may change on a command's thread; its entries live on the main thread.
  if (IsMainThread()) {
    UpdateMenu("MenuOpenRecent");
    return;
  }
  // The weak copy expires once the helper and its FAlive are destroyed, so a refresh queued
  // earlier does nothing if it runs later.
  const std::weak_ptr<int> alive = FAlive;
  Queue([this, alive] {
    if (alive.lock()) UpdateMenu("MenuOpenRecent");
  });
}

void TMenuHelper::UpdateMenu(const std::string& Name) {
  const auto it = FItems.find(Name);
  if (it == FItems.end()) {
    Log::Error("Unknown menu item to update: %s", Name);
    return;
  }
  // The status is refreshed before each branch, so UpdateMenus refreshes it once per branch.
  FMenuStatus->Update();
  it->second->Update();
}

void TMenuHelper::UpdateMenus() {
  for (const char* branch : MainMenuBranches()) UpdateMenu(branch);
}

}  // namespace velvorin
