// The layer, history and selection views driven through their owner events, and grabbed in
// the dark and the light style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include "platform/ui/SvgImageList.h"
#include "platform/ui/tests/TestApplication.h"
#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"
#include "ui/controls/HistoryView.h"
#include "ui/controls/LayerView.h"
#include "ui/controls/SelectionView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

// Step names; entry i shows Steps[i % 5].
const char* const Steps[] = {"Open", "Brush", "Eraser", "Layer Opacity", "Brush"};

// Owner of a history view's callbacks. It reports Count items, gives item i the identifier (7, i),
// names it from Steps, and counts update requests and change reports.
struct THistoryOwner {
  int Count = 5;
  int Updates = 0, Changes = 0;

  void Attach(TQDLHistoryView& View) {
    View.OnGetItemsCount = [this] { return Count; };
    View.OnCreateItem = [](int Index, TQDLHistoryViewItemID& ID) { ID = TQDLHistoryViewItemID::Create(7, int16_t(Index)); };
    View.OnUpdateItem = [this](TQDLHistoryViewItem* Item) {
      ++Updates;
      Item->setText(QString::fromLatin1(Steps[Item->ID.HistoryItem % 5]));
    };
    View.OnChange = [this](TQDLHistoryView*) { ++Changes; };
  }
};

class DocumentViewsTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
};

// Create(-3, 12) equals the brace form, so both fields keep their values and sign. Equality
// compares both fields, so swapped values differ. Default-constructed identifiers are Empty.
TEST_F(DocumentViewsTest, IdentifiersWidenAndCompareBothFields) {
  EXPECT_TRUE(TQDLHistoryViewItemID{}.Empty());
  EXPECT_EQ(TQDLHistoryViewItemID::Create(-3, 12), (TQDLHistoryViewItemID{-3, 12}));
  EXPECT_FALSE((TQDLHistoryViewItemID{1, 2} == TQDLHistoryViewItemID{2, 1}));
  EXPECT_EQ(TQDLSelectionViewItemID::Create(1, -1).Selection, -1);
  EXPECT_TRUE(TQDLSelectionViewItemID{}.Empty());
}

TEST_F(DocumentViewsTest, HistoryEntriesAfterTheSelectedOneReadAsUndone) {
  TQDLHistoryView view;
  THistoryOwner owner;
  owner.Attach(view);
  view.BuildItems();
  // BuildItems calls OnUpdateItem once per entry, so 5 entries give 5 updates.
  ASSERT_EQ(view.ItemCount(), 5);
  EXPECT_EQ(owner.Updates, 5);
  EXPECT_EQ(view.Item(3)->text(), QStringLiteral("Layer Opacity"));
  EXPECT_TRUE(view.GetSelectedID().Empty());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(view.IsUndone(i));  // nothing selected: nothing undone
  // Selecting entry 2 marks every later entry as undone. Selecting the same entry again reports no
  // second change. Selecting the last entry leaves nothing undone.
  view.SelectItem(TQDLHistoryViewItemID::Create(7, 2));
  EXPECT_EQ(owner.Changes, 1);
  EXPECT_FALSE(view.IsUndone(2));
  EXPECT_TRUE(view.IsUndone(3));
  EXPECT_TRUE(view.IsUndone(4));
  view.SelectItem(TQDLHistoryViewItemID::Create(7, 2));  // already selected: nothing
  EXPECT_EQ(owner.Changes, 1);
  view.SelectItem(view.Item(4));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(view.IsUndone(i));

  // Undone rows are painted in italics and the disabled ink.
  SetStyleType(TQDLFMXStyleType::Dark);
  // The height is sized for five 22-pixel rows plus 4 pixels, so every row is in sight for the
  // grab.
  view.resize(200, 5 * 22 + 4);
  view.SelectItem(view.Item(1));
  view.show();
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  // Scans a row's text area, from 24 to 120 pixels in. Pixels equal to the row fill, sampled near
  // the right edge, are skipped. Returns the darkest and lightest channel sums found.
  auto inkIn = [&](int Row) {
    const QRect rect = view.visualItemRect(view.Item(Row));
    const QColor fill = shot.pixelColor(rect.right() - 2, rect.top() + 2);
    int darkest = 255 * 3, lightest = 0;
    for (int y = rect.top(); y < rect.bottom(); ++y)
      for (int x = rect.left() + 24; x < rect.left() + 120; ++x) {
        const QColor c = shot.pixelColor(x, y);
        if (c == fill) continue;
        darkest = std::min(darkest, c.red() + c.green() + c.blue());
        lightest = std::max(lightest, c.red() + c.green() + c.blue());
      }
    return std::pair{darkest, lightest};
  };
  // The text of an undone row never reaches the full (light) ink of a done one.
  const auto done = inkIn(0), undone = inkIn(3);
  // In the dark style the text is light, so the brightest ink of done row 0 must exceed that of
  // undone row 3.
  EXPECT_GT(done.second, undone.second);
  // Sets the light style back before the test ends.
  SetStyleType(TQDLFMXStyleType::Light);
}

