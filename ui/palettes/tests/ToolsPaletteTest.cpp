// The Tools palette: a button makes its tool the active one, the buttons follow the
// active tool whoever changed it, the colour pair works on the current colours, and
// the preset boxes show and choose the libraries' active presets.
#include <gtest/gtest.h>

#include "commands/tests/CommandFakes.h"
#include "commands/tests/PresetFakes.h"
#include "presets/history/ColorsHistory.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/Messenger.h"
#include "services/interfaces/StartupShutdown.h"
#include <QDir>
#include <QGuiApplication>

#include "ui/base/Styles.h"
#include "ui/controls/ColorSelector.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/Popup.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/PresetView.h"
#include "ui/controls/SpeedButton.h"
#include "ui/controls/TextureComboBox.h"
#include "ui/controls/TrackBarEdit.h"
#include "ui/dialogs/interfaces/KeyboardShortcutsEditor.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/ToolsPalette.h"
#include "testing/DocumentWindows.h"
#include "testing/OneTool.h"
#include "ui/palettes/tests/PaletteServices.h"
#include "ui/palettes/tests/PaletteTesting.h"

namespace velvorin {
namespace {

// A registry that announces every change, as the program's does.
class TAnnouncingTools : public ITools {
 public:
  // Makes one TNamedTool for each TToolName value from 1 up to and including Stamp, in that order.
  explicit TAnnouncingTools(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {
    for (int t = 1; t <= int(TToolName::Stamp); ++t)
      FTools.push_back(std::make_shared<testing::TNamedTool>(TToolName(t)));
  }
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return FTools; }
  std::shared_ptr<ITool> GetActive() override { return GetTool(FActive); }
  // Setting the tool that is already active sends nothing; otherwise the message carries the old
  // and the new name, which is how the frame's buttons follow a change made outside the palette.
  void SetActive(TToolName Name) override {
    if (Name == FActive) return;
    const TToolName old = FActive;
    FActive = Name;
    FMessenger->Send<TToolsActiveChangedMessage>(this, old, Name);
  }

 private:
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::shared_ptr<ITool>> FTools;
  // Brush is active at start, so a fresh frame shows the Brush button pressed.
  TToolName FActive = TToolName::Brush;
};

// Papers that announce a new active item and keep the adjustments they are given.
class TAnnouncingPapers : public command_testing::TMemoryPaperLibrary {
 public:
  explicit TAnnouncingPapers(std::shared_ptr<IMessenger> Messenger) : FMessenger(std::move(Messenger)) {}
  // Every call, whether from the box or from a test, is counted and announced; the scene sets the
  // first active paper by writing FActive directly, so the count starts at 0.
  void SetActiveItem(const TGUID& Value) override {
    ++SetActiveCalls;
    FActive = Value;
    FMessenger->Send<TPaperLibraryActiveChangedMessage>(this, Value);
  }
  // The third argument is ignored. Only the scale is written back to the active item, so a later
  // read of that paper shows the new scale; contrast and invert are only recorded.
  void AdjustActiveItem(float Scale, int16_t Contrast, int16_t, bool Invert) override {
    Adjusted.push_back({Scale, Contrast, Invert});
    if (auto item = Find(FActive)) item->FScale = Scale;
  }
  struct TAdjustment {
    float Scale;
    int16_t Contrast;
    bool Invert;
  };
  int SetActiveCalls = 0;
  std::vector<TAdjustment> Adjusted;

