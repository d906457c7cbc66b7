// The commands that open windows, pages, the printer and the updater: the addresses
// ShowWebsite opens (and refuses), the updater's messages, the print memory check
// and the forms each shows.
#include "commands/DialogCommands.h"

#include "commands/tests/CommandTestSupport.h"
#include "testing/ScriptedUpdater.h"

namespace velvorin::command_testing {
namespace {

using R = TCanExecuteResult;
using S = TShowWebsiteSite;
using I = TProductUpdaterInstallResult;

class TFakeUpdateConfiguration : public IProductUpdaterConfiguration {
 public:
  // Returns a default configuration with only the update address taken from FUrl. Clearing FUrl
  // stands for having no update server.
  update::TKVRClient4DConfiguration Get() override {
    update::TKVRClient4DConfiguration c;
    c.UpdateUrl = FUrl;
    return c;
  }
  std::string FUrl = "https://127.0.0.1:1/8";
};

// Adds the prefix "Information: " for that type and "Warning: " for every other type, so the
// updater cases can compare type and text as one string.
class TMessageDialogs : public TFakeDialogs {
 public:
  using TFakeDialogs::MessageBox;
  TModalResult MessageBox(const std::string& Message, TMsgDlgType Type, TMsgDlgButtons) override {
    FMessages.Add(Format("%s: %s", Type == TMsgDlgType::Information ? "Information" : "Warning", Message));
    return mrOk;
  }
};

// Counts Show calls and opens nothing.
template <class TForm>
class TCountingForm : public TForm {
 public:
  void Show() override { ++FShown; }
  int32_t FShown = 0;
};

class TFakePrinter : public IDocumentPrinter {
 public:
  bool CanPrint() override { return FCanPrint; }
  // Keeps the document it was handed and answers FResult. The print dialogs answer false, and
  // PageInfo is left at its defaults.
  bool Print(const std::shared_ptr<IDocument>& Document) override {
    FPrinted = Document;
    return FResult;
  }
  bool ExecutePrintSetupDialog() override { return false; }
  bool ExecutePrintDialog() override { return false; }
  TPrinterPageInfo PageInfo() override { return {}; }
  bool FCanPrint = true;
  bool FResult = true;
  std::shared_ptr<IDocument> FPrinted;
};

// Codes 2055 and 1031 give "de", and 1036 falls back to "en". In a custom address "%s" is replaced
// by the language, and any other "%" is kept as it is.
TEST(ShowWebsiteTest, AddressesTakeTheLanguageLiterallyAndOnlyPagesAndMailOpen) {
  EXPECT_EQ(WebsiteLanguage(2055), "de");
  EXPECT_EQ(WebsiteLanguage(1031), "de");
  EXPECT_EQ(WebsiteLanguage(1036), "en");
  const auto address = [](TShowWebsiteCommandParameter Parameter, int32_t Language) {
    return WebsiteAddress(Parameter, WebsiteLanguage(Language));
  };
  EXPECT_EQ(address(TShowWebsiteCommandParameter(S::OnlineHelp), 2055), "https://docs.velvorin.app/8/de");
  EXPECT_EQ(address(TShowWebsiteCommandParameter(S::OnlineHelp), 1036), "https://docs.velvorin.app/8/en");
  EXPECT_EQ(address(TShowWebsiteCommandParameter(S::Support), 1031), "https://velvorin.app/de/help");
  EXPECT_EQ(address(TShowWebsiteCommandParameter(S::Privacy), 1033), "https://velvorin.app/en/privacy");
  EXPECT_EQ(address(TShowWebsiteCommandParameter(S::BetaPortal), 1031), "https://beta.velvorin.app");
  EXPECT_EQ(address(TShowWebsiteCommandParameter("https://example.org/%s/a"), 1031), "https://example.org/de/a");
  // A custom address is no format: other "%" stay as they are.
  EXPECT_EQ(address(TShowWebsiteCommandParameter("https://example.org/%d%n%%"), 1031), "https://example.org/%d%n%%");
  EXPECT_EQ(address(TShowWebsiteCommandParameter("mailto:help@example.org"), 1031), "mailto:help@example.org");
  // Each of these gives an empty address. Because the upper-case scheme is refused too, the prefix
  // check is case-sensitive.
  for (const char* refused : {"http://example.org", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm",
                              "", "HTTPS://example.org"})
    EXPECT_EQ(address(TShowWebsiteCommandParameter(refused), 1031), "") << refused;
  auto localization = std::make_shared<TFakeLocalization>();
  TShowWebsiteCommand command(localization);
  TShowWebsiteCommandParameter page(S::OnlineHelp), file("file:///etc/passwd");
  TCommandParameter other;
  // No document is needed. A custom address that gives no address is refused with
  // InvalidParameter, and so is a parameter that is not a TShowWebsiteCommandParameter.
  EXPECT_EQ(command.CanExecute(nullptr, &page), R::Ok);
  EXPECT_EQ(command.CanExecute(nullptr, &file), R::InvalidParameter);
  EXPECT_EQ(command.CanExecute(nullptr, &other), R::InvalidParameter);
  EXPECT_FALSE(command.Execute(nullptr, &file));
}

class DialogCommandsTest : public CommandTest {
 protected:
  // Runs before Build, so the commands can resolve these forms and the printer.
  void RegisterMore() override {
    Container->RegisterInstance<IAboutForm>(About);
    Container->RegisterInstance<IPreferencesForm>(Preferences_);
    Container->RegisterInstance<IKeyboardShortcutsEditorForm>(Shortcuts);
    Container->RegisterInstance<IFileInformationForm>(FileInformation);
    Container->RegisterInstance<IPenCalibrationForm>(Pen);
    Container->RegisterInstance<ISystemInformationForm>(SystemInformation);
    Container->RegisterInstance<IDocumentPrinter>(Printer);
  }
  std::shared_ptr<TCheckForUpdatesCommand> Updates() {
    // Built by hand rather than resolved, so that it gets the scripted updater, the prefixing
    // dialogs and the configuration. FInstallerReady is swapped so the test decides whether the
    // installer is ready.
    auto command = std::make_shared<TCheckForUpdatesCommand>(Updater, Messages, Progress, Localization, Configuration);
    command->FInstallerReady = [this] { return InstallerReady; };
    return command;
  }

