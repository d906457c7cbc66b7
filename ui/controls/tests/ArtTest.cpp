// The program's own drawings: built-in shapes, message glyphs, shared image lists and
// icon sets with their recolouring.
#include <gtest/gtest.h>

#include <QPainter>

#include "platform/ui/SvgImageList.h"
#include "platform/ui/tests/TestApplication.h"
#include "platform/Container.h"
#include "services/ApplicationFolders.h"
#include "ui/base/Styles.h"
#include "ui/controls/DefaultPath.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/tests/Fakes.h"

namespace velvorin {
namespace {

// Each test starts the shared test application first. InkOf reads back the colour that was
// painted.
class ArtTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::TestApplication(); }
  // The colour of the opaque pixels of an icon; 0 when it has none.
  static QRgb InkOf(const QImage& Image) {
    // Scans row by row and returns the first fully opaque pixel with its alpha masked off.
    for (int y = 0; y < Image.height(); ++y)
      for (int x = 0; x < Image.width(); ++x)
        if (qAlpha(Image.pixel(x, y)) == 255) return Image.pixel(x, y) & 0xFFFFFF;
    return 0;
  }
};

TEST_F(ArtTest, EveryShapeHasADrawing) {
  // Runs through every value of the enumeration. Each one must have SVG text with a path and must
  // paint some opaque ink in 24 x 24.
  for (int s = 0; s < int(EnumCount<TQDLPathSource>()); ++s) {
    const QString svg = DefaultPathSvg(TQDLPathSource(s));
    EXPECT_TRUE(svg.contains(QStringLiteral("<path"))) << s;
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Paints in an opaque colour whose RGB is not zero, so InkOf finds it.
    PaintDefaultPath(painter, QRectF(0, 0, 24, 24), TQDLPathSource(s), 0xFF102030);
    painter.end();
    EXPECT_NE(InkOf(image), 0u) << s;
  }
  // Values outside the enumeration show the undefined mark.
  EXPECT_EQ(DefaultPathSvg(TQDLPathSource(99)), DefaultPathSvg(TQDLPathSource::Undefined));
}

// A glyph given a size of its own (the layer view's eye in 13 x 9, its padlock in
// 9 x 11) fills that size with its outline; fitted by its square art canvas it shrank
// to about half.
TEST_F(ArtTest, OutlinesFillTheSizeTheyAreGiven) {
  struct TCase {
    TQDLPathSource Source;
    QRectF Rect;
    int Wide, High;  // the ink's extent at least
  };
  // The eye in 13 x 9 must show ink at least 12 x 7. The padlock in 9 x 11 must show ink at least
  // 8 x 10.
  for (const TCase& c : {TCase{TQDLPathSource::OpenEye, QRectF(2, 2, 13, 9), 12, 7},
                         TCase{TQDLPathSource::Locked, QRectF(2, 2, 9, 11), 8, 10}}) {
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintDefaultPathOutline(painter, c.Rect, c.Source, 0xFF102030);
    painter.end();
    QRect ink;
    // Builds the bounding box of every pixel above alpha 64 as a union of one-pixel rectangles.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, y)) > 64) ink |= QRect(x, y, 1, 1);
    EXPECT_GE(ink.width(), c.Wide) << EnumName(c.Source);
    EXPECT_GE(ink.height(), c.High) << EnumName(c.Source);
    // The ink may overrun its rectangle by at most one pixel. For the eye, (2, 2, 13, 9) grows to
    // (1, 1, 15, 11).
    EXPECT_TRUE(c.Rect.toAlignedRect().adjusted(-1, -1, 1, 1).contains(ink)) << EnumName(c.Source);
  }
}

TEST_F(ArtTest, SharedShapes) {
  // Some sources share one drawing. Drop-down, scroll-down and collapse draw the same, and so do
  // expand and scroll-right, but expand and scroll-left differ.
  EXPECT_EQ(DefaultPathSvg(TQDLPathSource::DropDown), DefaultPathSvg(TQDLPathSource::ScrollDown));
  EXPECT_EQ(DefaultPathSvg(TQDLPathSource::DropDown), DefaultPathSvg(TQDLPathSource::Collapse));
  EXPECT_EQ(DefaultPathSvg(TQDLPathSource::Expand), DefaultPathSvg(TQDLPathSource::ScrollRight));
  EXPECT_NE(DefaultPathSvg(TQDLPathSource::Expand), DefaultPathSvg(TQDLPathSource::ScrollLeft));
}

