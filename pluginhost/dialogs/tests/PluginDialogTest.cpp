// A C plug-in (built by gcc and by clang) builds its dialog through the block, sets and
// reads every property, receives every event and closes the dialog with each result.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <thread>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QToolButton>

#include "platform/Thread.h"
#include "ui/controls/AngleEdit.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/TrackBarEdit.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {
namespace {

using testing::FlushDeletes;
using testing::TDialogManagerFixture;
using testing::TDialogPlugin;

// The plug-in's N-th control on the window, as the widget class it is.
template <class T>
T* Control(QWidget* Window, int N) {
  // The plug-in's controls are found by the object name PluginControlN. On a miss, the EXPECT
  // records a failure and the caller still gets nullptr.
  auto* widget = Window->findChild<T*>(QStringLiteral("PluginControl%1").arg(N));
  EXPECT_NE(widget, nullptr) << N;
  return widget;
}

// Matches on the visible text and returns the first button with that text, or nullptr if there is
// none.
QPushButton* ButtonNamed(QWidget* Window, const QString& Text) {
  for (QPushButton* b : Window->findChildren<QPushButton*>())
    if (b->text() == Text) return b;
  return nullptr;
}

void SendKey(QWidget* Target, QEvent::Type Type, int Key, Qt::KeyboardModifiers Modifiers) {
  QKeyEvent event(Type, Key, Modifiers);
  QCoreApplication::sendEvent(Target, &event);
}

void SendMouse(QWidget* Target, QEvent::Type Type, QPoint Pos, Qt::MouseButton Button) {
  // A release reports no held buttons, because the mask describes the state after the event. A
  // press or move reports Button as held, and for a move with NoButton that means none.
  const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Button);
  QMouseEvent event(Type, QPointF(Pos), Target->mapToGlobal(QPointF(Pos)), Button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(Target, &event);
}

// Runs Action on the dialog as soon as the modal loop shows it.
void WhenShown(std::function<void(TPluginFormWindow*)> Action) {
  // A zero-delay timer fires only once an event loop runs, which is the loop the plug-in's show
  // call enters during Run, so Action finds the dialog already visible. Action has to close the
  // dialog, or Run does not return.
  QTimer::singleShot(0, [Action] {
    TPluginFormWindow* window = TPluginFormWindow::CurrentWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    Action(window);
  });
}

// Each instance loads one plug-in file, one per compiler. Every test runs a numbered scenario
// inside that plug-in, and the plug-in writes its checks and event counts into FReport.
class PluginDialogTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    FPlugin = std::make_unique<TDialogPlugin>(GetParam());
    ASSERT_NE(FPlugin->Run, nullptr) << GetParam();
  }
  void TearDown() override {
    // The dialog manager fixture is released before the plug-in library is unloaded.
    FFixture.reset();
    FPlugin.reset();
  }
  // Calls the plug-in's entry with the fixture's main handle, the report to fill and the scenario
  // number. The tests treat a return of 0 as success.
  int32_t Run(int32_t Scenario) { return (*FPlugin)(FFixture->Main(), FReport, Scenario); }
  void ExpectNoFailures() {
    // Requiring at least one check catches a scenario that ran nothing and so reports no failures
    // without having tested anything.
    EXPECT_GT(FReport.Checks, 0);
    EXPECT_EQ(FReport.Failures, 0) << FReport.FirstFailure;
  }

  // Built with the test object, so it already exists when SetUp loads the plug-in.
  std::unique_ptr<TDialogManagerFixture> FFixture = std::make_unique<TDialogManagerFixture>();
  std::unique_ptr<TDialogPlugin> FPlugin;
  TDialogReport FReport{};
};

