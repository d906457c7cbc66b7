// The system information window, the update window (with an update served by a
// loopback server through the real update library), the start-up item that offers
// the update, and the update preferences page.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>

#include "services/ApplicationFolders.h"
#include "services/update/KVRLibrary.h"
#include "services/update/ProductUpdaterClient.h"
#include "services/interfaces/SystemInformation.h"
#include "testing/HttpTestServer.h"
#include "testing/ScriptedUpdater.h"
#include "ui/controls/HtmlLabel.h"
#include "ui/controls/Memo.h"
#include "ui/mainwindow/forms/SystemInformationForm.h"
#include "ui/mainwindow/forms/UpdateAvailableForm.h"
#include "ui/mainwindow/forms/UpdatePreferencesFrame.h"
#include "ui/mainwindow/forms/tests/FormsTestSupport.h"
#include "update/Catalog.h"
#include "update/PackedFile.h"

namespace velvorin {
namespace {

using testing::TWindowTest;

class TLanguage : public ILocalization {
 public:
  // The German window is built with 1031 and the English one with 1033, so the code alone picks
  // which changelog section is shown.
  explicit TLanguage(int32_t Code = 1033) : FCode(Code) {}
  void Initialize() override {}
  int32_t LanguageCode() override { return FCode; }
  std::string LanguageFile() override { return {}; }
  // Every translation returns its input, so captions compared below appear exactly as written in
  // the form's source.
  std::string Translate(const std::string& Input, uint32_t) override { return Input; }
  std::string TranslateText(const std::string& Input) override { return Input; }
  std::string TranslatePreset(const std::string& Input) override { return Input; }

