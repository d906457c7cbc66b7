// The palettes as the program arranges them (the shipped default layout) beside a
// document of several layers, grabbed in the dark and the light style. The pictures
// are kept in build/artifacts/palettes-<style>-<platform>.png.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "document/LayerAccess.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/SharedResources.h"
#include "ui/docking/DockArea.h"
#include "ui/docking/PropertyBarArea.h"
#include "presets/history/ColorsHistory.h"
#include "services/Preferences.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "ui/controls/ColorSetView.h"
#include "ui/palettes/colorset/ColorSetPalette.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/palettes/DefaultLayout.h"
#include "ui/palettes/history/HistoryPalette.h"
#include "ui/palettes/layers/LayersPalette.h"
#include "ui/palettes/navigator/NavigatorPalette.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PaletteOptionsForm.h"
#include "platform/ui/tests/ClippedTexts.h"
#include "ui/palettes/text/TextPalette.h"
#include "ui/palettes/ToolsPalette.h"
#include "ui/palettes/tests/TextToolFakes.h"
#include "ui/palettes/tests/PaletteDocumentTest.h"

namespace velvorin {
namespace {

// Builds the five frames of the default layout, each on the same container, and hands them back as
// raw pointers without keeping them.
class TFramesFactory : public IDefaultPalettesFactory {
 public:
  explicit TFramesFactory(std::shared_ptr<TContainer> Container) : FContainer(std::move(Container)) {}
  std::vector<TQDLDockFrame*> CreateAll() override {
    return {new TToolsFrame(FContainer), new TNavigatorFrame(FContainer), new TColorsFrame(FContainer),
            new TLayersFrame(FContainer), new THistoryFrame(FContainer)};
  }

