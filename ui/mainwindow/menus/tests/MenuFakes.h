/*
 * Fakes and a service container for the main menu's tests. TMenuServices creates each fake as a
 * shared pointer and registers it in one TContainer under the interface the menu code resolves,
 * and tests read what the fakes recorded (requests, messages, block counts, file names) through
 * those same pointers. TRecordingCommandFactory checks every named request against the program's
 * command table before recording it. TAnsweringDialogs pops scripted answers in order, and
 * TFakeUserInteraction counts nested blocks. The two Register helpers only fill slots a test left
 * empty, so they must run after a test's own registrations.
 */
#pragma once
// What the main menu's tests stand on: open documents holding real documents, a
// command factory that records every request (and runs actions at once), a user
// interaction lock, dialogs that answer from a list, and a container that ties them
// together the way the program's does.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands/CommandRegistry.h"
#include "commands/interfaces/Clipboard.h"
#include "commands/interfaces/Command.h"
#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/tests/DocumentTestSupport.h"
#include "platform/Container.h"
#include "platform/ui/QtApplication.h"
#include "pluginhost/core/PluginRegistry.h"
#include "pluginhost/host/PluginMenuItems.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/Messenger.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/UserInteraction.h"
#include "testing/SilentDialogs.h"
#include "tools/interfaces/Tools.h"
#include "ui/controls/MenuItem.h"
#include "testing/DocumentWindows.h"
#include "ui/mainwindow/interfaces/DocumentArea.h"
#include "workspace/interfaces/Documents.h"
#include "ui/mainwindow/interfaces/MainForm.h"
#include "ui/mainwindow/interfaces/MenuCommand.h"
#include "ui/mainwindow/menus/MainMenu.h"
#include "ui/palettes/interfaces/Palettes.h"
#include "testing/PlainLocalization.h"