TEST_P(PluginDialogTest, BuildsTheDialogAndReadsEveryPropertyBack) {
  ASSERT_EQ(Run(DIALOG_SCENARIO_BUILD), 0);
  ExpectNoFailures();
  // The same values seen on the widgets.
  TPluginFormWindow* window = TPluginFormWindow::CurrentWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Plug-in Dialog"));
  EXPECT_EQ(window->size(), QSize(610, 360));
  EXPECT_EQ(window->pos(), QPoint(40, 30));
  EXPECT_EQ(window->Color(), 0xFF306090u);
  QPushButton* ok = ButtonNamed(window, QStringLiteral("OK"));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->geometry(), QRect(416, 326, 88, 22));
  // The OK button sits on the form's layout widget, not directly on the window.
  EXPECT_EQ(ok->parentWidget(), window->Layout());
  // OK is control 0, in the same numbering that Control uses.
  EXPECT_EQ(ok->objectName(), QStringLiteral("PluginControl0"));
  QPushButton* action = ButtonNamed(window, QString::fromUtf8("Preview \xc3\xa9"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->width(), 100);
  EXPECT_TRUE(action->isEnabled());
  EXPECT_FALSE(action->isHidden());
  QMenu* menu = window->findChild<QMenu*>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 4);
  // The plug-in disabled the third menu entry, which is the one without a handler.
  EXPECT_FALSE(menu->actions()[2]->isEnabled());
  // Every other kind, seen on its widget.
  EXPECT_EQ(Control<TQDLComboTrackBar>(window, 23)->geometry(), QRect(300, 100, 76, 22));
  EXPECT_EQ(Control<TQDLComboTrackBar>(window, 23)->Value(), 8);
  EXPECT_NEAR(Control<TQDLComboTrackBar>(window, 24)->Value(), 2.25, 1e-6);
  EXPECT_TRUE(Control<QToolButton>(window, 26)->isChecked());
  EXPECT_FALSE(Control<QToolButton>(window, 25)->isChecked());
  EXPECT_EQ(Control<QLabel>(window, 4)->text(), QStringLiteral("Radius"));
  EXPECT_TRUE(Control<QLabel>(window, 4)->font().bold());
  EXPECT_FALSE(Control<QLabel>(window, 4)->font().italic());
  // Only the horizontal part of the alignment is compared, so any vertical flags do not affect the
  // check.
  EXPECT_EQ(Control<QLabel>(window, 6)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  for (int label = 4; label < 8; ++label) EXPECT_GT(Control<QLabel>(window, label)->width(), 20) << label;
  EXPECT_EQ(Control<TQDLTrackBarEdit>(window, 8)->Value(), 180);
  EXPECT_EQ(Control<TQDLTrackBarEdit>(window, 8)->MinValue(), 150);
  EXPECT_EQ(Control<TQDLTrackBarEdit>(window, 8)->geometry().topLeft(), QPoint(80, 10));
  EXPECT_EQ(Control<QSlider>(window, 9)->value(), 65);
  EXPECT_EQ(Control<QLineEdit>(window, 10)->text(), QString::fromUtf8("Layer \xc3\xbc" "ber 1"));
  EXPECT_EQ(Control<QLineEdit>(window, 10)->maxLength(), 12);
  EXPECT_EQ(Control<QComboBox>(window, 11)->currentText(), QStringLiteral("Multiply"));
  EXPECT_EQ(Control<TQDLColorPanel>(window, 12)->Value(), 0xFFC8285Au);
  EXPECT_EQ(Control<TQDLAngleEdit>(window, 13)->Value(), 60.0f);
  EXPECT_TRUE(Control<QCheckBox>(window, 14)->isChecked());
  EXPECT_FALSE(Control<QRadioButton>(window, 15)->isChecked());
  EXPECT_TRUE(Control<QRadioButton>(window, 16)->isChecked());
  auto* edges = Control<QGroupBox>(window, 17);
  EXPECT_EQ(edges->title(), QStringLiteral("Edges"));
  const auto items = edges->findChildren<QRadioButton*>();
  ASSERT_EQ(items.size(), 3);
  EXPECT_TRUE(items[1]->isChecked());
  EXPECT_EQ(Control<QPlainTextEdit>(window, 20)->toPlainText(), QStringLiteral("Filter ready."));
  EXPECT_TRUE(Control<QPlainTextEdit>(window, 20)->isReadOnly());
  auto* list = window->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->count(), 4);
  EXPECT_EQ(list->currentRow(), 2);
  EXPECT_EQ(list->geometry(), QRect(470, 10, 128, 294));
  // The text colour the plug-in chose shows on the label.
  QImage mode = Control<QLabel>(window, 7)->grab().toImage();
  bool blue = false;
  for (int y = 0; y < mode.height() && !blue; ++y)
    for (int x = 0; x < mode.width() && !blue; ++x) blue = mode.pixelColor(x, y).blue() > 150 && mode.pixelColor(x, y).red() < 90;
  EXPECT_TRUE(blue);
  // The end of the call releases what the plug-in left behind.
  QPointer<TPluginFormWindow> watch(window);
  // Clear ends the plug-in's session. After the deletes run, the window, all its controls and the
  // current-window pointer are expected to be gone.
  FFixture->Block->Clear();
  FlushDeletes();
  EXPECT_TRUE(watch.isNull());
  EXPECT_EQ(FFixture->Block->Session().ControlCount(), 0);
  EXPECT_EQ(TPluginFormWindow::CurrentWindow(), nullptr);
}

