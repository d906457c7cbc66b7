// A filter plug-in with its own dialog, run by the real plug-in host from a worker
// thread as the filter command runs it: the dialog comes up on the main thread, its
// slider previews on the layer while the filter's thread waits, OK keeps the result
// as one undo step, Cancel puts the layer back, and the silent run repeats.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/Thread.h"
#include "pluginhost/blocks/tests/BlocksTestSupport.h"
#include "pluginhost/dialogs/DlgMgrBlock.h"
#include "pluginhost/dialogs/Factory.h"
#include "pluginhost/dialogs/PluginFormWindow.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
using A = TPluginHostApplyOption;

// Mirrors the plug-in's exported DialogFilterState symbol, so the field order and types must match
// the plug-in's own definition. SetUp resets Amount to 20 and the three counters to zero before
// each test.
struct TDialogFilterState {
  int32_t Amount;
  int32_t Previews;
  int32_t ShowResult;
  int32_t Failures;
};

class FilterDialogTest : public BlocksTest {
 protected:
  void SetUp() override {
    TestApplication();
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    BlocksTest::SetUp();
    // Opens the same file the host registers, so dlsym can reach the plug-in's state; RTLD_NOW
    // resolves every symbol at once.
    Module = dlopen(TestPluginFile("DialogFilter").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Module, nullptr);
    State = static_cast<TDialogFilterState*>(dlsym(Module, "DialogFilterState"));
    ASSERT_NE(State, nullptr);
    *State = TDialogFilterState{20, 0, 0, 0};
  }
  // The host is torn down before this handle is closed; afterwards, objects queued with
  // deleteLater are flushed.
  void TearDown() override {
    BlocksTest::TearDown();
    if (Module) dlclose(Module);
    FlushDeletes();
    qunsetenv("VELVORIN_AUTO_DISMISS");
  }
  std::vector<std::shared_ptr<IPluginHostBlock>> ExtraBlocks() override {
    // The dialog manager the plug-in builds its dialog through: message boxes are recorded and no
    // user interface is given for colour picking.
    return {std::make_shared<TPluginDlgMgrBlockFactory>(
        std::vector<std::shared_ptr<IDialogs>>{std::make_shared<TRecordingDialogs>()},
        std::make_shared<TPluginFormFactory>(std::vector<std::shared_ptr<ICustomCursor>>{},
                                             std::vector<std::shared_ptr<IPluginHostUserInterface>>{}),
        std::make_shared<TPluginHostStringBuffer>(), std::vector<std::shared_ptr<IPreferences>>{})};
  }
  void AddPlugins(std::vector<TPluginRegisterItem>& Items) override { Items.push_back({TestPluginFile("DialogFilter"), true}); }

  // Runs the filter as the command does, from a worker thread, while this (main)
  // thread serves hand-overs; Action works the dialog once it is up. A run that does
  // not end in time is a deadlock.
  TPluginHostApplyResult Apply(TDocumentData* Doc, std::function<void(TPluginFormWindow*)> Action,
                               TPluginHostApplyOptions Options = {}) {
    // Undo and selection are added on top of whatever the caller passes, so every run is recorded
    // as a history step.
    Options.Include(A::CreateUndo);
    Options.Include(A::ApplySelection);
    // Runs on the main thread every 5 ms and works only the first visible current form window. A
    // silent run never shows one, so Action never runs, which the check at the end relies on.
    QTimer poll;
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      TPluginFormWindow* window = TPluginFormWindow::CurrentWindow();
      if (acted || window == nullptr || !window->isVisible()) return;
      acted = true;
      Action(window);
    });
    poll.start(5);
    std::atomic<bool> done{false};
    TPluginHostApplyResult result = TPluginHostApplyResult::Empty();
    // result is written here and read after join.
    std::thread worker([&] {
      result = Parts->Host->ApplyFilter(Doc, "VELVORIN_TEST_DIALOG_BRIGHTEN", Options);
      done = true;
      NotifyWaiters();
    });
    // Processes events while waiting, so the poll timer and the worker's hand-overs to the main
    // thread get served. Gives up after 20 seconds.
    const bool finished = WaitServingFor([&] {
      QCoreApplication::processEvents();
      return done.load();
    }, std::chrono::seconds(20));
    if (!finished) {
      // Joining a stuck thread would hang the test, so it is detached instead.
      worker.detach();
      ADD_FAILURE() << "the filter's run did not end: a deadlock";
      return result;
    }
    worker.join();
    EXPECT_EQ(acted, !Options.Contains(A::Silent));
    return result;
  }
  // Four bytes per pixel: the first three are raised by Amount and clamped at 255, and the fourth
  // is kept. With Amount 20, 100 becomes 120 and 250 becomes 255.
  std::vector<uint8_t> Brightened(const std::vector<uint8_t>& Before, int32_t Amount) const {
    std::vector<uint8_t> result = Before;
    for (size_t i = 0; i < result.size(); i += 4)
      for (size_t c = 0; c < 3; ++c) result[i + c] = uint8_t(std::min(255, result[i + c] + Amount));
    return result;
  }
  static QSlider* Slider(TPluginFormWindow* Window) { return Window->findChild<QSlider*>(); }
  // Matches the exact button text and returns null if none matches; the tests click the result
  // without checking.
  static QPushButton* Button(TPluginFormWindow* Window, const char* Text) {
    for (QPushButton* b : Window->findChildren<QPushButton*>())
      if (b->text() == QString::fromUtf8(Text)) return b;
    return nullptr;
  }

  void* Module = nullptr;
  TDialogFilterState* State = nullptr;
};

