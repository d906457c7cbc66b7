// The preset view, the preset box and the history, driven through their owner events
// as a library owner drives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "platform/Thread.h"

#include "platform/ui/tests/TestApplication.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/PresetHistory.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

using Source = TQDLPresetViewItemPreviewSource;

// A library of named presets with a picture each; counts what the controls ask.
struct TFakeLibrary {
  // The identifiers 11..14 differ from the row numbers, so the tests can tell an identifier from a
  // position.
  std::vector<std::pair<int, QString>> Items{{11, "Round"}, {12, "Flat"}, {13, "Chalk"}, {14, "Oil"}};
  // Reading an absent source from the map yields 0, so counts start at zero without any set-up.
  std::map<Source, int> PreviewRequests;
  int Changes = 0;

  QImage Picture(int Id, QSize Size) const {
    QImage image(Size, QImage::Format_ARGB32);
    // Each picture is one flat fill with a hue taken from the identifier (id 14 gives 658 % 360 =
    // 298), so any one pixel shows which preset it is.
    image.fill(QColor::fromHsv((Id * 47) % 360, 200, 220));
    return image;
  }

  // The handlers capture this, so the library must outlive every call the view makes to them.
  void Attach(TQDLPresetView& View) {
    View.OnGetItemsCount = [this] { return int(Items.size()); };
    View.OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
      // Items is indexed by position, and the identifier comes from the pair.
      ID = PresetViewItemIDFromInteger(Items[size_t(Index)].first);
    };
    View.OnUpdateItem = [this](TQDLPresetViewItem* Item) {
      // An identifier not in Items leaves the caption as it is.
      for (const auto& [id, name] : Items)
        if (PresetViewItemIDFromInteger(id) == Item->ID) Item->setText(name);
    };
    View.OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source S, QSize& Size) {
      ++PreviewRequests[S];
      Size = S == Source::SmallPreview ? QSize(22, 22) : QSize(100, 30);
      return Picture(PresetViewItemIDToInteger(Item->ID), Size);
    };
    // Counts every change the view reports, used to tell clicks and selections apart from silent
    // updates.
    View.OnChange = [this](TQDLPresetView*) { ++Changes; };
  }
};

class PresetControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
};

TEST_F(PresetControlsTest, IdentifiersCarryNumbersAndText) {
  // Negative numbers come back unchanged.
  const TQDLPresetViewItemID id = PresetViewItemIDFromInteger(-7);
  EXPECT_EQ(PresetViewItemIDToInteger(id), -7);
  EXPECT_FALSE(IsEmptyPresetViewItemID(id));
  // A default-made identifier is the empty one.
  EXPECT_TRUE(IsEmptyPresetViewItemID({}));
  // The integer fills the first group as eight hex digits, and every other group stays zero.
  EXPECT_EQ(PresetViewItemIDToString(PresetViewItemIDFromInteger(0x1A2B)), "{00001A2B-0000-0000-0000-000000000000}");
  TQDLPresetViewItemID other = id;
  // Changing only the last byte must already make the two unequal.
  other.D4[7] = 1;  // every one of the 128 bits counts
  EXPECT_FALSE(other == id);
}

TEST_F(PresetControlsTest, ViewBuildsItemsFromItsOwner) {
  TQDLPresetView view;
  view.BuildItems();
  EXPECT_EQ(view.ItemCount(), 0);  // no count event, no items

  TFakeLibrary library;
  library.Attach(view);
  view.BuildItems();
  ASSERT_EQ(view.ItemCount(), 4);
  EXPECT_EQ(view.Item(1)->text(), QStringLiteral("Flat"));
  EXPECT_EQ(view.Item(1)->Preview(Source::SmallPreview).Size, QSize(22, 22));
  // Lookup goes by identifier, not by row: 13 is Chalk in row 2, and 99 is not in the library at
  // all.
  EXPECT_EQ(view.GetItem(PresetViewItemIDFromInteger(13)), view.Item(2));
  EXPECT_EQ(view.GetItem(PresetViewItemIDFromInteger(99)), nullptr);

  // Without identifiers every item has the empty one, and the first is found.
  view.OnCreateItem = nullptr;
  view.BuildItems();
  EXPECT_EQ(view.GetItem({}), view.Item(0));
}

