// Pages plug-in modules add to the preferences dialog: listed after the program's and
// the registered pages, before Advanced; made when the dialog opens, told to store on
// OK only, always finalised, and released with the dialog.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include "platform/Container.h"
#include "pluginhost/interfaces/PreferencesPlugin.h"
#include "services/Messenger.h"
#include "services/Preferences.h"
#include "ui/controls/ListBox.h"
#include "ui/dialogs/PreferencesForm.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// Records what the dialog does to the page: how many times Initialize ran, the restart callback it
// passed, and each Apply flag given to Finalize, in call order.
class TFakePage : public IPluginPreferencesPage {
 public:
  explicit TFakePage(std::string Title) : FTitle(std::move(Title)) {}
  std::string GetTitle() override { return FTitle; }
  QWidget* GetFrame() override { return &Frame; }
  // The callback is kept so the test can call it later, as the page would when one of its settings
  // needs a restart.
  void Initialize(std::function<void()> RestartNeeded) override {
    ++Initialized;
    Restart = std::move(RestartNeeded);
  }
  void Finalize(bool Apply) override { Finalized.push_back(Apply); }

  std::string FTitle;
  // The frame is a plain member, so it lives as long as the page and can still be checked after
  // the dialog is gone.
  QWidget Frame;
  int Initialized = 0;
  std::function<void()> Restart;
  std::vector<bool> Finalized;
};

// Returns the same page on every CreateEntries call and counts creations and releases, so each
// dialog can be matched with one of each.
class TFakePages : public IPreferencesPlugin {
 public:
  std::vector<std::shared_ptr<IPluginPreferencesPage>> CreateEntries() override {
    ++Created;
    return {Page};
  }
  void ReleaseEntries() override { ++Released; }
  std::shared_ptr<IPreferencesPluginFrame> GetFrame(const std::string&) override { return nullptr; }

  std::shared_ptr<TFakePage> Page = std::make_shared<TFakePage>("Texture Plug-in");
  int Created = 0, Released = 0;
};

class PluginPreferencesPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::Application();
    TPreferencesForm::RememberedRestartHint() = false;
    FContainer->RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
    FContainer->RegisterInstance<IMessenger>(std::make_shared<TMessenger>());
    FContainer->RegisterInstance<IDialogs>(std::make_shared<testing::TScriptedDialogs>());
    FContainer->RegisterInstance<ILocalization>(std::make_shared<testing::TPlainLocalization>());
    FContainer->RegisterInstance<IPreferencesPlugin>(FPages);
    FContainer->Build();
  }
  // The hint is static and this test raises it through the page's callback, so it is cleared again
  // here.
  void TearDown() override { TPreferencesForm::RememberedRestartHint() = false; }

  std::shared_ptr<TContainer> FContainer = std::make_shared<TContainer>();
  std::shared_ptr<TFakePages> FPages = std::make_shared<TFakePages>();
};

TEST_F(PluginPreferencesPageTest, APluginsPageIsListedBeforeAdvancedAndStoresOnlyOnOk) {
  // One dialog per pass: the first is closed with OK, the second with Cancel.
  for (const bool ok : {true, false}) {
    // The page object is reused between passes, so its Finalize record is cleared first.
    FPages->Page->Finalized.clear();
    auto form = std::make_unique<TPreferencesForm>(FContainer);
    const TQDLListBox* list = form->NavigationListBox();
    ASSERT_GE(list->count(), 2);
    EXPECT_EQ(list->item(list->count() - 2)->text(), "Texture Plug-in");
    EXPECT_EQ(list->item(list->count() - 1)->text(), "Advanced");
    EXPECT_GT(FPages->Page->Initialized, 0);
    // Showing the entry places the page's frame inside the dialog.
    form->ShowEntry(list->count() - 2);
    EXPECT_EQ(FPages->Page->Frame.parentWidget() != nullptr, true) << "the page is shown inside the dialog";
    ASSERT_TRUE(FPages->Page->Restart);
    FPages->Page->Restart();
    EXPECT_TRUE(form->RestartHintVisible());
    ok ? form->accept() : form->reject();
    // The checks below expect Finalize and ReleaseEntries to have run once the form is destroyed.
    form.reset();
    EXPECT_EQ(FPages->Page->Finalized, std::vector<bool>{ok});
    EXPECT_EQ(FPages->Page->Frame.parentWidget(), nullptr) << "the frame stays with its page";
  }
  // Two passes give two CreateEntries and two ReleaseEntries calls, one pair per dialog.
  EXPECT_EQ(FPages->Created, 2);
  EXPECT_EQ(FPages->Released, 2);
}

}  // namespace
}  // namespace velvorin