TEST_F(FilterDialogTest, TheSliderPreviewsOnTheLayerAndOKKeepsItAsOneStep) {
  TDocumentData* doc = AddDocument(TTesselColorMode::RGB8);
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(layer);
  const int32_t entries = doc->History()->EntryCount();
  std::vector<uint8_t> previewed;
  const TPluginHostApplyResult result = Apply(doc, [&](TPluginFormWindow* Window) {
    QSlider* slider = Slider(Window);
    ASSERT_NE(slider, nullptr);
    // The first preview shows the amount the dialog opened with.
    EXPECT_EQ(Pixels(layer), Brightened(before, 20));
    // The layer is read right after setValue, so the preview must be applied during the slider
    // change.
    slider->setValue(40);
    previewed = Pixels(layer);
    Button(Window, "OK")->click();
  });
  ASSERT_TRUE(result.Result);
  EXPECT_EQ(previewed, Brightened(before, 40));
  EXPECT_EQ(Pixels(layer), Brightened(before, 40));
  EXPECT_EQ(State->ShowResult, PLG_TRUE);
  EXPECT_EQ(State->Failures, 0);
  // Preview and OK together add exactly one entry, and stepping back once restores the original
  // pixels.
  EXPECT_EQ(doc->History()->EntryCount(), entries + 1);
  THistoryItemRestoreOptions options;
  ASSERT_TRUE(doc->History()->StepBack(options));
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
}

TEST_F(FilterDialogTest, CancelPutsTheLayerBackAfterItsPreview) {
  TDocumentData* doc = AddDocument(TTesselColorMode::RGB8);
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(layer);
  const int32_t entries = doc->History()->EntryCount();
  bool changed = false;
  const TPluginHostApplyResult result = Apply(doc, [&](TPluginFormWindow* Window) {
    Slider(Window)->setValue(60);
    // Checked inside the dialog, because Cancel restores the layer afterwards.
    changed = Pixels(layer) == Brightened(before, 60);
    Button(Window, "Cancel")->click();
  });
  EXPECT_TRUE(changed);
  EXPECT_FALSE(result.Result);
  EXPECT_EQ(Pixels(*doc->Layer()->Active()->Pixel()), before);
  EXPECT_EQ(doc->History()->EntryCount(), entries);
  // The cancelled amount is not remembered.
  EXPECT_EQ(State->Amount, 20);
}

TEST_F(FilterDialogTest, TheSilentRunRepeatsTheLastAmountWithoutItsDialog) {
  TDocumentData* doc = AddDocument(TTesselColorMode::RGB8);
  TTesselBitmap& layer = *doc->Layer()->Active()->Pixel();
  const std::vector<uint8_t> before = Pixels(layer);
  ASSERT_TRUE(Apply(doc, [](TPluginFormWindow* Window) {
                Slider(Window)->setValue(30);
                Button(Window, "OK")->click();
              }).Result);
  const std::vector<uint8_t> once = Pixels(layer);
  // The silent run starts from pixels already brightened by 30, so the result is brightened twice:
  // 100 becomes 130, then 160; 240 becomes 255 and stays 255.
  ASSERT_TRUE(Apply(doc, [](TPluginFormWindow*) {}, {A::Silent}).Result);
  EXPECT_EQ(once, Brightened(before, 30));
  EXPECT_EQ(Pixels(layer), Brightened(once, 30));
}

}  // namespace
}  // namespace velvorin
