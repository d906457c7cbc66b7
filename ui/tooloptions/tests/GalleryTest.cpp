// The tool option panels as the property bar shows them, one under the other, in the
// dark and the light style; the pictures are kept for a look.
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "services/Messenger.h"
#include "tools/ToolsHelper.h"
#include "ui/base/Styles.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/PresetComboBox.h"
#include "ui/controls/SharedResources.h"
#include "ui/tooloptions/ApplyCancelFrame.h"
#include "ui/tooloptions/OptionsFrame.h"
#include "ui/tooloptions/PlaybackOptionsFrame.h"
#include "ui/tooloptions/ToolOptionTables.h"
#include "ui/tooloptions/tests/ToolOptionsTestSupport.h"

namespace velvorin::tooloptions_testing {
namespace {

class ToolOptionsGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {};

TEST_P(ToolOptionsGalleryTest, KeepsAPictureOfEveryPanel) {
  // The style set here is restored to light at the end of the test.
  testing::TestApplication();
  SetStyleType(GetParam());
  // Shared resources with glyph images are initialised, so the panels draw their pictures.
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  auto tools = std::make_shared<TFakeTools>();
  tools->Tools[TToolName::Eraser] = std::make_shared<TFakeEraser>();
  // The shape as a rounded rectangle outline, so its radius and width show.
  auto shape = std::make_shared<TFakeShapeTool>();
  shape->Shape = TShapeToolShape::RoundRect;
  shape->Fill = false;
  // The paint bucket fills with a gradient, so its gradient box shows.
  auto bucket = std::make_shared<TFakePaintBucket>();
  bucket->Content = TPaintBucketToolContent::Gradient;
  tools->Tools[TToolName::PaintBucket] = bucket;
  tools->Tools[TToolName::Shape] = shape;
  auto text = std::make_shared<TFakeTextTool>();
  // The font is one of the families in the fake font list below, with all four styles offered.
  text->Font = "Liberation Sans";
  text->Color = TColorRGB8{40, 40, 200};
  tools->Tools[TToolName::Text] = text;
  auto transform = std::make_shared<TFakeLayerTransformTool>();
  // A non-default scale and angle, so the transform panel shows real numbers.
  transform->Scale = TFloatPoint{1.5f, 1.2f};
  transform->Angle = 30;
  tools->Tools[TToolName::LayerTransform] = transform;
  tools->Tools[TToolName::SelectionTransform] = std::make_shared<TFakeSelectionTransformTool>();
  auto fonts = std::make_shared<TFakeFonts>();
  using FS = TFontsManagerFontStyle;
  fonts->Fonts = {{"Liberation Sans", TFontsManagerFontStyles{FS::Regular, FS::Bold, FS::Italic, FS::BoldItalic}},
                  {"DejaVu Serif", TFontsManagerFontStyles{FS::Regular, FS::Bold}}};
  // Only the fonts manager is given; the other services stay empty for every panel.
  TToolOptionServices services;
  services.FontsManager = fonts;
  TFakePresets presets;
  auto helper = std::make_shared<TToolsHelper>(tools);
  auto messenger = std::make_shared<TMessenger>();
  auto applyCancel = std::make_shared<TApplyCancelFrameFactory>();

  QWidget page;
  page.setAutoFillBackground(true);
  auto* column = new QVBoxLayout(&page);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(2);
  // Each tool with option rows gets a caption at 80 percent of the label's font size, then its
  // panel.
  for (TToolName tool : ToolsWithOptionRows()) {
    auto* caption = new QLabel(QString::fromStdString(EnumName(tool)), &page);
    QFont small = caption->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    caption->setFont(small);
    column->addWidget(caption);
    auto* frame = new TToolOptionsFrame(CreateToolOptionRows(tool, helper, services), messenger, applyCancel, &page);
    // Where a panel has a gradient or custom shape place, a preset box bound to the fake presets
    // is put there: 86 wide for gradients, 39 for custom shapes, both 22 high.
    for (const char* place : {"GradientBox", "CustomShapeBox"})
      if (frame->Control(place)) {
        auto* box = new TQDLPresetComboBox;
        box->setFixedSize(std::string(place) == "GradientBox" ? 86 : 39, 22);
        auto* binding = new TPresetBoxBinding(box, presets.Source());
        // The callback lets the frame refresh the box through its binding whenever it refreshes
        // its controls.
        frame->SetCustomControl(place, box, [binding] { binding->UpdateBox(); });
      }
    column->addWidget(frame);
  }
  column->addWidget(new QLabel(QStringLiteral("Playback"), &page));
  // The playback panel is built on its own, not from the tool table.
  column->addWidget(new TEventsPlaybackOptionsFrame(helper, messenger, nullptr, nullptr, &page));
  // 980 wide, as tall as all the panels ask for.
  page.resize(980, page.sizeHint().height());
  page.show();
  // Pending events are processed so that every panel is laid out and painted before the grab.
  QCoreApplication::processEvents();
  const QImage picture = page.grab().toImage();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  QDir().mkpath(folder);
  const QString style = GetParam() == TQDLFMXStyleType::Dark ? QStringLiteral("dark") : QStringLiteral("light");
  // The style and platform name keep the saved pictures apart.
  EXPECT_TRUE(picture.save(folder + QStringLiteral("/tool-options-%1-%2.png").arg(style, QGuiApplication::platformName())));
  SetStyleType(TQDLFMXStyleType::Light);
}

INSTANTIATE_TEST_SUITE_P(Styles, ToolOptionsGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light));

}  // namespace
}  // namespace velvorin::tooloptions_testing
