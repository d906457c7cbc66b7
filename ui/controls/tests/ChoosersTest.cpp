// The texture, expression and font choosers driven as their owners drive them, and
// grabbed in the dark and the light style.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QScrollBar>

#include "platform/ui/SvgImageList.h"
#include "platform/ui/tests/TestApplication.h"
#include "ui/base/StyleResources.h"
#include "ui/base/Styles.h"
#include "ui/controls/ExpressionComboBox.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/Labl.h"
#include "ui/controls/Popup.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/controls/tests/Input.h"

namespace velvorin {
namespace {

// Three papers, each with its own adjustments; counts what the box asks and reports.
struct TPapers {
  struct TPaper {
    int Id;
    QString Name;
    int Scale, Contrast, Brightness;
    bool Invert;
  };
  // Ids equal position + 1. OnUpdateItem relies on this to index Items with id - 1.
  std::vector<TPaper> Items{{1, "Canvas", 100, 0, 0, false}, {2, "Rough", 150, 20, -10, true},
                            {3, "Smooth", 75, -40, 5, false}};
  // Index into Items of the paper the box has chosen, kept in step by OnChanged.
  int Active = 0;
  // Asked counts OnUpdateValues calls, Reported counts OnValuesChanged calls, and Previews counts
  // OnGetTexturePreview calls.
  int Asked = 0, Reported = 0, Previews = 0;
  std::vector<int> ReportedScales;

  static QImage Grain(int Id, QSize Size) {
    QImage image(Size, QImage::Format_ARGB32);
    for (int y = 0; y < Size.height(); ++y)
      for (int x = 0; x < Size.width(); ++x) {
        // A grey pattern whose phase depends on the id, with levels 90 + k × 30 for k from 0 to 4,
        // so 90 to 210.
        const int v = 90 + ((x * 7 + y * 13 + Id * 31) % 5) * 30;
        image.setPixelColor(x, y, QColor(v, v, v));
      }
    return image;
  }

