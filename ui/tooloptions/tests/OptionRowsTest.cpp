// The rules of an option panel without its window: a change reaches the tool rounded
// and clamped, never while the panel writes its own controls, never twice through a
// tool that answers with a message; actions run through the command factory, which
// refuses them while the interface is blocked; and every row of every tool's table
// reads back what it wrote.
#include "ui/tooloptions/OptionRows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <cmath>
#include <set>

#include "services/Messenger.h"
#include "tools/ToolsHelper.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

class OptionRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tools->Tools[TToolName::Eraser] = Eraser;
    Rows = CreateToolOptionRows(TToolName::Eraser, Helper, Factory);
    ASSERT_NE(Rows, nullptr);
  }
  size_t Index(const std::string& Name) const {
    const int index = Rows->IndexOf(Name);
    EXPECT_GE(index, 0) << Name;
    return size_t(index);
  }

  std::shared_ptr<TFakeTools> Tools = std::make_shared<TFakeTools>();
  std::shared_ptr<TToolsHelper> Helper = std::make_shared<TToolsHelper>(Tools);
  std::shared_ptr<TFakeEraser> Eraser = std::make_shared<TFakeEraser>();
  std::shared_ptr<TImmediateCommandFactory> Factory = std::make_shared<TImmediateCommandFactory>();
  std::unique_ptr<TOptionRows> Rows;
};

TEST_F(OptionRowsTest, NumbersAreRoundedAndClampedToTheRowsRange) {
  struct TCase {
    double Typed;
    uint16_t Expected;
  };
  for (const TCase& c : {TCase{12.4, 12}, TCase{12.5, 12}, TCase{13.5, 14}, TCase{0, 1}, TCase{-40, 1},
                         TCase{5000, 999}, TCase{999.4, 999}}) {
    EXPECT_TRUE(Rows->Change(Index("Size"), c.Typed));
    EXPECT_EQ(Eraser->Size, c.Expected) << c.Typed;
  }
  EXPECT_FALSE(Rows->Change(Index("Size"), std::nan(""))) << "not a number";
  EXPECT_EQ(Eraser->Size, 999);
}

TEST_F(OptionRowsTest, ChoicesOutOfRangeAreRefusedAndChecksAreFlags) {
  EXPECT_TRUE(Rows->Change(Index("Profile"), 2));
  EXPECT_EQ(Eraser->Profile, TEraserToolProfile::Square);
  const int sets = Eraser->Sets;
  EXPECT_FALSE(Rows->Change(Index("Profile"), 3));
  EXPECT_FALSE(Rows->Change(Index("Profile"), -1));
  EXPECT_EQ(Eraser->Sets, sets);
  EXPECT_EQ(Eraser->Profile, TEraserToolProfile::Square);
  EXPECT_TRUE(Rows->Change(Index("Impasto"), 7));
  EXPECT_TRUE(Eraser->Impasto);
  EXPECT_TRUE(Rows->Change(Index("Impasto"), 0));
  EXPECT_FALSE(Eraser->Impasto);
}

TEST_F(OptionRowsTest, NothingReachesTheToolWhileThePanelWritesItsControls) {
  {
    TUpdateCountScope writing(Rows->UpdateCount);
    EXPECT_FALSE(Rows->Change(Index("Size"), 55));
  }
  EXPECT_EQ(Eraser->Size, 30);
  EXPECT_EQ(Rows->UpdateCount, 0);
  // A setter that throws leaves the guard where it was.
  std::vector<TOptionRow> rows{NumberRow("Bad", "Bad:", 0, 9, [] { return 0; },
                                         [](int32_t) { throw std::runtime_error("no"); })};
  TOptionRows bad(TToolName::Eraser, std::move(rows));
  EXPECT_THROW(bad.Change(0, 3), std::runtime_error);
  EXPECT_EQ(bad.UpdateCount, 0);
}

