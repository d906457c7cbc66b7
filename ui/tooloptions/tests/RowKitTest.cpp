// The row builders shared by the option bars and the Brush palette's sections: each
// kind of row names its controls after the row, reports what the user does as the
// row's change, lays out as its place asks (side by side in a bar, label and control
// columns in a section), and shows a value written back into any of its controls.
#include "ui/tooloptions/RowKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/ArcDialEdit.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ComboTrackBar.h"
#include "ui/controls/Labl.h"
#include "ui/controls/TrackBarEdit.h"

namespace velvorin {
namespace {

class RowKitTest : public ::testing::Test {
 protected:
  // Before the widgets below: a widget needs the application.
  bool Application = (testing::TestApplication(), true);

  // A kit for the row "Opt" whose changes are recorded.
  TRowKit Kit(TRowPlace& Place, std::string Caption = "Opt:") {
    return TRowKit{&Panel, Place, "Opt", std::move(Caption), [this](double Value) { Changes.push_back(Value); }};
  }
  template <class T>
  T* Child(const char* Name) {
    return Panel.findChild<T*>(QString::fromLatin1(Name));
  }

  QWidget Panel;
  QHBoxLayout* Bar = new QHBoxLayout(&Panel);
  QGridLayout Grid;
  std::vector<double> Changes;
};

TEST_F(RowKitTest, ABarLaysARowSideBySideAndASectionPutsItsLabelInTheFirstColumn) {
  TBarPlace bar(*Bar);
  QWidget* box = BuildNumber(Kit(bar), TNumberLook{TNumberStyle::Box, 0, 100, true, "% width,", {}});
  ASSERT_EQ(bar.Widgets.size(), 3u) << "label, box, suffix";
  EXPECT_EQ(Bar->indexOf(bar.Widgets[0]), 0);
  EXPECT_EQ(bar.Widgets[1], box);
  EXPECT_EQ(Bar->indexOf(box), 1);
  EXPECT_EQ(bar.Widgets[2]->objectName(), "OptSuffixLabel");
  EXPECT_EQ(box->height(), 22);

  TGridPlace section(Grid, 3);
  QWidget* slider = BuildNumber(Kit(section), TNumberLook{TNumberStyle::Slider, 0, 1000, false, {}, "%"});
  ASSERT_EQ(section.Widgets.size(), 2u) << "label, the slider's place";
  auto cell = [this](QWidget* Widget) {
    int row = -1, column = -1, rows = 0, columns = 0;
    Grid.getItemPosition(Grid.indexOf(Widget), &row, &column, &rows, &columns);
    return std::vector<int>{row, column, columns};
  };
  EXPECT_EQ(cell(section.Widgets[0]), (std::vector<int>{3, 0, 1}));
  EXPECT_EQ(cell(section.Widgets[1]), (std::vector<int>{3, 1, 1}));
  EXPECT_EQ(section.Widgets[1]->objectName(), "OptLayout");
  EXPECT_EQ(slider->objectName(), "OptEdit");
  EXPECT_EQ(static_cast<TQDLTrackBarEdit*>(slider)->MaxValue(), 1000);

  // A section's line runs across both columns; a preset box keeps its width at the
  // start of its cell.
  TGridPlace line(Grid, 4);
  BuildSeparator(Kit(line, ""));
  EXPECT_EQ(cell(line.Widgets[0]), (std::vector<int>{4, 0, 2}));
  TGridPlace preset(Grid, 5);
  auto* chooser = new QWidget(&Panel);
  EXPECT_EQ(PlacePresetBox(Kit(preset), chooser), chooser);
  EXPECT_EQ(Grid.itemAt(Grid.indexOf(chooser))->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
  TGridPlace none(Grid, 6);
  EXPECT_EQ(PlacePresetBox(Kit(none), nullptr), nullptr);
  EXPECT_TRUE(none.Widgets.empty()) << "a row without its box stays empty, label and all";
}

TEST_F(RowKitTest, ARowWithoutCaptionHasNoLabelInABarButKeepsItsLabelCellInASection) {
  TBarPlace bar(*Bar);
  BuildChoice(Kit(bar, ""), TChoiceLook{{"A", "B"}});
  EXPECT_EQ(bar.Widgets.size(), 1u);
  TGridPlace section(Grid, 0);
  BuildChoice(Kit(section, ""), TChoiceLook{{"A", "B"}});
  EXPECT_EQ(section.Widgets.size(), 2u);
}

// What the user does with each kind of control reaches the row as its change.
TEST_F(RowKitTest, EveryKindReportsTheUsersChoiceAsTheRowsChange) {
  TBarPlace bar(*Bar);
  struct TCase {
    const char* What;
    std::function<void()> Act;
    double Expected;
  };
  auto* number = static_cast<TQDLComboTrackBar*>(BuildNumber(Kit(bar), TNumberLook{TNumberStyle::Box, 0, 50}));
  QAbstractButton* check = BuildCheck(Kit(bar), TCheckLook{});
  QAbstractButton* toggle = BuildCheck(Kit(bar), TCheckLook{59, "Use pen pressure"});
  QComboBox* choice = BuildChoice(Kit(bar), TChoiceLook{{"Soft", "Hard", "Square"}});
  QComboBox* offered = BuildChoice(Kit(bar), TChoiceLook{});
  offered->addItem(QStringLiteral("Bold"), 2);
  QButtonGroup* modes = BuildModes(Kit(bar), {"Left", "Center", "Right"}, {53, 54, 55});
  QAbstractButton* action = BuildAction(Kit(bar), -1, "");
  QMenu* menu = nullptr;
  BuildMenu(Kit(bar), {{0, "Off"}, {-1, "-"}, {3, "Dual"}}, menu);
  int picks = 0;
  auto* color = BuildColor(Kit(bar), [&picks] { ++picks; });
  const std::vector<TCase> cases{
      {"number", [&] { number->SetValue(33); }, 33},
      {"check", [&] { check->click(); }, 1},
      {"toggle", [&] { toggle->click(); }, 1},
      {"choice", [&] { choice->activated(2); }, 2},
      {"offered item: its index in the full list", [&] { offered->activated(0); }, 2},
      {"mode", [&] { modes->button(1)->click(); }, 1},
      {"action", [&] { action->click(); }, 0},
      {"menu", [&] { menu->actions().at(2)->trigger(); }, 3},
  };
  for (const TCase& c : cases) {
    Changes.clear();
    c.Act();
    ASSERT_EQ(Changes.size(), 1u) << c.What;
    EXPECT_EQ(Changes[0], c.Expected) << c.What;
  }
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  color->resize(26, 22);
  QCoreApplication::sendEvent(color, &release);
  EXPECT_EQ(picks, 1) << "a click on the swatch asks for a colour";
  EXPECT_TRUE(menu->actions().at(1)->isSeparator()) << "a negative value is a separator";
  EXPECT_EQ(menu->actions().at(2)->objectName(), "OptItem3");
  EXPECT_EQ(menu->objectName(), "OptPopupMenu");
}

TEST_F(RowKitTest, ControlsAreNamedAfterTheRow) {
  TBarPlace bar(*Bar);
  BuildNumber(Kit(bar), TNumberLook{TNumberStyle::Dial, -360, 360});
  EXPECT_NE(Child<TQDLArcDialEdit>("OptEdit"), nullptr);
  EXPECT_NE(Child<TQDLLabel>("OptLabel"), nullptr);
  TBarPlace modes(*Bar);
  BuildModes(Kit(modes, ""), {"A", "B"}, {});
  EXPECT_NE(Child<QAbstractButton>("OptBtn1"), nullptr);
  TBarPlace menu(*Bar);
  QMenu* popup = nullptr;
  BuildMenu(Kit(menu, ""), {}, popup);
  EXPECT_NE(Child<QToolButton>("OptButton"), nullptr);
  TBarPlace color(*Bar);
  BuildColor(Kit(color, ""), [] {});
  EXPECT_NE(Child<TQDLColorPanel>("OptPanel"), nullptr);
}

// The panels write the tool's values back into the controls with ShowValue; a mode
// group is shown through its first button.
TEST_F(RowKitTest, ShowValueWritesAValueIntoEveryKindOfControl) {
  TBarPlace bar(*Bar);
  auto* number = static_cast<TQDLComboTrackBar*>(BuildNumber(Kit(bar), TNumberLook{TNumberStyle::Box, 0, 50}));
  auto* dial = static_cast<TQDLArcDialEdit*>(BuildNumber(Kit(bar), TNumberLook{TNumberStyle::Dial, -360, 360}));
  QAbstractButton* check = BuildCheck(Kit(bar), TCheckLook{});
  QComboBox* choice = BuildChoice(Kit(bar), TChoiceLook{{"Soft", "Hard", "Square"}});
  QButtonGroup* modes = BuildModes(Kit(bar), {"Left", "Center", "Right"}, {});
  TQDLColorPanel* color = BuildColor(Kit(bar), [] {});
  TGridPlace section(Grid, 0);
  auto* slider = static_cast<TQDLTrackBarEdit*>(BuildNumber(Kit(section), TNumberLook{TNumberStyle::Slider, 0, 100}));

  ShowValue(number, 17);
  ShowValue(dial, 45);
  ShowValue(slider, 64);
  ShowValue(check, 1);
  ShowValue(choice, 2);
  ShowValue(modes->button(0), 2);
  ShowValue(color, 0x102030);
  EXPECT_EQ(number->Value(), 17);
  EXPECT_EQ(dial->Value(), 45);
  EXPECT_EQ(slider->Value(), 64);
  EXPECT_TRUE(check->isChecked());
  EXPECT_EQ(choice->currentIndex(), 2);
  EXPECT_TRUE(modes->button(2)->isChecked());
  EXPECT_FALSE(modes->button(0)->isChecked()) << "the first button stands for the group";
  EXPECT_EQ(color->Value(), 0xFF102030u) << "always opaque";
  ShowValue(check, 0);
  EXPECT_FALSE(check->isChecked());
  ShowValue(nullptr, 3);  // a row without a control
}

}  // namespace
}  // namespace velvorin