  void Attach(TQDLTextureComboBox& Box) {
    Box.OnGetItemsCount = [this] { return int(Items.size()); };
    Box.OnCreateItem = [this](int Index, TQDLPresetViewItemID& ID) {
      // The id is read from the entry instead of derived from Index.
      ID = PresetViewItemIDFromInteger(Items[size_t(Index)].Id);
    };
    Box.OnUpdateItem = [this](TQDLPresetViewItem* Item) {
      Item->setText(Items[size_t(PresetViewItemIDToInteger(Item->ID) - 1)].Name);
    };
    Box.OnGetItemPreview = [](TQDLPresetViewItem* Item, TQDLPresetViewItemPreviewSource, QSize& Size) {
      Size = {22, 22};
      return Grain(PresetViewItemIDToInteger(Item->ID), Size);
    };
    Box.OnGetPreview = [](TQDLPresetComboBox* Sender, QSizeF Size) {
      return Grain(PresetViewItemIDToInteger(Sender->Selected()), Size.toSize());
    };
    // Active follows the selection: id 3 gives index 2.
    Box.OnChanged = [this](TQDLPresetComboBox* Sender) { Active = PresetViewItemIDToInteger(Sender->Selected()) - 1; };
    // Answers the box's request for the values to show, from the active paper.
    Box.OnUpdateValues = [this](int& Scale, int& Contrast, int& Brightness, bool& Invert) {
      ++Asked;
      const TPaper& p = Items[size_t(Active)];
      Scale = p.Scale;
      Contrast = p.Contrast;
      Brightness = p.Brightness;
      Invert = p.Invert;
    };
    // Writes the box's current values back into the active paper and records each reported scale
    // in order.
    Box.OnValuesChanged = [this](TQDLTextureComboBox* Sender) {
      ++Reported;
      ReportedScales.push_back(Sender->Scale());
      TPaper& p = Items[size_t(Active)];
      p.Scale = Sender->Scale();
      p.Contrast = Sender->Contrast();
      p.Brightness = Sender->Brightness();
      p.Invert = Sender->Invert();
    };
    Box.OnGetTexturePreview = [this](TQDLTextureComboBox*, QSize Size) {
      ++Previews;
      // The picture follows the active paper, not anything passed by the box.
      return Grain(Active + 1, Size);
    };
  }
};

class ChoosersTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
};

TEST_F(ChoosersTest, TextureBoxShowsTheOwnersValuesWithoutReportingThem) {
  TQDLTextureComboBox box;
  TPapers papers;
  papers.Attach(box);
  papers.Active = 1;
  box.SetSelected(PresetViewItemIDFromInteger(2));
  box.resize(32, 22);
  box.show();
  box.DropDown();
  QApplication::processEvents();
  ASSERT_TRUE(box.DropDownOpen());
  // Opening asks the owner once and fills the editors with paper 2's values: 150, 20, -10 and
  // inverted.
  EXPECT_EQ(papers.Asked, 1);
  EXPECT_EQ(papers.Reported, 0);  // values written from the owner fire nothing
  EXPECT_EQ(box.ScaleEdit()->Value(), 150);
  EXPECT_EQ(box.ContrastEdit()->Value(), 20);
  EXPECT_EQ(box.BrightnessEdit()->Value(), -10);
  EXPECT_TRUE(box.InvertBox()->isChecked());
  EXPECT_GE(papers.Previews, 1);
  EXPECT_FALSE(box.TexturePreview()->Bitmap().isNull());
  // The texture preview bitmap is 72×72.
  EXPECT_EQ(box.TexturePreview()->Bitmap().size(), QSize(72, 72));
  // The editors keep their ranges and fill the drop-down's width less a margin.
  EXPECT_EQ(box.ScaleEdit()->MinValue(), 25);
  EXPECT_EQ(box.ScaleEdit()->MaxValue(), 400);
  EXPECT_EQ(box.ContrastEdit()->MinValue(), -200);
  EXPECT_EQ(box.BrightnessEdit()->MaxValue(), 100);
  EXPECT_EQ(box.ScaleEdit()->x(), 106);
  // QRect::right() is inclusive, hence the + 1 to get the editor's outer right edge.
  EXPECT_EQ(box.ScaleEdit()->geometry().right() + 1, box.ScaleEdit()->parentWidget()->width() - 10);
  EXPECT_GE(box.DropDownSize().width(), 255);
  box.CloseDropDown();
}

TEST_F(ChoosersTest, MovingAnEditorReportsOnceAndRefreshesThePreview) {
  TQDLTextureComboBox box;
  TPapers papers;
  papers.Attach(box);
  box.SetSelected(PresetViewItemIDFromInteger(1));
  box.DropDown();
  QApplication::processEvents();
  const int previews = papers.Previews;
  // A single SetValue reports once, writes 75 back to Canvas and asks for exactly one new preview.
  box.ScaleEdit()->SetValue(75);
  EXPECT_EQ(papers.Reported, 1);
  EXPECT_EQ(papers.ReportedScales, std::vector<int>{75});
  EXPECT_EQ(papers.Items[0].Scale, 75);
  EXPECT_EQ(papers.Previews, previews + 1);
  box.InvertBox()->click();
  // Toggling invert is a second, separate report.
  EXPECT_EQ(papers.Reported, 2);
  EXPECT_TRUE(papers.Items[0].Invert);
  // Out of range is held at the edge.
  box.ContrastEdit()->SetValue(1000);
  // Contrast 1000 is held at 400, the top of an editor whose bottom is -200.
  EXPECT_EQ(papers.Items[0].Contrast, 400);
  box.CloseDropDown();
}

TEST_F(ChoosersTest, ChoosingAnotherTextureReadsItsValues) {
  TQDLTextureComboBox box;
  TPapers papers;
  papers.Attach(box);
  box.SetSelected(PresetViewItemIDFromInteger(1));
  box.DropDown();
  QApplication::processEvents();
  const int asked = papers.Asked, previews = papers.Previews;
  // Choosing paper 3 goes through OnChanged (Active 2), then one ask and one preview. The editors
  // take 75 and -40 without reporting anything back.
  box.View()->SelectItem(PresetViewItemIDFromInteger(3));
  EXPECT_EQ(box.Selected(), PresetViewItemIDFromInteger(3));
  EXPECT_EQ(papers.Active, 2);
  EXPECT_EQ(papers.Asked, asked + 1);
  EXPECT_EQ(papers.Previews, previews + 1);
  EXPECT_EQ(box.ScaleEdit()->Value(), 75);
  EXPECT_EQ(box.ContrastEdit()->Value(), -40);
  EXPECT_EQ(box.Scale(), 75);
  EXPECT_EQ(papers.Reported, 0);
  box.CloseDropDown();
}

TEST_F(ChoosersTest, TextureDropDownKeepsItsMinimum) {
  TQDLTextureComboBox box;
  EXPECT_EQ(box.DropDownMinSize(), QSize(255, 210));
  // The default drop-down is 255×290. Asking for 100×100 raises each side to its minimum, 255×210.
  EXPECT_EQ(box.DropDownSize(), QSizeF(255, 290));
  box.SetDropDownSize({100, 100});
  EXPECT_EQ(box.DropDownSize(), QSizeF(255, 210));
}

QStringList ThreeControllers() { return {QStringLiteral("None"), QStringLiteral("Pressure"), QStringLiteral("Tilt")}; }

// Builds a list of three square images with Parent as its QObject parent, so it is destroyed with
// that object.
TSvgImageList* Squares(QObject* Parent) {
  auto* list = new TSvgImageList(Parent);
  const char* colours[] = {"#c03030", "#30c030", "#3030c0"};
  for (const char* c : colours)
    list->Add(QString::fromLatin1(c),
              QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><rect x='2' y='2' "
                             "width='12' height='12' fill='%1'/></svg>")
                  .arg(QString::fromLatin1(c)));
  return list;
}

