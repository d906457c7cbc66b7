// A plug-in's page of the preferences dialog, end to end: the plug-in registers the
// page, builds its controls on it through the dialog manager when the dialog is made,
// the controls outlive the plug-in's call, and closing with OK stores the setting
// before the page lets go of everything.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "pluginhost/blocks/PreferencesPageBlock.h"
#include "pluginhost/dialogs/PluginPreferencesFrame.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "pluginhost/host/tests/PluginHostFakes.h"
#include "ui/dialogs/interfaces/PreferencesEntry.h"
#include "ui/base/Styles.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;

struct TPagePluginReport {
  int32_t Creates, Applies, Frees;
  int32_t Failures;
  char FirstFailure[96];
  TPluginRect Area;
  int32_t StoredChecked;
  int32_t OtherPageRefused;
};

class TCountingPreferencesHost : public IPreferencesHost {
 public:
  void SetRestartNeeded() override { ++RestartHints; }
  int RestartHints = 0;
};

std::vector<std::string> PagePluginFiles() {
  std::vector<std::string> files{std::string(VELVORIN_TEST_PLUGIN_DIR) + "/GccPage.plg"};
  if (VELVORIN_HAVE_CLANG_PLUGINS) files.push_back(std::string(VELVORIN_TEST_PLUGIN_DIR) + "/ClangPage.plg");
  return files;
}

// The plug-in host with the dialog manager and the page block, as the program wires them.
class PreferencesPageTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    TestApplication();
    FHost = std::make_shared<TPluginHost>(
        std::vector<std::shared_ptr<IPluginHostBlock>>{
            FParts.HostBlock, FParts.LanguageBlock,
            std::shared_ptr<IPluginHostBlock>(std::shared_ptr<void>(), FDialogs.Block.get()),  // the fixture owns it
            FPageBlock},
        FParts.Messenger, FParts.Localization, FParts.StringBuffer, FParts.MenuItems, FParts.Session, FParts.Undo,
        FParts.Selection);
    FHost->Initialize();
    FPages->SetHost(FHost);
    FHost->RegisterPlugins(FFolder.File("Plugins.cache"), {{GetParam(), true}});
    void* module = dlopen(GetParam().c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the page's module is kept loaded";
    FReport = static_cast<TPagePluginReport*>(dlsym(module, "PagePluginReport"));
    dlclose(module);
    ASSERT_NE(FReport, nullptr);
    *FReport = {};
  }
  void TearDown() override {
    FPages->ReleaseEntries();
    FHost->Release();
    FlushDeletes();
  }
  template <class T>
  T* Child(QWidget* Frame) {
    const auto found = Frame->findChildren<T*>(Qt::FindDirectChildrenOnly);
    return found.size() == 1 ? found.front() : nullptr;
  }

  // The application comes before the first widget, also when a test runs alone.
  bool FApplication = (TestApplication(), true);
  QWidget FOwner;  // the preferences dialog the pages are made for
  TScratchFolder FFolder{"preferencespage"};
  TPluginHostParts FParts;
  TDialogManagerFixture FDialogs;
  std::shared_ptr<TPluginHost> FHost;
  std::shared_ptr<TPreferencesPlugin> FPages = std::make_shared<TPreferencesPlugin>(std::shared_ptr<TContainer>());
  std::shared_ptr<TCountingPreferencesHost> FPreferencesHost = std::make_shared<TCountingPreferencesHost>();
  std::shared_ptr<TPluginPreferencesPageBlockFactory> FPageBlock = std::make_shared<TPluginPreferencesPageBlockFactory>(
      FParts.Session, std::vector<std::shared_ptr<IPreferencesPlugin>>{FPages});
  TPagePluginReport* FReport = nullptr;
};