 private:
  int32_t FCode;
};

class TInformation : public ISystemInformation {
 public:
  // Whatever is asked for, three fixed lines come back, which is why the shown text must hold
  // exactly two line breaks.
  std::vector<std::string> Get(TSystemInformationContents, const std::string&) override {
    return {"Operating System:       Debian GNU/Linux 12", "Processors:             8",
            "Memory:                 16 GB"};
  }
};

using WindowsTest = TWindowTest;

TEST_F(WindowsTest, SystemInformationCopiesExactlyWhatItShows) {
  TSystemInformationForm form(std::make_shared<TInformation>(), nullptr, nullptr);
  const QString shown = form.InformationEdit()->toPlainText();
  // Three lines joined give two newlines; another count would mean the form added or dropped
  // lines.
  EXPECT_EQ(shown.count(u'\n'), 2);
  form.CopyClick();
  // Copy must put on the clipboard exactly what the memo shows, with nothing trimmed or appended.
  EXPECT_EQ(QApplication::clipboard()->text(), shown);
  EXPECT_EQ(form.minimumSize(), QSize(560, 300));
  EXPECT_EQ(form.InformationEdit()->font().family(), QStringLiteral("Liberation Mono"));
  // Registered before exec because exec blocks until the window closes; the callback closes it
  // with Escape.
  WhenShown(QStringLiteral("SystemInformationForm"), [](QWidget* Window) {
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Window, &escape);
  });
  EXPECT_EQ(form.exec(), QDialog::Rejected) << "Escape closes it";
}

TEST_F(WindowsTest, ReleaseNotesInTheUsersLanguageElseEnglishElseNone) {
  // Two sections, each opened by a --content: line with a language tag, with CRLF line ends as the
  // server sends them.
  const std::string both = "--content:de\r\n- Schneller\r\n--content:en\r\n- Faster\r\n";
  TUpdateAvailableForm german(std::make_shared<TLanguage>(1031));
  german.SetChangelog(both);
  // An indexOf other than -1 means the German text was found, so a German user gets the German
  // section over the English one.
  EXPECT_NE(german.ReleaseNotesViewer()->Label()->ShownText().indexOf(QStringLiteral("Schneller")), -1);

  TUpdateAvailableForm english(std::make_shared<TLanguage>(1033));
  // Only a German section, so an English user has neither their own language nor the English
  // fallback and gets no notes.
  english.SetChangelog("--content:de\r\n- Nur deutsch\r\n");
  EXPECT_FALSE(english.NotesShown());
  WhenShown(QStringLiteral("UpdateAvailableForm"), [&](QWidget* Window) {
    // The 130-pixel height is the 98 at which the next line expects the install button, plus 24
    // and 8; the hidden notes take no room.
    EXPECT_EQ(Window->size(), QSize(600, 98 + 24 + 8)) << "without notes the window shrinks";
    EXPECT_EQ(english.InstallButton()->y(), 98);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(Window, &escape);
  });
  EXPECT_EQ(english.Run(), QDialog::Rejected) << "Escape answers Later";
}

// Get answers null for every name; Execute records names in order so the test can see which
// commands the start-up item ran.
class TMenuCommands : public IMenuCommandFactory {
 public:
  std::shared_ptr<IMenuCommand> Get(const std::string&) override { return nullptr; }
  void Execute(const std::string& Name) override { Ran.push_back(Name); }
  std::vector<std::string> Ran;
};

// Each of the three overloads only counts, so any reported error shows in Shown.
class TErrors : public IErrorHandler {
 public:
  void ShowError(TErrorCode) override { ++Shown; }
  void ShowError(TErrorCode, bool) override { ++Shown; }
  void ShowError(TErrorCode, const TErrorArgs&) override { ++Shown; }
  int Shown = 0;
};

TEST_F(WindowsTest, TheStartupItemInstallsAFoundUpdateAndClosesTheProgram) {
  auto updater = std::make_shared<testing::TScriptedUpdater>();
  // Installation starts out answering Cancelled, the same result the user gets by choosing Later.
  updater->Result = TProductUpdaterInstallResult::Cancelled;
  auto commands = std::make_shared<TMenuCommands>();
  TUpdateAvailableMessage item(updater, std::make_shared<TErrors>(), commands);
  EXPECT_EQ(item.Priority(), 300);
  // While the updater reports nothing available, Show answers false and never tries to install.
  EXPECT_FALSE(item.Show());
  EXPECT_EQ(updater->Installs, 0) << "nothing found by the last check";
  updater->Available = true;
  // An update is available but installation answers Cancelled, so Show still answers false and
  // runs no command.
  EXPECT_FALSE(item.Show());
  EXPECT_TRUE(commands->Ran.empty()) << "Later keeps the program open";
  updater->Result = TProductUpdaterInstallResult::Succesful;
  // Only a Succesful install makes Show answer true, and then the program is closed through
  // TCloseAppCommand.
  EXPECT_TRUE(item.Show());
  EXPECT_EQ(commands->Ran, std::vector<std::string>{"TCloseAppCommand"});
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& FileName) {
  std::ifstream file(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The update library finds an update on a loopback server and the program asks with
// this window, showing the notes the server gave.
TEST_F(WindowsTest, AnUpdateFromALoopbackServerIsOffered) {
  // The folder is wiped before use so leftovers from an earlier run cannot change what the server
  // hands out.
  const std::string folder = ::testing::TempDir() + "update-window";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // PackData writes only to a file, so each packed payload goes through a scratch file and is read
  // back as bytes to serve.
  const auto packed = [&](const std::string& Content) {
    update::PackData(Content, folder + "/scratch.dat");
    return ReadAll(folder + "/scratch.dat");
  };
  testing::TTestServer server(false, nullptr);
  update::TIndex index;
  // The channel is named Release here while the configuration below asks for release in lower
  // case.
  index.AddChannel(std::make_unique<update::TChannel>("Release", "catalog.dat"));
  index.SaveToFile(folder + "/index.xml");
  // Served under /8, the path the configuration's UpdateUrl points at, with the IndexFile name
  // below.
  server.Serve("/8/index.dat", {200, packed(ReadAll(folder + "/index.xml"))});
  update::TCatalog catalog;
  auto setup = std::make_unique<update::TSetupModule>("Next");
  setup->FName = "linx64";
  setup->FKind = "setup";
  // 8.1.0 is newer than the CurrentVersion 8.0.0 set below, so the library reports it as an
  // update.
  setup->FVersion = "8.1.0";
  // A path relative to the update URL, served below as /8/changes/8.1.dat.
  setup->FChangelogName = "changes/8.1.dat";
  catalog.AddModule(std::move(setup));
  catalog.SaveToFile(folder + "/catalog.xml");
  server.Serve("/8/catalog.dat", {200, packed(ReadAll(folder + "/catalog.xml"))});
  server.Serve("/8/changes/8.1.dat", {200, packed("--content:en\r\n[b]Velvorin 8.1[/b]\r\nFEATURE: Brushes paint twice "
                                                  "as fast\r\nFEATURE: New watercolour papers\r\n")});

  // The real update library, its file name taken from the build.
  TKVRLibrary::SetLibraryFileName(VELVORIN_UPDATE_LIBRARY);
  update::TKVRClient4DConfiguration configuration;
  configuration.UpdateUrl = server.BaseUrl() + "/8";
  configuration.IndexFile = "index.dat";
  configuration.UpdateChannel = "release";
  configuration.CurrentVersion = "8.0.0";
  configuration.TempFolder = folder + "/temp";
  configuration.LogFile = folder + "/Update.log";
  TProductUpdaterClient client(configuration, std::make_shared<TKVRLibrary>());
  TUpdateAvailableFormAccess window(std::make_shared<TLanguage>());
  QString notes, title;
  // Reads the notes and title from the shown window, keeps a picture of it, then clicks Later.
  WhenShown(QStringLiteral("UpdateAvailableForm"), [&](QWidget* Window) {
    notes = Window->findChild<TQDLHtmlPanel*>(QStringLiteral("ReleaseNotesViewer"))->Label()->ShownText();
    title = Window->findChild<QLabel*>(QStringLiteral("Label1"))->text();
    KeepPicture(Window, QStringLiteral("update-window"));
    Window->findChild<QPushButton*>(QStringLiteral("LaterBtn"))->click();
  });
  // PerformUpdate hands the changelog it fetched to the window and uses its answer; progress steps
  // are ignored.
  const auto result = client.PerformUpdate([&](const std::string& Changelog) { return window.Show(Changelog); },
                                           [](TProgressStep, bool) {});
  // Later in the window turns into a Cancelled update result.
  EXPECT_EQ(result.Result, TKVRUpdateResult::Cancelled);
  EXPECT_EQ(title, QStringLiteral("A new version of Velvorin is available!"));
  EXPECT_NE(notes.indexOf(QStringLiteral("Brushes paint twice as fast")), -1) << notes.toStdString();
  std::filesystem::remove_all(folder);
}

class THost : public IPreferencesHost {
 public:
  void SetRestartNeeded() override { ++Asked; }
  int Asked = 0;
};

// Unset entries read as a default TValue; loading and saving do nothing and always succeed.
class TPreferencesStore : public IPreferences {
 public:
  bool LoadFrom(const std::string&) override { return true; }
  bool SaveTo(const std::string&) override { return true; }
  TValue GetValue(TPreferencesEntry Entry) override { return Values.count(Entry) ? Values[Entry] : TValue(); }
  void SetValue(TPreferencesEntry Entry, const TValue& Value) override { Values[Entry] = Value; }
  std::map<TPreferencesEntry, TValue> Values;
};

TEST_F(WindowsTest, ThePreferencesPageReadsAndStoresTheUpdateSettings) {
  auto store = std::make_shared<TPreferencesStore>();
  // The stored channel is lower-case beta, yet the box must show the Beta update entry.
  store->Values[TPreferencesEntry::UpdateChannel] = TValue(std::string("beta"));
  store->Values[TPreferencesEntry::AutomaticUpdate] = TValue(true);
  auto host = std::make_shared<THost>();
  TUpdatePreferencesFrame page(store, nullptr);
  EXPECT_EQ(page.GetTitle(), "Update");
  page.Initialize(host);
  page.Arrange();
  EXPECT_EQ(page.UpdateChannelBox()->currentText(), QStringLiteral("Beta update"));
  EXPECT_TRUE(page.AutoUpdateBox()->isChecked());
  // Filling the page from the store must not count as a change that needs a restart.
  EXPECT_EQ(host->Asked, 0) << "loading asks for no restart";
  // Index 3 is the entry that Finalize(true) below stores as Nightly.
  page.UpdateChannelBox()->setCurrentIndex(3);
  EXPECT_EQ(host->Asked, 0) << "the channel takes effect at once";
  // Unlike the channel, switching automatic updates off asks once for a restart.
  page.AutoUpdateBox()->setChecked(false);
  EXPECT_EQ(host->Asked, 1);
  // Finalize(false) discards the edits and leaves the stored beta untouched.
  page.Finalize(false);
  EXPECT_EQ(store->Values[TPreferencesEntry::UpdateChannel], TValue(std::string("beta")));
  page.Finalize(true);
  EXPECT_EQ(store->Values[TPreferencesEntry::UpdateChannel], TValue(std::string("Nightly")));
  EXPECT_EQ(store->Values[TPreferencesEntry::AutomaticUpdate], TValue(false));

  // An unknown stored channel selects the first entry, which is then saved as Release.
  store->Values[TPreferencesEntry::UpdateChannel] = TValue(std::string("no such channel"));
  TUpdatePreferencesFrame other(store, nullptr);
  other.Initialize(host);
  EXPECT_EQ(other.UpdateChannelBox()->currentIndex(), 0);
  other.Finalize(true);
  EXPECT_EQ(store->Values[TPreferencesEntry::UpdateChannel], TValue(std::string("Release")));
}

}  // namespace
}  // namespace velvorin