TEST_F(PresetControlsTest, OnlyTheDetailedStyleAsksForBigPreviews) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  for (auto style : {TQDLPresetViewStyle::Icons, TQDLPresetViewStyle::List}) {
    view.SetStyle(style);
    library.PreviewRequests.clear();
    view.BuildItems();
    // The message names the style, because both styles share one check.
    EXPECT_EQ(library.PreviewRequests[Source::SmallPreview], 4) << EnumName(style);
    EXPECT_EQ(library.PreviewRequests[Source::BigPreview], 0) << EnumName(style);
  }
  library.PreviewRequests.clear();
  view.SetStyle(TQDLPresetViewStyle::Detailed);  // switching updates the items
  // Switching to Detailed alone asks once for each of the four big previews.
  EXPECT_EQ(library.PreviewRequests[Source::BigPreview], 4);
  EXPECT_EQ(view.Item(0)->Preview(Source::BigPreview).Size, QSize(100, 30));
  // Detailed rows are 48 high.
  EXPECT_EQ(view.ItemHeight(), 48);
}

TEST_F(PresetControlsTest, UpdateWithoutOptionsOrItemDoesNothing) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  view.BuildItems();
  library.PreviewRequests.clear();
  view.Item(0)->setText(QStringLiteral("changed"));
  // Empty options, a null item and an unknown identifier must each do nothing; the caption
  // "changed" surviving shows no update ran.
  view.UpdateItem(view.Item(0), {});
  view.UpdateItem(nullptr, PresetViewUpdateAll);
  view.UpdateItem(PresetViewItemIDFromInteger(99), PresetViewUpdateAll);
  EXPECT_EQ(view.Item(0)->text(), QStringLiteral("changed"));
  EXPECT_TRUE(library.PreviewRequests.empty());
  // Properties alone brings the caption back through OnUpdateItem and asks for no preview.
  view.UpdateItem(PresetViewItemIDFromInteger(11), {TQDLPresetViewUpdateOption::Properties});
  EXPECT_EQ(view.Item(0)->text(), QStringLiteral("Round"));
  EXPECT_TRUE(library.PreviewRequests.empty());
}

TEST_F(PresetControlsTest, PreviewSlotsKeepTheirSizeUntilANewOneArrives) {
  TQDLPresetViewItem item(PresetViewItemIDFromInteger(1));
  // A slot with neither picture nor size reports width 0.
  EXPECT_EQ(item.PreviewWidth(Source::SmallPreview), 0);
  QImage picture(40, 20, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  item.SetPreview({0, 0}, &picture, Source::SmallPreview);
  EXPECT_EQ(item.PreviewWidth(Source::SmallPreview), 40);  // the picture's width while no size is stored
  item.SetPreview({22, 22}, nullptr, Source::SmallPreview);
  EXPECT_EQ(item.PreviewWidth(Source::SmallPreview), 22);
  EXPECT_EQ(item.Preview(Source::SmallPreview).Bitmap.size(), QSize(40, 20));  // no bitmap keeps the old one
  EXPECT_TRUE(item.Preview(Source::BigPreview).Bitmap.isNull());
}

// Selection is checked by identifier through plain selection, repeats, unknown identifiers and
// rebuilds of a changed library.
TEST_F(PresetControlsTest, SelectionIsKeptByIdentifier) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  view.BuildItems();
  EXPECT_TRUE(IsEmptyPresetViewItemID(view.GetSelectedID()));
  view.SelectItem(PresetViewItemIDFromInteger(13));
  // SelectItem reports a change, as a click does.
  EXPECT_EQ(library.Changes, 1);  // selecting acts like a click
  EXPECT_EQ(view.GetSelectedID(), PresetViewItemIDFromInteger(13));
  view.SelectItem(PresetViewItemIDFromInteger(13));
  EXPECT_EQ(library.Changes, 1);  // already selected
  // An unknown identifier keeps the current selection.
  view.SelectItem(PresetViewItemIDFromInteger(99));
  EXPECT_EQ(view.GetSelectedID(), PresetViewItemIDFromInteger(13));

  // The library gains an item in front: the rebuilt list keeps Chalk selected.
  library.Items.insert(library.Items.begin(), {10, QStringLiteral("Pencil")});
  // Chalk moves from row 2 to row 3, and the rebuild finds it again by its identifier.
  view.RebuildItems();
  EXPECT_EQ(view.GetSelectedID(), PresetViewItemIDFromInteger(13));
  EXPECT_EQ(view.GetSelectedItem(), view.Item(3));
  // Gone from the library: no selection after the rebuild.
  library.Items.erase(library.Items.begin() + 3);
  view.RebuildItems();
  EXPECT_EQ(view.GetSelectedItem(), nullptr);
}