namespace velvorin::testing {

// One Qt application serves every menu test: it is made on the first call and never deleted. Its
// argc and argv are static because Qt keeps references to them for the application's whole life.
inline TQtApplication& MenuApplication() {
  static int argc = 1;
  static char name[] = "menu_tests";
  static char* argv[] = {name, nullptr};
  static auto* app = new TQtApplication(argc, argv);
  return *app;
}

// Every request, as the factory received it; actions run at once (not while
// Blocked, as the real factory refuses them). A request that names no command of the
// program, or carries a parameter of another class than its command takes, fails the
// test: the program's command would refuse it.
class TRecordingCommandFactory : public ICommandFactory {
 public:
  struct TRequest {
    std::string Name;
    std::shared_ptr<TCommandParameter> Parameter;
    TCommandOptions Options;
    // Stays NoDocumentID for the overloads that receive no document or a null one.
    int32_t DocumentID = NoDocumentID;
    TCommandDialogClass DialogClass;
    // Holds 1 for a single-parameter request and the size of the parameter list for the
    // multi-parameter overload, including 0 for an empty list.
    size_t ParameterCount = 1;
    std::vector<std::shared_ptr<TCommandParameter>> Parameters;
    // Made through a form without a document: the factory runs it on the active one.
    bool OnActiveDocument = false;
  };
  using ICommandFactory::Execute;

  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
               TCommandOptions Options) override {
    // The check runs before the parameter is moved into the record, while the pointer is still
    // valid.
    CheckTaken(CommandName, Parameter.get());
    TRequest request{CommandName, std::move(Parameter), Options};
    request.OnActiveDocument = true;
    Requests.push_back(std::move(request));
    // The hook gets the stored record, so a test can inspect or change what stays in Requests.
    if (OnRequest) OnRequest(Requests.back());
  }
  void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
               TCommandParameters Parameters, TCommandOptions Options, TCommandResult Result) override {
    // The parameter list is moved into Parameters one by one below, so the single Parameter starts
    // out null.
    TRequest request{CommandName, nullptr, Options, Document ? Document->ID() : NoDocumentID};
    request.ParameterCount = Parameters.size();
    for (auto& p : Parameters) {
      CheckTaken(CommandName, p.get());
      request.Parameters.push_back(std::move(p));
    }
    // The first parameter is also kept as Parameter, so Last<T> and single-parameter checks work
    // for lists too; an empty list leaves it null.
    if (!request.Parameters.empty()) request.Parameter = request.Parameters.front();
    Requests.push_back(std::move(request));
    if (OnRequest) OnRequest(Requests.back());
    // Result is called once for each parameter with Succeed: three parameters with Succeed false
    // give three failed reports. Requests.back() is used because the local request was moved.
    if (Result)
      for (size_t i = 0; i < Requests.back().ParameterCount; ++i) Result(Succeed);
  }
  void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
               const TCommandDialogClass& DialogClass, TCommandOptions Options) override {
    // A dialog request carries no parameter, so only the name is checked, and OnRequest is not
    // called for it.
    EXPECT_NE(FindCommandRegistration(CommandName), nullptr) << "no command is named " << CommandName;
    TRequest request{CommandName, nullptr, Options, Document ? Document->ID() : NoDocumentID};
    request.DialogClass = DialogClass;
    Requests.push_back(std::move(request));
  }
  void Execute(const std::string& CommandName, const TCommandDialogClass& DialogClass,
               TCommandOptions Options) override {
    // Forwarding a null document records NoDocumentID.
    Execute(nullptr, CommandName, DialogClass, Options);
  }
  // Async is ignored: the action is counted and its options recorded even when it is then refused,
  // and it runs before Execute returns.
  void Execute(bool Async, TCommandAction Action, TCommandOptions Options) override {
    ++Actions;
    ActionOptions.push_back(Options);
    // While Blocked, only actions carrying IgnoreBlockedUserInteraction still run.
    if (Blocked && !Options.Contains(TCommandOption::IgnoreBlockedUserInteraction)) return;
    Action();
  }
  std::vector<std::string> GetExecuting() override { return {}; }

  template <class T>
  T* Last() const {
    // Null when nothing was requested or when the last parameter is of another class than T.
    return Requests.empty() ? nullptr : dynamic_cast<T*>(Requests.back().Parameter.get());
  }
  std::string LastName() const { return Requests.empty() ? std::string() : Requests.back().Name; }

  // What the program's command takes, from the program's own command table.
  static void CheckTaken(const std::string& CommandName, const TCommandParameter* Parameter) {
    // Failures here are non-fatal expectations, so the request is still recorded and the test goes
    // on.
    const TCommandRegistration* command = FindCommandRegistration(CommandName);
    if (!command) {
      ADD_FAILURE() << "no command is named " << CommandName;
      return;
    }
    EXPECT_TRUE(command->Takes(Parameter)) << CommandName << " does not take the parameter "
                                           << (Parameter ? typeid(*Parameter).name() : "null");
  }

  std::vector<TRequest> Requests;
  std::vector<TCommandOptions> ActionOptions;
  // Called after each request is stored, except dialog requests.
  std::function<void(TRequest&)> OnRequest;
  int Actions = 0;
  bool Blocked = false;
  // The success value every Result callback receives.
  bool Succeed = true;
};

// Blocks nest: each Block adds one to the count of its interaction and each Unblock takes one
// away, so two Blocks need two Unblocks. Exceptions are ignored.
class TFakeUserInteraction : public IUserInteraction {
 public:
  void Block(TInteraction I) override { ++Counts[I]; }
  void Block(TInteractions I) override {
    ForEach(I, [this](TInteraction X) { ++Counts[X]; });
  }
  void Block(TInteraction I, const TBlockExceptions&) override { Block(I); }
  void Block(TInteractions I, const TBlockExceptions&) override { Block(I); }
  void Unblock(TInteraction I) override { --Counts[I]; }
  void Unblock(TInteractions I) override {
    ForEach(I, [this](TInteraction X) { --Counts[X]; });
  }
  // Reading an interaction not seen before inserts it with a count of 0, which reads as unblocked.
  bool IsBlocked(TInteraction I) override { return Counts[I] > 0; }
  bool IsBlocked(TInteractions I) override {
    bool blocked = false;
    // True if any interaction in the set has a positive count.
    ForEach(I, [&](TInteraction X) { blocked = blocked || Counts[X] > 0; });
    return blocked;
  }
  std::map<TInteraction, int> Counts;

