// The preset controls in one window and the box's open drop-down, grabbed in the dark
// and the light style; the pictures are kept beside the control gallery's.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include "platform/ui/tests/TestApplication.h"
#include "ui/base/Styles.h"
#include "ui/base/StyleResources.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/PresetHistory.h"
#include "ui/controls/PresetPainting.h"
#include "ui/controls/PresetView.h"

namespace velvorin {
namespace {

using Source = TQDLPresetViewItemPreviewSource;

// Eight names, and the item count comes from this array.
const char* const Names[] = {"Round Camel", "Flat Bristle", "Chalk", "Oil Knife", "Watercolor Wash", "Pencil 2B",
                             "Airbrush", "Marker"};

// A brush-like thumbnail: a soft dab in the style's foreground on a light tile.
QImage Thumbnail(int Index, QSize Size) {
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0xDB, 0xDB, 0xDB));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The hue steps by 53 degrees per index, so index 3 gives 159.
  p.setBrush(QColor::fromHsv((Index * 53) % 360, 160, 120));
  // The radius cycles through 0.25, 0.30 and 0.35 of the height; index 3 on a 22-pixel tile gives
  // 5.5.
  const double r = Size.height() * (0.25 + 0.05 * (Index % 3));
  p.drawEllipse(QPointF(Size.width() / 2.0, Size.height() / 2.0), r, r);
  return image;
}

// A stroke thumbnail: a wavy band across the picture.
QImage Stroke(int Index, QSize Size) {
  QImage image(Size, QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0xDB, 0xDB, 0xDB));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // The band starts 6 pixels from the left edge at 70% of the height and ends 6 pixels from the
  // right edge at 30%; control points at the top and the bottom make it wave.
  QPainterPath path(QPointF(6, Size.height() * 0.7));
  path.cubicTo(Size.width() * 0.3, 0, Size.width() * 0.6, Size.height(), Size.width() - 6, Size.height() * 0.3);
  // The pen width cycles from 3 to 6 with the index.
  p.setPen(QPen(QColor::fromHsv((Index * 53) % 360, 160, 120), 3 + Index % 4, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(path);
  return image;
}

void Feed(TQDLPresetView& View) {
  View.OnGetItemsCount = [] { return int(std::size(Names)); };
  // Identifiers are index + 1, and OnUpdateItem subtracts the 1 again to reach Names.
  View.OnCreateItem = [](int Index, TQDLPresetViewItemID& ID) { ID = PresetViewItemIDFromInteger(Index + 1); };
  View.OnUpdateItem = [](TQDLPresetViewItem* Item) {
    Item->setText(QString::fromLatin1(Names[PresetViewItemIDToInteger(Item->ID) - 1]));
  };
  View.OnGetItemPreview = [](TQDLPresetViewItem* Item, Source S, QSize& Size) {
    const int index = PresetViewItemIDToInteger(Item->ID);
    // Small previews are 22 x 22 dabs, and big ones 100 x 30 strokes.
    Size = S == Source::SmallPreview ? QSize(22, 22) : QSize(100, 30);
    return S == Source::SmallPreview ? Thumbnail(index, Size) : Stroke(index, Size);
  };
}

class PresetControlsGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    testing::TestApplication();
    // The style is set before any widget of the test is built.
    SetStyleType(GetParam());
  }
  void TearDown() override { SetStyleType(TQDLFMXStyleType::Light); }

  static void Save(const QImage& Image, const char* Name) {
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    // Files are named name-style-platform.png, so both styles and every platform keep their own
    // picture.
    EXPECT_TRUE(Image.save(folder + QStringLiteral("/%1-%2-%3.png")
                                        .arg(QString::fromLatin1(Name),
                                             QString::fromStdString(GetStyleName()).toLower(),
                                             QGuiApplication::platformName())));
  }
};