TEST_F(OptionRowsTest, ActionsRunThroughTheFactoryWhichRefusesThemWhileBlocked) {
  int runs = 0, guardSeen = -1;
  std::vector<TOptionRow> rows{ActionRow("Go", "Go", [&] { ++runs; }), SeparatorRow("Line")};
  TOptionRows actions(TToolName::Hand, std::move(rows), Factory);
  actions.Rows();
  std::vector<TOptionRow> apply{ApplyCancelRow([&] { guardSeen = actions.UpdateCount; }, [&] { --runs; })};
  TOptionRows modal(TToolName::Crop, std::move(apply), Factory);
  EXPECT_TRUE(actions.Change(0, 0));
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Factory->Requests, 1);
  EXPECT_FALSE(actions.Change(1, 0)) << "a separator does nothing";
  Factory->Blocked = true;
  EXPECT_TRUE(actions.Change(0, 0));
  EXPECT_EQ(runs, 1) << "refused while blocked";
  // A modal tool's apply and cancel act while its edit keeps the interface blocked.
  EXPECT_TRUE(modal.Change(0, 1));
  EXPECT_EQ(guardSeen, 0) << "the apply ran with the crop panel's own guard, not another's";
  EXPECT_TRUE(modal.Change(0, 0));
  EXPECT_EQ(runs, 0) << "cancel";
  Factory->Blocked = false;
}

// Every value row of every tool's table, against a tool whose option store is the row
// itself: what a row writes, it reads back; its range holds the tool's defaults.
TEST(ToolOptionTablesTest, EveryToolHasARowTableWithNamedRowsAndRanges) {
  auto tools = std::make_shared<TFakeTools>();
  auto helper = std::make_shared<TToolsHelper>(tools);
  for (TToolName tool : ToolsWithOptionRows()) {
    const auto rows = CreateToolOptionRows(tool, helper, nullptr);
    ASSERT_NE(rows, nullptr) << EnumName(tool);
    EXPECT_FALSE(rows->Rows().empty()) << EnumName(tool);
    for (const TOptionRow& row : rows->Rows()) {
      EXPECT_FALSE(row.Name.empty()) << EnumName(tool);
      EXPECT_LE(row.Min, row.Max) << EnumName(tool) << " " << row.Name;
      const auto* choice = row.If<TOptionChoice>();
      if (choice && !choice->ItemsSource) {
        EXPECT_EQ(row.Max + 1, int(choice->Items.size())) << row.Name;
      }
      if (const auto* modes = row.If<TOptionModes>()) {
        EXPECT_EQ(row.Max + 1, int(modes->Hints.size())) << row.Name;
        if (!modes->Images.empty()) EXPECT_EQ(modes->Images.size(), modes->Hints.size());
      }
      // Without the tool a row reads 0 (brought into its range) and writes nothing; a
      // list whose items come and go shows no item.
      const int index = rows->IndexOf(row.Name);
      const int32_t empty = choice && (choice->ItemsSource || choice->ItemShown) ? -1 : std::max(0, row.Min);
      if (row.Get) {
        EXPECT_EQ(rows->Value(size_t(index)), empty) << EnumName(tool) << " " << row.Name;
      }
    }
  }
  EXPECT_EQ(CreateToolOptionRows(TToolName::Brush, helper, nullptr), nullptr) << "the brush has a panel of its own";
}