 private:
  template <class F>
  static void ForEach(TInteractions Set, F Do) {
    // Only these four interactions are visited, so a set's other members are neither counted nor
    // tested.
    for (auto i :
         {TInteraction::MainMenu, TInteraction::Palettes, TInteraction::DocumentSwitching, TInteraction::Application})
      if (Set.Contains(i)) Do(i);
  }
};

// Texts come back as they are, so tests read the English ones.
// Answers boxes from a list (mrNone when it is empty) and keeps what they said.
class TAnsweringDialogs : public TSilentDialogs {
 public:
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    return Answer(Message);
  }
  TModalResult MessageBox(const std::string& Message, TMsgDlgType, TMsgDlgButtons) override { return Answer(Message); }
  TModalResult MessageBox(const std::string& Message, TQDLMsgDlgType, TQDLMsgDlgButtons, TPreferencesEntry) override {
    return Answer(Message);
  }
  TModalResult NotificationBox(const std::string& Message, const std::string& Details, TQDLMsgDlgType,
                               TQDLMsgDlgButtons, TPreferencesEntry Preference) override {
    // Details and preferences are kept in the order the notifications came, one entry each, next
    // to the message Answer keeps.
    Details_.push_back(Details);
    NotificationPreferences.push_back(Preference);
    return Answer(Message);
  }
  bool InputQuery(const std::string&, const std::string&, std::string& Value) override {
    // An empty queue returns false, as when the user cancels, and leaves Value unchanged.
    if (Inputs.empty()) return false;
    Value = Inputs.front();
    Inputs.pop_front();
    return true;
  }

  std::deque<TModalResult> Answers;
  std::deque<std::string> Inputs;
  std::vector<std::string> Messages;
  std::vector<std::string> Details_;
  std::vector<TPreferencesEntry> NotificationPreferences;

 private:
  TModalResult Answer(const std::string& Message) {
    // Every message is kept, including those asked after the answers ran out.
    Messages.push_back(Message);
    if (Answers.empty()) return mrNone;
    const TModalResult answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

class TFakeMRU : public IMostRecentlyUsed {
 public:
  explicit TFakeMRU(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void AddFileName(const std::string& FileName) override {
    // Newest names go to the front; a name added twice appears twice.
    Names.insert(Names.begin(), FileName);
    Changed();
  }
  void RemoveFileName(const std::string& FileName) override {
    // Removes every copy of the name, then reports a change even when nothing was removed.
    std::erase(Names, FileName);
    Changed();
  }
  std::vector<std::string> GetFileNames() override { return Names; }
  int32_t Count() override { return static_cast<int32_t>(Names.size()); }
  void Clear() override {
    Names.clear();
    Changed();
  }
  std::vector<std::string> Names;

 private:
  // Each change sends a TMostRecentlyUsedChangedMessage naming this list, so menus listening on
  // the messenger can rebuild.
  void Changed() { FMessenger->Send<TMostRecentlyUsedChangedMessage>(this); }
  std::shared_ptr<IMessenger> FMessenger;
};

class TFakePreferences : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override {
    const auto it = Values.find(Entry);
    // An entry never set yields a default-constructed TValue.
    return it == Values.end() ? TValue() : it->second;
  }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

// A registry the tests fill with plug-in entries; shows the about box of a name.
class TFakePluginHost : public IPluginHost {
 public:
  void Initialize() override {}
  void Show() override {}
  void Release() override {}
  TPluginInterface* GetInterface() override { return nullptr; }
  TPluginRegistry* GetRegistry() override { return &Registry; }
  std::vector<std::shared_ptr<IPluginHostBlock>> GetBlocks() override { return {}; }
  void RegisterPlugins(const std::string&, const std::vector<TPluginRegisterItem>&) override {}
  // Only names added to Registry, through AddFilter or AddFormat, count as supported.
  bool IsSupported(const std::string& Name) override { return Registry.Contains(Name); }
  bool SupportsFormat(TPluginHostFormatKind, const std::string&) override { return false; }
  bool SupportsDocument(const std::string&, TDocumentData*) override { return false; }
  std::unique_ptr<TDocumentData> OpenDocument(const std::string&) override { return nullptr; }
  std::unique_ptr<TDocumentData> ImportDocument(const std::string&) override { return nullptr; }
  bool SaveDocument(TDocumentData*, const std::string&, TPluginHostSaveOptions) override { return false; }
  TPluginHostApplyResult ApplyFilter(TDocumentData*, const std::string&, TPluginHostApplyOptions) override {
    return {};
  }
  void ShowAbout(const std::string& Name) override { About.push_back(Name); }
  void SendSelector(const std::string&, int32_t) override {}
  bool UpdateMenu(const std::string&) override { return false; }

  // A filter with that caption under that menu path.
  void AddFilter(const std::string& Name, const std::string& Path, const std::string& Caption,
                 TPluginColorModes Modes = AllPluginColorModes(), const std::string& About = {}) {
    // The About slot of the entries is overwritten, so an empty About leaves the filter with an
    // empty about entry.
    TPluginEntries entries = MakeFilterEntries(Path, Caption);
    entries[static_cast<int>(TPluginEntry::About)] = About;
    auto item = std::make_unique<TPluginRegistryItem>(Name, "", TPluginKind::Filter, TPluginProperties{},
                                                      TPluginSelectors{}, Modes, TPluginFeatures{}, entries);
    Registry.Add(item);
  }
  void AddFormat(const std::string& Name, TPluginKind Kind, const std::string& Description,
                 const std::string& Extensions, TPluginFeatures Features) {
    auto item = std::make_unique<TPluginRegistryItem>(Name, "", Kind, TPluginProperties{}, TPluginSelectors{},
                                                      AllPluginColorModes(), Features,
                                                      MakeFileEntries(Description, Extensions));
    Registry.Add(item);
  }

  TPluginRegistry Registry;
  std::vector<std::string> About;
};

class TFakeLayoutLibrary : public IPalettesLayoutLibrary {
 public:
  class TItem : public IPalettesLayoutItem {
   public:
    TItem(TGUID Id, std::string Name) : FId(Id), FName(std::move(Name)) {}
    TGUID Id() override { return FId; }
    std::string GetName() override { return FName; }
    bool IsReadOnly() override { return false; }
    // The data is a single pair that maps the key Layout to the item's name.
    std::optional<TPalettesLayoutData> GetData() override { return TPalettesLayoutData{{"Layout", FName}}; }
    bool DeleteData() override { return true; }

   private:
    TGUID FId;
    std::string FName;
  };
  bool LoadPresets(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  TPalettesLayoutData GetActiveData() override { return {}; }
  void SetActiveData(const TPalettesLayoutData*) override {}
  std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() override { return FItems; }
  int32_t IndexOf(const std::string& Name) override {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i]->GetName() == Name) return static_cast<int32_t>(i);
    return -1;
  }
  std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID& Value) override {
    for (auto& item : FItems)
      if (item->Id() == Value) return item;
    return nullptr;
  }
  bool DeleteItem(const TGUID&) override { return false; }
  // Ids count up from D1 = 1 with all other fields zero, and stay unique because DeleteItem never
  // removes items. The data is kept in Added in call order.
  bool AddItem(const std::string& Name, const TPalettesLayoutData& Data) override {
    TGUID id{};
    id.D1 = static_cast<uint32_t>(FItems.size() + 1);
    FItems.push_back(std::make_shared<TItem>(id, Name));
    Added.push_back(Data);
    return true;
  }
  std::vector<std::shared_ptr<IPalettesLayoutItem>> FItems;
  std::vector<TPalettesLayoutData> Added;
};

