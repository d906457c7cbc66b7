// The history and selection views driven through their owner events, and grabbed in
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
#include "ui/controls/SelectionView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

const char* const Steps[] = {"Open", "Brush", "Eraser", "Layer Opacity", "Brush"};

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
  ASSERT_EQ(view.ItemCount(), 5);
  EXPECT_EQ(owner.Updates, 5);
  EXPECT_EQ(view.Item(3)->text(), QStringLiteral("Layer Opacity"));
  EXPECT_TRUE(view.GetSelectedID().Empty());
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(view.IsUndone(i));  // nothing selected: nothing undone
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
  view.resize(200, 5 * 22 + 4);
  view.SelectItem(view.Item(1));
  view.show();
  QApplication::processEvents();
  const QImage shot = view.viewport()->grab().toImage();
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
  // The text of an undone row never reaches the full ink of a done one.
  const bool darkInk = view.palette().color(QPalette::Text).lightness() < 128;
  const auto done = inkIn(0), undone = inkIn(3);
  if (darkInk)
    EXPECT_LT(done.first, undone.first);
  else
    EXPECT_GT(done.second, undone.second);
}

TEST_F(DocumentViewsTest, HistoryRebuildKeepsTheSelectedEntry) {
  TQDLHistoryView view;
  THistoryOwner owner;
  owner.Attach(view);
  view.BuildItems();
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

struct TSelectionOwner {
  std::vector<int> Ids{4, 9, 2};
  int Properties = 0, Previews = 0, Changes = 0;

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
  view.SetThumbnailSize(TQDLSelectionViewThumbnailSize::Big);
  QApplication::processEvents();
  EXPECT_EQ(view.ItemHeight(), 40);
  EXPECT_EQ(view.visualItemRect(view.Item(0)).height(), 40);
  EXPECT_EQ(owner.Properties, properties);
  EXPECT_EQ(owner.Previews, previews + 3);
  EXPECT_EQ(view.Item(2)->Thumbnail().height(), 38);
  view.SetThumbnailSize(TQDLSelectionViewThumbnailSize::Big);  // unchanged: nothing asked
  EXPECT_EQ(owner.Previews, previews + 3);
  EXPECT_EQ(SelectionViewItemHeight(TQDLSelectionViewThumbnailSize::Small), 20);
}

TEST_F(DocumentViewsTest, SelectionRebuildKeepsTheSelectedOne) {
  TQDLSelectionView view;
  TSelectionOwner owner;
  owner.Attach(view);
  view.BuildItems();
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

class DocumentViewsGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    testing::TestApplication();
    SetStyleType(GetParam());
  }
  void TearDown() override { SetStyleType(TQDLFMXStyleType::Light); }
};

TEST_P(DocumentViewsGalleryTest, KeepsScreenshots) {
  TSharedResources shared(nullptr);
  QWidget window;
  window.setAutoFillBackground(true);
  window.resize(440, 150);
  auto* history = new TQDLHistoryView(&window);
  history->setGeometry(8, 8, 200, 134);
  THistoryOwner historyOwner;
  historyOwner.Attach(*history);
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
  window.show();
  QApplication::processEvents();
  const QImage image = window.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(image.save(folder + QStringLiteral("/documentviews-%1-%2.png")
                                      .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  // Unselected rows carry the style's row fill.
  const QRect row = history->visualItemRect(history->Item(0));
  EXPECT_EQ(image.pixelColor(history->viewport()->mapTo(&window, QPoint(row.right() - 2, row.top() + 2))),
            ToQColor(StyleElementColor("listboxstyle.alternatingrowbackground", 0)));
}

INSTANTIATE_TEST_SUITE_P(Styles, DocumentViewsGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
