// The brush box and selector: choosing in the open drop-down, the recent-brushes
// strip, the button columns and the common menu button, and pictures of the selector
// with its open drop-down in both styles.
#include <gtest/gtest.h>

#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QPainter>
#include <QToolButton>

#include "platform/ui/tests/TestApplication.h"
#include "ui/base/Styles.h"
#include "ui/controls/BrushComboBox.h"
#include "ui/controls/Popup.h"

namespace velvorin {
namespace {

using TPart = TQDLBrushComboBoxPart;
using TButton = TQDLPresetComboBoxButton;
using Source = TQDLPresetViewItemPreviewSource;

// Categories 1..3 with three variants each: variant N of category C is C * 10 + N.
struct TBrushes {
  std::vector<std::string> Categories{"Oils", "Pencils", "Watercolor"};
  std::vector<std::string> Variants{"Round", "Flat", "Fan"};
  // Counts OnChanged calls from the selector. SetUp resets it after its initial selection.
  int Changes = 0;
  // Every button click in order, paired with the part whose handler received it.
  std::vector<std::pair<TPart, TButton>> Clicks;

  // Turns the plain integers used here into view identifiers and back. This lets a value like 23
  // read as category 2, variant 3.
  static TQDLPresetViewItemID Id(int Value) { return PresetViewItemIDFromInteger(Value); }
  static QImage Picture(int Value, QSize Size) {
    QImage image(Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xDB, 0xDB, 0xDB));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Hue and pen width derive from the value. For example, 12 gives hue 444 % 360 = 84 and width
    // 2 + 12 % 4 = 2.
    p.setPen(QPen(QColor::fromHsv((Value * 37) % 360, 170, 130), 2 + Value % 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, Size.height() * 0.7), QPointF(Size.width() - 4, Size.height() * 0.3));
    return image;
  }

