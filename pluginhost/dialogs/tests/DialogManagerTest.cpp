// The dialog-manager block, its session and its value conversions.
#include <gtest/gtest.h>

#include <limits>
#include <thread>

#include "platform/Thread.h"
#include "pluginhost/dialogs/Conversions.h"
#include "pluginhost/dialogs/MiscSubBlock.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"

namespace velvorin {
namespace {

using testing::TDialogManagerFixture;

// ColorToDMColor keeps red, green and blue of 0x80112233 and drops the 0x80 alpha. Converting back
// always sets alpha to 0xFF, giving 0xFF112233.
TEST(DialogConversionsTest, ColoursDropAlphaAndComeBackOpaque) {
  const TDMColor c = ColorToDMColor(0x80112233);
  EXPECT_EQ(c.R, 0x11);
  EXPECT_EQ(c.G, 0x22);
  EXPECT_EQ(c.B, 0x33);
  EXPECT_EQ(DMColorToColor(c), 0xFF112233u);
}

// Each row gives, for one plug-in integer, the expected result of every conversion. Integers
// outside a table fall back to fixed values: mrNone, the Default cursor, Leading alignment, List
// style and the Left button, as rows 7, 255 and -1 show.
TEST(DialogConversionsTest, PluginIntegersOutsideTheTablesTakeTheLastRow) {
  struct TCase {
    int32_t Value;
    TModalResult Modal;
    TPluginCursor Cursor;
    TPluginTextAlign Align;
    TPluginListViewStyle ListStyle;
    TPluginMouseButton Button;
  };
  using C = TPluginCursor;
  using A = TPluginTextAlign;
  using L = TPluginListViewStyle;
  using B = TPluginMouseButton;
  const TCase cases[] = {
      {0, mrOk, C::Default, A::Leading, L::Icon, B::Left},
      {1, mrCancel, C::Dropper, A::Trailing, L::SmallIcon, B::Right},
      {2, mrNone, C::Hand, A::Center, L::List, B::Middle},
      {3, mrNone, C::HandDrag, A::Leading, L::Report, B::Left},
      {6, mrNone, C::Cross, A::Leading, L::List, B::Left},
      {7, mrNone, C::Default, A::Leading, L::List, B::Left},
      {255, mrNone, C::Default, A::Leading, L::List, B::Left},
      {-1, mrNone, C::Default, A::Leading, L::List, B::Left},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    // DMModalResultToModalResult takes a byte, so -1 is skipped here rather than narrowed to 255.
    if (c.Value >= 0 && c.Value <= 255) EXPECT_EQ(DMModalResultToModalResult(uint8_t(c.Value)), c.Modal);
    EXPECT_EQ(DMCursorToPluginCursor(c.Value), c.Cursor);
    EXPECT_EQ(DMAlignmentToTextAlign(c.Value), c.Align);
    EXPECT_EQ(DMStyleToListViewStyle(c.Value), c.ListStyle);
    EXPECT_EQ(DMButtonToMouseButton(c.Value), c.Button);
  }
  // Style 4 is outside the table and maps to List, which converts back to 2.
  EXPECT_EQ(ListViewStyleToDMStyle(DMStyleToListViewStyle(4)), 2);
  // Style 1 means all four sides and style 3 only the bottom; 6 and -1 give no sides at all.
  EXPECT_EQ(DMStyleToSides(1), (TPluginSides{TPluginSide::Top, TPluginSide::Left, TPluginSide::Bottom, TPluginSide::Right}));
  EXPECT_EQ(DMStyleToSides(3), TPluginSides{TPluginSide::Bottom});
  EXPECT_TRUE(DMStyleToSides(6).Empty());
  EXPECT_TRUE(DMStyleToSides(-1).Empty());
}

TEST(DialogConversionsTest, ShiftBitsAndPoints) {
  // Shift with Ctrl gives 10 and Alt gives 4; the left mouse button adds no bit, and an empty
  // state gives 0.
  EXPECT_EQ(ShiftStateToDMShift({TShiftStateItem::ssShift, TShiftStateItem::ssCtrl}), 10);
  EXPECT_EQ(ShiftStateToDMShift({TShiftStateItem::ssAlt, TShiftStateItem::ssLeft}), 4);
  EXPECT_EQ(ShiftStateToDMShift({}), 0);
  // A null array yields an empty vector even when a count of 3 is passed.
  EXPECT_TRUE(DMPointsToPoints(nullptr, 3).empty());
  const TDMPoint points[] = {{1, 2}, {3, 4}};
  const auto converted = DMPointsToPoints(points, 2);
  ASSERT_EQ(converted.size(), 2u);
  EXPECT_EQ(converted[1], (TPoint{3, 4}));
  // Dark maps to 1 and LightDark to 0, and the Colored icon set to 1.
  EXPECT_EQ(StyleTypeToDMStyle(TQDLFMXStyleType::Dark), 1);
  EXPECT_EQ(StyleTypeToDMStyle(TQDLFMXStyleType::LightDark), 0);
  EXPECT_EQ(IconSetToDMIconStyle(TIconSet::Colored), 1);
}

// A control that notes on which thread it was released.
class TProbeControl : public IPluginControl {
 public:
  QWidget* AsObject() override { return nullptr; }
  // Counts calls and records whether the latest one ran on the main thread; the session tests
  // check both.
  void Release() override {
    ++Releases;
    ReleasedOnMain = IsMainThread();
  }
  int Releases = 0;
  bool ReleasedOnMain = false;
};

// Releasing a control does not free its id, so the next control gets first + 1. A null control is
// refused with -1, a null handle reads as id -2, and HandleOf and GetControlID round-trip an id.
TEST(DialogSessionTest, IdsCountUpAndAreNeverReused) {
  TPluginDlgMgrSession session;
  auto a = std::make_shared<TProbeControl>();
  const int32_t first = session.AddControl(a);
  session.ReleaseControl(first);
  const int32_t second = session.AddControl(std::make_shared<TProbeControl>());
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(a->Releases, 1);
  EXPECT_EQ(session.AddControl(nullptr), -1);
  EXPECT_EQ(TPluginDlgMgrSession::GetControlID(nullptr), -2);
  EXPECT_EQ(TPluginDlgMgrSession::GetControlID(TPluginDlgMgrSession::HandleOf(second)), second);
  EXPECT_EQ(session.ControlCount(), 1);
}

// Once the next id is the int32 maximum, that id is handed out once. Every later AddControl throws
// EDlgMgrError and adds nothing, so ids never wrap to negative values.
TEST(DialogSessionTest, IdsStopAtTheLargestIdInsteadOfWrapping) {
  TPluginDlgMgrSession session;
  const int32_t last = std::numeric_limits<int32_t>::max();
  TPluginDlgMgrSession::SetNextControlID(last);
  EXPECT_EQ(session.AddControl(std::make_shared<TProbeControl>()), last);
  EXPECT_THROW(session.AddControl(std::make_shared<TProbeControl>()), EDlgMgrError);
  EXPECT_THROW(session.AddControl(std::make_shared<TProbeControl>()), EDlgMgrError);
  EXPECT_EQ(session.ControlCount(), 1);
  // The counter is static and shared by all sessions, so it is reset here and later tests do not
  // start at the maximum.
  TPluginDlgMgrSession::SetNextControlID(1000);
}

// TakeOwnership hands a control over once, and a second take answers null. Clear then releases
// only the controls not taken and resets debug mode. The taken control stays findable by its id
// until ReleaseControl releases it.
TEST(DialogSessionTest, TakenControlsSurviveTheEndOfTheCall) {
  testing::TestApplication();
  TPluginDlgMgrSession session;
  session.Initialize(nullptr);
  auto kept = std::make_shared<TProbeControl>();
  auto left = std::make_shared<TProbeControl>();
  const int32_t keptId = session.AddControl(kept);
  session.AddControl(left);
  EXPECT_EQ(session.TakeOwnership(keptId), kept);
  EXPECT_EQ(session.TakeOwnership(keptId), nullptr);
  session.SetDebugMode(true);
  session.Clear();
  EXPECT_EQ(left->Releases, 1);
  EXPECT_EQ(kept->Releases, 0);
  EXPECT_EQ(session.Find(keptId), kept);
  EXPECT_FALSE(session.DebugMode());
  session.ReleaseControl(keptId);
  EXPECT_EQ(kept->Releases, 1);
  EXPECT_EQ(session.Find(keptId), nullptr);
  EXPECT_EQ(session.TakeOwnership(keptId), nullptr);
}

// Clear runs on a worker thread, but the release must happen on the main thread. The main thread
// waits in WaitServing until the worker's flag is set, and the probe records where Release ran.
TEST(DialogSessionTest, ClearFromAPluginThreadReleasesOnTheMainThread) {
  testing::TestApplication();
  TPluginDlgMgrSession session;
  session.Initialize(nullptr);
  auto control = std::make_shared<TProbeControl>();
  session.AddControl(control);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    session.Clear();
    done = true;
    NotifyWaiters();
  });
  WaitServing([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(control->Releases, 1);
  EXPECT_TRUE(control->ReleasedOnMain);
}

TEST(DialogBlockTest, RecordHasEverySubBlockAndTheDialogManagerId) {
  TDialogManagerFixture fixture;
  EXPECT_EQ(fixture.Block->BlockId(), 9999);
  const TDMMainBlock* block = fixture.Main();
  EXPECT_EQ(block->BlockVersion, 1);
  // Reads the main block as raw bytes: after the 4-byte version, one sub-block pointer follows
  // every 8 bytes, so record n sits at offset 4 + 8n (4, 12, 20 and so on). memcpy reads each
  // pointer without an unaligned pointer access.
  const auto* bytes = reinterpret_cast<const unsigned char*>(block);
  for (int n = 0; n < DlgMgrSubBlockCount; ++n) {
    void* record = nullptr;
    std::memcpy(&record, bytes + 4 + 8 * n, sizeof record);
    ASSERT_NE(record, nullptr) << n;
    // The first int32 of every record is its version, expected to be 1.
    EXPECT_EQ(*static_cast<const int32_t*>(record), 1) << n;
  }
  EXPECT_EQ(block->FormBlock->BlockVersion, 1);
  EXPECT_NE(block->FormBlock->GetBounds, nullptr);
}

// After Clear the session is outside a plug-in call. Calls on a form kept by TakeOwnership answer
// their failure values, -1 and PLG_FALSE, and New leaves its out handle null. After Initialize the
// same handle works again.
TEST(DialogBlockTest, CallsOutsideAPluginCallAnswerTheirFailureValues) {
  TDialogManagerFixture fixture;
  const TDMMainBlock* block = fixture.Main();
  TDMHandle form = nullptr;
  ASSERT_EQ(block->FormBlock->New(&form, u"Kept"), PLG_TRUE);
  fixture.Block->Session().TakeOwnership(TPluginDlgMgrSession::GetControlID(form));
  fixture.Block->Clear();
  // A thread the plug-in left running calls after the call ended.
  EXPECT_EQ(block->FormBlock->GetWidth(form), -1);
  EXPECT_EQ(block->FormBlock->SetCaption(form, u"late"), PLG_FALSE);
  TDMHandle button = nullptr;
  EXPECT_EQ(block->ButtonBlock->New(&button, form, u"late"), PLG_FALSE);
  EXPECT_EQ(button, nullptr);
  fixture.Block->Initialize(nullptr);
  EXPECT_GT(block->FormBlock->GetWidth(form), 0);
  // Clear skipped the taken form, so it is released by hand.
  fixture.Block->Session().ReleaseControl(TPluginDlgMgrSession::GetControlID(form));
}

// With synchrone mode off, a call from a worker thread is not handed to the main thread and
// answers -1. The same call made on the main thread still succeeds.
TEST(DialogBlockTest, WorkOffTheMainThreadIsRefusedWhenNotHandedOver) {
  TDialogManagerFixture fixture;
  const TDMMainBlock* block = fixture.Main();
  TDMHandle form = nullptr;
  ASSERT_EQ(block->FormBlock->New(&form, u"Form"), PLG_TRUE);
  fixture.Block->Session().SetSynchroneMode(false);
  int32_t width = 0;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    width = block->FormBlock->GetWidth(form);
    done = true;
    NotifyWaiters();
  });
  WaitServing([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(width, -1);
  EXPECT_GT(block->FormBlock->GetWidth(form), 0);  // the main thread itself may work directly
  // Restores synchrone mode before the fixture is torn down.
  fixture.Block->Session().SetSynchroneMode(true);
}

// The leak check finds no errors while nothing exists, then three after a form and two buttons
// stay alive, one per live control. Each check adds one message.
TEST(DialogMiscTest, LeakReportCountsLiveControls) {
  TDialogManagerFixture fixture;
  const TDMMainBlock* block = fixture.Main();
  EXPECT_EQ(block->MiscBlock->ShowCheckObjectStatus(), PLG_TRUE);
  TDMHandle form = nullptr, a = nullptr, b = nullptr;
  block->FormBlock->New(&form, u"F");
  block->ButtonBlock->New(&a, form, u"A");
  block->ButtonBlock->New(&b, form, u"B");
  EXPECT_EQ(block->MiscBlock->ShowCheckObjectStatus(), PLG_TRUE);
  ASSERT_EQ(fixture.Dialogs->Messages.size(), 2u);
  EXPECT_EQ(fixture.Dialogs->Messages[0], "CheckObjectStatus: No errors found.");
  EXPECT_EQ(fixture.Dialogs->Messages[1], "CheckObjectStatus: 3 error(s) found.");
}

// Debug mode set during a call reads back true. A Clear followed by Initialize ends one call and
// starts the next, which leaves it false. DpiScaleValue returns 150 unchanged here, and
// ProcessMessages answers 0.
TEST(DialogMiscTest, DebugModeIsResetAtTheEndOfEveryCall) {
  TDialogManagerFixture fixture;
  const TDMMainBlock* block = fixture.Main();
  EXPECT_EQ(block->MiscBlock->SetDebugMode(5), PLG_TRUE);
  EXPECT_EQ(block->MiscBlock->GetDebugMode(), PLG_TRUE);
  fixture.Block->Clear();
  fixture.Block->Initialize(nullptr);
  EXPECT_EQ(block->MiscBlock->GetDebugMode(), PLG_FALSE);
  EXPECT_EQ(block->MiscBlock->DpiScaleValue(150), 150);
  EXPECT_EQ(block->MiscBlock->ProcessMessages(), 0);
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

// CreateForm answers null while a form exists. A second Release of the first form, made while a
// second form is open, must not touch the second window. FlushDeletes runs the deferred deletions,
// so a wrongly freed window would show up as a null QPointer.
TEST(DialogFormTest, ReleasingAFormNeverFreesAnotherFormsWindow) {
  testing::TestApplication();
  TPluginFormFactory factory({}, {});
  auto first = factory.CreateForm();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(factory.CreateForm(), nullptr);  // one plug-in dialog at a time
  first->Release();
  auto second = factory.CreateForm();
  ASSERT_NE(second, nullptr);
  QPointer<QWidget> secondWindow = TPluginFormWindow::CurrentWindow();
  first->Release();  // a second release of the first form
  testing::FlushDeletes();
  EXPECT_FALSE(secondWindow.isNull());
  EXPECT_EQ(TPluginFormWindow::CurrentWindow(), secondWindow.data());
  second->Release();
  testing::FlushDeletes();
  EXPECT_TRUE(secondWindow.isNull());
}

// A new form's window keeps its title bar but shows no close, minimise, maximise or help button,
// and starts at 104 by 59.
TEST(DialogFormTest, AFreshFormHasATitleButNoBorderIcons) {
  testing::TestApplication();
  TPluginFormFactory factory({}, {});
  auto form = factory.CreateForm();
  ASSERT_NE(form, nullptr);
  const QWidget* window = TPluginFormWindow::CurrentWindow();
  ASSERT_NE(window, nullptr);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  for (const Qt::WindowType icon : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                    Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
    EXPECT_FALSE(flags.testFlag(icon)) << icon;
  EXPECT_EQ(window->size(), QSize(104, 59));
  form->Release();
  testing::FlushDeletes();
}

// Each radio group gets a non-empty GroupName property, and two groups made in a row get different
// names.
TEST(DialogFormTest, RadioGroupsAreNamedFromACounter) {
  testing::TestApplication();
  TPluginFormFactory factory({}, {});
  auto a = factory.CreateRadioGroup();
  auto b = factory.CreateRadioGroup();
  const QString nameA = a->AsObject()->property("GroupName").toString();
  const QString nameB = b->AsObject()->property("GroupName").toString();
  EXPECT_FALSE(nameA.isEmpty());
  EXPECT_NE(nameA, nameB);
  a->Release();
  b->Release();
}

}  // namespace
}  // namespace velvorin