TEST_F(DocumentViewsTest, HistoryRebuildKeepsTheSelectedEntry) {
  TQDLHistoryView view;
  THistoryOwner owner;
  owner.Attach(view);
  view.BuildItems();
  // Entry 3 stays selected across a rebuild that grows the list to 6, and the rebuild fires no
  // OnChange. After ClearItems, no item answers the empty identifier.
  view.SelectItem(TQDLHistoryViewItemID::Create(7, 3));
  owner.Count = 6;
  const int changes = owner.Changes;
  view.RebuildItems();
  EXPECT_EQ(view.ItemCount(), 6);
  EXPECT_EQ(view.GetSelectedID(), TQDLHistoryViewItemID::Create(7, 3));
  EXPECT_EQ(owner.Changes, changes);  // no change reported for the owner's own rebuild
  view.ClearItems();
  EXPECT_EQ(view.ItemCount(), 0);
  EXPECT_EQ(view.GetItem({}), nullptr);
}

// A document of a group (index 2) with two members (1, 0) and a layer above (3); the
// owner counts what the view asks.
struct TLayerOwner {
  struct TLayer {
    int Id;
    QString Name;
    TQDLLayerViewItemOptions Options;
    bool Visible;
    TAlphaColor Tag;
    bool Protected;
  };
  // In index order, Sketch (0) and Inks (1) carry Children and belong to the Figure group at index
  // 2, and Background (3) is protected. Inks is hidden and tagged 0xFFE04040.
  std::vector<TLayer> Layers{{10, "Sketch", {TQDLLayerViewItemOption::Children}, true, 0, false},
                             {11, "Inks", {TQDLLayerViewItemOption::Children}, false, 0xFFE04040, false},
                             {12, "Figure", {TQDLLayerViewItemOption::Group}, true, 0, false},
                             {13, "Background", {}, true, 0, true}};
  int Properties = 0, Previews = 0, Changes = 0, Checks = 0, Protects = 0, Expands = 0;

  // Finds the layer matching the item's identifier, falling back to the first layer when none
  // matches.
  const TLayer& Of(const TQDLLayerViewItem* Item) const {
    for (const TLayer& layer : Layers)
      if (layer.Id == Item->ID.Layer) return layer;
    return Layers.front();
  }

