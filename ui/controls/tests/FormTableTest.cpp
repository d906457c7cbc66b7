/*
 * Tests BuildForm, which turns a table of TFormControl rows into child widgets of a form and
 * returns a TFormControls lookup by object name. Each row gives a kind, a name, a place, an
 * optional caption and an optional parent row name; rows without a parent go straight onto the
 * form. Get casts a name to the requested control type and throws std::logic_error naming the row
 * when the name is absent or of another type, while Find returns nullptr. An optional callback
 * translates each caption, item by item.
 */
#include "ui/controls/FormTable.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/Button.h"
#include "ui/controls/CheckBox.h"
#include "ui/controls/ComboBox.h"
#include "ui/controls/GroupBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {
namespace {

using K = TFormControlKind;

class FormTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    FForm = std::make_unique<QWidget>();
  }
  // Created anew in each SetUp; the controls built on it are its Qt children and are deleted with
  // it.
  std::unique_ptr<QWidget> FForm;
};

// A group with rows in it, beside a button of the form's own.
// clang-format off
constexpr TFormControl Rows[] = {
    {K::GroupBox, "Group", {8, 10, 300, 120}, "Size"},
    {K::Label, "WidthLabel", {10, 22, 60}, "Width:", "Group"},
    {K::ComboBox, "UnitBox", {186, 22, 84}, "pixels\ninches", "Group"},
    {K::CheckBox, "KeepBox", {84, 50, 150}, "Keep proportions", "Group"},
    {K::SpeedButton, "TurnBtn", {278, 50, 26}, "Landscape", "Group"},
    {K::Button, "SaveBtn", ColumnButtonPlace(400, 2), "Save..."},
};
// clang-format on

TEST_F(FormTableTest, EachRowIsMadeInItsParentAtItsPlaceWithItsCaption) {
  // A place with only three numbers gets its height from DialogMetrics::RowHeight.
  const TFormControls controls = BuildForm(*FForm, Rows);
  auto* group = controls.Get<TQDLGroupBox>("Group");
  EXPECT_EQ(group->parentWidget(), FForm.get());
  EXPECT_EQ(group->geometry(), QRect(8, 10, 300, 120));
  EXPECT_EQ(group->title(), QStringLiteral("Size"));

  auto* box = controls.Get<TQDLComboBox>("UnitBox");
  EXPECT_EQ(box->parentWidget(), group);
  EXPECT_EQ(box->objectName(), QStringLiteral("UnitBox"));
  // The row gave {186, 22, 84}, so the height comes from RowHeight.
  EXPECT_EQ(box->geometry(), QRect(186, 22, 84, DialogMetrics::RowHeight));
  ASSERT_EQ(box->count(), 2);
  // A combo caption is split on newlines: "pixels\ninches" yields two items, with "inches" at
  // index 1.
  EXPECT_EQ(box->itemText(1), QStringLiteral("inches"));

  EXPECT_EQ(controls.Get<TQDLCheckBox>("KeepBox")->text(), QStringLiteral("Keep proportions"));
  // A speed button shows its caption as a tooltip rather than as text.
  EXPECT_EQ(controls.Get<TQDLSpeedButton>("TurnBtn")->toolTip(), QStringLiteral("Landscape"));
  auto* save = controls.Get<TQDLButton>("SaveBtn");
  EXPECT_EQ(save->text(), QStringLiteral("Save..."));
  EXPECT_FALSE(save->autoDefault()) << "Enter stays with OK whatever has the focus";
  // ColumnButtonPlace(400, 2) is resolved through DialogMetrics into the button's left, top, width
  // and height.
  EXPECT_EQ(save->geometry(), QRect(DialogMetrics::ButtonLeft(400), DialogMetrics::ButtonTop(2),
                                    DialogMetrics::ButtonWidth, DialogMetrics::ButtonHeight));
}

TEST_F(FormTableTest, ALabelIsAsWideAsItsTextAndKeepsTheRowHeight) {
  const TFormControls controls = BuildForm(*FForm, Rows);
  auto* label = controls.Get<TQDLLabel>("WidthLabel");
  EXPECT_EQ(label->text(), QStringLiteral("Width:"));
  EXPECT_EQ(label->pos(), QPoint(10, 22));
  EXPECT_EQ(label->height(), DialogMetrics::RowHeight);
  // The 60 given in the table is replaced by the text's advance plus the left and right content
  // margins.
  EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + label->contentsMargins().left() +
                                label->contentsMargins().right());
  label->setText(QStringLiteral("A much longer caption:"));
  EXPECT_EQ(label->height(), DialogMetrics::RowHeight);
}