 private:
  std::shared_ptr<IMessenger> FMessenger;
};

// Pictures in one grey per preset, so a test can tell them apart.
class TGreyPreview : public IPresetPreview {
 public:
  // Fills each 4-byte pixel with grey D1 * 60, truncated to 8 bits, and alpha 255: Canvas (D1 1)
  // gives 60, Rough (D1 2) gives 120, and D1 7 gives 420 mod 256 = 164.
  static std::unique_ptr<TBitmapSurface> Grey(const TGUID& Id, const TPreviewSettings& Settings) {
    auto surface = std::make_unique<TBitmapSurface>(Settings.Size.cx, Settings.Size.cy);
    for (size_t i = 0; i < surface->Pixels.size(); i += 4) {
      surface->Pixels[i] = surface->Pixels[i + 1] = surface->Pixels[i + 2] = uint8_t(Id.D1 * 60);
      surface->Pixels[i + 3] = 255;
    }
    return surface;
  }
  std::unique_ptr<TBitmapSurface> GetBrushPreview(const TGUID&, const TGUID& V, const TPreviewSettings& S) override {
    return Grey(V, S);
  }
  std::unique_ptr<TBitmapSurface> GetBrushCategoryPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetBrushVariantPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetCapturedPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetPaperPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetImagestampPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetGradientPreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
  std::unique_ptr<TBitmapSurface> GetCustomShapePreview(const TGUID& I, const TPreviewSettings& S) override {
    return Grey(I, S);
  }
};

// Grey reads only D1, so these two presets preview in different greys.
constexpr TGUID Canvas{1, 0, 0, {1}};
constexpr TGUID Rough{2, 0, 0, {2}};

using testing::TUnnamedTools;

// Registers every service the frame asks for in Container before building the frame, which is
// created last so it finds them all. Members initialise in declaration order, so Messenger exists
// before Tools, Colors and Papers take it.
struct TToolsScene {
  // Without presets the libraries are missing.
  explicit TToolsScene(bool WithPresets = false,
                       std::shared_ptr<IKeyboardShortcutsEditorHelper> Names = std::make_shared<TUnnamedTools>()) {
    testing::TestApplication();
    Container->RegisterInstance<IMessenger>(Messenger);
    Container->RegisterInstance<ITools>(Tools);
    Container->RegisterInstance<IColors>(Colors);
    Container->RegisterInstance<IDocuments>(std::make_shared<testing::TDocumentWindows>());  // none open
    Container->RegisterInstance<IColorsHistory>(std::make_shared<TColorsHistory>(Messenger));
    Container->RegisterInstance<IColorDialog>(std::make_shared<testing::TCancelledColorDialog>());
    Container->RegisterInstance<IKeyboardShortcutsEditorHelper>(std::move(Names));
    Container->RegisterInstance<ILocalization>(std::make_shared<command_testing::TFakeLocalization>());
    Container->RegisterInstance<IPresetManagerSelectorHelper>(std::make_shared<testing::TQuietSelectorHelper>());
    Container->RegisterInstance<IPresetPreview>(std::make_shared<TGreyPreview>());
    Container->RegisterInstance<IPresets>(Presets);
    // Dropping the libraries leaves the presets service without them; the frame then builds no
    // preset boxes, as the last test checks.
    if (!WithPresets) {
      Presets->FBrushes.reset();
      Presets->FCaptured.reset();
      Presets->FPaper.reset();
      Presets->FImagestamp.reset();
      Presets->FGradient.reset();
      Presets->FColorSet.reset();
    } else {
      // Static so the buffer's raw pointer stays valid after the constructor returns. Read as a
      // 2x2 Gray8 grain, the bytes run row by row: 10, 200 on the first row, 90, 160 on the
      // second.
      static uint8_t grain[4] = {10, 200, 90, 160};
      TPaintCoreBuffer paper;
      paper.Data = grain;
      paper.Width = 2;
      paper.Height = 2;
      paper.Bpp = 1;
      paper.Format = TTesselColorFormat::Gray8;
      Presets->FPaper = Papers;
      // Scales 1.0 and 1.5 show in the box's scale edit as 100 and 150.
      Papers->AddItem(Canvas, "Canvas", paper, 1.0f, 0, 0, false);
      Papers->AddItem(Rough, "Rough", paper, 1.5f, 0, 0, false);
      // Set directly rather than through SetActiveItem, so no message is sent and SetActiveCalls
      // stays 0.
      Papers->FActive = Canvas;
    }
    Frame = std::make_unique<TToolsFrame>(Container);
    Frame->show();
  }
  ~TToolsScene() { Frame.reset(); }
  std::shared_ptr<TContainer> Container = std::make_shared<TContainer>();
  std::shared_ptr<TMessenger> Messenger = std::make_shared<TMessenger>();
  std::shared_ptr<TAnnouncingTools> Tools = std::make_shared<TAnnouncingTools>(Messenger);
  std::shared_ptr<TColors> Colors = std::make_shared<TColors>(Messenger);
  std::shared_ptr<command_testing::TMemoryPresets> Presets = std::make_shared<command_testing::TMemoryPresets>();
  std::shared_ptr<TAnnouncingPapers> Papers = std::make_shared<TAnnouncingPapers>(Messenger);
  std::unique_ptr<TToolsFrame> Frame;
};

TEST(ToolsPaletteTest, ButtonsChooseTheToolAndFollowTheActiveTool) {
  TToolsScene scene;
  EXPECT_EQ(scene.Frame->ID(), "tools");
  EXPECT_EQ(scene.Frame->Style(), TQDLDockFrameStyle::ToolBar);
  EXPECT_EQ(ToolButtons().size(), 17u);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Brush)->IsPressed());
  scene.Frame->Button(TToolName::Eraser)->click();
  EXPECT_EQ(scene.Tools->GetActive()->Name(), TToolName::Eraser);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Eraser)->IsPressed());
  EXPECT_FALSE(scene.Frame->Button(TToolName::Brush)->IsPressed());
  // From elsewhere (a shortcut): the buttons follow.
  scene.Tools->SetActive(TToolName::Hand);
  EXPECT_TRUE(scene.Frame->Button(TToolName::Hand)->IsPressed());
  EXPECT_FALSE(scene.Frame->Button(TToolName::Eraser)->IsPressed());
  // A tool without button releases every button.
  scene.Tools->SetActive(TToolName::LayerTransform);
  // Button returns null for a tool without a button, and the loop then checks that every listed
  // button is released.
  EXPECT_EQ(scene.Frame->Button(TToolName::LayerTransform), nullptr);
  for (const TToolButtonInfo& info : ToolButtons()) EXPECT_FALSE(scene.Frame->Button(info.Tool)->IsPressed());
  // Clicking the pressed button keeps it pressed.
  scene.Tools->SetActive(TToolName::Brush);
  // Clicking the already pressed Brush button must not toggle it off.
  scene.Frame->Button(TToolName::Brush)->click();
  EXPECT_TRUE(scene.Frame->Button(TToolName::Brush)->IsPressed());
}