  std::shared_ptr<TCountingForm<IAboutForm>> About = std::make_shared<TCountingForm<IAboutForm>>();
  // The trailing underscore keeps it apart from CommandTest's Preferences member.
  std::shared_ptr<TCountingForm<IPreferencesForm>> Preferences_ = std::make_shared<TCountingForm<IPreferencesForm>>();
  std::shared_ptr<TCountingForm<IKeyboardShortcutsEditorForm>> Shortcuts =
      std::make_shared<TCountingForm<IKeyboardShortcutsEditorForm>>();
  std::shared_ptr<TCountingForm<IFileInformationForm>> FileInformation =
      std::make_shared<TCountingForm<IFileInformationForm>>();
  std::shared_ptr<TCountingForm<IPenCalibrationForm>> Pen = std::make_shared<TCountingForm<IPenCalibrationForm>>();
  std::shared_ptr<TCountingForm<ISystemInformationForm>> SystemInformation =
      std::make_shared<TCountingForm<ISystemInformationForm>>();
  std::shared_ptr<TFakePrinter> Printer = std::make_shared<TFakePrinter>();
  std::shared_ptr<testing::TScriptedUpdater> Updater = std::make_shared<testing::TScriptedUpdater>();
  std::shared_ptr<TFakeUpdateConfiguration> Configuration = std::make_shared<TFakeUpdateConfiguration>();
  std::shared_ptr<TMessageDialogs> Messages = std::make_shared<TMessageDialogs>();
  bool InstallerReady = true;
};

TEST_F(DialogCommandsTest, EachFormCommandShowsItsWindow) {
  AddDocument();
  // Each form command runs without a parameter and must show its form exactly once.
  for (const char* name : {"ShowAbout", "ShowPreferences", "ShowKeyboardShortcutsEditor", "ShowFileInformation",
                           "ShowPenCalibration", "ShowSystemInformation"})
    EXPECT_TRUE(Run(name, nullptr)) << name;
  for (int32_t shown : {About->FShown, Preferences_->FShown, Shortcuts->FShown, FileInformation->FShown, Pen->FShown,
                        SystemInformation->FShown})
    EXPECT_EQ(shown, 1);
  // Nothing was recorded or marked.
  EXPECT_EQ(LastEvent(), nullptr);
  EXPECT_FALSE(Data().Modified());
  // File information needs a document with Exif data.
  const auto command = Container->Resolve<ICommand>("ShowFileInformation");
  // A null document gives InvalidParameter, and a document whose Exif data is empty gives
  // NotSupported.
  EXPECT_EQ(command->CanExecute(nullptr, nullptr), R::InvalidParameter);
  Data().Exif()->Data().clear();
  EXPECT_EQ(command->CanExecute(Documents->GetActive(), nullptr), R::NotSupported);
}

TEST_F(DialogCommandsTest, PrintingChecksVirtualThenPhysicalMemoryAtTheDocumentsDepth) {
  const auto command = Container->Resolve<ICommand>("PrintDocument");
  EXPECT_EQ(command->CanExecute(nullptr, nullptr), R::InvalidParameter);
  AddDocument(30, 20, TTesselColorMode::RGB16);
  EXPECT_EQ(command->CanExecute(Documents->GetActive(), nullptr), R::Ok);
  // At 30 by 20 there are 600 pixels. Both checks ask 4800, which is 600 times 8, for RGB16, and
  // the RGB8 case below asks 2400, which is 600 times 4.
  EXPECT_EQ(Check->FAsked.Lines(), (std::vector<std::string>{"Virtual 4800", "Physical 4800"}));
  AddDocument(30, 20, TTesselColorMode::RGB8);
  Check->FAsked.Clear();
  Check->FMemoryLimit = 2399;
  EXPECT_EQ(command->CanExecute(Documents->GetActive(), nullptr), R::OutOfMemory);
  // A limit of 2399 fails the virtual check, so the physical check is never asked.
  EXPECT_EQ(Check->FAsked.Lines(), (std::vector<std::string>{"Virtual 2400"}));
  Printer->FCanPrint = false;
  // The limit is still 2399, yet the answer is NotSupported, so the printer is asked before
  // memory.
  EXPECT_EQ(command->CanExecute(Documents->GetActive(), nullptr), R::NotSupported);
  Printer->FCanPrint = true;
  Check->FMemoryLimit = INT64_MAX;
  Printer->FResult = false;
  // Execute hands the document to the printer and passes on its false result. The progress window
  // shows the printing text and is hidden again by the end.
  EXPECT_FALSE(command->Execute(Documents->GetActive(), nullptr));
  EXPECT_EQ(Printer->FPrinted, Documents->GetActive());
  EXPECT_EQ(Progress->FText, "Printing document");
  EXPECT_FALSE(Progress->FVisible);
}

TEST_F(DialogCommandsTest, TheUpdaterTellsWhatHappened) {
  const struct {
    I Result;
    bool Ready;
    const char* Message;
    bool Terminate;
  } cases[] = {
      {I::NoUpdate, true, "Information: No updates are available. Your Velvorin version is up to date.", false},
      {I::Error, true, "Warning: An unknown error occurred while checking for Velvorin updates.", false},
      {I::Cancelled, true, nullptr, false},
      {I::Succesful, true, nullptr, true},
      {I::Succesful, false, "Warning: An unknown error occurred while updating Velvorin.", false},
  };
  // Each case sets the scripted result and the installer readiness, then builds a new command. A
  // success with the installer ready ends the app without a message, a success with no installer
  // ready warns instead, and a cancel stays silent.
  for (const auto& c : cases) {
    Messages->FMessages.Clear();
    Updater->Result = c.Result;
    InstallerReady = c.Ready;
    const auto command = Updates();
    ASSERT_EQ(command->CanExecute(nullptr, nullptr), R::Ok);
    EXPECT_TRUE(command->Execute(nullptr, nullptr));
    EXPECT_EQ(command->InstallResult(), c.Result);
    EXPECT_EQ(command->TerminateApp(), c.Terminate) << EnumName(c.Result);
    const std::vector<std::string> expected = c.Message ? std::vector<std::string>{c.Message} : std::vector<std::string>{};
    EXPECT_EQ(Messages->FMessages.Lines(), expected) << EnumName(c.Result);
  }
  Updater->Busy = true;
  // A busy updater makes the command refuse.
  EXPECT_EQ(Updates()->CanExecute(nullptr, nullptr), R::NotSupported);
  // Without an update server there is nothing to ask.
  Updater->Busy = false;
  // With an empty update address the command refuses before any install starts, so the count of
  // installs does not change.
  Configuration->FUrl.clear();
  const int32_t installs = Updater->Installs;
  EXPECT_EQ(Updates()->CanExecute(nullptr, nullptr), R::NotSupported);
  EXPECT_EQ(Updater->Installs, installs);
}

}  // namespace
}  // namespace velvorin::command_testing