TEST_F(ChoosersTest, ExpressionBoxIndexIgnoresValuesOutsideItsItems) {
  TQDLExpressionComboBox box;
  box.SetItems(ThreeControllers());
  int changes = 0;
  box.OnChanged = [&](TQDLPresetComboBox*) { ++changes; };
  // Moving from the initial index to 2 makes one change.
  box.SetItemIndex(2);
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  box.SetItemIndex(-1);
  // Indexes outside 0..2 are ignored: the index stays 2 and no change fires.
  box.SetItemIndex(3);
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  box.SetItemIndex(0);
  EXPECT_EQ(box.ItemIndex(), 0);
}

TEST_F(ChoosersTest, ExpressionDropDownIsAsHighAsItsItems) {
  TQDLExpressionComboBox box;
  box.SetItems(ThreeControllers());
  box.SetItemWidth(152);
  box.resize(39, 22);
  box.show();
  box.SetItemIndex(1);
  box.DropDown();
  QApplication::processEvents();
  ASSERT_TRUE(box.DropDownOpen());
  EXPECT_EQ(box.DropDownHeight(), 116);  // 3 × 31 + 23 at scale 1
  EXPECT_EQ(box.DropDownSize(), QSizeF(152, 116));
  EXPECT_EQ(box.DropDownMinSize(), QSize(152, 116));
  // A drop-down sized to its items has no size grip.
  EXPECT_FALSE(box.DropDownWindow()->SizeGrip());
  EXPECT_FALSE(box.View()->verticalScrollBar()->isVisible());  // every row in sight
  ASSERT_EQ(box.View()->ItemCount(), 3);
  EXPECT_EQ(box.View()->Item(2)->text(), QStringLiteral("Tilt"));
  // Item ids are the item indexes, so index 1 selects id 1.
  EXPECT_EQ(box.View()->GetSelectedID(), PresetViewItemIDFromInteger(1));
  // A click in the list chooses by index.
  int changes = 0;
  box.OnChanged = [&](TQDLPresetComboBox*) { ++changes; };
  // Selecting id 2 in the view sets ItemIndex to 2 and fires one change.
  box.View()->SelectItem(PresetViewItemIDFromInteger(2));
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_EQ(changes, 1);
  box.CloseDropDown();
}

