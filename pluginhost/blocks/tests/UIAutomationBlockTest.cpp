// The UI automation block over a window of plain controls: windows and controls by
// name whatever their case, clicks, held mouse buttons across calls, keys with and
// without characters, values set and read by control kind, and calls from a worker
// thread handed to the main thread.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>

#include "platform/Thread.h"
#include "platform/ui/Keys.h"
#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/blocks/UIAutomationBlock.h"
#include "pluginhost/core/PluginText.h"
#include "pluginhost/host/PluginHostStringBuffer.h"

namespace velvorin {
namespace {

// Counts what reaches it.
class TRecordingWidget : public QWidget {
 public:
  using QWidget::QWidget;
  // One entry per event in arrival order: mouse events as "kind x,y button", key presses as "key
  // <code> <text>", key releases as "release".
  std::vector<std::string> Events;

 protected:
  void mousePressEvent(QMouseEvent* E) override { Record("down", E); }
  void mouseMoveEvent(QMouseEvent* E) override { Record("move", E); }
  void mouseReleaseEvent(QMouseEvent* E) override { Record("up", E); }
  void keyPressEvent(QKeyEvent* E) override { Events.push_back("key " + std::to_string(E->key()) + " " + E->text().toStdString()); }
  void keyReleaseEvent(QKeyEvent*) override { Events.push_back("release"); }

 private:
  // Truncates the position to whole pixels and writes the button as its Qt::MouseButton value, so
  // a left press at (150.0, 120.0) becomes "down 150,120 1"; move events carry Qt::NoButton and so
  // end in 0.
  void Record(const char* What, QMouseEvent* E) {
    Events.push_back(std::string(What) + " " + std::to_string(int(E->position().x())) + "," +
                     std::to_string(int(E->position().y())) + " " + std::to_string(int(E->button())));
  }
};

class UIAutomationBlockTest : public ::testing::Test {
 protected:
  // The test application must exist before any widget is made; the OK button sits at the origin of
  // "Panel", which is placed at (200, 150) inside the 300 x 200 window.
  void SetUp() override {
    testing::TestApplication();
    Factory.Initialize(nullptr);
    Window = std::make_unique<TRecordingWidget>();
    Window->setObjectName("ToolsForm");
    Window->resize(300, 200);
    // Moves without a button reach only widgets that track the mouse.
    Window->setMouseTracking(true);
    auto* panel = new QWidget(Window.get());
    panel->setObjectName("Panel");
    panel->setGeometry(200, 150, 50, 40);
    Ok = new QPushButton("OK", panel);
    Ok->setObjectName("OKBtn");
    Name = new QLineEdit("first", Window.get());
    Name->setObjectName("NameEdit");
    Name->setGeometry(10, 10, 100, 20);
    Size = new QSpinBox(Window.get());
    Size->setObjectName("SizeEdit");
    Size->setRange(0, 500);
    Size->setValue(12);
    Size->setGeometry(10, 40, 100, 20);
    Mode = new QComboBox(Window.get());
    Mode->setObjectName("ModeBox");
    Mode->addItems({"a", "b", "c", "d"});
    Mode->setGeometry(10, 70, 100, 20);
    Caption = new QLabel("Hello", Window.get());
    Caption->setObjectName("CaptionLabel");
    Caption->setGeometry(10, 100, 100, 20);
    Window->show();
  }
  // Deleting the window deletes every child control with it, so the raw control pointers below are
  // invalid after this.
  void TearDown() override { Window.reset(); }
  std::string Text(const char16_t* Value) { return PluginText(Value); }

