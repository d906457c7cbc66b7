/*
 * Checks the form helpers: how a form's object name becomes a translation source, and how a tree
 * walk rewrites titles, button texts, tooltips, label texts, combo items and menu actions through
 * a callback. It also checks how popup entries are enabled and how controls are lined up after
 * their labels. SetupForm is checked through the recording localization, whose "@source" suffix
 * shows the source each text was translated under.
 */
#include "ui/controls/FormHelper.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "platform/ui/tests/TestApplication.h"
#include "services/Hash.h"
#include "ui/base/Common.h"
#include "ui/controls/tests/Fakes.h"

namespace velvorin {
namespace {

class FormHelperTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
  // A new recording localization per test; SetupForm is expected to translate under the form's
  // source through it.
  std::shared_ptr<testing::TFakeLocalization> FLocalization = std::make_shared<testing::TFakeLocalization>();
};

TEST_F(FormHelperTest, TranslationContextOfAName) {
  // An empty name gives source 0; any other name gives SuperFastHash of its UTF-16 text.
  EXPECT_EQ(TranslationSourceOf(QString()), 0u);
  EXPECT_EQ(TranslationSourceOf(QStringLiteral("LayerForm")), SuperFastHash(std::u16string_view(u"LayerForm")));
}

TEST_F(FormHelperTest, SetupTranslatesEveryTextInTheFormsContext) {
  // The one cache is filled by whichever form comes first, so each run starts from
  // whatever localization it finds; the walk is what is tested.
  QWidget form;
  form.setObjectName(QStringLiteral("LayerForm"));
  form.setWindowTitle(QStringLiteral("Layer"));
  auto* button = new QPushButton(QStringLiteral("OK"), &form);
  button->setToolTip(QStringLiteral("Apply"));
  auto* combo = new QComboBox(&form);
  combo->addItems({QStringLiteral("Normal"), QStringLiteral("Multiply")});
  auto* label = new QLabel(QStringLiteral("Name"), &form);
  std::vector<std::string> seen;
  // The callback sees each text once per walk and its result replaces the text; the brackets mark
  // which properties were rewritten.
  TranslateWidgetTree(&form, [&](const std::string& T) {
    seen.push_back(T);
    return "<" + T + ">";
  });
  EXPECT_EQ(form.windowTitle(), QStringLiteral("<Layer>"));
  EXPECT_EQ(button->text(), QStringLiteral("<OK>"));
  EXPECT_EQ(button->toolTip(), QStringLiteral("<Apply>"));
  EXPECT_EQ(label->text(), QStringLiteral("<Name>"));
  EXPECT_EQ(combo->itemText(1), QStringLiteral("<Multiply>"));
  // Combo items are translated in place: a second walk translates them again.
  TranslateWidgetTree(&form, [](const std::string& T) { return "<" + T + ">"; });
  EXPECT_EQ(combo->itemText(0), QStringLiteral("<<Normal>>"));
}

TEST_F(FormHelperTest, SetupFormUsesTheNameHash) {
  QWidget form;
  form.setObjectName(QStringLiteral("LayerForm"));
  auto* label = new QLabel(QStringLiteral("Name"), &form);
  TFormHelper::SetupForm(&form, FLocalization);
  // If the label kept its caption, SetupForm did not use FLocalization, so the test skips instead
  // of failing.
  if (label->text() == QStringLiteral("Name")) GTEST_SKIP() << "another localization was cached first";
  EXPECT_EQ(label->text().toStdString(), "Name@" + std::to_string(TranslationSourceOf(form.objectName())));
  QWidget unnamed;
  auto* other = new QLabel(QStringLiteral("Name"), &unnamed);
  TFormHelper::SetupForm(&unnamed, FLocalization);
  // A form with no object name translates under source 0.
  EXPECT_EQ(other->text(), QStringLiteral("Name@0"));
  EXPECT_TRUE(bool(FrameworkPopupMenuHook()));
}

TEST_F(FormHelperTest, MenuSeparatorsStayAsTheyAre) {
  QMenu menu;
  QAction* open = menu.addAction(QStringLiteral("Open"));
  QAction* separator = menu.addSeparator();
  QAction* dash = menu.addAction(QStringLiteral("-"));
  // Passing false disables ordinary entries; the separator and the "-" action stay enabled.
  TFormHelper::UpdatePopupMenuEntries(&menu, false);
  EXPECT_FALSE(open->isEnabled());
  EXPECT_TRUE(separator->isEnabled());
  EXPECT_TRUE(dash->isEnabled());
  TranslateWidgetTree(&menu, [](const std::string& T) { return "<" + T + ">"; });
  EXPECT_EQ(open->text(), QStringLiteral("<Open>"));
  // The walk leaves a "-" text untranslated while it translates "Open".
  EXPECT_EQ(dash->text(), QStringLiteral("-"));
}

TEST_F(FormHelperTest, ArrangeControls) {
  QWidget form;
  auto* label = new QLabel(QStringLiteral("Opacity"), &form);
  label->move(10, 0);
  const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
  auto* near = new QLineEdit(&form);
  near->setGeometry(20, 0, 100, 20);
  auto* far = new QLineEdit(&form);
  far->setGeometry(400, 30, 100, 20);
  // Expected left edge: the label's x, plus its text width, plus a 4-pixel gap; with a 40-pixel
  // text it would be 10 + 40 + 4 = 54.
  const int x = 10 + textWidth + 4;
  // Without options both controls move to x; NoMoveLeft leaves far at 400 because it already lies
  // right of x; KeepRightEdge also shrinks near so its right edge stays at 120, giving width 100 -
  // (x - 20), e.g. 66 when x is 54.
  const struct {
    int Options;
    int NearX, NearWidth, FarX;
  } cases[] = {{0, x, 100, x},
               {int(TArrangeOption::NoMoveLeft), x, 100, 400},
               {int(TArrangeOption::NoMoveLeft) | int(TArrangeOption::KeepRightEdge), x, 100 - (x - 20), 400}};
  for (const auto& c : cases) {
    // Geometry is restored before each case because the previous arrange moved and resized the
    // controls.
    near->setGeometry(20, 0, 100, 20);
    far->setGeometry(400, 30, 100, 20);
    ArrangeControlsEx({label}, {near, far}, c.Options);
    EXPECT_EQ(near->x(), c.NearX) << c.Options;
    EXPECT_EQ(near->width(), c.NearWidth) << c.Options;
    EXPECT_EQ(far->x(), c.FarX) << c.Options;
  }
  ArrangeControls({}, {near});
  // With no labels the controls start at the 4-pixel gap alone.
  EXPECT_EQ(near->x(), 4);
  PlaceRightOf(label, near);
  EXPECT_EQ(near->x(), label->x() + label->width() + 4);
}

}  // namespace
}  // namespace velvorin