  void Attach(TQDLLayerView& View) {
    View.OnGetItemsCount = [this] { return int(Layers.size()); };
    View.OnCreateItem = [this](int Index, TQDLLayerViewItemOptions& Options, TQDLLayerViewItemID& ID) {
      Options = Layers[size_t(Index)].Options;
      ID = {5, Layers[size_t(Index)].Id};
    };
    View.OnUpdateItem = [this](TQDLLayerViewItem* Item) {
      ++Properties;
      const TLayer& layer = Of(Item);
      Item->setText(0, layer.Name);
      Item->SetChecked(layer.Visible);
      Item->SetColor(layer.Tag);
      Item->SetIsProtected(layer.Protected);
      // Group rows are expanded as they are filled.
      if (layer.Options.Contains(TQDLLayerViewItemOption::Group)) Item->setExpanded(true);
    };
    View.OnGetItemPreview = [this, &View](TQDLLayerViewItem* Item) {
      ++Previews;
      // The preview is two pixels shorter than the row and 4:3 wide. Its hue comes from the layer
      // id and is kept in 0 to 359 even for negative ids.
      const int h = View.ItemHeight() - 2;
      QImage image(h * 4 / 3, h, QImage::Format_ARGB32);
      image.fill(QColor::fromHsv(((Item->ID.Layer * 70) % 360 + 360) % 360, 120, 200));
      return image;
    };
    View.OnChange = [this](TQDLLayerView*) { ++Changes; };
    View.OnChangeCheck = [this](TQDLLayerViewItem*) { ++Checks; };
    View.OnChangeProtected = [this](TQDLLayerViewItem*) { ++Protects; };
    View.OnChangeExpanded = [this](TQDLLayerViewItem*) { ++Expands; };
  }
};

TEST_F(DocumentViewsTest, LayerTreeNestsMembersUnderTheirGroup) {
  TQDLLayerView view;
  TLayerOwner owner;
  owner.Attach(view);
  view.BuildItems();
  // Rows run top down, the reverse of index order: Background (13), then Figure (12) with Inks
  // (11) and Sketch (10) nested at level 1. That leaves two top-level rows.
  ASSERT_EQ(view.topLevelItemCount(), 2);
  const auto items = view.Items();
  ASSERT_EQ(items.size(), 4u);
  // From the top: the last layer, the group, then its members 1 and 0.
  EXPECT_EQ(items[0]->ID.Layer, 13);
  EXPECT_EQ(items[1]->ID.Layer, 12);
  EXPECT_EQ(items[1]->childCount(), 2);
  EXPECT_EQ(items[2]->ID.Layer, 11);
  EXPECT_EQ(items[2]->Level(), 1);
  EXPECT_EQ(items[3]->ID.Layer, 10);
  EXPECT_EQ(owner.Properties, 4);
  EXPECT_EQ(owner.Previews, 4);
  EXPECT_EQ(owner.Protects, 1) << "the background became protected while its row was filled";
  EXPECT_TRUE(view.GetSelectedID().Empty());
  EXPECT_EQ(view.GetItem({}), nullptr);
  // A member before any group stands at the top level.
  owner.Layers = {{20, "Stray", {TQDLLayerViewItemOption::Children}, true, 0, false}};
  view.BuildItems();
  ASSERT_EQ(view.topLevelItemCount(), 1);
  EXPECT_EQ(view.Items()[0]->ID.Layer, 20);
  // Without identifiers, GetItem of the empty one finds the first row.
  view.OnCreateItem = nullptr;
  view.BuildItems();
  EXPECT_EQ(view.GetItem({}), view.Items()[0]);
}

