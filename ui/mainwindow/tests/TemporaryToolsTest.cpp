// A document window hands a press to the temporary tool the held keys call up: the
// space bar's hand, Alt's dropper, Ctrl's move tool. The temporary tool gets the whole
// gesture and the active tool nothing; the pointer shows the temporary tool's cursor
// while its key is held, and the active tool's again once it is let go.
#include <QKeyEvent>
#include <QMouseEvent>

#include "services/Preferences.h"
#include "tools/BestTool.h"
#include "tools/EventHelper.h"
#include "tools/ToolsHelper.h"
#include "ui/mainwindow/tests/MainWindowFixture.h"

namespace velvorin {
namespace {

using testing::MainWindowTest;

// Writes each pointer event it gets into a shared journal and counts the cursor
// questions.
class TJournalTool : public ITool, public IToolMouseEvents {
 public:
  // Holds a reference to the fixture's journal, which therefore must outlive the tool.
  TJournalTool(TToolName Name, std::vector<std::string>& Journal) : FName(Name), FJournal(Journal) {}
  TToolName Name() override { return FName; }
  bool GetInUse() override { return false; }
  void MouseEnter(int32_t) override {}
  void MouseLeave(int32_t) override {}
  void MouseDown(int32_t, const TToolMouseEventData&) override { Note("down"); }
  void MouseMove(int32_t, const TToolMouseEventData&) override { Note("move"); }
  void MouseUp(int32_t, const TToolMouseEventData&) override { Note("up"); }
  // The tool never sets a cursor. It only counts the calls, and the tests take a rising count as
  // proof that the window asked this tool for its cursor.
  void MouseCursor(int32_t, const TToolMouseEventData&, TCustomCursor&) override { ++CursorQuestions; }
  int CursorQuestions = 0;

 private:
  // Entries read as the tool's name and the event, for example "Dropper move", and the tests
  // compare the journal entry by entry.
  void Note(const char* What) { FJournal.push_back(EnumName(FName) + " " + What); }
  TToolName FName;
  std::vector<std::string>& FJournal;
};

class TemporaryToolsTest : public MainWindowTest {
 protected:
  // Brush is the active tool. Hand, Dropper and MoveTool are only in Others, so a gesture can
  // reach them only through a held key.
  void SetUp() override {
    MainWindowTest::SetUp();
    Brush = std::make_shared<TJournalTool>(TToolName::Brush, Journal);
    Hand = std::make_shared<TJournalTool>(TToolName::Hand, Journal);
    Dropper = std::make_shared<TJournalTool>(TToolName::Dropper, Journal);
    MoveTool = std::make_shared<TJournalTool>(TToolName::Move, Journal);
    Tools->Active = Brush;
    Tools->Others = {Hand, Dropper, MoveTool};
    Document = Open("temporary.vld");
    Viewer = Frame(Document)->Viewer();
  }
  void Key(QEvent::Type Type, int Code, Qt::KeyboardModifiers Modifiers, const QString& Text = {}) {
    QKeyEvent event(Type, Code, Modifiers, Text);
    QApplication::sendEvent(Viewer, &event);
  }
  // Press and move report the left button as held and release reports none. The event's own button
  // is left for press and release and none for a move, as Qt expects for movement.
  void Mouse(QEvent::Type Type, QPoint At, Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    const Qt::MouseButtons held = Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(Type, QPointF(At), Viewer->mapToGlobal(QPointF(At)), button, held, Modifiers);
    QApplication::sendEvent(Viewer, &event);
  }
  // Press at (60,60), move to (90,70) and release there: three events, so each routed tool adds
  // exactly three journal entries.
  void Gesture(Qt::KeyboardModifiers Modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseButtonPress, {60, 60}, Modifiers);
    Mouse(QEvent::MouseMove, {90, 70}, Modifiers);
    Mouse(QEvent::MouseButtonRelease, {90, 70}, Modifiers);
  }

  std::shared_ptr<TPreferences> Preferences = std::make_shared<TPreferences>();
  std::vector<std::string> Journal;
  std::shared_ptr<TJournalTool> Brush, Hand, Dropper, MoveTool;
  std::shared_ptr<IDocument> Document;
  QWidget* Viewer = nullptr;
};

TEST_F(TemporaryToolsTest, WhileTheSpaceBarIsHeldTheHandTakesTheGesture) {
  // The press is sent straight to the viewer and handled synchronously, so the cursor count can be
  // checked on the next line, before any mouse button is pressed.
  Key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_GT(Hand->CursorQuestions, 0) << "the pointer shows the hand before the press";
  Gesture();
  EXPECT_EQ(Journal, (std::vector<std::string>{"Hand down", "Hand move", "Hand up"}));
  // Cleared so the next expectation sees only the gesture made after the space bar is let go.
  Journal.clear();
  // Snapshot of the active tool's count, so only cursor questions caused by the key release count.
  const int brushCursors = Brush->CursorQuestions;
  Key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
  EXPECT_GT(Brush->CursorQuestions, brushCursors) << "the active tool's cursor comes back";
  Gesture();
  EXPECT_EQ(Journal, (std::vector<std::string>{"Brush down", "Brush move", "Brush up"}));
}

TEST_F(TemporaryToolsTest, AltPicksAColourAndCtrlMovesTheLayer) {
  // Each key is released only after the gesture, so the press, move and release all happen while
  // the key is held.
  Key(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  Gesture(Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Dropper down", "Dropper move", "Dropper up"}));
  Journal.clear();
  Key(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
  Gesture(Qt::ControlModifier);
  Key(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Move down", "Move move", "Move up"}));
  Journal.clear();
  Key(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  // Shift is the held key while the mouse events carry Shift and Alt together; the press must
  // still reach the active tool.
  Gesture(Qt::ShiftModifier | Qt::AltModifier);
  Key(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_EQ(Journal, (std::vector<std::string>{"Brush down", "Brush move", "Brush up"}))
      << "Alt with Shift is no dropper press";
}

}  // namespace
}  // namespace velvorin