TEST_F(PresetControlsTest, ClickingAnItemSelectsIt) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  int clicks = 0;
  view.OnItemClick = [&](TQDLPresetViewItem* Item) {
    ++clicks;
    EXPECT_EQ(Item->ID, PresetViewItemIDFromInteger(12));
  };
  view.resize(200, 150);
  view.show();
  view.BuildItems();
  QApplication::processEvents();
  // The centre of the second row, which is Flat, identifier 12.
  const QPoint inSecondRow = view.visualItemRect(view.Item(1)).center();
  // The events go to the viewport, where the item view takes its mouse input.
  testing::SendMouse(view.viewport(), QEvent::MouseButtonPress, inSecondRow, Qt::LeftButton, Qt::LeftButton);
  testing::SendMouse(view.viewport(), QEvent::MouseButtonRelease, inSecondRow, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(view.GetSelectedID(), PresetViewItemIDFromInteger(12));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(library.Changes, 1);
}

TEST_F(PresetControlsTest, ItemHeightsFollowTheStyle) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  view.resize(200, 300);
  view.show();
  view.BuildItems();
  QApplication::processEvents();
  const struct {
    TQDLPresetViewStyle Style;
    QSize Cell;
  } cases[] = {{TQDLPresetViewStyle::List, {0, 30}}, {TQDLPresetViewStyle::Detailed, {0, 48}},
               {TQDLPresetViewStyle::Icons, {30, 30}}};
  for (const auto& c : cases) {
    view.SetStyle(c.Style);
    QApplication::processEvents();
    const QRect first = view.visualItemRect(view.Item(0));
    const QRect second = view.visualItemRect(view.Item(1));
    EXPECT_EQ(first.height(), c.Cell.height()) << EnumName(c.Style);
    if (c.Style == TQDLPresetViewStyle::Icons) {
      EXPECT_EQ(second.left() - first.left(), 30);  // a grid of 30 x 30 cells
      EXPECT_EQ(second.top(), first.top());
    } else {
      EXPECT_EQ(second.top() - first.top(), c.Cell.height());
      // Allowing one pixel less than the viewport's width, rows must span the whole list.
      EXPECT_GE(first.width(), view.viewport()->width() - 1);  // rows span the list
    }
  }
}

TEST_F(PresetControlsTest, AFailingOwnerDoesNotBreakTheView) {
  TQDLPresetView view;
  TFakeLibrary library;
  library.Attach(view);
  // The preview handler throws on every item; the build must still make all four items, just
  // without bitmaps.
  view.OnGetItemPreview = [](TQDLPresetViewItem*, Source, QSize&) -> QImage { throw std::runtime_error("broken preview"); };
  EXPECT_NO_THROW(view.BuildItems());
  EXPECT_EQ(view.ItemCount(), 4);
  EXPECT_TRUE(view.Item(0)->Preview(Source::SmallPreview).Bitmap.isNull());
}

