/*
 * Tests the global style switch and how it shows up. They cover the colour table for each style
 * type, the change messages, the application palette, how often widgets get restyled, and the
 * contrast of real widgets, measured by grabbing them into images and comparing gray levels. The
 * fixture subscribes to TStyleChangedMessage before each test and records each announced type.
 * TearDown unsubscribes, clears the system appearance query and switches back to Light, so every
 * test starts from the same state. The last test covers GuardFramework and the exception hook.
 */
#include "ui/base/Styles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QImage>
#include <QMenu>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <array>
#include <cmath>

#include "platform/ui/MessageManager.h"
#include "platform/ui/SystemAppearance.h"
#include "platform/ui/tests/TestApplication.h"
#include "ui/base/Common.h"
#include "ui/base/StyleResources.h"

namespace velvorin {
namespace {

// One row of the expected colour table: the style colour index with its ARGB value under Dark and
// under Light.
struct TStyleColorCase {
  int Index;
  TAlphaColor Dark;
  TAlphaColor Light;
};

// Every entry of the colour table in both painted styles.
constexpr std::array<TStyleColorCase, 32> StyleColorCases = {{
    {0, 0xFF292929, 0xFFFCFCFC},  {1, 0xFF474747, 0xFFCCCCCC},  {2, 0xFF1F1F1F, 0xFFBFBFBF},
    {3, 0xFF3E3E3E, 0xFFA8A8A8},  {4, 0xFF323232, 0xFFF0F0F0},  {5, 0xFFE1E1E1, 0xFF000000},
    {6, 0xFF292929, 0xFFFAFAFA},  {7, 0xFF6C6C6C, 0xFFA9A9A9},  {8, 0xFF242424, 0xFFB3B3B3},
    {9, 0xFF656565, 0xFF888888},  {10, 0xFFCCCCCC, 0xFF6C6C6C}, {11, 0xFFCCCCCC, 0xFF6C6C6C},
    {12, 0xFF6F6F6F, 0xFF535353}, {13, 0xFF6F6F6F, 0xFF535353}, {14, 0xFF343434, 0xFFFFFFFF},
    {15, 0x803C6892, 0x8073A9F0}, {16, 0xFF474747, 0xFFCCCCCC}, {17, 0xFF314960, 0xFFB7D2F6},
    {18, 0xFF2B2B2B, 0xFFE8E8E8}, {19, 0xFF262626, 0xFFD9D9D9}, {20, 0xFF292929, 0xFFE3E3E3},
    {21, 0xFF838383, 0xFF939393}, {22, 0xFF474747, 0xFFBDBDBD}, {23, 0xFF262626, 0xFFDBDBDB},
    {24, 0xFF0F64D2, 0xFF1E76E3}, {25, 0xFFADADAD, 0xFF787878}, {26, 0xFF212121, 0xFFCCCCCC},
    {27, 0xFF6C6C6C, 0xFFA9A9A9}, {28, 0xFF656565, 0xFF888888}, {29, 0xFF262626, 0xFFD1D1D1},
    {30, 0xFF161616, 0xFF939393}, {31, 0xFF474747, 0xFFFFFFFF},
}};

class StylesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    FSubscription = TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>(
        [this](const TStyleChangedMessage& M) { FMessages.push_back(M.Value); });
  }
  void TearDown() override {
    TDefaultMessageManager::Instance().Unsubscribe(FSubscription);
    SetSystemAppearanceQuery({});
    SetStyleType(TQDLFMXStyleType::Light);
  }
  std::vector<TQDLFMXStyleType> FMessages;
  // The id returned by Subscribe, which TearDown needs to unsubscribe.
  int FSubscription = 0;
};

TEST_F(StylesTest, EveryStyleColourOfDarkAndLight) {
  for (const auto& c : StyleColorCases) {
    SCOPED_TRACE(c.Index);
    // The type is switched inside the loop, so every index is read right after a switch into each
    // style.
    SetStyleType(TQDLFMXStyleType::Dark);
    EXPECT_EQ(GetStyleColor(c.Index), c.Dark);
    SetStyleType(TQDLFMXStyleType::Light);
    EXPECT_EQ(GetStyleColor(c.Index), c.Light);
  }
}

TEST_F(StylesTest, OnlyTheSelectionFrameIsHalfTransparent) {
  for (auto type : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light})
    for (int i = 0; i < StyleColor::Count; ++i)
      EXPECT_EQ(GetStyleColorOf(type, i) >> 24, i == StyleColor::SelectionFrame ? 0x80u : 0xFFu) << i;
}