 private:
  std::shared_ptr<TContainer> FContainer;
};

// Runs each test once per style; Container, Messenger, Documents and AddDocument come from
// PaletteDocumentTest, and RegisterMore adds the layer and history access objects.
class PalettesGalleryTest : public testing::PaletteDocumentTest,
                            public ::testing::WithParamInterface<TQDLFMXStyleType> {
 protected:
  void RegisterMore() override {
    Container->RegisterInstance<ILayersFrame>(std::make_shared<TLayersFrameAccess>());
    Container->RegisterInstance<IHistoryFrame>(std::make_shared<THistoryFrameAccess>());
  }
};

TEST_P(PalettesGalleryTest, DefaultLayoutBesideADocument) {
  // Each test ends by setting Light again, so a Dark run does not carry its style into later
  // tests.
  SetStyleType(GetParam());
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  TDocumentData& data = AddDocument(800, 500, 0);
  TLayerAccess& layers = *data.Layer();
  struct TPaint {
    const char* Name;
    uint32_t Color;
    TRect Area;
  };
  // Each layer is a transparent 800 by 500 RGBA layer at opacity 100; the fill goes to
  // layers.Active(), which relies on NewPixel leaving the new layer active. Sky and Hills overlap
  // in rows 220 to 260.
  for (const TPaint& p :
       {TPaint{"Sky", 0xFF6FA8DCu, {0, 0, 800, 260}}, TPaint{"Hills", 0xFF3B7D3Bu, {0, 220, 800, 500}},
        TPaint{"Sun", 0xFFFFC845u, {560, 60, 680, 180}}, TPaint{"Sketch", 0xFF303030u, {100, 300, 420, 330}}}) {
    layers.NewPixel(p.Name, 800, 500, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                    TTesselBlendMode::Blend, false, -1);
    TTesselBitmapHelper::FillRect8(*layers.Active()->Pixel(), p.Area.Left, p.Area.Top, p.Area.Right, p.Area.Bottom,
                                   p.Color);
  }
  // Looking the active layer up by its own ID gives the same layer, the last one added (Sketch),
  // which takes the colour tag.
  layers.GetByID(layers.Active()->ID())->SetColor(TLayerColor::Create(255, 74, 74));
  layers.GetLayer(3)->SetLocking(TLayerLocking{TLayerLock::All});
  layers.GetLayer(2)->SetOpacity(70);

  auto window = std::make_unique<QWidget>();
  window->setGeometry(0, 0, 1100, 760);
  auto* column = new QVBoxLayout(window.get());
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TQDLPropertyBarArea(window.get()));
  auto* site = new QWidget(window.get());
  // The property bar sits on top and the site below takes all remaining height through stretch
  // factor 1.
  column->addWidget(site, 1);
  auto* area = new TQDLDockArea(site);
  auto* documents = new QLabel(QStringLiteral("Documents"));
  documents->setAlignment(Qt::AlignCenter);
  // The dock area's centre holds a plain label, and the palettes dock around it.
  area->SetCentralControl(documents);
  // The layout is loaded only after the palettes are initialised and attached to the area; ASSERT
  // stops the test before the grab if the layout fails to load.
  TPalettes palettes(Messenger, std::make_shared<TFramesFactory>(Container), nullptr, nullptr);
  palettes.Initialize();
  palettes.Attach(area);
  const TPalettesLayoutValues layout = MakeDefaultPalettesLayout();
  ASSERT_TRUE(palettes.LoadFrom(&layout));
  window->show();
  // Announces the document as newly active, with -1 as the previous one.
  Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
  testing::ProcessEvents();
  // The waits hold until thumbnail and preview work is idle, and the second ProcessEvents then
  // delivers what it produced, so the grab sees finished pictures.
  TLiveFrame<TLayersFrame>::Frame->Thumbnails().WaitIdle();
  TLiveFrame<TNavigatorFrame>::Frame->Preview().WaitIdle();
  testing::ProcessEvents();
  const QImage image = window->grab().toImage();
  // The folder is fixed at build time and created if missing; the file name carries the lower-case
  // style name and the Qt platform name.
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(
      image.save(folder + QStringLiteral("/palettes-%1-%2.png")
                              .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  EXPECT_TRUE(palettes.GetVisible("layers"));
  // Release runs while the dock area still exists; resetting the window then deletes the area and
  // every widget under it through Qt parenting.
  palettes.Release();
  window.reset();
  SetStyleType(TQDLFMXStyleType::Light);
}

// The palettes that wait behind tabs in the default layout, each at its own size,
// side by side: build/artifacts/palettes-single-<style>-<platform>.png.
TEST_P(PalettesGalleryTest, PalettesBehindTabs) {
  SetStyleType(GetParam());
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  // This test builds its own container with fakes for fonts, the text tool, dialogs and frames;
  // the tool's font, style and colour fill the text palette's fields.
  auto fonts = std::make_shared<testing::TFakeFonts>();
  fonts->Fonts = {{"DejaVu Sans", {TFontsManagerFontStyle::Regular, TFontsManagerFontStyle::Bold}},
                  {"Liberation Serif", {TFontsManagerFontStyle::Regular, TFontsManagerFontStyle::Italic}}};
  auto tool = std::make_shared<testing::TFakeTextTool>(Messenger);
  tool->Font = "Liberation Serif";
  tool->Style = TLayerFontStyle::Regular;
  tool->Color = TColorRGB8{40, 40, 200};
  auto container = std::make_shared<TContainer>();
  container->RegisterInstance<IMessenger>(Messenger);
  container->RegisterInstance<IFontsManager>(fonts);
  container->RegisterInstance<ITools>(std::make_shared<testing::TTextToolOnly>(tool));
  container->RegisterInstance<IColorDialog>(std::make_shared<testing::TCancelledColorDialog>());
  container->RegisterInstance<IPreferences>(std::make_shared<TPreferences>());
  container->RegisterInstance<IDialogs>(std::make_shared<testing::TSilentDialogs>());
  container->RegisterInstance<IFrames>(std::make_shared<testing::TQuietFrames>());
  testing::RegisterColorSetWindows(*container);

  QWidget window;
  window.setAutoFillBackground(true);
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(8, 8, 8, 8);
  row->setSpacing(12);
  auto* text = new TTextFrame(container);
  // Fixing the frame at the size it was built with keeps the row from stretching it.
  text->setFixedSize(text->size());
  row->addWidget(text, 0, Qt::AlignTop);
  auto* options = new TThumbnailOptionsForm(QStringLiteral("Layers Palette Options"));
  // Qt::Widget makes the options form an ordinary child, so it sits in the row instead of opening
  // as its own window.
  options->setWindowFlags(Qt::Widget);
  row->addWidget(options, 0, Qt::AlignTop);
  auto* infoOptions = new TInfoOptionsForm();
  infoOptions->setWindowFlags(Qt::Widget);
  row->addWidget(infoOptions, 0, Qt::AlignTop);
  auto* navigatorOptions = new TNavigatorOptionsForm(nullptr);
  navigatorOptions->setWindowFlags(Qt::Widget);
  navigatorOptions->SetViewBoxLineColor(QColor(74, 84, 255));
  row->addWidget(navigatorOptions, 0, Qt::AlignTop);
  // The Color Set with the default swatches under a strip of recent colours.
  auto swatches = std::make_shared<TColorSetLibrary>(nullptr, Messenger);
  // LoadDefault fills the library with its built-in swatches; the eight colours below go to the
  // history in order.
  swatches->LoadDefault(false);
  auto recent = std::make_shared<TColorsHistory>(Messenger);
  for (const TColorRGB8& color :
       {TColorRGB8{40, 40, 200}, TColorRGB8{60, 180, 230}, TColorRGB8{50, 150, 60}, TColorRGB8{200, 120, 40},
        TColorRGB8{30, 30, 30}, TColorRGB8{220, 220, 220}, TColorRGB8{120, 40, 140}, TColorRGB8{0, 200, 255}})
    recent->AddItem(color);
  // All three Color Set services are registered before TColorSetFrame is constructed from the
  // container.
  container->RegisterInstance<IColorSetLibrary>(swatches);
  container->RegisterInstance<IColorsHistory>(recent);
  container->RegisterInstance<IColors>(std::make_shared<TColors>(Messenger));
  auto* colorSet = new TColorSetFrame(container);
  colorSet->setFixedSize(230, 170);
  row->addWidget(colorSet, 0, Qt::AlignTop);
  window.show();
  testing::ProcessEvents();
  // Both boxes are mapped into the form's own coordinates, so equal x means their left edges line
  // up.
  EXPECT_EQ(infoOptions->ColorModeBox()->mapTo(infoOptions, QPoint()).x(),
            infoOptions->DisplayUnitBox()->mapTo(infoOptions, QPoint()).x())
      << "the Info options' boxes start in one column";
  EXPECT_EQ(colorSet->RecentView()->SwatchCount(), 8);
  // Every clipped text of each part is reported as its own non-fatal failure, so the image is
  // still saved.
  for (QWidget* part : std::initializer_list<QWidget*>{text, options, infoOptions, navigatorOptions, colorSet})
    for (const std::string& clipped : testing::ClippedTexts(*part))
      ADD_FAILURE() << part->objectName().toStdString() << ": " << clipped;
  const QImage image = window.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(
      image.save(folder + QStringLiteral("/palettes-single-%1-%2.png")
                              .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  SetStyleType(TQDLFMXStyleType::Light);
}

// The Layers palette alone over a document with a group (one open, one closed), a
// text layer, a hidden layer, colour tags and locks:
// build/artifacts/palettes-layers-<style>-<platform>.png.
TEST_P(PalettesGalleryTest, LayersPaletteWithGroups) {
  SetStyleType(GetParam());
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  TDocumentData& data = AddDocument(800, 500, 0);
  TLayerAccess& layers = *data.Layer();
  // Stays null until the first NewGroup; paint with Grouped true is only called after it is set.
  TGroupLayer* group = nullptr;
  // A member goes in just below its group: the group is made active first.
  auto paint = [&](const char* Name, bool Grouped, uint32_t Color, TRect Area) {
    if (Grouped) layers.SetActiveIndex(group->Index());
    layers.NewPixel(Name, 800, 500, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100, TLayerColor::Default(),
                    TTesselBlendMode::Blend, Grouped, -1);
    TTesselBitmapHelper::FillRect8(*layers.Active()->Pixel(), Area.Left, Area.Top, Area.Right, Area.Bottom, Color);
    // Returning the new active layer lets the calls below hide, tag or lock it in one line.
    return layers.Active();
  };
  paint("Sky", false, 0xFF6FA8DCu, {0, 0, 800, 260});
  paint("Hills", false, 0xFF3B7D3Bu, {0, 220, 800, 500})->SetVisible(false);
  // The cast relies on NewGroup leaving the new group active.
  layers.NewGroup("Trees", TLayerColor::Create(74, 200, 74), false, -1);
  group = static_cast<TGroupLayer*>(layers.Active());
  paint("Trunks", true, 0xFF6B4226u, {200, 250, 240, 420});
  // Trees is collapsed after its member is added; Figure below stays expanded with two members.
  group->SetExpanded(false);
  layers.NewGroup("Figure", TLayerColor::Default(), false, -1);
  group = static_cast<TGroupLayer*>(layers.Active());
  paint("Colour", true, 0xFFE0A080u, {420, 180, 560, 460});
  paint("Ink lines of the figure, second pass", true, 0xFF202020u, {430, 170, 550, 470})
      ->SetColor(TLayerColor::Create(255, 74, 74));
  // The text layer and Sun are added outside any group.
  layers.NewText("Title", 100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
  paint("Sun", false, 0xFFFFC845u, {560, 60, 680, 180})->SetLocking(TLayerLocking{TLayerLock::All});

  QWidget window;
  window.setAutoFillBackground(true);
  auto* row = new QHBoxLayout(&window);
  row->setContentsMargins(0, 0, 0, 0);
  // Uses the fixture's Container, where RegisterMore put the layers frame access.
  auto* frame = new TLayersFrame(Container);
  row->addWidget(frame);
  window.resize(260, 420);
  window.show();
  Messenger->Send<TDocumentsActiveChangedMessage>(nullptr, -1, Documents->GetActive()->ID());
  testing::ProcessEvents();
  // As in the first test, the wait and the second ProcessEvents let finished thumbnails paint
  // before the grab.
  frame->Thumbnails().WaitIdle();
  testing::ProcessEvents();
  const QImage image = window.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  EXPECT_TRUE(
      image.save(folder + QStringLiteral("/palettes-layers-%1-%2.png")
                              .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName())));
  window.close();
  // Restoring Light keeps the next test's style independent of this run's parameter.
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, PalettesGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const ::testing::TestParamInfo<TQDLFMXStyleType>& Info) {
                           // Names each instance by its style, which becomes the suffix of the
                           // test names.
                           return GetStyleName(Info.param);
                         });

}  // namespace
}  // namespace velvorin