TEST_P(PluginDialogTest, ReceivesEveryEventAndClosesWithOk) {
  // -1 means the shown-callback never got as far as taking that count.
  int changesAtShow = -1, clicksBeforeOk = -1, changesBeforeOk = -1;
  WhenShown([&](TPluginFormWindow* window) {
    // Building the dialog may already count changes, so the value at show time serves as the
    // baseline.
    changesAtShow = FReport.Changes;
    // User changes of every value control reach the changed handler.
    Control<TQDLTrackBarEdit>(window, 8)->SetValue(200);
    Control<QSlider>(window, 9)->setValue(70);
    Control<QLineEdit>(window, 10)->setText(QStringLiteral("Sky"));
    Control<QComboBox>(window, 11)->setCurrentIndex(2);
    Control<TQDLAngleEdit>(window, 13)->SetValue(90);
    window->findChild<QListWidget*>()->setCurrentRow(0);
    FFixture->Picker->Picked = {1, 2, 3};
    Control<TQDLColorPanel>(window, 12)->OnClick(Control<TQDLColorPanel>(window, 12));
    // User clicks of the check box, a radio button and a group item reach the click handler.
    Control<QCheckBox>(window, 14)->click();
    Control<QRadioButton>(window, 15)->click();
    Control<QGroupBox>(window, 17)->findChildren<QRadioButton*>()[2]->click();
    QPushButton* action = ButtonNamed(window, QString::fromUtf8("Preview \xc3\xa9"));
    action->click();                                                // click handler, no close
    // Sent to the button, so it reaches the button's own key handler rather than the window's.
    SendKey(action, QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);  // the button's key handler
    // The report is expected to show LastKey 'A' and LastShift 10 for this key and modifier pair.
    SendKey(window, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
    SendMouse(window, QEvent::MouseButtonPress, {20, 30}, Qt::RightButton);
    SendMouse(window, QEvent::MouseMove, {21, 31}, Qt::NoButton);
    // A single press, move and release each. The release at (22, 32) is the last position
    // reported, and the plug-in reports the right button as 1.
    SendMouse(window, QEvent::MouseButtonRelease, {22, 32}, Qt::RightButton);
    QMenu* menu = window->findChild<QMenu*>();
    // Emitting aboutToShow fires the plug-in's popup event without actually opening the menu.
    Q_EMIT menu->aboutToShow();
    menu->actions()[3]->trigger();
    // Triggering the entry without a handler must not add a menu click, so MenuClicks stays at 1.
    menu->actions()[2]->trigger();  // an entry without a handler
    // Taken before OK is clicked, so OK's click is not part of clicksBeforeOk.
    clicksBeforeOk = FReport.Clicks;
    changesBeforeOk = FReport.Changes;
    ButtonNamed(window, QStringLiteral("OK"))->click();
  });
  ASSERT_EQ(Run(DIALOG_SCENARIO_SHOW), 0);
  ExpectNoFailures();
  EXPECT_EQ(FReport.ShowResult, PLG_TRUE);
  EXPECT_EQ(changesBeforeOk - changesAtShow, 7);
  EXPECT_EQ(FFixture->Picker->Picks, 1);
  EXPECT_EQ(clicksBeforeOk, 4);
  EXPECT_EQ(FReport.OkClicks, 1);
  EXPECT_GE(FReport.KeyEvents, 2);
  EXPECT_EQ(FReport.LastKey, 'A');
  EXPECT_EQ(FReport.LastShift, 10);
  EXPECT_EQ(FReport.MouseDowns, 1);
  EXPECT_EQ(FReport.MouseMoves, 1);
  EXPECT_EQ(FReport.MouseUps, 1);
  EXPECT_EQ(FReport.LastMouseX, 22);
  EXPECT_EQ(FReport.LastMouseY, 32);
  EXPECT_EQ(FReport.LastMouseButton, 1);
  EXPECT_EQ(FReport.Popups, 1);
  EXPECT_EQ(FReport.MenuClicks, 1);
  // Once the shown dialog has closed, no plug-in controls remain in the session.
  EXPECT_EQ(FFixture->Block->Session().ControlCount(), 0);
}

// One way of closing the dialog, paired with the ShowResult the plug-in must then report.
struct TCloseCase {
  const char* Name;
  std::function<void(TPluginFormWindow*)> Close;
  int32_t Result;
};

TEST_P(PluginDialogTest, ClosesWithEachModalResult) {
  const TCloseCase cases[] = {
      {"Cancel button", [](TPluginFormWindow* w) { ButtonNamed(w, QStringLiteral("Cancel"))->click(); }, PLG_FALSE},
      {"Enter", [](TPluginFormWindow* w) { SendKey(w, QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier); }, PLG_TRUE},
      {"Escape", [](TPluginFormWindow* w) { SendKey(w, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier); }, PLG_FALSE},
      {"window closed", [](TPluginFormWindow* w) { w->close(); }, PLG_FALSE},
  };
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The report is reset for each case, so ShowResult and the failure check refer to this case
    // alone.
    FReport = TDialogReport{};
    // c is captured by reference. It is still alive when the timer fires, because Run below does
    // not return until the dialog has closed.
    WhenShown([&c](TPluginFormWindow* w) {
      // A button without a modal result leaves the dialog open.
      ButtonNamed(w, QString::fromUtf8("Preview \xc3\xa9"))->click();
      EXPECT_TRUE(w->isVisible());
      c.Close(w);
    });
    ASSERT_EQ(Run(DIALOG_SCENARIO_SHOW), 0);
    ExpectNoFailures();
    EXPECT_EQ(FReport.ShowResult, c.Result);
    // Clear, the deferred deletes and a new Initialize give the next case a fresh block.
    FFixture->Block->Clear();
    FlushDeletes();
    FFixture->Block->Initialize(nullptr);
  }
}