TEST_F(DocumentViewsTest, LayerEyeArrowAndLockAnswerClicks) {
  TQDLLayerView view;
  TLayerOwner owner;
  owner.Attach(view);
  view.resize(240, 200);
  view.BuildItems();
  view.show();
  QApplication::processEvents();
  TQDLLayerViewItem* inks = view.GetItem({5, 11});
  ASSERT_NE(inks, nullptr);
  EXPECT_FALSE(inks->IsChecked());
  const QRect row = view.visualItemRect(inks);
  // Geometry splits a row rectangle, spanning the viewport's width, into its Check, Expander,
  // Preview, Text and Protected areas.
  const auto geometry = view.Geometry(*inks, QRect(0, row.top(), view.viewport()->width(), row.height()));
  // Sends a press and a release at the same point to the viewport, where the rows are drawn.
  auto click = [&](QPoint At) {
    testing::SendMouse(view.viewport(), QEvent::MouseButtonPress, At, Qt::LeftButton, Qt::LeftButton);
    testing::SendMouse(view.viewport(), QEvent::MouseButtonRelease, At, Qt::LeftButton, Qt::NoButton);
  };
  // The eye toggles and reports without choosing the row.
  EXPECT_EQ(view.PartAt(geometry.Check.center()), TQDLLayerViewPart::Check);
  click(geometry.Check.center());
  EXPECT_TRUE(inks->IsChecked());
  EXPECT_EQ(owner.Checks, 1);
  EXPECT_EQ(owner.Changes, 0);
  // The name chooses it.
  click(geometry.Text.center());
  EXPECT_EQ(view.GetSelectedID(), (TQDLLayerViewItemID{5, 11}));
  EXPECT_EQ(owner.Changes, 1);
  // A member's name stands one eye further in than its group's.
  TQDLLayerViewItem* figure = view.GetItem({5, 12});
  const QRect groupRow = view.visualItemRect(figure);
  const auto groupGeometry = view.Geometry(*figure, QRect(0, groupRow.top(), view.viewport()->width(), groupRow.height()));
  // The member's preview starts right of the group's eye, so member rows are indented.
  EXPECT_GT(geometry.Preview.left(), groupGeometry.Check.right());
  // The group's arrow closes it.
  ASSERT_FALSE(groupGeometry.Expander.isEmpty());
  click(groupGeometry.Expander.center());
  EXPECT_FALSE(figure->isExpanded());
  EXPECT_EQ(owner.Expands, 1);
  EXPECT_FALSE(view.visualItemRect(inks).isValid()) << "its members are out of sight";
  // The lock of a protected layer reports a click.
  TQDLLayerViewItem* background = view.GetItem({5, 13});
  const QRect backgroundRow = view.visualItemRect(background);
  const auto lock = view.Geometry(*background, QRect(0, backgroundRow.top(), view.viewport()->width(), backgroundRow.height()));
  ASSERT_FALSE(lock.Protected.isEmpty());
  // Only a protected row has a non-empty lock area, and a click there reports through
  // OnChangeProtected.
  const int protects = owner.Protects;
  click(lock.Protected.center());
  EXPECT_EQ(owner.Protects, protects + 1);
  // Setting the same value fires nothing; changing it fires, whoever changes it.
  background->SetIsProtected(true);
  EXPECT_EQ(owner.Protects, protects + 1);
  background->SetIsProtected(false);
  EXPECT_EQ(owner.Protects, protects + 2);
}

TEST_F(DocumentViewsTest, LayerTagsShowBehindTheEyeOnly) {
  SetStyleType(TQDLFMXStyleType::Dark);
  TQDLLayerView view;
  TLayerOwner owner;
  owner.Attach(view);
  view.resize(240, 200);
  view.BuildItems();
  view.show();
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
  // Reads the pixel just inside the top-left corner of a row's eye area.
  auto eyeCorner = [&](int Layer) {
    TQDLLayerViewItem* item = view.GetItem({5, Layer});
    const QRect row = view.visualItemRect(item);
    const auto g = view.Geometry(*item, QRect(0, row.top(), view.viewport()->width(), row.height()));
    return shot.pixelColor(g.Check.left() + 1, g.Check.top() + 1);
  };
  // Inks' tag 0xFFE04040 is painted behind its eye.
  EXPECT_EQ(eyeCorner(11), QColor(0xE0, 0x40, 0x40));
  // A tag of 0 paints nothing: the row fill shows.
  EXPECT_EQ(eyeCorner(10), ToQColor(StyleElementColor("treeviewstyle.alternatingrowbackground", 0)));
  SetStyleType(TQDLFMXStyleType::Light);
}

