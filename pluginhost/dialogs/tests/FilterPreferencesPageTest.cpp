// The filter host's page in the preferences dialog: the plug-in builds it from
// dialog-manager controls when the page is made, its switch turns the folder rows on
// and off and asks for a restart, OK stores the folders in its settings, Cancel
// stores nothing; a picture of the page in both styles.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>
#include <sstream>

#include "pluginhost/blocks/tests/BlocksTestSupport.h"
#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/Factory.h"
#include "pluginhost/dialogs/PluginPreferencesFrame.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "ui/base/Styles.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

// The name the block knows the filter host's page under, used to look up its plug-in frame.
constexpr const char* PageName = "VELVORIN_DEFAULT_EXTENSION_MOSFIL_PREFERENCES";

// Each click of the page's switch is expected to add one here, whichever way it turns.
class TRecordingPreferencesHost : public IPreferencesHost {
 public:
  void SetRestartNeeded() override { ++Restarts; }
  int Restarts = 0;
};

class FilterPreferencesPageTest : public BlocksTest {
 protected:
  void SetUp() override {
    TestApplication();
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    BlocksTest::SetUp();
    // Parts->Host exists only after BlocksTest::SetUp.
    Pages->SetHost(Parts->Host);
    // The parent widget the preferences entries are created under.
    Owner = std::make_unique<QWidget>();
  }
  void TearDown() override {
    // Entries are released before their parent widget is destroyed, and both before the host is
    // torn down.
    Pages->ReleaseEntries();
    Owner.reset();
    BlocksTest::TearDown();
    FlushDeletes();
    qunsetenv("VELVORIN_AUTO_DISMISS");
  }
  // Written before the host starts, so the plug-in reads it as existing settings. The header
  // carries the running major.minor version, and only FilterHostFolder3 is set, so a stored value
  // can be told apart from the defaults.
  void PrepareSettings() override {
    WriteBytes(SettingsFile(), std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + "<!-- Velvorin " +
                                   std::to_string(GetMajorVersion()) + "." + std::to_string(GetMinorVersion()) +
                                   " Plugin Settings -->\n<Velvorin-Plugin-Settings>\n\t<Data\n\t\tFilterHostFolder3=\"" +
                                   "/tmp/filters three" + "\">\n\t</Data>\n</Velvorin-Plugin-Settings>\n");
  }
  void AddPlugins(std::vector<TPluginRegisterItem>& Items) override { Items.push_back({VELVORIN_FILTER_MODULE, true}); }
  std::vector<std::shared_ptr<IPluginHostBlock>> ExtraBlocks() override {
    return {std::make_shared<TPluginDlgMgrBlockFactory>(
        std::vector<std::shared_ptr<IDialogs>>{std::make_shared<TRecordingDialogs>()},
        std::make_shared<TPluginFormFactory>(std::vector<std::shared_ptr<ICustomCursor>>{},
                                             std::vector<std::shared_ptr<IPluginHostUserInterface>>{}),
        std::make_shared<TPluginHostStringBuffer>(), std::vector<std::shared_ptr<IPreferences>>{})};
  }
  // Hands the host this preferences plug-in, whose pages the tests then make.
  std::shared_ptr<IPreferencesPlugin> PreferencesPlugin() override { return Pages; }

  // The filter host's page, made and initialised as the dialog does.
  std::shared_ptr<IPreferencesEntry> MakePage() {
    std::shared_ptr<IPreferencesEntry> page;
    for (auto& entry : Pages->CreateEntries(Owner.get()))
      if (entry->GetTitle() == "Plugins") page = entry;
    if (page) page->Initialize(Host);
    return page;
  }
  // Returns the whole settings file as text, empty if it cannot be read.
  std::string Settings() const {
    std::ifstream in(SettingsFile());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Made without a host; SetUp gives it the host once that exists.
  std::shared_ptr<TPreferencesPlugin> Pages = std::make_shared<TPreferencesPlugin>(nullptr);
  std::shared_ptr<TRecordingPreferencesHost> Host = std::make_shared<TRecordingPreferencesHost>();
  std::unique_ptr<QWidget> Owner;
};

TEST_F(FilterPreferencesPageTest, ThePageShowsTheSwitchAndTheFourFolders) {
  auto page = MakePage();
  ASSERT_NE(page, nullptr);
  QWidget* frame = page->GetFrame();
  ASSERT_NE(frame, nullptr);
  auto* check = frame->findChild<QCheckBox*>();
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->isChecked());
  const auto edits = frame->findChildren<QLineEdit*>();
  // One line edit per folder, in order: FilterHostFolder3 shows at index 2 and FilterHostFolder2
  // at index 1.
  ASSERT_EQ(edits.size(), 4);
  EXPECT_TRUE(edits[0]->text().endsWith(QStringLiteral("Plugins")));
  EXPECT_EQ(edits[2]->text(), QStringLiteral("/tmp/filters three"));
  // Pins the position of the third folder's edit in the laid-out page.
  EXPECT_EQ(edits[2]->geometry().topLeft(), QPoint(106, 99));
  EXPECT_EQ(frame->findChildren<QPushButton*>().size(), 4);
  // The page's form is known to the block only while the page is up.
  IPreferencesPluginFrame* pluginFrame = Pages->GetFrame(PageName);
  ASSERT_NE(pluginFrame, nullptr);
  EXPECT_NE(pluginFrame->GetDlgMgrForm(), -1);
  // Finalizing without OK drops the controls, but the frame widget itself stays valid and is
  // checked afterwards.
  page->Finalize(false);
  EXPECT_EQ(pluginFrame->GetDlgMgrForm(), -1);
  EXPECT_TRUE(frame->findChildren<QLineEdit*>().isEmpty());
}