TEST_P(PreferencesPageTest, ThePluginBuildsItsPageAndStoresItsSettingOnOk) {
  const auto pages = FPages->CreateEntries(&FOwner);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->GetTitle(), "Test Page");
  QWidget* frame = pages[0]->GetFrame();
  ASSERT_NE(frame, nullptr);
  pages[0]->Initialize(FPreferencesHost);
  EXPECT_EQ(FReport->Creates, 1);
  EXPECT_EQ(FReport->Failures, 0) << FReport->FirstFailure;
  EXPECT_EQ(FPreferencesHost->RestartHints, 1);
  EXPECT_TRUE(FReport->OtherPageRefused);
  EXPECT_EQ(FReport->Area.X2 - FReport->Area.X1, PluginPreferencesPageWidth);
  EXPECT_EQ(FReport->Area.Y2 - FReport->Area.Y1, PluginPreferencesPageHeight);

  // The call has ended; what the plug-in put on the page is still there.
  auto* label = Child<QLabel>(frame);
  auto* option = Child<QCheckBox>(frame);
  auto* choice = Child<QComboBox>(frame);
  auto* name = Child<QLineEdit>(frame);
  ASSERT_TRUE(label && option && choice && name) << [&] {
    std::string kinds;
    for (QObject* child : frame->children()) kinds += std::string(child->metaObject()->className()) + " ";
    return kinds;
  }();
  EXPECT_EQ(label->text(), "Texture folder");
  EXPECT_EQ(option->text(), "Load textures at start");
  EXPECT_EQ(choice->currentText(), "Large previews");
  EXPECT_EQ(name->text(), "/home/painter/Textures");
  EXPECT_EQ(option->geometry().topLeft(), QPoint(130, 52));
  // Also the button made with the button block's own New function during the call.
  QAbstractButton* reset = nullptr;
  for (auto* button : frame->findChildren<QAbstractButton*>())
    if (button->text() == "Reset") reset = button;
  ASSERT_NE(reset, nullptr) << "a control made on the page during its creation call stays with the page";
  EXPECT_EQ(reset->geometry().topLeft(), QPoint(130, 140));

  option->setChecked(true);
  pages[0]->Finalize(true);
  EXPECT_EQ(FReport->Applies, 1);
  EXPECT_EQ(FReport->StoredChecked, PLG_TRUE);
  EXPECT_EQ(FReport->Frees, 1);
  FlushDeletes();
  EXPECT_TRUE(frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
  // Once the page let go, the block no longer reaches it.
  EXPECT_EQ(FPages->GetFrame("TEST_PAGE")->GetDlgMgrForm(), -1);
}

TEST_P(PreferencesPageTest, CancelSkipsStoringButStillFreesThePage) {
  const auto pages = FPages->CreateEntries(&FOwner);
  ASSERT_EQ(pages.size(), 1u);
  pages[0]->Initialize(FPreferencesHost);
  pages[0]->Finalize(false);
  EXPECT_EQ(FReport->Applies, 0);
  EXPECT_EQ(FReport->Frees, 1);
  FPages->ReleaseEntries();
  EXPECT_EQ(FPages->GetFrame("TEST_PAGE"), nullptr);
}

TEST_P(PreferencesPageTest, KeepsAPictureOfThePageInBothStyles) {
  const auto pages = FPages->CreateEntries(&FOwner);
  ASSERT_EQ(pages.size(), 1u);
  pages[0]->Initialize(FPreferencesHost);
  QWidget* frame = pages[0]->GetFrame();
  // Inside its dialog, as the preferences dialog shows it.
  FOwner.resize(frame->size());
  frame->move(0, 0);
  frame->show();
  FOwner.show();
  const QString compiler = GetParam().find("Clang") != std::string::npos ? "clang" : "gcc";
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    QApplication::processEvents();
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(FOwner.grab().save(folder + QStringLiteral("/plugin-preferences-page-%1-%2.png")
                                                .arg(QString::fromStdString(GetStyleName(style)).toLower(), compiler)));
  }
  SetStyleType(before);
  FOwner.hide();
  pages[0]->Finalize(false);
}

INSTANTIATE_TEST_SUITE_P(Compilers, PreferencesPageTest, ::testing::ValuesIn(PagePluginFiles()),
                         [](const auto& Info) {
                           return Info.param.find("Clang") != std::string::npos ? std::string("Clang")
                                                                                 : std::string("Gcc");
                         });

}  // namespace
}  // namespace velvorin