TEST_F(DocumentViewsTest, BigLayerThumbnailsAskOnlyForPictures) {
  TQDLLayerView view;
  TLayerOwner owner;
  owner.Attach(view);
  view.resize(240, 300);
  view.BuildItems();
  view.show();
  QApplication::processEvents();
  // Big thumbnails make rows 40 pixels tall with 38-pixel pictures. Switching asks each of the
  // four rows for a new picture but does not refill names or states.
  const int properties = owner.Properties, previews = owner.Previews;
  view.SetThumbnailSize(TQDLLayerViewThumbnailSize::Big);
  QApplication::processEvents();
  EXPECT_EQ(view.visualItemRect(view.Items()[0]).height(), 40);
  EXPECT_EQ(owner.Properties, properties);
  EXPECT_EQ(owner.Previews, previews + 4);
  EXPECT_EQ(view.Items()[3]->Thumbnail().height(), 38);
  // Rebuilding keeps the chosen layer.
  view.SelectItem(TQDLLayerViewItemID{5, 10});
  view.RebuildItems();
  EXPECT_EQ(view.GetSelectedID(), (TQDLLayerViewItemID{5, 10}));
  // Choosing a member of a closed group leaves the group closed.
  view.Items()[1]->setExpanded(false);
  const int expands = owner.Expands;
  view.SelectItem(TQDLLayerViewItemID{5, 11});
  EXPECT_EQ(view.GetSelectedID(), (TQDLLayerViewItemID{5, 11}));
  EXPECT_FALSE(view.Items()[1]->isExpanded());
  EXPECT_EQ(owner.Expands, expands) << "nothing opened";
}

TEST_F(DocumentViewsTest, LazyLayerThumbnailsAskOnlyForRowsInSight) {
  TQDLLayerView view;
  TLayerOwner owner;
  owner.Layers.clear();
  // 300 layers far exceed what the 200-pixel view shows, so most rows stay out of sight.
  for (int id = 0; id < 300; ++id) owner.Layers.push_back({id, QString::number(id), {}, true, 0, false});
  owner.Attach(view);
  // With lazy previews, building fills each row's name and state but asks for pictures only when
  // rows are painted.
  view.SetLazyPreviews(true);
  view.resize(240, 200);
  view.BuildItems();
  EXPECT_EQ(owner.Properties, 300) << "every row still has its name and state";
  EXPECT_EQ(owner.Previews, 0) << "nothing is in sight before the view shows";
  view.show();
  QApplication::processEvents();
  view.viewport()->grab();
  // Upper bound of rows painted at once: the whole rows that fit, plus one partly shown.
  const int inSight = view.viewport()->height() / view.ItemHeight() + 1;
  EXPECT_GT(owner.Previews, 0);
  EXPECT_LE(owner.Previews, inSight);
  const std::vector<TQDLLayerViewItem*> items = view.Items();
  EXPECT_FALSE(items.front()->Thumbnail().isNull());
  EXPECT_TRUE(items.back()->Thumbnail().isNull());
  EXPECT_TRUE(items.back()->PreviewPending());
  // Painting the same rows again asks nothing more.
  const int shown = owner.Previews;
  view.viewport()->grab();
  EXPECT_EQ(owner.Previews, shown);
  // Rows scrolled into view ask as they come.
  view.scrollToItem(items.back());
  QApplication::processEvents();
  view.viewport()->grab();
  EXPECT_FALSE(items.back()->Thumbnail().isNull());
  EXPECT_FALSE(items.back()->PreviewPending());
  EXPECT_LE(owner.Previews, shown + inSight);
  // A changed row out of sight waits; one in sight asks once.
  const int scrolled = owner.Previews;
  // The first item is now scrolled out of sight, so its refresh stays pending. The last item is in
  // sight and asks exactly once.
  view.UpdateItem(items.front(), {TQDLLayerViewUpdateOption::Preview});
  view.viewport()->grab();
  EXPECT_EQ(owner.Previews, scrolled);
  EXPECT_TRUE(items.front()->PreviewPending());
  view.UpdateItem(items.back(), {TQDLLayerViewUpdateOption::Preview});
  view.viewport()->grab();
  EXPECT_EQ(owner.Previews, scrolled + 1);
  // A new thumbnail size owes every row again, still asked only in sight.
  view.SetThumbnailSize(TQDLLayerViewThumbnailSize::Small);
  view.viewport()->grab();
  EXPECT_LE(owner.Previews, scrolled + 1 + view.viewport()->height() / view.ItemHeight() + 1);
  EXPECT_EQ(items.back()->Thumbnail().height(), 18);
}