// Wires a box to a fake library and counts each box event, so each test only adds the steps it
// checks.
struct TBoxFixture {
  TQDLPresetComboBox Box;
  TFakeLibrary Library;
  int Changed = 0, Shown = 0, Closed = 0;
  std::vector<TQDLPresetComboBoxButton> Clicked;

  TBoxFixture() {
    Box.OnGetItemsCount = [this] { return int(Library.Items.size()); };
    Box.OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
      ID = PresetViewItemIDFromInteger(Library.Items[size_t(Index)].first);
    };
    Box.OnUpdateItem = [this](TQDLPresetViewItem* Item) {
      for (const auto& [id, name] : Library.Items)
        if (PresetViewItemIDFromInteger(id) == Item->ID) Item->setText(name);
    };
    Box.OnGetItemPreview = [this](TQDLPresetViewItem* Item, Source, QSize& Size) {
      Size = {22, 22};
      return Library.Picture(PresetViewItemIDToInteger(Item->ID), Size);
    };
    Box.OnGetPreview = [this](TQDLPresetComboBox* Sender, QSizeF Size) {
      // The box preview is drawn for whatever identifier the box currently holds.
      return Library.Picture(PresetViewItemIDToInteger(Sender->Selected()), Size.toSize());
    };
    Box.OnChanged = [this](TQDLPresetComboBox*) { ++Changed; };
    Box.OnShowDropDown = [this](TQDLPresetComboBox*) { ++Shown; };
    Box.OnCloseDropDown = [this](TQDLPresetComboBox*) { ++Closed; };
    Box.OnButtonClick = [this](TQDLPresetComboBox*, TQDLPresetComboBoxButton B) { Clicked.push_back(B); };
    Box.resize(120, 30);
    Box.show();
    // The box is shown and events served so it has its final geometry before any click.
    QApplication::processEvents();
  }
  void Click(QPoint At) {
    testing::SendMouse(&Box, QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton);
    testing::SendMouse(&Box, QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton);
    // Serving events after the click lets a drop-down that the click opened or closed settle
    // before the test checks it.
    QApplication::processEvents();
  }
};

TEST_F(PresetControlsTest, ComboBoxOpensItsListAndTakesTheChoice) {
  TBoxFixture f;
  f.Box.SetSelected(PresetViewItemIDFromInteger(12));
  // The first selection reports a change.
  EXPECT_EQ(f.Changed, 1);
  f.Box.SetSelected(PresetViewItemIDFromInteger(12));
  EXPECT_EQ(f.Changed, 1);  // the same identifier changes nothing

  // With no OnPreviewClick set, a click on the preview opens the list (compare
  // PreviewClicksGoToTheOwnerWhenItListens).
  f.Click({10, 10});
  ASSERT_TRUE(f.Box.DropDownOpen());
  EXPECT_EQ(f.Shown, 1);
  TQDLPresetView* view = f.Box.View();
  ASSERT_EQ(view->ItemCount(), 4);
  EXPECT_EQ(view->GetSelectedID(), PresetViewItemIDFromInteger(12));
  EXPECT_EQ(f.Changed, 1);  // opening selects the box's preset without a change

  // A choice in the drop-down's view goes through to the box and reports one change.
  view->SelectItem(PresetViewItemIDFromInteger(14));
  EXPECT_EQ(f.Box.Selected(), PresetViewItemIDFromInteger(14));
  EXPECT_EQ(f.Changed, 2);
  // The preview shows the choice: Oil's colour in the middle of the box.
  const QImage shot = f.Box.grab().toImage();
  // Picture is a flat fill, so a 1 x 1 picture of id 14 gives the colour expected at the centre of
  // the preview.
  EXPECT_EQ(shot.pixelColor(f.Box.PreviewRect().center()), f.Library.Picture(14, {1, 1}).pixelColor(0, 0));

  f.Click({10, 10});  // a click on the box while open closes it
  EXPECT_FALSE(f.Box.DropDownOpen());
  EXPECT_EQ(f.Closed, 1);
  // Closing leaves the view empty, because the list is built again at each opening.
  EXPECT_EQ(view->ItemCount(), 0);  // built anew at each opening
}