TEST_F(FormTableTest, EveryKindHasAMakerAndAFixedLabelKeepsItsWidth) {
  // Each integer from 0 to K::Area is cast to a kind, so every kind up to Area is built once on
  // its own form.
  for (int kind = 0; kind <= int(K::Area); ++kind) {
    QWidget form;
    const TFormControl row{K(kind), "Control", {4, 6, 70, 30}, "Text"};
    const TFormControls controls = BuildForm(form, {&row, 1});
    QWidget* control = controls.Find("Control");
    ASSERT_NE(control, nullptr) << "kind " << kind;
    EXPECT_EQ(control->parentWidget(), &form) << "kind " << kind;
    EXPECT_EQ(control->pos(), QPoint(4, 6)) << "kind " << kind;
    // Labels are left out of the size check since their width follows their text.
    if (K(kind) != K::Label) {
      EXPECT_EQ(control->size(), QSize(70, 30)) << "kind " << kind;
    }
  }
}

TEST_F(FormTableTest, CaptionsPassThroughTheWindowsTranslationItemByItem) {
  // clang-format off
  const TFormControl rows[] = {{K::Heading, "Title", {0, 0, 200, 18}, "Error Report"},
                               {K::TextLabel, "Text", {0, 18, 200, 40}},
                               {K::ComboBox, "UnitBox", {0, 60, 84}, "pixels\ninches"},
                               {K::Button, "SendBtn", {0, 90, 80, 23}, "Send"}};
  std::vector<std::string> asked;
  const TFormControls controls = BuildForm(*FForm, rows, [&](const std::string& Caption) {
    asked.push_back(Caption);
    return "<" + Caption + ">";
  });
  // The heading, each combo item and the button caption are asked for in table order; the text
  // label has no caption and is never asked.
  EXPECT_EQ(asked, (std::vector<std::string>{"Error Report", "pixels", "inches", "Send"}));
  auto* title = controls.Get<TQDLLabel>("Title");
  EXPECT_EQ(title->text(), QStringLiteral("<Error Report>"));
  EXPECT_TRUE(title->font().bold());
  auto* text = controls.Get<TQDLLabel>("Text");
  EXPECT_TRUE(text->wordWrap());
  // A TextLabel wraps its text from the top-left corner and, unlike a Heading, keeps the normal
  // weight.
  EXPECT_EQ(text->alignment(), Qt::AlignLeft | Qt::AlignTop);
  EXPECT_FALSE(text->font().bold());
  EXPECT_EQ(controls.Get<TQDLComboBox>("UnitBox")->itemText(1), QStringLiteral("<inches>"));
  EXPECT_EQ(controls.Get<TQDLButton>("SendBtn")->text(), QStringLiteral("<Send>"));
}

TEST_F(FormTableTest, FaultsOfATableAreNamedNotCrashed) {
  const TFormControls controls = BuildForm(*FForm, Rows);
  // Runs a call and returns the message of the std::logic_error it throws, or "no error" if it
  // returns normally.
  const auto message = [&](auto Get) {
    try {
      Get();
    } catch (const std::logic_error& Error) {
      return std::string(Error.what());
    }
    return std::string("no error");
  };
  // clang-format on
  EXPECT_NE(message([&] { controls.Get<TQDLButton>("UnitBox"); }).find("\"UnitBox\" is not a"), std::string::npos);
  EXPECT_NE(message([&] { controls.Get<TQDLButton>("NoSuchBtn"); }).find("\"NoSuchBtn\" is missing"),
            std::string::npos);
  EXPECT_EQ(controls.Find("NoSuchBtn"), nullptr);

  // clang-format off
  const TFormControl orphan[] = {{K::Label, "Orphan", {0, 0}, "x", "LaterGroup"},
                                 {K::GroupBox, "LaterGroup", {0, 0, 100, 100}}};
  QWidget form;
  // A row naming a parent that appears later in the table fails, so each parent row must come
  // before the rows placed in it.
  EXPECT_NE(message([&] { BuildForm(form, orphan); }).find("\"Orphan\" sits in \"LaterGroup\""), std::string::npos);
}

}  // namespace
}  // namespace velvorin

// clang-format on