// Stands in for each menu command the main menu names, for tests of the menu builders:
// the commands themselves come from the folder above this one. It leaves its item as
// the builders made it.
class TIdleMenuCommand : public IMenuCommand {
 public:
  void Attach(TQDLMenuItem*) override {}
  void Execute() override {}
  void Update() override {}
};

// The main window's document area as far as the Window menu asks it: an arrangement
// and how many windows it holds.
class TFakeDocumentArea : public IDocumentArea {
 public:
  TQDLDocumentAreaArrangement GetArrangement() override { return Arrangement; }
  void SetArrangement(TQDLDocumentAreaArrangement Value) override { Arrangement = Value; }
  bool SupportsArrangement(TQDLDocumentAreaArrangement Value) override {
    // Four tiles need at least 4 frames, one tile needs 1, and any other arrangement needs 2. With
    // Frames = 3, FourTiles is refused and the others are allowed.
    return Frames >= (Value == TQDLDocumentAreaArrangement::FourTiles ? 4
                      : Value == TQDLDocumentAreaArrangement::OneTile ? 1
                                                                      : 2);
  }
  TQDLDocumentAreaArrangement Arrangement = TQDLDocumentAreaArrangement::OneTile;
  int Frames = 0;
};

class TNoPalettes : public IPalettes {
 public:
  void Initialize() override {}
  std::vector<std::shared_ptr<IPalette>> GetAll() override { return {}; }
  void Release() override {}
  std::shared_ptr<IPalette> Get(const std::string&) override { return nullptr; }
  bool GetVisible(const std::string&) override { return false; }
  void SetVisible(const std::string&, bool) override {}
  bool LoadFrom(const TPalettesLayoutValues*) override { return true; }
  bool SaveTo(TPalettesLayoutValues*) override { return false; }
};