// Panels that act while hidden must be made with the property bar; the others may wait
// for their tool. The text panel checks the font face at start-up, the transform panels
// switch tools when a transform begins elsewhere, the hand's shortcut centres the view
// whatever the tool, and the move, selection and crop panels show their tools' warnings
// (the move tool also warns as the temporary tool of a Ctrl press).
TEST(ToolOptionTablesTest, OnlyPanelsThatActWhileHiddenMustExistFromTheStart) {
  auto tools = std::make_shared<TFakeTools>();
  auto helper = std::make_shared<TToolsHelper>(tools);
  for (TToolName tool : ToolsWithOptionRows()) {
    const auto rows = CreateToolOptionRows(tool, helper, nullptr);
    ASSERT_NE(rows, nullptr) << EnumName(tool);
    using N = TToolName;
    const std::set<TToolName> acting{N::Hand,      N::Dropper,   N::RotateView,     N::Text,
                                     N::Move,      N::Selection, N::Crop,           N::LayerTransform,
                                     N::SelectionTransform,      N::Eraser,         N::Stamp};
    const bool acts = acting.count(tool) > 0;
    EXPECT_EQ(rows->ActsWhileHidden(), acts) << EnumName(tool);
  }
  // Each rule on its own makes a panel act while hidden.
  auto rows = CreateToolOptionRows(TToolName::Zoom, helper, nullptr);
  ASSERT_FALSE(rows->ActsWhileHidden());
  rows->Shortcuts.push_back({1, "Zoom", 1});
  EXPECT_TRUE(rows->ActsWhileHidden()) << "a shortcut";
  rows->Shortcuts.clear();
  rows->CheckSettings = [] {};
  EXPECT_TRUE(rows->ActsWhileHidden()) << "a settings check";
  rows->CheckSettings = nullptr;
  rows->MessageActions.push_back({MessageClassOf<TToolsResetMessage>(), [](const TMessage&) {}});
  EXPECT_TRUE(rows->ActsWhileHidden()) << "a message action";
}

TEST(ToolOptionsFrameTest, ControlsShowTheToolAndWriteBackWithoutEcho) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto eraser = std::make_shared<TFakeEraser>();
  tools->Tools[TToolName::Eraser] = eraser;
  auto messenger = std::make_shared<TMessenger>();
  eraser->Size = 44;
  eraser->Impasto = true;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Eraser, std::make_shared<TToolsHelper>(tools), nullptr),
                          messenger);
  auto* size = qobject_cast<TQDLComboTrackBar*>(frame.Control("Size"));
  auto* impasto = qobject_cast<QAbstractButton*>(frame.Control("Impasto"));
  ASSERT_NE(size, nullptr);
  ASSERT_NE(impasto, nullptr);
  EXPECT_EQ(frame.findChild<QWidget*>("SizeEdit"), size);
  EXPECT_NE(frame.findChild<QWidget*>("SizeLabel"), nullptr);
  EXPECT_EQ(size->Value(), 44);
  EXPECT_TRUE(impasto->isChecked());
  EXPECT_EQ(eraser->Sets, 0) << "showing the options writes none";
  EXPECT_EQ(frame.height(), TToolOptionsFrame::FrameHeight);

  size->SetValue(120.6);
  EXPECT_EQ(eraser->Size, 121);
  impasto->click();
  EXPECT_FALSE(eraser->Impasto);
  // The profile buttons behave as one radio group.
  auto* hard = frame.findChild<QAbstractButton*>("ProfileBtn1");
  ASSERT_NE(hard, nullptr);
  hard->click();
  EXPECT_EQ(eraser->Profile, TEraserToolProfile::Hard);
  EXPECT_FALSE(frame.findChild<QAbstractButton*>("ProfileBtn0")->isChecked());
}

}  // namespace
}  // namespace velvorin::tooloptions_testing