  // Installs the same callbacks on the category and variant events, differing only by part. It
  // then sets up the history strip and the box's face preview.
  void Feed(TQDLBrushComboBox& Box) {
    auto feed = [this, &Box](TPart Part, TQDLBrushComboBoxViewEvents& E) {
      E.OnGetItemsCount = [this, Part] { return int(Part == TPart::Category ? Categories.size() : Variants.size()); };
      E.OnCreateItem = [&Box, Part](int Index, TQDLPresetViewItemID& ID) {
        // Categories are numbered 1..n. Variants are the box's current category times ten plus
        // 1..n, so with category 3 chosen they are 31, 32 and 33.
        ID = Part == TPart::Category ? Id(Index + 1)
                                     : Id(PresetViewItemIDToInteger(Box.Selected(TPart::Category)) * 10 + Index + 1);
      };
      E.OnUpdateItem = [this, Part](TQDLPresetViewItem* Item) {
        const int value = PresetViewItemIDToInteger(Item->ID);
        // A category value less one indexes Categories. A variant uses only its last digit, so 32
        // shows Variants[1].
        Item->setText(QString::fromStdString(Part == TPart::Category ? Categories[size_t(value - 1)]
                                                                     : Variants[size_t(value % 10 - 1)]));
      };
      E.OnGetItemPreview = [](TQDLPresetViewItem* Item, Source, QSize& Size) {
        // The size is set here and the picture is drawn at it, whatever size the view asked for.
        Size = QSize(48, 24);
        return Picture(PresetViewItemIDToInteger(Item->ID), Size);
      };
      E.OnButtonClick = [this, Part](TQDLBrushComboBox*, TButton Button) { Clicks.emplace_back(Part, Button); };
    };
    feed(TPart::Category, Box.CategoryEvents);
    feed(TPart::Variant, Box.VariantEvents);
    Box.HistoryEvents.OnGetItemsCount = [] { return 3; };
    // The three recent entries are 21, 22 and 99.
    Box.HistoryEvents.OnCreateItem = [](int Index, TQDLPresetViewItemID& ID) { ID = Id(Index == 2 ? 99 : 21 + Index); };
    Box.HistoryEvents.OnGetItemPreview = [](TQDLPresetHistoryItem* Item, QSize& Size) {
      // An empty requested size falls back to 22×22. A given size is kept.
      if (Size.isEmpty()) Size = QSize(22, 22);
      return Picture(PresetViewItemIDToInteger(Item->ID), Size);
    };
    // The third thumbnail (99) stands for a brush that no longer exists.
    Box.HistoryEvents.OnGetViewItem = [](TQDLPresetHistoryItem* Item, TQDLPresetViewItemID& C,
                                         TQDLPresetViewItemID& V) {
      const int value = PresetViewItemIDToInteger(Item->ID);
      // Returning without writing C and V leaves them as the box passed them. The recent-brush
      // test expects this to change nothing.
      if (value == 99) return;
      // Integer division recovers the category: 22 / 10 gives 2.
      C = Id(value / 10);
      V = Item->ID;
    };
    Box.OnGetPreview = [&Box](TQDLBrushComboBox*, QSizeF Size) {
      // The face picture follows the variant selected on the box.
      return Picture(PresetViewItemIDToInteger(Box.Selected(TPart::Variant)), Size.toSize());
    };
  }
};

class BrushSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // The selector owns the combo box reached through Box(). It is held in a unique_ptr so
    // TearDown can close the drop-down before destroying it.
    Owner = std::make_unique<TQDLBrushSelector>();
    Brushes.Feed(*Box());
    // Callbacks go in before the initial selection so text can be produced for it.
    Selector().OnChanged = [this](TQDLBrushSelector*) { ++Brushes.Changes; };
    Selector().OnUpdateText = [this](QString& Category, QString& Variant) {
      const int c = PresetViewItemIDToInteger(Selector().Selected(TPart::Category));
      const int v = PresetViewItemIDToInteger(Selector().Selected(TPart::Variant));
      // An id of 0 or less maps to an empty string instead of indexing the lists.
      Category = c > 0 ? QString::fromStdString(Brushes.Categories[size_t(c - 1)]) : QString();
      Variant = v > 0 ? QString::fromStdString(Brushes.Variants[size_t(v % 10 - 1)]) : QString();
    };
    Selector().SetSelected(TPart::Category, TBrushes::Id(1));
    // Category 1 with variant 12 gives the starting texts Oils and Flat (Variants[12 % 10 - 1]).
    Selector().SetSelected(TPart::Variant, TBrushes::Id(12));
    // Reset so each test counts only the changes it makes itself.
    Brushes.Changes = 0;
    Selector().resize(160, 28);
    Selector().show();
  }
  void TearDown() override {
    // Closes the drop-down while the selector that owns it still exists.
    Box()->CloseDropDown();
    Owner.reset();
  }
  TQDLBrushComboBox* Box() { return Selector().ComboBox(); }
  TQDLBrushSelector& Selector() { return *Owner; }
  TQDLPresetView* View(TPart Part) { return Box()->View(Part); }
  // Lists the integer ids of the items currently built in a part's view, in view order.
  std::vector<int> Shown(TPart Part) {
    std::vector<int> items;
    for (int i = 0; i < View(Part)->ItemCount(); ++i) items.push_back(PresetViewItemIDToInteger(View(Part)->Item(i)->ID));
    return items;
  }

  TBrushes Brushes;
  std::unique_ptr<TQDLBrushSelector> Owner;
};

TEST_F(BrushSelectorTest, ChoosingInTheOpenDropDownChangesOnceAndRebuildsTheVariants) {
  EXPECT_EQ(Selector().CategoryText(), "Oils");
  EXPECT_EQ(Selector().VariantText(), "Flat");
  // Opening builds both lists through the callbacks and selects the current variant, 12.
  Box()->DropDown();
  ASSERT_TRUE(Box()->DropDownOpen());
  EXPECT_EQ(Shown(TPart::Category), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Shown(TPart::Variant), (std::vector<int>{11, 12, 13}));
  EXPECT_EQ(View(TPart::Variant)->GetSelectedID(), TBrushes::Id(12));

  View(TPart::Variant)->SelectItem(TBrushes::Id(13));
  // One selection in the view makes exactly one change, and the text is rebuilt through
  // OnUpdateText.
  EXPECT_EQ(Brushes.Changes, 1);
  EXPECT_EQ(Selector().VariantText(), "Fan");
  EXPECT_FALSE(Box()->grab().isNull());

  // Another category: the variant list follows while the drop-down stays open.
  View(TPart::Category)->SelectItem(TBrushes::Id(3));
  EXPECT_EQ(Brushes.Changes, 2);
  EXPECT_TRUE(Box()->DropDownOpen());
  EXPECT_EQ(Shown(TPart::Variant), (std::vector<int>{31, 32, 33}));
  EXPECT_EQ(Selector().CategoryText(), "Watercolor");

  // Setting the current identifier again changes nothing.
  Selector().SetSelected(TPart::Category, TBrushes::Id(3));
  EXPECT_EQ(Brushes.Changes, 2);
  Box()->CloseDropDown();
  EXPECT_EQ(View(TPart::Variant)->ItemCount(), 0) << "the lists are built at each opening";
}