// The palettes and the document area the Window menu asks, unless a test gave its own.
inline void RegisterWindowMenuDefaults(TContainer& Container) {
  // Registers only into empty slots, so a test that registered its own palettes or area first
  // keeps them.
  if (!Container.IsRegistered<IPalettes>()) Container.RegisterInstance<IPalettes>(std::make_shared<TNoPalettes>());
  if (!Container.IsRegistered<IDocumentArea>())
    Container.RegisterInstance<IDocumentArea>(std::make_shared<TFakeDocumentArea>());
}

inline void RegisterIdleMenuCommands(TContainer& Container) {
  // Entries without a command name are skipped, and names a test already registered keep their own
  // command.
  for (const TMainMenuEntry& entry : MainMenuEntries())
    if (entry.Command && !Container.IsRegistered<IMenuCommand>(entry.Command))
      Container.RegisterInstance<IMenuCommand>(std::make_shared<TIdleMenuCommand>(), entry.Command);
}

// The services the main menu needs, registered in a container that holds itself.
struct TMenuServices {
  TMenuServices() {
    Documents->OpenNewWindows();
    // The container registers itself through a non-owning pointer with an empty deleter, so the
    // member Container alone owns it and the registration holds no reference to itself.
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    Container->RegisterInstance<IDocuments>(Documents);
    Container->RegisterInstance<ICommandFactory>(Factory);
    Container->RegisterInstance<IUserInteraction>(Interaction);
    Container->RegisterInstance<IDialogs>(Dialogs);
    Container->RegisterInstance<ILocalization>(Localization);
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IMostRecentlyUsed>(MRU);
    Container->RegisterInstance<IPreferences>(Preferences);
    Container->RegisterInstance<IPluginHost>(PluginHost);
    Container->RegisterInstance<TPluginMenuItems>(PluginMenuItems);
    Container->RegisterInstance<IPalettesLayoutLibrary>(Layouts);
  }

  // Members are built in declaration order, so Messenger must stay declared before MRU, which
  // takes it in its constructor.
  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TDocumentWindows> Documents = std::make_shared<TDocumentWindows>();
  std::shared_ptr<TRecordingCommandFactory> Factory = std::make_shared<TRecordingCommandFactory>();
  std::shared_ptr<TFakeUserInteraction> Interaction = std::make_shared<TFakeUserInteraction>();
  std::shared_ptr<TAnsweringDialogs> Dialogs = std::make_shared<TAnsweringDialogs>();
  std::shared_ptr<TPlainLocalization> Localization = std::make_shared<TPlainLocalization>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TFakeMRU> MRU = std::make_shared<TFakeMRU>(Messenger);
  std::shared_ptr<TFakePreferences> Preferences = std::make_shared<TFakePreferences>();
  std::shared_ptr<TFakePluginHost> PluginHost = std::make_shared<TFakePluginHost>();
  // Registered under its own class rather than an interface, so code resolves TPluginMenuItems
  // directly.
  std::shared_ptr<TPluginMenuItems> PluginMenuItems = std::make_shared<TPluginMenuItems>();
  std::shared_ptr<TFakeLayoutLibrary> Layouts = std::make_shared<TFakeLayoutLibrary>();
};

}  // namespace velvorin::testing