TEST_F(ChoosersTest, ExpressionBoxWithoutImagesShowsNoPictures) {
  TQDLExpressionComboBox box;
  box.SetItems(ThreeControllers());
  box.SetItemIndex(1);
  box.DropDown();
  QApplication::processEvents();
  const TQDLPresetViewItem* item = box.View()->Item(1);
  ASSERT_NE(item, nullptr);
  // With no images set, items carry no small preview.
  EXPECT_TRUE(item->Preview(TQDLPresetViewItemPreviewSource::SmallPreview).Bitmap.isNull());
  box.CloseDropDown();

  TQDLExpressionComboBox pictured;
  TSvgImageList* images = Squares(&pictured);
  pictured.SetItems(ThreeControllers());
  pictured.SetImages(images);
  pictured.resize(39, 22);
  pictured.SetItemIndex(1);
  pictured.DropDown();
  QApplication::processEvents();
  const auto& preview = pictured.View()->Item(2)->Preview(TQDLPresetViewItemPreviewSource::SmallPreview);
  // Item 2's preview is 18×18, and its centre pixel (9,9) has the third square's colour, #3030c0.
  EXPECT_EQ(preview.Size, QSize(18, 18));
  ASSERT_FALSE(preview.Bitmap.isNull());
  EXPECT_EQ(preview.Bitmap.pixelColor(9, 9), QColor(0x30, 0x30, 0xC0));
  pictured.CloseDropDown();
  // The box shows the chosen item's picture.
  const QImage face = pictured.grab().toImage();
  // Index 1 is chosen, so the face shows the second square, #30c030.
  EXPECT_EQ(face.pixelColor(pictured.PreviewRect().center()), QColor(0x30, 0xC0, 0x30));
}

// The shared picture lists are recoloured when the style changes, after the widgets
// saw the change: the box's picture follows the list, not the style event.
TEST_F(ChoosersTest, ExpressionBoxRedrawsItsPictureWhenItsListChanges) {
  TQDLExpressionComboBox box;
  TSvgImageList* images = Squares(&box);
  box.SetItems(ThreeControllers());
  box.SetImages(images);
  box.resize(39, 22);
  box.SetItemIndex(1);
  EXPECT_EQ(box.grab().toImage().pixelColor(box.PreviewRect().center()), QColor(0x30, 0xC0, 0x30));
  // Replacing entry 1's svg, the chosen one, repaints the face with no call on the box. The next
  // grab reads #e0e0e0.
  images->SetSvgText(1, QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'><rect x='2' "
                                       "y='2' width='12' height='12' fill='#e0e0e0'/></svg>"));
  EXPECT_EQ(box.grab().toImage().pixelColor(box.PreviewRect().center()), QColor(0xE0, 0xE0, 0xE0));
}

TEST_F(ChoosersTest, InvertBoxIsASquareSwitch) {
  // The dark style is set so the fill matches the dark value below. Light is restored at the end.
  SetStyleType(TQDLFMXStyleType::Dark);
  TQDLExpressionInvertBox box;
  EXPECT_EQ(box.sizeHint(), QSize(19, 19));
  box.resize(box.sizeHint());
  box.show();
  QApplication::processEvents();
  int toggles = 0;
  QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
  // A press and a release at the centre of the 19×19 box toggle it exactly once.
  testing::SendMouse(&box, QEvent::MouseButtonPress, {9, 9}, Qt::LeftButton, Qt::LeftButton);
  testing::SendMouse(&box, QEvent::MouseButtonRelease, {9, 9}, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(box.isChecked());
  EXPECT_EQ(toggles, 1);
  // The checked mark is drawn in its own colour, the square in the style's fill.
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixelColor(5, 5), ToQColor(StyleElementColor("expressioninvertboxstyle.background.fill", 0)));
  // The pixel is checked against both the style lookup and a literal value, so a change in either
  // shows up.
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(0x29, 0x29, 0x29));
  SetStyleType(TQDLFMXStyleType::Light);
}

