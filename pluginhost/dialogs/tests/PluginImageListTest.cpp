// The image list plug-in forms share with their glyph and icon controls: entries keep
// their index, empty pictures are refused, a form empties the list when it is made and
// when it goes, list views show entry i at item i, and monochrome drawings take the
// style's text colour when the dialog is shown.
#include <gtest/gtest.h>

#include <QListWidget>

#include "platform/ui/SvgImageList.h"
#include "platform/ui/tests/TestApplication.h"
#include "pluginhost/dialogs/Form.h"
#include "pluginhost/dialogs/ListView.h"
#include "pluginhost/dialogs/PluginImageList.h"
#include "pluginhost/dialogs/SpeedButton.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"

namespace velvorin {
namespace {

using testing::TestApplication;

QImage Square(QColor Color) {
  QImage image(8, 8, QImage::Format_ARGB32);
  image.fill(Color);
  return image;
}

const QString BlackTriangle = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 18 18\"><path d=\"M3 15 L9 3 L15 15 Z\" "
    "fill=\"#000000\"/></svg>");

TEST(PluginImageListTest, EntriesKeepTheirIndexAndEmptyOnesAreRefused) {
  TestApplication();
  TPluginImageList list;
  EXPECT_EQ(list.Add(Square(Qt::red)), 0);
  EXPECT_EQ(list.Add(Square(Qt::red)), 1);  // the same picture twice is two entries
  EXPECT_EQ(list.Add(QImage()), -1);
  EXPECT_EQ(list.Add(QImage(0, 4, QImage::Format_ARGB32)), -1);
  EXPECT_EQ(list.BitmapCount(), 2);
  EXPECT_TRUE(list.BitmapIcon(2).isNull());
  EXPECT_TRUE(list.BitmapIcon(-1).isNull());
  EXPECT_EQ(list.Add(BlackTriangle), 0);
  EXPECT_EQ(list.Add(QStringLiteral("  \n")), -1);
  EXPECT_EQ(list.SVG().Count(), 1);
  EXPECT_EQ(list.SVG().Width(), 18);
  list.Clear();
  EXPECT_EQ(list.BitmapCount(), 0);
  EXPECT_EQ(list.SVG().Count(), 0);
}

TEST(PluginImageListTest, ListViewsShowEntryIAtItemI) {
  TestApplication();
  auto list = std::make_shared<TPluginImageList>();
  TPluginListView first(nullptr, list);
  first.AddIcon(Square(Qt::red));
  first.AddIcon(Square(Qt::blue));
  for (const char* item : {"Watercolour", "Oil", "Pastel"}) first.AddItem(item);
  const auto shown = [](TPluginListView& View, int Item) { return !View.Widget()->item(Item)->icon().isNull(); };
  EXPECT_TRUE(shown(first, 0));
  EXPECT_TRUE(shown(first, 1));
  EXPECT_FALSE(shown(first, 2));
  first.AddIcon(Square(Qt::green));
  EXPECT_TRUE(shown(first, 2));
  // A list view made afterwards shows the same icons; clearing items keeps them.
  TPluginListView second(nullptr, list);
  second.AddItem("Charcoal");
  EXPECT_TRUE(shown(second, 0));
  first.ClearItems();
  EXPECT_EQ(list->BitmapCount(), 3);
}

TEST(PluginImageListTest, AFormEmptiesTheListWhenMadeAndWhenReleased) {
  TestApplication();
  auto list = std::make_shared<TPluginImageList>();
  list->Add(Square(Qt::red));
  {
    TPluginForm form(nullptr, list);
    EXPECT_EQ(list->BitmapCount(), 0);
    TPluginSpeedButton button(list);
    button.SetGlyph(Square(Qt::red));
    button.SetGlyph(BlackTriangle);
    EXPECT_EQ(list->BitmapCount(), 1);
    EXPECT_EQ(list->SVG().Count(), 1);
    EXPECT_THROW(button.SetGlyph(QString()), std::exception);
    form.Release();
    EXPECT_EQ(list->SVG().Count(), 0);
    button.Release();
  }
}

TEST(PluginImageListTest, MonochromeDrawingsTakeTheStylesTextColourWhenShown) {
  TestApplication();
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    TPluginImageList list;
    list.Add(BlackTriangle);
    list.Prepare();
    const QColor drawn = list.SVG().Pixmap(0, {18, 18}).toImage().pixelColor(9, 11);
    const QColor text = QColor::fromRgba(GetStyleColor(5));
    EXPECT_EQ(drawn.rgb(), text.rgb()) << GetStyleName(style);
  }
  SetStyleType(before);
}

}  // namespace
}  // namespace velvorin