TEST_F(PresetControlsTest, ComboBoxButtonsFollowTheirInfo) {
  TBoxFixture f;
  f.Box.DropDown();
  // With no buttons set, the button column stays hidden.
  EXPECT_FALSE(f.Box.ButtonGrid()->isVisible());  // no button wanted: no column
  f.Box.CloseDropDown();
  f.Box.SetButtons({{TQDLPresetComboBoxButton::Menu, TQDLPresetComboBoxButton::Down}});
  f.Box.DropDown();
  QApplication::processEvents();
  EXPECT_TRUE(f.Box.ButtonGrid()->isVisible());
  EXPECT_TRUE(f.Box.Button(TQDLPresetComboBoxButton::Menu)->isVisible());
  EXPECT_FALSE(f.Box.Button(TQDLPresetComboBoxButton::Up)->isVisible());
  EXPECT_TRUE(f.Box.Button(TQDLPresetComboBoxButton::Down)->isVisible());
  f.Box.Button(TQDLPresetComboBoxButton::Down)->click();
  f.Box.Button(TQDLPresetComboBoxButton::Menu)->click();
  // The clicks arrive in the order they were made.
  EXPECT_EQ(f.Clicked, (std::vector{TQDLPresetComboBoxButton::Down, TQDLPresetComboBoxButton::Menu}));
  f.Box.CloseDropDown();
}

TEST_F(PresetControlsTest, DropDownSizeKeepsItsMinimum) {
  TQDLPresetComboBox box;
  // Sizes below the minimum are raised one dimension at a time: 100 x 300 becomes 180 x 300, and
  // with a 240 x 200 minimum, 300 x 100 becomes 300 x 200.
  EXPECT_EQ(box.DropDownMinSize(), QSize(180, 120));
  box.SetDropDownSize({100, 300});
  EXPECT_EQ(box.DropDownSize(), QSizeF(180, 300));
  box.SetDropDownMinSize({240, 200});
  box.SetDropDownSize({300, 100});
  EXPECT_EQ(box.DropDownSize(), QSizeF(300, 200));
}

TEST_F(PresetControlsTest, PreviewClicksGoToTheOwnerWhenItListens) {
  TBoxFixture f;
  int clicks = 0;
  f.Box.OnPreviewClick = [&](TQDLPresetComboBox*) { ++clicks; };
  f.Click({10, 10});
  // With a listener, a click on the preview goes to it and the list stays shut.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(f.Box.DropDownOpen());
  f.Click(f.Box.ButtonRect().center());  // the arrow still opens the list
  EXPECT_TRUE(f.Box.DropDownOpen());
  f.Box.CloseDropDown();
}