TEST(ToolsPaletteTest, TheColorPairWorksOnTheCurrentColors) {
  TToolsScene scene;
  scene.Colors->SetForegroundColor(TColorRGB8{0, 0, 255});
  // The selector reports the foreground as a packed 32-bit value whose top byte is FF.
  EXPECT_EQ(scene.Frame->ColorSelector()->ForegroundColor(), 0xFFFF0000u);
  // Swapping goes through the colours service: its background takes the old foreground, and the
  // selector's background shows the same packed value.
  scene.Frame->ColorSelector()->OnSwapClick(scene.Frame->ColorSelector());
  EXPECT_TRUE(SameColor(scene.Colors->GetBackgroundColor(), TColorRGB8{0, 0, 255}));
  EXPECT_EQ(scene.Frame->ColorSelector()->BackgroundColor(), 0xFFFF0000u);
  scene.Colors->SetCloneMode(true);
  // Clone mode gives the selector a graphics effect.
  EXPECT_NE(scene.Frame->ColorSelector()->graphicsEffect(), nullptr);
}

TEST(ToolsPaletteTest, FourPresetBoxesFitUnderTheColors) {
  TToolsScene scene(true);
  const char* names[] = {"TextureBox", "CapturedBox", "ImagestampBox", "GradientBox"};
  // Each box must start below the previous widget's bottom edge, beginning with the colour
  // selector, and all four 32x22 boxes must end inside the bar's fixed 558-pixel height.
  int lastBottom = scene.Frame->ColorSelector()->geometry().bottom();
  for (const char* name : names) {
    TQDLPresetComboBox* box = scene.Frame->PresetBox(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    EXPECT_EQ(box->size(), QSize(32, 22)) << name;
    EXPECT_GT(box->y(), lastBottom) << name;
    lastBottom = box->geometry().bottom();
  }
  EXPECT_LE(lastBottom, scene.Frame->height() - 1);  // the bar keeps its fixed height
  EXPECT_EQ(scene.Frame->height(), 558);
  // Looking a box up by name returns the same widget as the dedicated accessor.
  EXPECT_EQ(scene.Frame->PresetBox(QStringLiteral("TextureBox")), scene.Frame->TextureBox());
}

TEST(ToolsPaletteTest, TheTextureBoxFollowsAndChoosesTheActivePaper) {
  TToolsScene scene(true);
  TQDLTextureComboBox* box = scene.Frame->TextureBox();
  ASSERT_NE(box, nullptr);
  // Canvas is the active paper set by the scene, so the box starts on it.
  EXPECT_EQ(box->Selected(), Canvas);
  // A paper chosen elsewhere moves the box without writing back.
  scene.Papers->SetActiveItem(Rough);
  EXPECT_EQ(box->Selected(), Rough);
  // Call 1 is the test's own; the box only follows the message and does not call back, so the
  // count stays 1.
  EXPECT_EQ(scene.Papers->SetActiveCalls, 1);
  // Start-up's session step shows the active presets again, writing nothing.
  scene.Messenger->Send<TStartupShutdownTaskExecutedMessage>(nullptr, TStartupShutdownTask::SessionInit);
  EXPECT_EQ(scene.Papers->SetActiveCalls, 1);

  box->DropDown();
  QApplication::processEvents();
  ASSERT_TRUE(box->DropDownOpen());
  EXPECT_EQ(box->View()->ItemCount(), 2);
  EXPECT_EQ(box->View()->Item(1)->text(), QStringLiteral("Rough"));
  // The edit shows the active paper's scale times 100: Rough's 1.5 gives 150, and setting 75 sends
  // one adjustment with scale 0.75.
  EXPECT_EQ(box->ScaleEdit()->Value(), 150);  // a scale of 1.5 in percent
  box->ScaleEdit()->SetValue(75);
  ASSERT_EQ(scene.Papers->Adjusted.size(), 1u);
  EXPECT_FLOAT_EQ(scene.Papers->Adjusted[0].Scale, 0.75f);
  // The preview shows the paper's grain, tiled.
  const QImage grain = box->TexturePreview()->Bitmap();
  ASSERT_FALSE(grain.isNull());
  EXPECT_EQ(qGray(grain.pixel(0, 0)), 10);
  EXPECT_EQ(qGray(grain.pixel(3, 1)), 160);
  // Choosing in the list makes that paper the active one and reads its values.
  box->View()->SelectItem(Canvas);
  EXPECT_EQ(scene.Papers->GetActiveItem(), Canvas);
  EXPECT_EQ(scene.Papers->SetActiveCalls, 2);
  EXPECT_EQ(box->Selected(), Canvas);
  EXPECT_EQ(box->ScaleEdit()->Value(), 100);
  EXPECT_EQ(scene.Papers->Adjusted.size(), 1u);
  box->CloseDropDown();
}

// The bar and its texture box's drop-down, grabbed in the dark and the light style:
// build/artifacts/tools-palette-<style>-<platform>.png and tools-texture-....
class ToolsPaletteGalleryTest : public ::testing::TestWithParam<TQDLFMXStyleType> {};

// Grabs the bar and the open drop-down as PNG files in the artifact folder, named by the
// lowercased style name and the Qt platform name.
TEST_P(ToolsPaletteGalleryTest, KeepsScreenshots) {
  testing::TestApplication();
  SetStyleType(GetParam());
  TSharedResources shared(std::make_shared<TGlyphImages>(nullptr, nullptr));
  shared.Initialize();
  TToolsScene scene(true);
  testing::ProcessEvents();
  const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
  // mkpath creates the folder and any missing parents, and succeeds when it already exists.
  QDir().mkpath(folder);
  const QString suffix = QStringLiteral("%1-%2.png")
                             .arg(QString::fromStdString(GetStyleName()).toLower(), QGuiApplication::platformName());
  EXPECT_TRUE(scene.Frame->grab().toImage().save(folder + QStringLiteral("/tools-palette-") + suffix));
  TQDLTextureComboBox* box = scene.Frame->TextureBox();
  ASSERT_NE(box, nullptr);
  box->DropDown();
  testing::ProcessEvents();
  ASSERT_TRUE(box->DropDownOpen());
  EXPECT_TRUE(box->DropDownWindow()->grab().toImage().save(folder + QStringLiteral("/tools-texture-") + suffix));
  box->CloseDropDown();
  // The frame is destroyed while the parameter's style is still set; the style then goes back to
  // Light, so tests run after this one see Light.
  scene.Frame.reset();
  SetStyleType(TQDLFMXStyleType::Light);
}

// Runs the gallery once per style; each instance is named by GetStyleName of its style.
INSTANTIATE_TEST_SUITE_P(Styles, ToolsPaletteGalleryTest,
                         ::testing::Values(TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light),
                         [](const auto& Info) { return GetStyleName(Info.param); });

TEST(ToolsPaletteTest, TheCapturedBoxShowsWhatTheActiveBrushPaintsWith) {
  TToolsScene scene(true);
  static uint8_t tip[4] = {255, 128, 128, 255};
  TPaintCoreBuffer buffer;
  buffer.Data = tip;
  buffer.Width = buffer.Height = 2;
  buffer.Bpp = 1;
  buffer.Format = TTesselColorFormat::Gray8;
  const TGUID chalk{7, 0, 0, {7}}, sponge{8, 0, 0, {8}};
  // Both captured items share one buffer, and chalk is made the library's active item.
  scene.Presets->FCaptured->AddItem(chalk, "Chalk", buffer);
  scene.Presets->FCaptured->AddItem(sponge, "Sponge", buffer);
  scene.Presets->FCaptured->FActive = chalk;
  // The variant names sponge as its captured preset and becomes the active brush with an
  // announcement, so the box follows the variant rather than the library's active item.
  auto variant = std::make_shared<command_testing::TMemoryBrushVariant>(TGUID{9, 0, 0, {9}}, "Dry");
  variant->FPresets = {sponge, "Sponge"};
  scene.Presets->FBrushes->FVariants.push_back(variant);
  scene.Presets->FBrushes->FActive = variant->Id();
  scene.Messenger->Send<TBrushLibraryActiveChangedMessage>(nullptr, TGUID{}, variant->Id());
  TQDLPresetComboBox* box = scene.Frame->PresetBox(QStringLiteral("CapturedBox"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Selected(), sponge) << "the variant's own, not the library's active one";
  // A variant naming a brush the library holds under another id finds it by name.
  variant->FPresets = {TGUID{99, 0, 0, {99}}, "chalk"};
  scene.Messenger->Send<TBrushVariantChangedMessage>(nullptr, variant->Id(), TBrushVariantChangedContent::Presets);
  EXPECT_EQ(box->Selected(), chalk);
  // Other changes of the variant leave the box alone.
  variant->FPresets = {sponge, "Sponge"};
  scene.Messenger->Send<TBrushVariantChangedMessage>(nullptr, variant->Id(), TBrushVariantChangedContent::Name);
  EXPECT_EQ(box->Selected(), chalk);
}

// Tool names as the shortcuts editor gives them, in another language.
class TGermanToolNames : public IKeyboardShortcutsEditorHelper {
 public:
  // Every tool but Brush gets "---", and the test expects the bar's own hint for Eraser in that
  // case.
  std::string GetToolName(TToolName Tool) override { return Tool == TToolName::Brush ? "Pinsel" : "---"; }
  std::string GetCustomName(TKeyboardShortcutsCustom) override { return {}; }
  bool IsValidMenuShortcut(TShortCut) override { return true; }
  bool IsValidToolShortcut(TShortCut) override { return true; }
  bool IsInvalidKey(uint16_t, bool) override { return false; }
};

TEST(ToolsPaletteTest, HintsNameTheToolsAsTheShortcutsEditorDoes) {
  TToolsScene scene(false, std::make_shared<TGermanToolNames>());
  EXPECT_EQ(scene.Frame->Button(TToolName::Brush)->toolTip(), QStringLiteral("Pinsel"));
  EXPECT_EQ(scene.Frame->Button(TToolName::Eraser)->toolTip(), QStringLiteral("Eraser tool"))
      << "no name: the bar's own";
}

// The default scene resets the libraries, so neither the texture box nor any other preset box
// exists.
TEST(ToolsPaletteTest, WithoutPresetsTheBarHasNoBoxes) {
  TToolsScene scene;
  EXPECT_EQ(scene.Frame->TextureBox(), nullptr);
  EXPECT_EQ(scene.Frame->PresetBox(QStringLiteral("GradientBox")), nullptr);
}

}  // namespace
}  // namespace velvorin