TEST_F(StylesTest, MixedAndDefaultStylesPaintInBlack) {
  for (auto type : {TQDLFMXStyleType::SystemDefault, TQDLFMXStyleType::LightDark, TQDLFMXStyleType::DarkLight}) {
    SetStyleType(type);
    // The mixed types and SystemDefault give opaque black for every index.
    for (int i = 0; i < StyleColor::Count; ++i) EXPECT_EQ(GetStyleColor(i), 0xFF000000u);
  }
  SetStyleType(TQDLFMXStyleType::LightDark);
  ASSERT_NE(CurrentStyleResource(), nullptr);
  // LightDark still maps to a style resource, but SystemDefault maps to none.
  EXPECT_EQ(CurrentStyleResource()->Name, "QDLLightDarkStyle");
  SetStyleType(TQDLFMXStyleType::SystemDefault);
  EXPECT_EQ(CurrentStyleResource(), nullptr);
}

TEST_F(StylesTest, SwitchingAnnouncesOnlyAChange) {
  SetStyleType(TQDLFMXStyleType::Light);
  FMessages.clear();
  const struct {
    TQDLFMXStyleType Type;
    size_t Messages;
  } steps[] = {{TQDLFMXStyleType::Light, 0},
               {TQDLFMXStyleType::Dark, 1},
               {TQDLFMXStyleType::Dark, 1},
               {TQDLFMXStyleType::Light, 2}};
  for (const auto& step : steps) {
    SetStyleType(step.Type);
    EXPECT_EQ(FMessages.size(), step.Messages);
  }
  EXPECT_EQ(FMessages.back(), TQDLFMXStyleType::Light);
}

TEST_F(StylesTest, AppliedStyleSetsThePalette) {
  SetStyleType(TQDLFMXStyleType::Dark);
  // This 0x323232 is the Dark entry for index 4 in the table above, and 0xF0F0F0 below is its
  // Light entry.
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));
  EXPECT_EQ(GetStyleName(), "Dark");
  SetStyleType(TQDLFMXStyleType::Light);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
}

// Restyling costs passes over every widget of the program per change of style: a
// widget deep in a window is restyled as often as one at the top, not once more for
// every window or panel around it, and the base style is kept.
TEST_F(StylesTest, SwitchingRestylesEachWidgetAFixedNumberOfTimesAtAnyDepth) {
  class TCountingWidget : public QWidget {
   public:
    using QWidget::QWidget;
    int StyleChanges = 0;

   protected:
    void changeEvent(QEvent* Event) override {
      // Only StyleChange events are counted, not other change events.
      if (Event->type() == QEvent::StyleChange) ++StyleChanges;
      QWidget::changeEvent(Event);
    }
  };
  SetStyleType(TQDLFMXStyleType::Dark);
  TCountingWidget top;
  QWidget* parent = &top;
  // Six plain widgets sit between top and deep, so deep is seven levels down.
  for (int depth = 0; depth < 6; ++depth) parent = new QWidget(parent);
  auto* deep = new TCountingWidget(parent);
  top.show();
  QApplication::processEvents();
  // The base style is found as a direct QStyle child of the application style. The check below
  // confirms it stays parented there across switches.
  const QPointer<QStyle> base = QApplication::style()->findChild<QStyle*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_FALSE(base.isNull());
  for (const TQDLFMXStyleType type : {TQDLFMXStyleType::Light, TQDLFMXStyleType::Dark}) {
    top.StyleChanges = deep->StyleChanges = 0;
    SetStyleType(type);
    QApplication::processEvents();
    EXPECT_GE(top.StyleChanges, 1) << EnumName(type);
    EXPECT_EQ(deep->StyleChanges, top.StyleChanges) << EnumName(type);
    // Two style changes per switch is the most a widget may receive.
    EXPECT_LE(deep->StyleChanges, 2) << EnumName(type);
    ASSERT_FALSE(base.isNull()) << "the base style is kept";
    EXPECT_EQ(base->parent(), QApplication::style()) << "under the style sheet";
  }
}