// A variant picked with the mouse closes the drop-down, so the next press on a document
// paints; a category picked leaves it open for the variant.
TEST_F(BrushSelectorTest, PickingAVariantClosesTheDropDown) {
  Box()->DropDown();
  QApplication::processEvents();
  // Sends a real press and release to the viewport at the centre of the item's rectangle, as a
  // mouse click would, instead of calling SelectItem.
  auto click = [](TQDLPresetView* View, int Index) {
    const QPoint at = View->visualItemRect(View->Item(Index)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(at), View->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(View->viewport(), &event);
    }
  };
  // Index 1 of the category view is category 2. Index 2 of its rebuilt variants is then 23.
  click(View(TPart::Category), 1);
  EXPECT_TRUE(Box()->DropDownOpen()) << "a category is no brush yet";
  EXPECT_EQ(Selector().Selected(TPart::Category), TBrushes::Id(2));
  click(View(TPart::Variant), 2);
  EXPECT_FALSE(Box()->DropDownOpen());
  EXPECT_EQ(Selector().Selected(TPart::Variant), TBrushes::Id(23));
}

// However long the category list, it opens from its top with the chosen category in
// view.
TEST_F(BrushSelectorTest, TheCategoryListOpensWithTheChosenCategoryInView) {
  Brushes.Categories.clear();
  // Nine categories in a drop-down 200 high, so the later ones can fall outside the view.
  for (int i = 1; i <= 9; ++i) Brushes.Categories.push_back("Category " + std::to_string(i));
  Box()->SetDropDownSize(QSizeF(400, 200));
  for (int chosen : {2, 9, 1}) {
    Selector().SetSelected(TPart::Category, TBrushes::Id(chosen));
    Box()->DropDown();
    // Several event rounds let the view lay out and scroll before its geometry is read.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    TQDLPresetView* view = View(TPart::Category);
    const QRect item = view->visualItemRect(view->GetSelectedItem());
    EXPECT_TRUE(view->viewport()->rect().contains(item)) << "category " << chosen;
    // For the first two categories the list must also stay at its top. For category 9 it need only
    // bring the item into view.
    if (chosen <= 2) EXPECT_EQ(view->verticalScrollBar()->value(), 0) << "the first categories show";
    Box()->CloseDropDown();
  }
}

TEST_F(BrushSelectorTest, ARecentBrushSelectsItsCategoryAndVariantUnlessItIsGone) {
  // History on with a caption. The strip then takes its three entries from HistoryEvents.
  Box()->SetHistory({true, QStringLiteral("Recent:")});
  Box()->DropDown();
  TQDLPresetHistory* strip = Box()->HistoryStrip();
  ASSERT_FALSE(strip->isHidden());
  ASSERT_EQ(strip->ItemCount(), 3);
  // Item 2 is the 99 entry, which OnGetViewItem leaves unresolved.
  strip->OnItemClick(strip->Item(2));
  EXPECT_EQ(Brushes.Changes, 0) << "an unresolved recent brush changes nothing";
  strip->OnItemClick(strip->Item(1));  // variant 22 of category 2
  EXPECT_EQ(Selector().Selected(TPart::Category), TBrushes::Id(2));
  EXPECT_EQ(Selector().Selected(TPart::Variant), TBrushes::Id(22));
  EXPECT_EQ(Brushes.Changes, 2) << "once for each part that changed";
  // The open variant view moves its selection to follow the recent brush.
  EXPECT_EQ(View(TPart::Variant)->GetSelectedID(), TBrushes::Id(22));
}