TEST_F(FilterPreferencesPageTest, TheSwitchTurnsTheRowsOffAndAsksForARestart) {
  auto page = MakePage();
  ASSERT_NE(page, nullptr);
  QWidget* frame = page->GetFrame();
  auto* check = frame->findChild<QCheckBox*>();
  ASSERT_NE(check, nullptr);
  check->click();
  EXPECT_FALSE(check->isChecked());
  // Turning the switch off disables every folder edit and every button on the page.
  for (QLineEdit* edit : frame->findChildren<QLineEdit*>()) EXPECT_FALSE(edit->isEnabled());
  for (QPushButton* button : frame->findChildren<QPushButton*>()) EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(Host->Restarts, 1);
  check->click();
  for (QLineEdit* edit : frame->findChildren<QLineEdit*>()) EXPECT_TRUE(edit->isEnabled());
  EXPECT_EQ(Host->Restarts, 2);
  page->Finalize(false);
}

TEST_F(FilterPreferencesPageTest, OKStoresTheFoldersAndTheSwitchCancelStoresNothing) {
  {
    auto page = MakePage();
    ASSERT_NE(page, nullptr);
    // Edited and then finalized without OK, which stands for Cancel.
    page->GetFrame()->findChildren<QLineEdit*>()[1]->setText(QStringLiteral("/tmp/cancelled"));
    page->Finalize(false);
    // Released inside the block, so the next MakePage builds a fresh page.
    Pages->ReleaseEntries();
  }
  EXPECT_EQ(Settings().find("/tmp/cancelled"), std::string::npos);
  {
    auto page = MakePage();
    ASSERT_NE(page, nullptr);
    QWidget* frame = page->GetFrame();
    frame->findChildren<QLineEdit*>()[1]->setText(QStringLiteral("/tmp/filters two"));
    frame->findChild<QCheckBox*>()->click();
    // OK: stores the second folder and the switch, now off, as "0". The third folder keeps the
    // value written by PrepareSettings.
    page->Finalize(true);
    Pages->ReleaseEntries();
  }
  const std::string settings = Settings();
  EXPECT_NE(settings.find("FilterHostFolder2=\"/tmp/filters two\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("FilterHostFolder3=\"/tmp/filters three\""), std::string::npos) << settings;
  EXPECT_NE(settings.find("FilterHostEnabled=\"0\""), std::string::npos) << settings;
  // A new page reads what was stored.
  auto page = MakePage();
  ASSERT_NE(page, nullptr);
  // A page made after the OK shows the stored switch state and folder.
  EXPECT_FALSE(page->GetFrame()->findChild<QCheckBox*>()->isChecked());
  EXPECT_EQ(page->GetFrame()->findChildren<QLineEdit*>()[1]->text(), QStringLiteral("/tmp/filters two"));
  page->Finalize(false);
}

TEST_F(FilterPreferencesPageTest, KeepsAPictureInBothStyles) {
  // Restored after the loop, so later tests get the style they started with.
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    auto page = MakePage();
    ASSERT_NE(page, nullptr);
    QWidget* frame = page->GetFrame();
    // Without a parent, the frame becomes a top-level window that can be shown and grabbed on its
    // own.
    frame->setParent(nullptr);
    // Paints the style's background, so the picture is not transparent where there are no
    // controls.
    frame->setAutoFillBackground(true);
    frame->show();
    // Lets layout and painting happen before the grab.
    QCoreApplication::processEvents();
    const QImage image = frame->grab().toImage();
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    // The file name carries the lower-case style name and Qt's platform name, so each style and
    // platform keeps its own picture.
    EXPECT_TRUE(image.save(folder + QStringLiteral("/filter-preferences-page-%1-%2.png")
                                        .arg(QString::fromStdString(GetStyleName(style)).toLower(),
                                             QGuiApplication::platformName())));
    page->Finalize(false);
    Pages->ReleaseEntries();
  }
  SetStyleType(before);
}

}  // namespace
}  // namespace velvorin