// The combo box's arrow is drawn in the text's colour, so it reads on the box in both
// looks: some pixel of the arrow stands far from the box's own fill.
TEST_F(StylesTest, ComboBoxArrowStandsOutInBothLooks) {
  for (auto type : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SCOPED_TRACE(GetStyleName(type));
    SetStyleType(type);
    QComboBox box;
    box.addItem(QStringLiteral("Normal"));
    box.resize(120, 24);
    box.ensurePolished();
    const QImage image = box.grab().toImage();
    // The box's fill is sampled 4 px in from the left on the middle row. Only the rightmost 18
    // columns are scanned for the arrow.
    const int fill = qGray(image.pixel(4, image.height() / 2));
    int strongest = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = image.width() - 18; x < image.width(); ++x)
        strongest = std::max(strongest, std::abs(qGray(image.pixel(x, y)) - fill));
    // The arrow must differ from the fill by at least 120 of 255 gray levels.
    EXPECT_GE(strongest, 120) << "the arrow barely differs from the box";
  }
}

// An unavailable menu item reads as unavailable: its text is drawn in the disabled
// colour, far nearer the menu's fill than the text of an item one can choose.
TEST_F(StylesTest, UnavailableMenuItemsLookUnavailableInBothLooks) {
  for (auto type : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SCOPED_TRACE(GetStyleName(type));
    SetStyleType(type);
    QMenu menu;
    menu.addAction(QStringLiteral("Undo Undo Undo"));
    menu.addAction(QStringLiteral("Undo Undo Undo"))->setEnabled(false);
    menu.ensurePolished();
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    const QRect first = menu.actionGeometry(menu.actions()[0]);
    const QRect second = menu.actionGeometry(menu.actions()[1]);
    // The fill is sampled 3 px inside the first item, near its bottom, away from the text.
    const int fill = qGray(image.pixel(first.left() + 3, first.bottom() - 1));
    const auto strongest = [&](const QRect& Row) {
      int result = 0;
      for (int y = Row.top(); y <= Row.bottom(); ++y)
        for (int x = Row.left(); x <= Row.right(); ++x)
          result = std::max(result, std::abs(qGray(image.pixel(x, y)) - fill));
      return result;
    };
    // The enabled item's strongest contrast must exceed the disabled item's by 40 gray levels or
    // more.
    EXPECT_GE(strongest(first) - strongest(second), 40) << "the unavailable item is drawn like the others";
  }
}

// An unchecked check box or radio button shows where it is: its ring stands out from
// the window (a contrast ratio of at least 2 : 1) in both looks.
TEST_F(StylesTest, UncheckedIndicatorsStandOutInBothLooks) {
  const auto luminance = [](int Gray) {
    const double c = Gray / 255.0;
    // Turns a 0..255 gray value into linear light with the sRGB curve, the quantity the contrast
    // ratio below is built on.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  for (auto type : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SCOPED_TRACE(GetStyleName(type));
    SetStyleType(type);
    QCheckBox check;
    QRadioButton radio;
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{&check, &radio}) {
      button->resize(60, 20);
      button->ensurePolished();
      const QImage image = button->grab().toImage();
      // The window colour is sampled 2 px from the right edge on the middle row. Only the left 20
      // columns are scanned for the indicator.
      const double window = luminance(qGray(image.pixel(image.width() - 2, image.height() / 2)));
      // Starts at 1, the ratio of a colour against itself.
      double strongest = 1;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 20; ++x) {
          const double l = luminance(qGray(image.pixel(x, y)));
          // The ratio is (lighter + 0.05) / (darker + 0.05). For example, white on black gives
          // 1.05 / 0.05 = 21.
          strongest = std::max(strongest, (std::max(l, window) + 0.05) / (std::min(l, window) + 0.05));
        }
      EXPECT_GE(strongest, 2.0) << button->metaObject()->className() << ": the ring all but vanishes";
    }
  }
}