TEST_F(ChoosersTest, FontBoxWidensItsListForTheSamples) {
  TQDLFontComboBox box;
  box.resize(120, 22);
  box.AddFont(QStringLiteral("DejaVu Sans"));
  box.AddFont(QStringLiteral("No Such Family Here"));
  // While samples are shown, the list is the box width plus 100. An explicit drop-down width of
  // 150 replaces the box width in that sum.
  EXPECT_EQ(box.ListWidth(), 120 + 100);
  box.SetDropDownWidth(150);
  EXPECT_EQ(box.ListWidth(), 150 + 100);
  box.SetShowPreview(false);
  EXPECT_EQ(box.ListWidth(), 120);  // the box's own width without samples
  // A family that cannot be drawn still paints its entry.
  box.SetShowPreview(true);
  QImage row(200, 22, QImage::Format_ARGB32);
  row.fill(Qt::white);
  QPainter painter(&row);
  QStyleOptionViewItem option;
  option.rect = row.rect();
  option.font = box.font();
  option.fontMetrics = QFontMetrics(box.font());
  option.palette = box.palette();
  // Paints row 1 straight through the delegate into a white image 200 pixels wide.
  box.itemDelegate()->paint(&painter, option, box.model()->index(1, 0));
  painter.end();
  bool inked = false;
  // Any non-white pixel in columns 110 to 199 counts as ink.
  for (int x = 110; x < 200 && !inked; ++x)
    for (int y = 0; y < 22 && !inked; ++y) inked = row.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(inked);
}

class ChoosersGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    testing::TestApplication();
    SetStyleType(GetParam());
  }
  // The style is global, so each run returns it to Light.
  void TearDown() override { SetStyleType(TQDLFMXStyleType::Light); }

  static void Save(const QImage& Image, const char* Name) {
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    // The file name joins the picture name, the lower-case style name and the platform name, so
    // runs on different styles and platforms keep separate files.
    EXPECT_TRUE(Image.save(folder + QStringLiteral("/%1-%2-%3.png")
                                        .arg(QString::fromLatin1(Name),
                                             QString::fromStdString(GetStyleName()).toLower(),
                                             QGuiApplication::platformName())));
  }
};

TEST_P(ChoosersGalleryTest, KeepsScreenshots) {
  // The program's own glyphs and controller pictures.
  TSharedResources shared(nullptr);
  QWidget window;
  window.setAutoFillBackground(true);
  window.resize(330, 90);
  auto* textureCaption = new TQDLLabel(QStringLiteral("Texture:"), &window);
  textureCaption->move(10, 14);
  auto* texture = new TQDLTextureComboBox(&window);
  texture->setGeometry(80, 10, 32, 22);
  TPapers papers;
  papers.Attach(*texture);
  papers.Active = 1;
  texture->SetSelected(PresetViewItemIDFromInteger(2));
  texture->SetImages(shared.ButtonImages);
  texture->SetGlyphIndexes(77, 78, 79);
  auto* expressionCaption = new TQDLLabel(QStringLiteral("Expression:"), &window);
  expressionCaption->move(10, 48);
  auto* expression = new TQDLExpressionComboBox(&window);
  expression->setGeometry(80, 44, 39, 22);
  expression->SetItems({QStringLiteral("None"), QStringLiteral("Pressure"), QStringLiteral("Tilt"),
                        QStringLiteral("Bearing"), QStringLiteral("Velocity")});
  expression->SetImages(shared.ExpressionImages);
  expression->SetItemWidth(152);
  expression->SetItemIndex(1);
  auto* invert = new TQDLExpressionInvertBox(&window);
  invert->move(124, 45);
  auto* invertOn = new TQDLExpressionInvertBox(QStringLiteral("Invert"), &window);
  invertOn->setChecked(true);
  // The captioned box takes its width from its size hint and a fixed height of 19.
  invertOn->setGeometry(150, 45, invertOn->sizeHint().width(), 19);
  auto* fonts = new TQDLFontComboBox(&window);
  fonts->setGeometry(150, 10, 160, 22);
  fonts->AddFont(QStringLiteral("DejaVu Sans"));
  window.show();
  QApplication::processEvents();
  Save(window.grab().toImage(), "choosers");

  // Each drop-down is opened, grabbed and closed in turn, so only one is open at a time.
  texture->DropDown();
  QApplication::processEvents();
  ASSERT_TRUE(texture->DropDownOpen());
  Save(texture->DropDownWindow()->grab().toImage(), "texturedropdown");
  texture->CloseDropDown();
  expression->DropDown();
  QApplication::processEvents();
  ASSERT_TRUE(expression->DropDownOpen());
  Save(expression->DropDownWindow()->grab().toImage(), "expressiondropdown");
  expression->CloseDropDown();
}

// The third argument names each instance after its style.
INSTANTIATE_TEST_SUITE_P(Styles, ChoosersGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