// Owner of a selection view's callbacks. It lists selections 4, 9 and 2, names each "Selection
// <id>", supplies a mask preview, and counts updates, previews and changes.
struct TSelectionOwner {
  std::vector<int> Ids{4, 9, 2};
  int Properties = 0, Previews = 0, Changes = 0;

  // Draws a white ellipse on black, twice as wide as high. It is shifted right by (Id % 3)
  // half-heights, so ids 4, 9 and 2 get different pictures.
  static QImage Mask(int Id, int Height) {
    QImage image(Height * 2, Height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(Id % 3 * Height / 2, 2, Height, Height - 4));
    return image;
  }

  void Attach(TQDLSelectionView& View) {
    View.OnGetItemsCount = [this] { return int(Ids.size()); };
    View.OnCreateItem = [this](int Index, TQDLSelectionViewItemID& ID) { ID = {1, Ids[size_t(Index)]}; };
    View.OnUpdateItem = [this](TQDLSelectionViewItem* Item) {
      ++Properties;
      Item->setText(0, QStringLiteral("Selection %1").arg(Item->ID.Selection));
    };
    View.OnGetItemPreview = [this, &View](TQDLSelectionViewItem* Item) {
      ++Previews;
      return Mask(Item->ID.Selection, View.ItemHeight() - 2);
    };
    View.OnChange = [this](TQDLSelectionView*) { ++Changes; };
  }
};

TEST_F(DocumentViewsTest, SelectionViewBuildsInOrderWithThumbnails) {
  TQDLSelectionView view;
  TSelectionOwner owner;
  owner.Attach(view);
  view.BuildItems();
  // Items follow the owner's order, so item 1 is id 9. Default rows are 30 pixels, giving 28-pixel
  // thumbnails.
  ASSERT_EQ(view.ItemCount(), 3);
  EXPECT_EQ(view.Item(1)->ID, (TQDLSelectionViewItemID{1, 9}));
  EXPECT_EQ(view.Item(2)->text(0), QStringLiteral("Selection 2"));
  EXPECT_EQ(owner.Properties, 3);
  EXPECT_EQ(owner.Previews, 3);
  EXPECT_EQ(view.Item(0)->Thumbnail().height(), 28);
  EXPECT_TRUE(view.GetSelectedID().Empty());
  view.SelectItem(TQDLSelectionViewItemID{1, 9});
  EXPECT_EQ(owner.Changes, 1);
  EXPECT_EQ(view.GetSelectedID(), (TQDLSelectionViewItemID{1, 9}));
}

TEST_F(DocumentViewsTest, BigThumbnailsGiveTallerRowsAndAskOnlyForPictures) {
  TQDLSelectionView view;
  TSelectionOwner owner;
  owner.Attach(view);
  view.resize(200, 200);
  view.BuildItems();
  view.show();
  QApplication::processEvents();
  EXPECT_EQ(view.visualItemRect(view.Item(0)).height(), 30);
  const int properties = owner.Properties, previews = owner.Previews;
  // Big rows are 40 pixels with 38-pixel thumbnails. Only the three pictures are asked for again,
  // and setting the same size a second time asks nothing.
  view.SetThumbnailSize(TQDLSelectionViewThumbnailSize::Big);
  QApplication::processEvents();
  EXPECT_EQ(view.ItemHeight(), 40);
  EXPECT_EQ(view.visualItemRect(view.Item(0)).height(), 40);
  EXPECT_EQ(owner.Properties, properties);
  EXPECT_EQ(owner.Previews, previews + 3);
  EXPECT_EQ(view.Item(2)->Thumbnail().height(), 38);
  view.SetThumbnailSize(TQDLSelectionViewThumbnailSize::Big);  // unchanged: nothing asked
  EXPECT_EQ(owner.Previews, previews + 3);
  // Small rows are 20 pixels.
  EXPECT_EQ(SelectionViewItemHeight(TQDLSelectionViewThumbnailSize::Small), 20);
}