TEST_F(PresetControlsTest, HistoryLaysOutItsThumbnails) {
  TQDLPresetHistory history;
  history.resize(200, 30);
  // The identifiers are out of order, so item 1 has identifier 1 and the click below can be
  // traced.
  std::vector<int> ids{3, 1, 2};
  history.OnGetItemsCount = [&] { return int(ids.size()); };
  history.OnCreateItem = [&](int Index, TQDLPresetViewItemID& ID) { ID = PresetViewItemIDFromInteger(ids[size_t(Index)]); };
  int previews = 0;
  history.OnGetItemPreview = [&](TQDLPresetHistoryItem*, QSize& Size) {
    ++previews;
    Size = {28, 28};
    QImage image(28, 28, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    return image;
  };
  std::vector<int> clicked;
  history.OnItemClick = [&](TQDLPresetHistoryItem* Item) { clicked.push_back(PresetViewItemIDToInteger(Item->ID)); };
  history.BuildItems();
  ASSERT_EQ(history.ItemCount(), 3);
  EXPECT_EQ(previews, 3);
  EXPECT_TRUE(history.PromptRect().isEmpty());  // no prompt, no prompt text
  EXPECT_EQ(history.ItemRect(0).left(), 0);
  // QRect::right is left + width - 1, so a difference of 5 between items means a 4-pixel gap; each
  // item is 30 x 30 around its 28-pixel picture.
  EXPECT_EQ(history.ItemRect(1).left() - history.ItemRect(0).right(), 5);  // 4 pixels apart
  EXPECT_EQ(history.ItemRect(2).size(), QSize(30, 30));

  history.SetPrompt(QStringLiteral("Recent:"));
  EXPECT_EQ(history.PromptRect().width(), history.fontMetrics().horizontalAdvance(QStringLiteral("Recent:")));
  // With a prompt, the items start 4 pixels past the prompt's text.
  EXPECT_EQ(history.ItemRect(0).left(), history.PromptRect().right() + 5);

  history.SetItemSize(24);
  // Changing the item size asks for all three pictures again.
  EXPECT_EQ(previews, 6);  // a new size asks for the pictures again
  const QPoint onSecond = history.ItemRect(1).center();
  testing::SendMouse(&history, QEvent::MouseButtonPress, onSecond, Qt::LeftButton, Qt::LeftButton);
  testing::SendMouse(&history, QEvent::MouseButtonRelease, onSecond, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked, std::vector<int>{1});
  // A click between thumbnails reaches nobody.
  const QPoint gap(history.ItemRect(1).right() + 2, 15);
  testing::SendMouse(&history, QEvent::MouseButtonPress, gap, Qt::LeftButton, Qt::LeftButton);
  testing::SendMouse(&history, QEvent::MouseButtonRelease, gap, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.size(), 1u);
}

TEST_F(PresetControlsTest, HistoryOwnerMayRebuildFromAClick) {
  TQDLPresetHistory history;
  history.resize(200, 30);
  std::vector<int> ids{1, 2, 3};
  history.OnGetItemsCount = [&] { return int(ids.size()); };
  history.OnCreateItem = [&](int Index, TQDLPresetViewItemID& ID) { ID = PresetViewItemIDFromInteger(ids[size_t(Index)]); };
  // The clicked preset moves to the front, as a recently-used list does.
  history.OnItemClick = [&](TQDLPresetHistoryItem* Item) {
    const int id = PresetViewItemIDToInteger(Item->ID);
    std::erase(ids, id);
    ids.insert(ids.begin(), id);
    history.BuildItems();
  };
  history.BuildItems();
  const QPoint onThird = history.ItemRect(2).center();
  testing::SendMouse(&history, QEvent::MouseButtonPress, onThird, Qt::LeftButton, Qt::LeftButton);
  testing::SendMouse(&history, QEvent::MouseButtonRelease, onThird, Qt::LeftButton, Qt::NoButton);
  // After clicking the third item, identifier 3 is first.
  EXPECT_EQ(PresetViewItemIDToInteger(history.Item(0)->ID), 3);
}

// Background previews: many items, a view showing a few rows.
class PresetBackgroundPreviewsTest : public PresetControlsTest {
 protected:
  void SetUp() override {
    PresetControlsTest::SetUp();
    // SetMainThread runs before the view is made, so the thread running the test counts as the
    // main one.
    SetMainThread();
    // Sixty extra items after the four base ones make 64.
    for (int i = 0; i < 60; ++i) Library.Items.emplace_back(100 + i, QStringLiteral("Variant %1").arg(i));
    View = std::make_unique<TQDLPresetView>();
    Library.Attach(*View);
    // The view is five rows tall, so most rows are out of sight.
    View->resize(200, 5 * View->ItemHeight());
    // Items show a gray 22 x 22 placeholder until their picture arrives; ShowsPlaceholder compares
    // against this same image.
    QImage& placeholder = View->PreviewPlaceholders[size_t(Source::SmallPreview)];
    placeholder = QImage(22, 22, QImage::Format_ARGB32);
    placeholder.fill(Qt::gray);
    View->SetBackgroundPreviews(true);
  }
  // Serves the hand-overs and the events until the view has every picture.
  bool WaitForPictures() {
    // Gives up after 20 seconds and returns false, and every caller asserts on the result.
    return WaitServingFor(
        [this] {
          // Serving events on each check lets queued hand-overs reach the view.
          QCoreApplication::processEvents();
          return View->PendingPreviews() == 0;
        },
        std::chrono::seconds(20));
  }
  bool ShowsPlaceholder(int Index) const {
    // QImage equality compares the pictures' content.
    return View->Item(Index)->Preview(Source::SmallPreview).Bitmap ==
           View->PreviewPlaceholders[size_t(Source::SmallPreview)];
  }

  // Library is declared before View, so View is destroyed first, while the library its handlers
  // capture still exists.
  TFakeLibrary Library;
  std::unique_ptr<TQDLPresetView> View;
};

// The list is there at once with placeholders; the pictures come while events are
// served, the rows in sight first, each asked once.
TEST_F(PresetBackgroundPreviewsTest, TheListShowsAtOnceAndFillsInTheRowsInSightFirst) {
  std::vector<int> asked;
  // The library's handler is wrapped so each request records which row it was for.
  auto picture = View->OnGetItemPreview;
  View->OnGetItemPreview = [&asked, picture, this](TQDLPresetViewItem* Item, Source S, QSize& Size) {
    asked.push_back(View->row(Item));
    return picture(Item, S, Size);
  };
  View->BuildItems();
  ASSERT_EQ(View->ItemCount(), 64);
  EXPECT_TRUE(asked.empty()) << "no picture while the list is built";
  EXPECT_EQ(View->PendingPreviews(), 64);
  for (int i = 0; i < View->ItemCount(); ++i) EXPECT_TRUE(ShowsPlaceholder(i)) << i;
  EXPECT_EQ(View->Item(3)->text(), QStringLiteral("Oil")) << "captions at once";

  View->show();
  // Row 40 goes to the top of the view, so rows 40 and on are the ones in sight.
  View->scrollToItem(View->Item(40), QAbstractItemView::PositionAtTop);
  ASSERT_TRUE(WaitForPictures());
  ASSERT_EQ(asked.size(), 64u) << "each picture once";
  EXPECT_EQ(asked.front(), 40) << "the first row in sight first";
  // The first three requests are all for rows 40 or later, the rows in sight.
  for (int i = 0; i < 3; ++i) EXPECT_GE(asked[size_t(i)], 40);
  EXPECT_FALSE(ShowsPlaceholder(0));
  // Row 0 is Round, identifier 11.
  EXPECT_EQ(View->Item(0)->Preview(Source::SmallPreview).Bitmap, Library.Picture(11, QSize(22, 22)));
  EXPECT_EQ(View->Item(0)->Preview(Source::SmallPreview).Size, QSize(22, 22));
}

// A job the owner makes on the main thread is drawn on the view's worker; a picture
// asked again meanwhile replaces the older one, whichever arrives first.
TEST_F(PresetBackgroundPreviewsTest, JobsAreDrawnOffTheMainThread) {
  const std::thread::id main = std::this_thread::get_id();
  std::atomic<int> offMain{0}, drawn{0};
  std::atomic<int> colour{0};
  // The job is prepared on the main thread, where the colour offset is read; the identifier is
  // captured by value, so a later change of colour does not alter a job already made.
  View->OnPrepareItemPreview = [&](TQDLPresetViewItem* Item, Source, QSize& Size) -> TQDLPresetViewPreviewJob {
    Size = QSize(22, 22);
    const int id = PresetViewItemIDToInteger(Item->ID) + colour.load();
    return [&, id, this] {
      if (std::this_thread::get_id() != main) ++offMain;
      ++drawn;
      return Library.Picture(id, QSize(22, 22));
    };
  };
  View->BuildItems();
  EXPECT_EQ(View->PendingPreviews(), 64);
  ASSERT_TRUE(WaitForPictures());
  // PreviewRequests counts only calls to the library's OnGetItemPreview, which is not used once a
  // prepare handler is set.
  EXPECT_EQ(Library.PreviewRequests[Source::SmallPreview], 0) << "nothing drawn on the main thread";
  // Every drawn picture was drawn off the main thread.
  EXPECT_EQ(offMain.load(), drawn.load());
  EXPECT_EQ(drawn.load(), 64);
  EXPECT_EQ(View->Item(1)->Preview(Source::SmallPreview).Bitmap, Library.Picture(12, QSize(22, 22)));

  // Asked twice in a row: only the newer picture stays.
  colour = 5;
  // Item 1 is identifier 12; asked with offset 5 and then 9, only 12 + 9 must remain, whichever
  // job finishes first.
  View->UpdateItem(View->Item(1), {TQDLPresetViewUpdateOption::Preview});
  colour = 9;
  View->UpdateItem(View->Item(1), {TQDLPresetViewUpdateOption::Preview});
  ASSERT_TRUE(WaitForPictures());
  EXPECT_EQ(View->Item(1)->Preview(Source::SmallPreview).Bitmap, Library.Picture(12 + 9, QSize(22, 22)));

  // The list built again while its pictures are under way shows the new ones only.
  colour = 20;
  View->BuildItems();
  View->show();
  // The first rebuild's jobs, made with offset 20, are handed over before the second rebuild with
  // offset 30; every bitmap must end up with id + 30.
  QCoreApplication::processEvents();  // the old list's jobs are handed over
  colour = 30;
  View->RebuildItems();
  ASSERT_TRUE(WaitForPictures());
  for (int i = 0; i < View->ItemCount(); ++i)
    EXPECT_EQ(View->Item(i)->Preview(Source::SmallPreview).Bitmap,
              Library.Picture(PresetViewItemIDToInteger(View->Item(i)->ID) + 30, QSize(22, 22)))
        << i;
}

// Closing the list while its pictures are drawn waits for none but the one under way,
// and nothing arrives afterwards.
TEST_F(PresetBackgroundPreviewsTest, ClosingTheListWhileItsPicturesAreDrawnIsSafe) {
  std::atomic<int> drawn{0};
  View->OnPrepareItemPreview = [&](TQDLPresetViewItem*, Source, QSize&) -> TQDLPresetViewPreviewJob {
    return [&] {
      // Each job takes at least 5 ms, so the list is far from done when the view is closed.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ++drawn;
      return QImage(22, 22, QImage::Format_ARGB32);
    };
  };
  View->BuildItems();
  View->show();
  ASSERT_TRUE(WaitServingFor(
      [&] {
        QCoreApplication::processEvents();
        return drawn.load() >= 2;
      },
      std::chrono::seconds(20)));
  // The view is destroyed while its jobs are still running.
  View.reset();
  const int atClose = drawn.load();
  EXPECT_LT(atClose, 64) << "the rest was dropped";
  // The hand-overs of pictures drawn before the close find no view.
  CheckSynchronize();
  QCoreApplication::processEvents();
  // Waiting 30 ms, the time of six jobs, would let the count grow if drawing had gone on after the
  // close.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(drawn.load(), atClose) << "nothing is drawn after the close";
}

}  // namespace
}  // namespace velvorin
