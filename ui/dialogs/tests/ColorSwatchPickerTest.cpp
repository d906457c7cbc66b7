// The Tools and Colors palettes' colour swatches open the program's colour picker: a
// double click on a swatch, through the registered colour dialog service and the
// picker window, picks a colour from the active document and makes it the current
// colour of that side.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "commands/tests/PresetFakes.h"
#include "document/tests/DocumentTestSupport.h"
#include "presets/history/ColorsHistory.h"
#include "presets/interfaces/ColorsHistory.h"
#include "services/Messenger.h"
#include "testing/OneTool.h"
#include "ui/controls/ColorPanel.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/Labl.h"
#include "ui/dialogs/ColorPickerForm.h"
#include "ui/dialogs/KeyboardShortcutsEditorHelper.h"
#include "ui/dialogs/presets/PresetSelectorHelper.h"
#include "ui/dialogs/tests/DialogTestSupport.h"
#include "ui/mainwindow/PalettesHelper.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/palettes/ToolsPalette.h"

namespace velvorin {
namespace {

class ColorSwatchPickerTest : public DocumentTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    testing::Application();
    qputenv("VELVORIN_AUTO_DISMISS", "-1");
    Container->RegisterInstance<TContainer>(std::shared_ptr<TContainer>(Container.get(), [](TContainer*) {}));
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<IColors>(Colors);
    Container->RegisterInstance<ITools>(std::make_shared<testing::TOneTool>());
    Container->RegisterInstance<IDocuments>(Documents);
    // What the palettes show beside the swatches: recent colours, the tools' names, the
    // tools' preset boxes (empty libraries), the info palette's colour (no palettes).
    const auto localization = std::make_shared<testing::TPlainLocalization>();
    Container->RegisterInstance<ILocalization>(localization);
    Container->RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
    Container->RegisterInstance<IKeyboardShortcutsEditorHelper>(
        std::make_shared<TKeyboardShortcutsEditorHelper>(localization));
    Container->RegisterInstance<IPresetPreview>(std::make_shared<testing::TNoPreviews>());
    const auto presets = std::make_shared<command_testing::TMemoryPresets>();
    Container->RegisterInstance<IPresets>(presets);
    // The boxes' hints are translated; their menus are never opened here.
    Container->RegisterInstance<IPresetManagerSelectorHelper>(
        std::make_shared<TPresetManagerSelectorHelper>([presets, localization] {
          TPresetMenuServices services;
          services.Presets = presets;
          services.Localization = localization;
          return services;
        }));
    Container->RegisterInstance<IFrames>(std::make_shared<TFrames>(Container));
    // The program's colour dialog: the service in front of the picker window.
    auto picker = std::make_shared<TColorPickerFormAccess>(nullptr, Documents, nullptr);
    Container->RegisterInstance<IColorPickerForm>(picker);
    Container->RegisterInstance<IColorDialog>(std::make_shared<TColorDialog>(picker));
    // A document whose pixels are all orange.
    auto data = std::make_unique<TDocumentData>("/pictures/Orange.vld", 8, 8, 72, TTesselColorMode::RGB8, "New", 10,
                                                false, "Velvorin");
    data->Layer()->NewPixel("Orange", 8, 8, TTesselColorFormat::RGBA8, TColorRGBA8{Orange.B, Orange.G, Orange.R, 255},
                            100, TLayerColor::Default(), TTesselBlendMode::Blend, false, -1);
    Documents->Add(std::move(data));
  }
  void TearDown() override {
    qunsetenv("VELVORIN_AUTO_DISMISS");
    Container->Clear();
    Documents->CloseAll();
    DocumentTest::TearDown();
  }
  // The Colors palette (false) or the Tools palette (true), shown.
  std::unique_ptr<QWidget> Palette() {
    std::unique_ptr<QWidget> palette;
    if (GetParam())
      palette = std::make_unique<TToolsFrame>(Container);
    else
      palette = std::make_unique<TColorsFrame>(Container);
    palette->show();
    QApplication::processEvents();
    return palette;
  }
  static void DoubleClick(QWidget* Widget) {
    const QPointF at(Widget->width() / 2.0, Widget->height() / 2.0);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, Widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(Widget, &twice);
  }

  static constexpr TColorRGB8 Orange{0, 128, 255};
  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::shared_ptr<testing::TDocumentWindows> Documents = std::make_shared<testing::TDocumentWindows>();
};

TEST_P(ColorSwatchPickerTest, ADoubleClickOnASwatchPicksFromTheCanvasInTheProgramsPicker) {
  const auto palette = Palette();
  auto* selector = palette->findChild<TQDLColorSelector*>();
  ASSERT_NE(selector, nullptr);
  for (const bool foreground : {true, false}) {
    std::string caption;
    QTimer::singleShot(0, [&caption] {
      auto* picker = qobject_cast<TColorPickerForm*>(QApplication::activeModalWidget());
      ASSERT_NE(picker, nullptr) << "the program's picker, not the toolkit's colour dialog";
      caption = picker->Description()->text().toStdString();
      // A click on the canvas outside the window picks there.
      picker->PickAt(QPoint(3, 4));
      picker->accept();
    });
    DoubleClick(foreground ? selector->ForegroundPanel() : selector->BackgroundPanel());
    EXPECT_EQ(caption, foreground ? "Select foreground color:" : "Select background color:");
    const TColorRGB8 chosen = foreground ? Colors->GetForegroundColor() : Colors->GetBackgroundColor();
    EXPECT_TRUE(SameColor(chosen, Orange)) << foreground;
    EXPECT_EQ((foreground ? selector->ForegroundColor() : selector->BackgroundColor()), OpaqueColor(Orange));
  }
}

INSTANTIATE_TEST_SUITE_P(ColorsAndTools, ColorSwatchPickerTest, ::testing::Values(false, true));

}  // namespace
}  // namespace velvorin