TEST_F(DocumentViewsTest, SelectionRebuildKeepsTheSelectedOne) {
  TQDLSelectionView view;
  TSelectionOwner owner;
  owner.Attach(view);
  view.BuildItems();
  // Selection 2 survives a rebuild that still lists it, with no further change reported. When a
  // rebuild drops it, nothing is selected.
  view.SelectItem(TQDLSelectionViewItemID{1, 2});
  owner.Ids = {2, 5};
  view.RebuildItems();
  ASSERT_EQ(view.ItemCount(), 2);
  EXPECT_EQ(view.GetSelectedID(), (TQDLSelectionViewItemID{1, 2}));
  EXPECT_EQ(owner.Changes, 1);
  owner.Ids = {5};
  view.RebuildItems();  // the selected one is gone: nothing selected
  EXPECT_TRUE(view.GetSelectedID().Empty());
}

// Runs the gallery once for each style, and TearDown returns to the light style.
class DocumentViewsGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    testing::TestApplication();
    SetStyleType(GetParam());
  }
  void TearDown() override { SetStyleType(TQDLFMXStyleType::Light); }
};

TEST_P(DocumentViewsGalleryTest, KeepsScreenshots) {
  // Shared resources supply the history icons. The three views sit side by side in one 680x150
  // window, each with one row selected.
  TSharedResources shared(nullptr);
  QWidget window;
  window.setAutoFillBackground(true);
  window.resize(680, 150);
  auto* history = new TQDLHistoryView(&window);
  history->setGeometry(8, 8, 200, 134);
  THistoryOwner historyOwner;
  historyOwner.Attach(*history);
  // Replaces the owner's update callback to add an icon as well, cycling through the shared
  // history images.
  history->OnUpdateItem = [&](TQDLHistoryViewItem* Item) {
    Item->setText(QString::fromLatin1(Steps[Item->ID.HistoryItem % 5]));
    Item->setIcon(shared.HistoryImages->Icon(Item->ID.HistoryItem % shared.HistoryImages->Count()));
  };
  history->BuildItems();
  history->SelectItem(history->Item(2));
  auto* selections = new TQDLSelectionView(&window);
  selections->setGeometry(224, 8, 208, 134);
  TSelectionOwner selectionOwner;
  selectionOwner.Attach(*selections);
  selections->BuildItems();
  selections->SelectItem(selections->Item(1));
  auto* layers = new TQDLLayerView(&window);
  layers->setGeometry(440, 8, 232, 134);
  TLayerOwner layerOwner;
  layerOwner.Attach(*layers);
  layers->BuildItems();
  layers->SelectItem(layers->GetItem({5, 11}));
  window.show();
  QApplication::processEvents();
  const QImage image = window.grab().toImage();
  // The screenshot is saved in the artifact folder as documentviews-<style>-<platform>.png, with
  // the style name lower-cased.
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + QStringLiteral("/documentviews-%1-%2.png")
                                      .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  // Unselected rows carry the style's row fill.
  const QRect row = history->visualItemRect(history->Item(0));
  // The sample point near row 0's right edge is mapped from viewport to window coordinates before
  // reading the grabbed image.
  EXPECT_EQ(image.pixelColor(history->viewport()->mapTo(&window, QPoint(row.right() - 2, row.top() + 2))),
            ToQColor(StyleElementColor("listboxstyle.alternatingrowbackground", 0)));
}

// Each instantiated test is named after its style, via GetStyleName.
INSTANTIATE_TEST_SUITE_P(Styles, DocumentViewsGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