// The plug-in runs its show scenario on its own thread. The main thread waits in WaitServingFor,
// which keeps serving the plug-in's hand-overs until done turns true or 20 seconds pass.
TEST_P(PluginDialogTest, ModalDialogFromAPluginThreadWhileTheMainThreadWaits) {
  WhenShown([](TPluginFormWindow* w) { ButtonNamed(w, QStringLiteral("OK"))->click(); });
  std::atomic<bool> done{false};
  std::thread pluginThread([&] {
    Run(DIALOG_SCENARIO_SHOW);
    done = true;
    // Wakes the waiting main thread so it checks done again.
    NotifyWaiters();
  });
  // The command's wait for the plug-in keeps serving the plug-in's hand-overs.
  const bool finished = WaitServingFor([&] { return done.load(); }, std::chrono::seconds(20));
  // Joined before the assert, because destroying a std::thread that can still be joined ends the
  // program.
  pluginThread.join();
  ASSERT_TRUE(finished);
  ExpectNoFailures();
  EXPECT_EQ(FReport.ShowResult, PLG_TRUE);
  EXPECT_EQ(FReport.OkClicks, 1);
}

TEST_P(PluginDialogTest, HostileCallsAnswerTheirFailureValues) {
  // This scenario counts its wrong answers separately, as HostileFailures with its own first
  // message.
  ASSERT_EQ(Run(DIALOG_SCENARIO_HOSTILE), 0);
  EXPECT_EQ(FReport.HostileFailures, 0) << FReport.FirstHostileFailure;
  // The form and its button are released with the end of the call.
  FFixture->Block->Clear();
  FlushDeletes();
  EXPECT_EQ(FFixture->Block->Session().ControlCount(), 0);
  EXPECT_EQ(TPluginFormWindow::CurrentWindow(), nullptr);
}