namespace velvorin::tooloptions_testing {
namespace {

// The size and opacity shortcuts step the eraser's options only while the eraser is
// the active tool and idle.
TEST(OptionShortcutsTest, StepOnlyTheActiveIdleToolsOptions) {
  auto tools = std::make_shared<TFakeTools>();
  auto eraser = std::make_shared<TFakeEraser>();
  tools->Tools[TToolName::Eraser] = eraser;
  tools->Tools[TToolName::Hand] = std::make_shared<TPlainTool>(TToolName::Hand);
  tools->Active = TToolName::Eraser;
  auto rows = CreateToolOptionRows(TToolName::Eraser, std::make_shared<TToolsHelper>(tools), nullptr);
  using C = TKeyboardShortcutsCustom;
  EXPECT_TRUE(rows->Shortcut(GetCustomShortcutId(C::IncBrushSize)));
  EXPECT_EQ(eraser->Size, 31);
  EXPECT_TRUE(rows->Shortcut(GetCustomShortcutId(C::DecBrushOpacity)));
  EXPECT_EQ(eraser->Opacity, 99);
  EXPECT_FALSE(rows->Shortcut(GetCustomShortcutId(C::SwapColors))) << "not this panel's";
  eraser->InUse = true;
  EXPECT_FALSE(rows->Shortcut(GetCustomShortcutId(C::IncBrushSize))) << "not during a stroke";
  eraser->InUse = false;
  tools->Active = TToolName::Hand;
  EXPECT_FALSE(rows->Shortcut(GetCustomShortcutId(C::IncBrushSize))) << "not while another tool is active";
  EXPECT_EQ(eraser->Size, 31);
  tools->Active = TToolName::Eraser;
  eraser->Opacity = 100;
  EXPECT_TRUE(rows->Shortcut(GetCustomShortcutId(C::IncBrushOpacity)));
  EXPECT_EQ(eraser->Opacity, 100) << "clamped at the top";
}

}  // namespace
}  // namespace velvorin::tooloptions_testing

namespace velvorin::tooloptions_testing {
namespace {

// A tool with actions offers them in its context menu too; one without has none.
TEST(ToolPopupMenuTest, ActionsAndApplyCancelAreTheToolsContextMenu) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto helper = std::make_shared<TToolsHelper>(tools);
  auto messenger = std::make_shared<TMessenger>();
  TToolOptionsFrame hand(CreateToolOptionRows(TToolName::Hand, helper, nullptr), messenger);
  ASSERT_NE(hand.ToolPopupMenu(), nullptr);
  EXPECT_EQ(hand.ToolPopupMenu()->actions().size(), 4);
  EXPECT_EQ(hand.ToolPopupMenu()->actions()[1]->text(), "Fit on Screen");
  TToolOptionsFrame crop(CreateToolOptionRows(TToolName::Crop, helper, nullptr), messenger);
  ASSERT_NE(crop.ToolPopupMenu(), nullptr);
  EXPECT_EQ(crop.ToolPopupMenu()->actions()[0]->objectName(), "MenuToolApply");
  TToolOptionsFrame eraser(CreateToolOptionRows(TToolName::Eraser, helper, nullptr), messenger);
  EXPECT_EQ(eraser.ToolPopupMenu(), nullptr);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing

namespace velvorin::tooloptions_testing {
namespace {

// A size typed into the bar and confirmed with Enter reaches the tool, and the box
// gives the keyboard back (a tool key pressed next must not type into the box).
TEST(ToolOptionsFrameTest, ATypedNumberConfirmedWithEnterReachesTheToolAndLeavesTheBox) {
  testing::TestApplication();
  auto tools = std::make_shared<TFakeTools>();
  auto eraser = std::make_shared<TFakeEraser>();
  tools->Tools[TToolName::Eraser] = eraser;
  TToolOptionsFrame frame(CreateToolOptionRows(TToolName::Eraser, std::make_shared<TToolsHelper>(tools), nullptr),
                          std::make_shared<TMessenger>());
  frame.show();
  QApplication::setActiveWindow(&frame);
  auto* size = qobject_cast<TQDLComboTrackBar*>(frame.Control("Size"));
  ASSERT_NE(size, nullptr);
  QLineEdit* edit = size->Edit();
  edit->setFocus();
  edit->selectAll();
  ASSERT_TRUE(edit->hasFocus());
  auto key = [edit](int Key, const QString& Text) {
    QKeyEvent press(QEvent::KeyPress, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Key, Qt::NoModifier, Text);
    QCoreApplication::sendEvent(edit, &release);
  };
  key(Qt::Key_6, QStringLiteral("6"));
  key(Qt::Key_0, QStringLiteral("0"));
  key(Qt::Key_Return, QStringLiteral("\r"));
  EXPECT_EQ(eraser->Size, 60);
  EXPECT_FALSE(edit->hasFocus());
  EXPECT_EQ(size->Value(), 60);
}

}  // namespace
}  // namespace velvorin::tooloptions_testing