TEST_F(ArtTest, DefaultPathSourceChanges) {
  TQDLDefaultPath path;
  EXPECT_EQ(path.Source(), TQDLPathSource::Undefined);
  // Even the Undefined source loads a drawing: the undefined mark.
  EXPECT_FALSE(path.PathData().isEmpty());
  const int loads = path.PathLoads();
  path.SetSource(TQDLPathSource::Undefined);
  // Setting the source it already has loads nothing. A different source loads exactly once.
  EXPECT_EQ(path.PathLoads(), loads);
  path.SetSource(TQDLPathSource::Menu);
  EXPECT_EQ(path.PathLoads(), loads + 1);
}

TEST_F(ArtTest, MessageGlyphColours) {
  // Information and Confirmation share one blue; the other message glyphs each have their own
  // colour.
  const struct {
    std::unique_ptr<TQDLCustomGlyph> Glyph;
    TAlphaColor Color;
    TQDLPathSource Source;
  } glyphs[] = {{std::make_unique<TQDLErrorGlyph>(), 0xFFF03A17, TQDLPathSource::Error},
                {std::make_unique<TQDLWarningGlyph>(), 0xFFFFB900, TQDLPathSource::Warning},
                {std::make_unique<TQDLInformationGlyph>(), 0xFF0078D7, TQDLPathSource::Information},
                {std::make_unique<TQDLConfirmationGlyph>(), 0xFF0078D7, TQDLPathSource::Confirmation}};
  for (const auto& g : glyphs) {
    g.Glyph->resize(32, 32);
    EXPECT_EQ(g.Glyph->Source(), g.Source);
    EXPECT_EQ(g.Glyph->FillColor(), g.Color);
    // The grabbed widget shows the glyph's fill colour with its alpha stripped.
    EXPECT_EQ(InkOf(g.Glyph->grab().toImage()), g.Color & 0xFFFFFF);
  }
  TQDLErrorGlyph glyph;
  glyph.resize(32, 32);
  // With style colours off, the glyph's own fill is drawn. Turning them back on restores the error
  // red, although the fill was set to green.
  glyph.SetStyleColors(false);
  glyph.SetFillColor(0xFF00FF00);
  EXPECT_EQ(InkOf(glyph.grab().toImage()), 0x00FF00u);
  glyph.SetStyleColors(true);
  EXPECT_EQ(InkOf(glyph.grab().toImage()), 0xF03A17u);
}

TEST_F(ArtTest, EveryListItemHasItsOwnDrawing) {
  // Without glyph images, the lists keep their built-in drawings. None of them may fall back to
  // the undefined mark.
  TSharedResources shared(nullptr);
  for (TSvgImageList* list : {shared.ButtonImages, shared.HistoryImages, shared.ToolImages, shared.ExpressionImages,
                              shared.ProfileImages, shared.MessageImages})
    for (int i = 0; i < list->Count(); ++i)
      EXPECT_NE(list->Item(i).SVGText, DefaultPathSvg(TQDLPathSource::Undefined)) << list->Item(i).SVGName.toStdString();
  // The list sizes are fixed. In the message list, Warning sits at index 2.
  EXPECT_EQ(shared.ButtonImages->Count(), 81);
  EXPECT_EQ(shared.HistoryImages->Count(), 18);
  EXPECT_EQ(shared.ToolImages->Count(), 19);
  EXPECT_EQ(shared.MessageImages->Item(2).SVGName, QStringLiteral("Warning"));
}

TEST_F(ArtTest, MonochromeListsFollowTheStyle) {
  // The style is set before the shared resources are built, so Initialize prepares the lists in
  // the dark style's light grey.
  SetStyleType(TQDLFMXStyleType::Dark);
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  // Only a test that owns the single shared instance can check the style recolouring.
  if (TSharedResources::Instance() != &shared) GTEST_SKIP() << "another shared instance exists";
  shared.Initialize();
  EXPECT_EQ(InkOf(shared.ToolImages->Pixmap(0, {36, 36}).toImage()), 0xE1E1E1u);
  SetStyleType(TQDLFMXStyleType::Light);
  // Switching to Light recolours the same list without another Initialize, so the next pixmap is
  // black.
  EXPECT_EQ(InkOf(shared.ToolImages->Pixmap(0, {36, 36}).toImage()), 0x000000u);
  EXPECT_TRUE(shared.ToolImages->OuterSvg().contains(QStringLiteral("fill=\"#000000\"")));
}

// Buttons keep the icon they were given: it must show the list's colour of the moment,
// also when disabled, and draw nothing once its list is gone.
TEST_F(ArtTest, IconsGivenOutFollowTheStyle) {
  SetStyleType(TQDLFMXStyleType::Dark);
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  if (TSharedResources::Instance() != &shared) GTEST_SKIP() << "another shared instance exists";
  shared.Initialize();
  // The icon is taken once, while the style is dark. Later pixmaps from it follow the list's
  // current colour.
  const QIcon icon = shared.ToolImages->Icon(0);
  EXPECT_EQ(InkOf(icon.pixmap(QSize(36, 36)).toImage()), 0xE1E1E1u);
  SetStyleType(TQDLFMXStyleType::Light);
  EXPECT_EQ(InkOf(icon.pixmap(QSize(36, 36)).toImage()), 0x000000u);
  const QImage disabled = icon.pixmap(QSize(36, 36), QIcon::Disabled).toImage();
  int strongest = 0;
  for (int y = 0; y < disabled.height(); ++y)
    for (int x = 0; x < disabled.width(); ++x) strongest = std::max(strongest, qAlpha(disabled.pixel(x, y)));
  EXPECT_GT(strongest, 40) << "a disabled icon still shows";
  EXPECT_LT(strongest, 128) << "but faded";
  QIcon orphan;
  {
    // A list that lives only in this block. Its icon renders while the list exists and gives a
    // null pixmap once the list is destroyed.
    TSvgImageList list;
    list.Add(QStringLiteral("dot"), QStringLiteral("<svg viewBox=\"0 0 2 2\"><rect width=\"2\" height=\"2\"/></svg>"));
    orphan = list.Icon(0);
    EXPECT_FALSE(orphan.pixmap(QSize(8, 8)).isNull());
  }
  EXPECT_TRUE(orphan.pixmap(QSize(8, 8)).isNull());
}

// The content of an icon set's options file, and whether it should mark the set as coloured.
struct TIconSetCase {
  const char* Options;
  bool Colored;
};

class IconSetTest : public ArtTest {
 protected:
  std::string Folder() const { return GetIconSetsFolder() + "/Filled"; }
  // The fake resources serve the files placed in Files, keyed by path.
  std::shared_ptr<testing::TFakeStandardResources> FResources = std::make_shared<testing::TFakeStandardResources>();
};

TEST_F(IconSetTest, OptionsFileDecidesRecolouring) {
  // Colored="1" marks the set as coloured. Colored="0" and an empty options file both leave it
  // uncoloured.
  const TIconSetCase cases[] = {{"<Velvorin-Icon-Set><Options Colored=\"1\"/></Velvorin-Icon-Set>", true},
                                {"<Velvorin-Icon-Set><Options Colored=\"0\"/></Velvorin-Icon-Set>", false},
                                {"", false}};
  for (const auto& c : cases) {
    // The set contains the options file and a black Paint drawing. The list's Missing item has no
    // file in the set.
    FResources->Files = {{Folder() + "/Filled.xml", c.Options},
                         {Folder() + "/Paint.svg", "<svg viewBox=\"0 0 4 4\"><rect fill=\"#000000\" width=\"4\" height=\"4\"/></svg>"}};
    TGlyphImages glyphs(FResources, nullptr);
    TSvgImageList list;
    list.Add(QStringLiteral("Paint"), QStringLiteral("<svg/>"));
    list.Add(QStringLiteral("Missing"), QStringLiteral("<svg id=\"own\"/>"));
    glyphs.Prepare(list, 0xFFE1E1E1);
    EXPECT_EQ(bool(list.Tag() & IconSetColoredTag), c.Colored) << c.Options;
    EXPECT_EQ(list.Item(1).SVGText, QStringLiteral("<svg id=\"own\"/>"));  // absent from the set: kept
    // A coloured set keeps its black fill. Otherwise the black is stripped so the list's style
    // fill can show.
    EXPECT_EQ(list.Item(0).SVGText.contains(QStringLiteral("#000000")), c.Colored);
    EXPECT_EQ(list.HasStyle(), !c.Colored);
    glyphs.Update(list, 0xFF000000);
    // Update writes the new colour into the outer SVG only for an uncoloured set.
    EXPECT_EQ(list.OuterSvg().contains(QStringLiteral("#000000")), !c.Colored);
  }
}

TEST_F(IconSetTest, NoOptionsFileKeepsTheOwnDrawings) {
  // The fake serves no files here, so no options file exists. Prepare keeps the list's own
  // drawing, strips its "#000" fill, puts the given colour in the outer SVG and sets AlwaysRender.
  TGlyphImages glyphs(FResources, nullptr);
  TSvgImageList list;
  list.Add(QStringLiteral("Paint"), QStringLiteral("<svg><path fill=\"#000\" d=\"M0 0h1v1z\"/></svg>"));
  glyphs.Prepare(list, 0xFF123456);
  EXPECT_EQ(list.Item(0).SVGText, QStringLiteral("<svg><path d=\"M0 0h1v1z\"/></svg>"));
  EXPECT_TRUE(list.OuterSvg().contains(QStringLiteral("fill=\"#123456\"")));
  EXPECT_TRUE(list.AlwaysRender());
}

TEST_F(IconSetTest, IconStylePreference) {
  auto preferences = std::make_shared<testing::TFakePreferences>();
  // "colored" in lower case still selects Colored. An unknown name such as "Neon" falls back to
  // Filled.
  preferences->Values[TPreferencesEntry::IconStyle] = std::string("colored");
  EXPECT_EQ(TGlyphImages(FResources, preferences).IconSet(), TIconSet::Colored);
  preferences->Values[TPreferencesEntry::IconStyle] = std::string("Neon");
  EXPECT_EQ(TGlyphImages(FResources, preferences).IconSet(), TIconSet::Filled);
}

TEST_F(ArtTest, SharedInstanceJoinsTheContainer) {
  if (TSharedResources::Instance()) GTEST_SKIP() << "another shared instance exists";
  TSvgImageList list;
  list.setObjectName(QStringLiteral("OwnList"));
  list.Add(QStringLiteral("Paint"), BuiltInIconSvg(QStringLiteral("Paint")));
  // Without a shared instance, PrepareImageList does nothing, so the list gets no style.
  TSharedResources::PrepareImageList(list, 0xFF000000);  // no shared instance: dropped
  EXPECT_FALSE(list.HasStyle());
  TContainer container;
  // Create needs standard resources, startup preferences and glyph images registered, then Build.
  container.RegisterInstance<IStandardResources>(std::make_shared<testing::TFakeStandardResources>());
  container.RegisterInstance<IStartupPreferences>(std::make_shared<testing::TFakePreferences>());
  container.RegisterType<IGlyphImages, TGlyphImages>();
  container.Build();
  TSharedResources* shared = TSharedResources::Create(container);
  EXPECT_EQ(TSharedResources::Instance(), shared);
  // Create also registers the instance as ISharedResources, so resolving it returns the same
  // object.
  EXPECT_EQ(container.Resolve<ISharedResources>().get(), static_cast<ISharedResources*>(shared));
  // Now the colour does reach the list's outer SVG. Destroy then clears the instance.
  TSharedResources::PrepareImageList(list, 0xFF102030);
  EXPECT_TRUE(list.OuterSvg().contains(QStringLiteral("#102030")));
  TSharedResources::Destroy();
  EXPECT_EQ(TSharedResources::Instance(), nullptr);
}

TEST_F(ArtTest, ProgramIconAtAnySize) {
  QPixmap icon;
  // Fractional sizes round to the nearest pixel: 31.6 x 48.4 gives 32 x 48. A zero size leaves the
  // given pixmap untouched, so 5 x 5 stays 5 x 5.
  LoadMainIconBitmap(icon, 31.6, 48.4);
  EXPECT_EQ(icon.size(), QSize(32, 48));
  QPixmap kept(5, 5);
  LoadMainIconBitmap(kept, 0, 0);
  EXPECT_EQ(kept.size(), QSize(5, 5));
  QPixmap about;
  TSharedImages().LoadAboutImage(about);
  EXPECT_FALSE(about.isNull());
}

TEST(SvgImageListTest, WrapKeepsOneRoot) {
  // WrapSvg puts the icon's content in place of &cur_svg; in the template. It moves the icon's
  // root attributes onto the template's root, so one svg element remains, with viewBox ahead of
  // xmlns.
  const QString wrapped = WrapSvg(QStringLiteral("<svg xmlns=\"x\"><g fill=\"#FF0000\">&cur_svg;</g></svg>"),
                                  QStringLiteral("<svg viewBox=\"0 0 24 24\"><path d=\"M0 0\"/></svg>"));
  EXPECT_EQ(wrapped, QStringLiteral("<svg viewBox=\"0 0 24 24\" xmlns=\"x\"><g fill=\"#FF0000\"><path d=\"M0 0\"/></g></svg>"));
  // RemoveBlackFills removes fill attributes of "#000000" and "#000" together with their leading
  // space, and leaves strokes alone.
  EXPECT_EQ(RemoveBlackFills(QStringLiteral("<a fill=\"#000000\" b/>\n<c fill=\"#000\"/>\n<d stroke=\"#000\"/>")),
            QStringLiteral("<a b/>\n<c/>\n<d stroke=\"#000\"/>"));
}

}  // namespace
}  // namespace velvorin