TEST_P(PresetControlsGalleryTest, KeepsScreenshots) {
  QWidget window;
  // Filling the background makes the window's own colour part of the grab.
  window.setAutoFillBackground(true);
  window.resize(620, 330);
  const struct {
    TQDLPresetViewStyle Style;
    int X;
    const char* Caption;
  } views[] = {{TQDLPresetViewStyle::Icons, 10, "Icons"}, {TQDLPresetViewStyle::List, 180, "List"},
               {TQDLPresetViewStyle::Detailed, 400, "Detailed"}};
  std::vector<TQDLPresetView*> shown;
  for (const auto& v : views) {
    auto* caption = new TQDLLabel(QString::fromLatin1(v.Caption), &window);
    caption->move(v.X, 8);
    auto* view = new TQDLPresetView(&window);
    // Detailed is 210 wide, Icons 160 and List 200, all 200 tall and starting at y 28, below their
    // captions.
    view->setGeometry(v.X, 28, v.Style == TQDLPresetViewStyle::Detailed ? 210 : (v.Style == TQDLPresetViewStyle::Icons ? 160 : 200), 200);
    Feed(*view);
    view->SetStyle(v.Style);
    view->BuildItems();
    // Identifier 2 is the second row; the List checks below rely on that.
    view->SelectItem(PresetViewItemIDFromInteger(2));
    shown.push_back(view);
  }
  auto* boxCaption = new TQDLLabel(QStringLiteral("Paper"), &window);
  boxCaption->move(10, 246);
  auto* box = new TQDLPresetComboBox(&window);
  box->setGeometry(60, 242, 90, 26);
  // The box preview is always thumbnail 3, whatever is selected.
  box->OnGetPreview = [](TQDLPresetComboBox*, QSizeF Size) { return Thumbnail(3, Size.toSize()); };
  box->SetSelected(PresetViewItemIDFromInteger(3));
  auto* history = new TQDLPresetHistory(&window);
  history->setGeometry(180, 240, 300, 30);
  history->SetPrompt(QStringLiteral("Recent:"));
  // Five history items with identifiers 1..5, each given a 28 x 28 thumbnail.
  history->OnGetItemsCount = [] { return 5; };
  history->OnCreateItem = [](int Index, TQDLPresetViewItemID& ID) { ID = PresetViewItemIDFromInteger(Index + 1); };
  history->OnGetItemPreview = [](TQDLPresetHistoryItem* Item, QSize& Size) {
    Size = {28, 28};
    return Thumbnail(PresetViewItemIDToInteger(Item->ID), Size);
  };
  history->BuildItems();
  window.show();
  QApplication::processEvents();
  // The grab is converted to ARGB32 before any pixel is read.
  const QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  Save(image, "presetcontrols");

  // Rows get the row fill; the selected row the selection colour.
  TQDLPresetView* list = shown[1];
  const QRect firstRow = list->visualItemRect(list->Item(0));
  // A point 4 pixels in from the first row's top-right corner, mapped from viewport to window
  // coordinates.
  const QPoint rowPoint = list->viewport()->mapTo(&window, QPoint(firstRow.right() - 4, firstRow.top() + 4));
  EXPECT_EQ(image.pixelColor(rowPoint), ToQColor(PresetRowFill()));
  const QRect secondRow = list->visualItemRect(list->Item(1));
  const QPoint selectedPoint = list->viewport()->mapTo(&window, QPoint(secondRow.right() - 4, secondRow.top() + 4));
  // The second row is the one selected through identifier 2.
  EXPECT_EQ(image.pixelColor(selectedPoint), list->palette().color(QPalette::Highlight));
  // The box's frame in the style's stroke colour.
  EXPECT_EQ(image.pixelColor(box->mapTo(&window, QPoint(40, 0))),
            ToQColor(StyleElementColor("presetcomboboxstyle.background.stroke", 0)));

  // The drop-down is fed by the same handlers as the Detailed view.
  box->OnGetItemsCount = shown[2]->OnGetItemsCount;
  box->OnCreateItem = shown[2]->OnCreateItem;
  box->OnUpdateItem = shown[2]->OnUpdateItem;
  box->OnGetItemPreview = shown[2]->OnGetItemPreview;
  // The extra braces build the one set of buttons from the three values.
  box->SetButtons({{TQDLPresetComboBoxButton::Menu, TQDLPresetComboBoxButton::Up, TQDLPresetComboBoxButton::Down}});
  box->DropDown();
  QApplication::processEvents();
  // ASSERT stops the test before DropDownWindow is grabbed if the list did not open.
  ASSERT_TRUE(box->DropDownOpen());
  Save(box->DropDownWindow()->grab().toImage(), "presetcombodropdown");
  // The list is closed before the window and the box go out of scope.
  box->CloseDropDown();
}

INSTANTIATE_TEST_SUITE_P(Styles, PresetControlsGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