TEST_F(BrushSelectorTest, ButtonColumnsAndTheCommonMenu) {
  TQDLPresetComboBoxButtonInfo menuOnly;
  menuOnly.Visible = TQDLPresetComboBoxButtons{TButton::Menu};
  TQDLPresetComboBoxButtonInfo arrows;
  arrows.Visible = TQDLPresetComboBoxButtons{TButton::Menu, TButton::Up, TButton::Down};
  Box()->SetButtons(TPart::Category, menuOnly);
  Box()->SetButtons(TPart::Variant, arrows);
  Box()->SetHistory({true, {}});
  Box()->DropDown();
  // With history on and menu buttons set, the common menu is in use and takes over each column's
  // menu button.
  ASSERT_TRUE(Box()->CommonMenuInUse());
  EXPECT_TRUE(Box()->ButtonColumn(TPart::Category)->isHidden()) << "it held only a menu";
  EXPECT_FALSE(Box()->ButtonColumn(TPart::Variant)->isHidden());
  EXPECT_TRUE(Box()->Button(TPart::Variant, TButton::Menu)->isHidden());
  EXPECT_FALSE(Box()->Button(TPart::Variant, TButton::Up)->isHidden());
  EXPECT_FALSE(Box()->CommonMenuButton()->isHidden());
  Box()->CommonMenuButton()->click();
  Box()->Button(TPart::Variant, TButton::Down)->click();
  // The common menu button reports as the variant part's Menu, since that column keeps other
  // buttons.
  EXPECT_EQ(Brushes.Clicks, (std::vector<std::pair<TPart, TButton>>{{TPart::Variant, TButton::Menu},
                                                                     {TPart::Variant, TButton::Down}}));

  // Without the common menu each column keeps its own.
  Box()->SetCommonMenu(false);
  EXPECT_FALSE(Box()->ButtonColumn(TPart::Category)->isHidden());
  EXPECT_FALSE(Box()->Button(TPart::Category, TButton::Menu)->isHidden());
  EXPECT_TRUE(Box()->CommonMenuButton()->isHidden());
  Box()->Button(TPart::Category, TButton::Menu)->click();
  EXPECT_EQ(Brushes.Clicks.back(), std::make_pair(TPart::Category, TButton::Menu));

  // Without buttons both columns go and the top area with the strip hidden.
  Box()->SetButtons(TPart::Category, {});
  Box()->SetButtons(TPart::Variant, {});
  Box()->SetHistory({false, {}});
  EXPECT_TRUE(Box()->ButtonColumn(TPart::Category)->isHidden());
  EXPECT_TRUE(Box()->ButtonColumn(TPart::Variant)->isHidden());
  EXPECT_TRUE(Box()->TopArea()->isHidden());
}

TEST_F(BrushSelectorTest, TheDropDownKeepsADraggedSize) {
  Box()->SetDropDownSize(QSizeF(520, 330));
  Box()->DropDown();
  EXPECT_EQ(Box()->DropDownWindow()->size(), QSize(520, 330));
  Box()->CloseDropDown();
  Box()->SetDropDownSize(QSizeF(10, 10));
  // A stored size is used at the next opening. A smaller request is raised to the 340×160 minimum.
  EXPECT_EQ(Box()->DropDownWindow()->size(), QSize(340, 160)) << "never below the minimum";
}

class BrushSelectorGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {};

TEST_P(BrushSelectorGalleryTest, KeepsPicturesOfTheSelectorAndItsDropDown) {
  testing::TestApplication();
  // The style is global, so it is reset to Light at the end for the tests that follow.
  SetStyleType(GetParam());
  TBrushes brushes;
  QWidget page;
  page.setAutoFillBackground(true);
  page.resize(240, 44);
  TQDLBrushSelector selector(&page);
  selector.setGeometry(8, 8, 200, 28);
  brushes.Feed(*selector.ComboBox());
  // Fixed names replace the TBrushes lookup, so the picture does not depend on Variants.
  selector.OnUpdateText = [&](QString& Category, QString& Variant) {
    Category = QStringLiteral("Watercolor");
    Variant = QStringLiteral("Round Wash");
  };
  selector.SetSelected(TPart::Category, TBrushes::Id(3));
  selector.SetSelected(TPart::Variant, TBrushes::Id(31));
  TQDLPresetComboBoxButtonInfo buttons;
  buttons.Visible = TQDLPresetComboBoxButtons{TButton::Menu, TButton::Up, TButton::Down};
  selector.ComboBox()->SetButtons(TPart::Variant, buttons);
  selector.ComboBox()->SetHistory({true, QStringLiteral("Recent:")});
  page.show();
  selector.ComboBox()->DropDown();
  QCoreApplication::processEvents();
  // VELVORIN_ARTIFACT_DIR is a string macro supplied to the build. mkpath creates the folder if it
  // does not exist yet.
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  // The style is part of each file name, so the dark and light runs keep separate pictures.
  EXPECT_TRUE(page.grab().save(folder + QStringLiteral("/brush-selector-%1.png").arg(style)));
  EXPECT_TRUE(selector.ComboBox()->DropDownWindow()->grab().save(
      folder + QStringLiteral("/brush-selector-dropdown-%1.png").arg(style)));
  selector.ComboBox()->CloseDropDown();
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, BrushSelectorGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin
