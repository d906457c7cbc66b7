// The docking framework's windows grabbed in the dark and the light style: the dock
// area as the program arranges it, and captioned panels with a slid-out side and a
// drop preview. The pixels the look depends on are checked; the pictures are kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/docking/DragDrop.h"
#include "ui/docking/PropertyBarWindows.h"
#include "ui/docking/Splitters.h"
#include "ui/docking/TitleBar.h"
#include "ui/docking/tests/DockGallery.h"
#include "ui/docking/tests/DockTesting.h"

namespace velvorin {
namespace {

using testing::GrabScreen;

class DockGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {
 protected:
  void SetUp() override {
    testing::TestApplication();
    SetStyleType(GetParam());
    FShared = std::make_unique<TSharedResources>(std::make_shared<TGlyphImages>(nullptr, nullptr));
    FShared->Initialize();
  }
  void TearDown() override {
    FShared.reset();
    SetStyleType(TQDLFMXStyleType::Light);
  }
  void Keep(const QImage& Image, const char* Name) {
    const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
    QDir().mkpath(folder);
    EXPECT_TRUE(Image.save(folder + QStringLiteral("/%1-%2-%3.png")
                                        .arg(QString::fromLatin1(Name), QString::fromStdString(GetStyleName()).toLower(),
                                             QGuiApplication::platformName())));
  }
  static QColor StyleColorAt(int Index) { return ToQColor(GetStyleColor(Index)); }

  std::unique_ptr<TSharedResources> FShared;
};

TEST_P(DockGalleryTest, DockAreaWithPalettesToolBarAndFloatingPalette) {
  testing::TDockAreaGallery gallery;
  const QImage image = GrabScreen(gallery.Window.get());
  Keep(image, "docking-area");
  // A palette's tab strip, its content fill and the group outline.
  const QPoint layers = gallery.Layers->mapTo(gallery.Window.get(), QPoint(gallery.Layers->width() / 2, 2));
  EXPECT_EQ(image.pixelColor(layers.x(), layers.y() + 2), StyleColorAt(StyleColor::WindowBackground))
      << "palette body";
  auto* group = gallery.Layers->GetParentPanel();
  const QPoint outline = group->mapTo(gallery.Window.get(), QPoint(0, group->height() / 2));
  EXPECT_EQ(image.pixelColor(outline), StyleColorAt(StyleColor::TitleBarBorder)) << "group outline";
  // The floating palette shows its own caption bar in the floating bar's colours.
  auto* window = dynamic_cast<TFireDockWindow*>(gallery.Brush->TopDockWindow());
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->TitleBar()->isHidden());
  const QPoint bar = window->GetForm()->geometry().topLeft() - gallery.Window->geometry().topLeft() + QPoint(40, 8);
  EXPECT_EQ(image.pixelColor(bar), StyleColorAt(StyleColor::TitleBarBackground)) << "floating caption";
}

TEST_P(DockGalleryTest, PropertyBarStripWithTwoBarsAndAFloatingBar) {
  testing::TPropertyBarGallery gallery;
  const QImage image = GrabScreen(gallery.Window.get());
  Keep(image, "property-bars");
  TQDLPropertyBarArea* area = gallery.Area;
  ASSERT_EQ(area->height(), TQDLPropertyBarDock::DockHeight);
  // The strip's bottom line, and a grip line at each bar's left end.
  const QPoint bottom = area->mapTo(gallery.Window.get(), QPoint(area->width() / 2, area->height() - 1));
  EXPECT_EQ(image.pixelColor(bottom), StyleColorAt(StyleColor::TitleBarBorder)) << "strip bottom line";
  // The floating bar's window with its title strip.
  ASSERT_EQ(area->WindowList().size(), 1u);
  const QWidget* window = area->WindowList()[0];
  ASSERT_TRUE(window->isVisible());
  const QPoint title = window->geometry().topLeft() - gallery.Window->geometry().topLeft() + QPoint(3, 4);
  EXPECT_EQ(image.pixelColor(title), StyleColorAt(StyleColor::TitleBarBackground)) << "floating title";
  EXPECT_TRUE(area->QuickAccess()->isVisible());
  // The floating window and the strip's left end, four times enlarged, to judge grips
  // and lines pixel by pixel.
  const QRect floating(window->geometry().topLeft() - gallery.Window->geometry().topLeft() - QPoint(6, 6),
                       QSize(window->width() + 12, 48));
  Keep(image.copy(floating).scaled(floating.size() * 4), "property-bars-floating-zoom");
  const QRect left(area->mapTo(gallery.Window.get(), QPoint(0, -4)), QSize(120, 44));
  Keep(image.copy(left).scaled(left.size() * 4), "property-bars-strip-zoom");

  // The floating bar carried by its title over the strip: the strip shows it takes it.
  auto* carried = area->WindowList()[0];
  const QPoint grip = carried->TitleBar()->mapToGlobal(QPoint(8, 18));
  const QPoint over = area->mapToGlobal(QPoint(area->width() - 260, 18));
  testing::Press(carried, grip);
  testing::Move(carried, grip + QPoint(-10, -10));
  testing::Move(carried, over);
  testing::ProcessEvents();
  ASSERT_TRUE(area->TopDock()->Highlighted());
  Keep(GrabScreen(gallery.Window.get()), "property-bars-drop");
  testing::Release(carried, over);
  testing::ProcessEvents();
  EXPECT_EQ(area->DockCount(), 1);
}

TEST_P(DockGalleryTest, CaptionedPanelsSlidOutSideAndDropPreview) {
  testing::TCaptionGallery gallery;
  Keep(GrabScreen(gallery.Window.get()), "docking-captions");
  // A docked caption: the panel fill with its top line.
  TFireDockTitleBar* bar = gallery.Navigator->GetTitleBar();
  const QImage image = GrabScreen(gallery.Window.get());
  const QPoint top = bar->mapTo(gallery.Window.get(), QPoint(bar->width() / 3, 0));
  EXPECT_EQ(image.pixelColor(top), StyleColorAt(StyleColor::TitleBarBorder)) << "caption top line";
  const QPoint grip = bar->mapTo(gallery.Window.get(), QPoint(4, 5));
  EXPECT_EQ(image.pixelColor(grip), StyleColorAt(StyleColor::TitleBarLine)) << "caption grip";
  // The right end of a caption and the tab strip below, four times enlarged, to judge
  // the buttons and lines pixel by pixel.
  const QRect end(bar->mapTo(gallery.Window.get(), QPoint(bar->width() - 90, 0)), QSize(90, 40));
  Keep(image.copy(end).scaled(end.size() * 4), "docking-caption-zoom");

  // Drag the info panel by its caption over the navigator's right edge: the preview
  // stands over the navigator's right half.
  gallery.Manager->CloseAutoHidePanels(false);
  TFireDockTitleBar* infoBar = gallery.Info->GetTitleBar();
  const QPoint from = testing::Global(infoBar, QPoint(infoBar->width() / 2, 5));
  testing::Press(gallery.Window.get(), from);
  testing::Move(gallery.Window.get(), from + QPoint(6, 0));
  const QRect target = gallery.Navigator->GetParentPanel()->ScreenRect();
  const QPoint to(target.right() - 8, target.center().y());
  for (int i = 1; i <= 8; ++i) testing::Move(gallery.Window.get(), from + (to - from) * i / 8);
  QApplication::processEvents();
  TFireDockDragDropObject* drag = gallery.Manager->GetDragDropObject();
  ASSERT_TRUE(drag->IsDragging()) << testing::TreeText(gallery.Manager->GetLayoutPanel());
  ASSERT_NE(drag->PhantomControl(), nullptr) << testing::TreeText(gallery.Manager->GetLayoutPanel()) << " " << to.x() << "," << to.y();
  EXPECT_TRUE(drag->PhantomControl()->isVisible());
  Keep(GrabScreen(gallery.Window.get()), "docking-preview");
  testing::Release(gallery.Window.get(), to);
  testing::ProcessEvents();
}

INSTANTIATE_TEST_SUITE_P(Styles, DockGalleryTest, ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const ::testing::TestParamInfo<TQDLFMXStyleType>& Info) { return GetStyleName(Info.param); });

}  // namespace
}  // namespace velvorin