TEST_P(PluginDialogTest, FreeingTheFormBeforeItsControlsIsSafe) {
  // The plug-in frees its form before the controls on it. The run must still report no failures,
  // and no window may remain once the deferred deletes have run.
  ASSERT_EQ(Run(DIALOG_SCENARIO_FREE_FORM_FIRST), 0);
  ExpectNoFailures();
  FlushDeletes();
  EXPECT_EQ(TPluginFormWindow::CurrentWindow(), nullptr);
}

TEST_P(PluginDialogTest, ClicksOutsideTheWindowArriveWhileCaptureIsOn) {
  WhenShown([](TPluginFormWindow* w) {
    // A Leave event makes the window grab the pointer, so presses outside its area still reach it.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
    EXPECT_TRUE(w->PointerGrabbed());
    SendMouse(w, QEvent::MouseButtonPress, {-50, 10}, Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, {-50, 10}, Qt::LeftButton);
    // Moving back inside the window ends the grab.
    SendMouse(w, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_FALSE(w->PointerGrabbed());
    ButtonNamed(w, QStringLiteral("OK"))->click();
  });
  ASSERT_EQ(Run(DIALOG_SCENARIO_SHOW), 0);
  EXPECT_EQ(FReport.MouseDowns, 1);
  EXPECT_EQ(FReport.MouseUps, 1);
  EXPECT_EQ(FReport.LastMouseX, 10);  // the last event was the move back inside
  EXPECT_EQ(FReport.MouseMoves, 1);
}

TEST_P(PluginDialogTest, KeepsAPictureInBothStyles) {
  // The program's shared resources recolour monochrome glyphs with the style.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    FReport = TDialogReport{};
    // The picture is taken inside the modal loop, because the dialog exists only while Run is in
    // progress. processEvents first lets pending layout and painting finish.
    WhenShown([style](TPluginFormWindow* w) {
      QCoreApplication::processEvents();
      const QImage image = w->grab().toImage();
      const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
      QDir().mkpath(folder);
      EXPECT_TRUE(image.save(folder + QStringLiteral("/plugin-dialog-%1-%2.png")
                                          .arg(QString::fromStdString(GetStyleName(style)).toLower(),
                                               QGuiApplication::platformName())));
      ButtonNamed(w, QStringLiteral("OK"))->click();
    });
    ASSERT_EQ(Run(DIALOG_SCENARIO_SHOW), 0);
    ExpectNoFailures();
    // The block is cleared and initialized again, so the second style starts with a fresh block.
    FFixture->Block->Clear();
    FFixture->Block->Initialize(nullptr);
  }
  SetStyleType(before);
}

// One instance for each plug-in file returned by DialogPluginFiles, named Clang when the path
// contains "Clang" and Gcc otherwise.
INSTANTIATE_TEST_SUITE_P(Compilers, PluginDialogTest, ::testing::ValuesIn(testing::DialogPluginFiles()),
                         [](const ::testing::TestParamInfo<std::string>& Info) {
                           return Info.param.find("Clang") != std::string::npos ? std::string("Clang")
                                                                                : std::string("Gcc");
                         });

}  // namespace
}  // namespace velvorin