// A chosen radio button carries a dot, as a ticked check box carries its tick: a
// filled circle alone reads as a blot rather than as a choice.
TEST_F(StylesTest, ChosenRadioButtonsShowADot) {
  for (auto type : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SCOPED_TRACE(GetStyleName(type));
    SetStyleType(type);
    QRadioButton radio;
    radio.setChecked(true);
    radio.resize(60, 20);
    radio.ensurePolished();
    const QImage image = radio.grab().toImage();
    // The indicator is the first accent-coloured run of the middle row.
    const int y = image.height() / 2;
    const QColor accent = ToQColor(StyleElementColor("editstyle.focus", 0));
    int first = -1, last = -1;
    // In the first 24 pixels of the middle row, a pixel counts as accent when its red and blue are
    // each within 16 of the accent's.
    for (int x = 0; x < 24; ++x)
      if (std::abs(QColor(image.pixel(x, y)).blue() - accent.blue()) < 16 &&
          std::abs(QColor(image.pixel(x, y)).red() - accent.red()) < 16) {
        if (first < 0) first = x;
        last = x;
      }
    ASSERT_GE(first, 0) << "no accent-coloured indicator";
    const QColor middle = image.pixel((first + last) / 2, y);
    // The centre of the accent run must be more than 100 gray levels lighter than the accent,
    // which shows a light dot.
    EXPECT_GT(qGray(middle.rgb()) - qGray(accent.rgb()), 100) << "the chosen circle has no dot";
  }
}

TEST_F(StylesTest, MissingStyleFileKeepsTheLookAndSendsNothing) {
  SetStyleType(TQDLFMXStyleType::Light);
  FMessages.clear();
  // The resource is kept so it can be added back at the end and later tests still find it.
  TStyleResource dark = TStyleResources::Instance().Load("qdldarkstyle");
  TStyleResources::Instance().Remove("QDLDarkStyle");
  SetStyleType(TQDLFMXStyleType::Dark);
  EXPECT_EQ(GetStyleType(), TQDLFMXStyleType::Dark);
  // The type and the colour table still switch: 0xE1E1E1 is the Dark entry for index 5. But the
  // palette keeps its Light window colour and no message goes out.
  EXPECT_EQ(GetStyleColor(StyleColor::Foreground), 0xFFE1E1E1u);
  EXPECT_TRUE(FMessages.empty());
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));
  TStyleResources::Instance().Add(dark);
}

TEST_F(StylesTest, SubscriberFailureIsSwallowed) {
  SetStyleType(TQDLFMXStyleType::Light);
  const int id = TDefaultMessageManager::Instance().Subscribe<TStyleChangedMessage>(
      [](const TStyleChangedMessage&) { throw std::runtime_error("subscriber"); });
  // A subscriber that throws must not stop SetStyleType or leak out of it, and the new type still
  // takes effect.
  EXPECT_NO_THROW(SetStyleType(TQDLFMXStyleType::Dark));
  EXPECT_EQ(GetStyleType(), TQDLFMXStyleType::Dark);
  TDefaultMessageManager::Instance().Unsubscribe(id);
}

TEST_F(StylesTest, ColourSchemeToStyleType) {
  const struct {
    TColorScheme Scheme;
    std::optional<TSystemThemeKind> Desktop;
    TQDLFMXStyleType Expected;
  } cases[] = {
      {TColorScheme::Light, TSystemThemeKind::Dark, TQDLFMXStyleType::Light},
      {TColorScheme::Dark, TSystemThemeKind::Light, TQDLFMXStyleType::Dark},
      {TColorScheme::System, std::nullopt, TQDLFMXStyleType::Light},
      {TColorScheme::System, TSystemThemeKind::Unspecified, TQDLFMXStyleType::Light},
      {TColorScheme::System, TSystemThemeKind::Light, TQDLFMXStyleType::Light},
      {TColorScheme::System, TSystemThemeKind::Dark, TQDLFMXStyleType::Dark},
  };
  for (const auto& c : cases) {
    // The optional is captured by value, so the query stays valid after this iteration.
    SetSystemAppearanceQuery([d = c.Desktop] { return d; });
    EXPECT_EQ(GetStyleTypeForColorScheme(c.Scheme), c.Expected) << int(c.Scheme);
  }
}

TEST(CommonTest, ExceptionHookReceivesCaughtExceptions) {
  std::string seen;
  FrameworkExceptionHook() = [&](const std::string& Cls, const std::exception& E) { seen = Cls + ":" + E.what(); };
  // GuardFramework catches the exception and passes the class name and message to the hook. Once
  // the hook is cleared, the exception is dropped.
  GuardFramework("TQDLLabel", [] { throw std::runtime_error("paint"); });
  EXPECT_EQ(seen, "TQDLLabel:paint");
  FrameworkExceptionHook() = nullptr;
  EXPECT_NO_THROW(GuardFramework("TQDLLabel", [] { throw std::runtime_error("dropped"); }));
  EXPECT_EQ(TranslateText("Open"), "Open");
}

}  // namespace
}  // namespace velvorin