  // Declared before B so that it is built first: B's initializer dereferences the block this
  // factory holds.
  TPluginUIAutomationBlockFactory Factory{std::make_shared<TPluginHostStringBuffer>()};
  const TPluginUIAutomationBlock& B = *static_cast<const TPluginUIAutomationBlock*>(Factory.BlockPtr());
  std::unique_ptr<TRecordingWidget> Window;
  // Owned by Window through Qt parenting; set in SetUp and freed in TearDown.
  QPushButton* Ok = nullptr;
  QLineEdit* Name = nullptr;
  QSpinBox* Size = nullptr;
  QComboBox* Mode = nullptr;
  QLabel* Caption = nullptr;
};

TEST_F(UIAutomationBlockTest, WindowsAndControlsAreListedAndFoundWhateverTheirCase) {
  EXPECT_NE(Text(B.GetWindows()).find("ToolsForm"), std::string::npos);
  // Each object before its children, in the order they were made; the text boxes'
  // own unnamed parts are empty entries.
  const std::string controls = Text(B.GetControls(u"toolsform"));
  // rfind with position 0 only matches at the start, so this checks that the list begins with
  // these three names in this order.
  EXPECT_EQ(controls.rfind("Panel;OKBtn;NameEdit;", 0), 0u) << controls;
  const size_t size = controls.find(";SizeEdit;"), mode = controls.find(";ModeBox;"),
               caption = controls.find(";CaptionLabel");
  EXPECT_TRUE(size != std::string::npos && size < mode && mode < caption && caption != std::string::npos) << controls;
  EXPECT_EQ(Text(B.GetControls(u"NoSuchForm")), "");
  // Window and control names are given in other cases than the object names, so lookup must ignore
  // case.
  EXPECT_EQ(B.GetVisible(u"TOOLSFORM", u"okbtn"), PLG_TRUE);
  Ok->setEnabled(false);
  EXPECT_EQ(B.GetEnabled(u"ToolsForm", u"OKBtn"), PLG_FALSE);
  EXPECT_EQ(B.GetEnabled(u"ToolsForm", u"NameEdit"), PLG_TRUE);
  EXPECT_EQ(B.GetVisible(u"ToolsForm", u"Missing"), PLG_FALSE);
}

TEST_F(UIAutomationBlockTest, ClicksReachButtonsAndAnyOtherControl) {
  Ok->setEnabled(true);
  int clicks = 0;
  // The lambda counts real clicked signals, so a click that only returns true would leave the
  // count at 0.
  QObject::connect(Ok, &QPushButton::clicked, [&] { ++clicks; });
  EXPECT_EQ(B.ClickEvent(u"ToolsForm", u"OKBtn"), PLG_TRUE);
  EXPECT_EQ(clicks, 1);
  // A label has no click of its own and still answers true.
  EXPECT_EQ(B.ClickEvent(u"ToolsForm", u"CaptionLabel"), PLG_TRUE);
  EXPECT_EQ(B.ClickEvent(u"ToolsForm", u"Missing"), PLG_FALSE);
}

TEST_F(UIAutomationBlockTest, AHeldButtonMakesADragAcrossCalls) {
  // Button 1 presses, a second call with 1 while it is held only moves, 0 releases, and 0 with
  // nothing held moves again; button 4 and an unknown window give false and record nothing, which
  // is why the list holds four entries.
  EXPECT_EQ(B.MouseEvent(u"ToolsForm", 150, 120, 1), PLG_TRUE);
  EXPECT_EQ(B.MouseEvent(u"ToolsForm", 160, 125, 1), PLG_TRUE);
  EXPECT_EQ(B.MouseEvent(u"ToolsForm", 170, 130, 0), PLG_TRUE);
  EXPECT_EQ(B.MouseEvent(u"ToolsForm", 171, 131, 0), PLG_TRUE);
  EXPECT_EQ(B.MouseEvent(u"ToolsForm", 171, 131, 4), PLG_FALSE);
  EXPECT_EQ(B.MouseEvent(u"NoSuchForm", 1, 1, 1), PLG_FALSE);
  const std::vector<std::string> expected{"down 150,120 1", "move 160,125 0", "up 170,130 1", "move 171,131 0"};
  EXPECT_EQ(Window->Events, expected);
}

TEST_F(UIAutomationBlockTest, KeysCarryTheirCharacterOnlyWhenPrintable) {
  // Key events go to the focused widget, and clearing drops anything recorded before this test's
  // keys.
  Window->setFocus();
  Window->Events.clear();
  EXPECT_EQ(B.KeyEvent(u"ToolsForm", 'A'), PLG_TRUE);
  // Enter arrives as Qt::Key_Return with empty text, while 'A' carries "A": only printable keys
  // get a character.
  EXPECT_EQ(B.KeyEvent(u"ToolsForm", VK::Enter), PLG_TRUE);
  const std::vector<std::string> expected{"key " + std::to_string(Qt::Key_A) + " A", "release",
                                          "key " + std::to_string(Qt::Key_Return) + " ", "release"};
  EXPECT_EQ(Window->Events, expected);
}

TEST_F(UIAutomationBlockTest, ValuesAreSetAndReadByControlKind) {
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"NameEdit", u"second"), PLG_TRUE);
  EXPECT_EQ(Name->text(), "second");
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"SizeEdit", u"42"), PLG_TRUE);
  EXPECT_EQ(Size->value(), 42);
  // Not a number: the value stays.
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"SizeEdit", u"abc"), PLG_TRUE);
  EXPECT_EQ(Size->value(), 42);
  // For a combo box the value is the item index, so "3" selects the fourth item, "d".
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"ModeBox", u"3"), PLG_TRUE);
  EXPECT_EQ(Mode->currentIndex(), 3);
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"CaptionLabel", u"x"), PLG_FALSE);
  // A null value is refused rather than read.
  EXPECT_EQ(B.SetValue(u"ToolsForm", u"NameEdit", nullptr), PLG_FALSE);
  EXPECT_EQ(Text(B.GetValue(u"ToolsForm", u"NameEdit")), "second");
  EXPECT_EQ(Text(B.GetValue(u"ToolsForm", u"SizeEdit")), "42");
  EXPECT_EQ(Text(B.GetValue(u"ToolsForm", u"ModeBox")), "3");
  EXPECT_EQ(Text(B.GetValue(u"ToolsForm", u"CaptionLabel")), "Hello");
  EXPECT_EQ(Text(B.GetValue(u"ToolsForm", u"OKBtn")), "OK");
  // A plain container has no value to read, so the answer is a null pointer, not an empty text.
  EXPECT_EQ(B.GetValue(u"ToolsForm", u"Panel"), nullptr);
}

TEST_F(UIAutomationBlockTest, CallsFromAWorkerThreadRunOnTheMainThread) {
  std::atomic<bool> done{false};
  std::string text;
  std::thread worker([&] {
    B.SetValue(u"ToolsForm", u"NameEdit", u"from a thread");
    text = PluginText(B.GetValue(u"ToolsForm", u"NameEdit"));
    done = true;
    NotifyWaiters();
  });
  // The main thread keeps serving until the worker signals done; blocking in join first would
  // leave the calls handed to the main thread unserved.
  WaitServing([&] { return done.load(); });
  worker.join();
  EXPECT_EQ(text, "from a thread");
  EXPECT_EQ(Name->text(), "from a thread");
}

}  // namespace
}  // namespace velvorin
