// EditPreset opens a captured tip, paper or image stamp as a new document under a
// name no open document has; ShowPresetManager opens the preset manager.
#include "commands/PresetEditCommands.h"

#include "commands/tests/CommandTestSupport.h"
#include "commands/tests/PresetFakes.h"

namespace velvorin::command_testing {
namespace {

using R = TCanExecuteResult;
using P = TEditPresetPreset;

// Counts Show calls so the test can check that ShowPresetManager reached the form exactly once.
class TFakePresetManagerForm : public IPresetManagerForm {
 public:
  void Show() override { ++FShown; }
  int32_t FShown = 0;
};

class PresetEditCommandsTest : public CommandTest {
 protected:
  // Puts the fixture's own presets and form into the container, so commands resolved by name work
  // on the items SetUp adds.
  void RegisterMore() override {
    Container->RegisterInstance<IPresets>(Presets);
    Container->RegisterInstance<IPresetManagerForm>(Form);
  }
  void SetUp() override {
    CommandTest::SetUp();
    // A 3 x 2 grey ramp as tip and paper, a 2 x 1 stamp (R, G, B, A bytes).
    TPaintCoreBuffer gray = CreatePaintCoreBuffer(3, 2, TTesselColorFormat::Gray8);
    // Row-major grey values: 0, 40, 80 on row 0 and 120, 160, 200 on row 1, so pixel (x, y) holds
    // (y * 3 + x) * 40.
    for (int32_t i = 0; i < 6; ++i) static_cast<uint8_t*>(gray.Data)[i] = uint8_t(i * 40);
    Presets->FCaptured->AddItem(Tip, "Tip", gray);
    Presets->FPaper->AddItem(Paper, "Canvas", gray);
    // Freed right after adding, since the libraries keep their own deep copies.
    FreePaintCoreBuffer(gray);
    const uint8_t rgba[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    TPaintCoreImagestamp stamp;
    ASSERT_TRUE(CreatePaintCoreImagestampFromData(2, 1, 2, 1, 1, rgba, 8, stamp));
    Presets->FImagestamp->AddItem(Stamp, "Stamp", stamp);
    FreePaintCoreImagestamp(stamp);
  }
  // Goes through Run by command name, so the result says whether the command was accepted and
  // executed.
  bool Edit(const std::string& Name, P Preset, const TGUID& Id) {
    return Run("EditPreset", std::make_unique<TEditPresetCommandParameter>(Name, Preset, Id));
  }
  std::vector<uint8_t> PixelAt(int32_t X, int32_t Y) {
    TTesselBitmap& pixel = *Data().Layer()->Active()->Pixel();
    // Sized by Bpp, so it returns 3 bytes for the paper's background and 4 for the stamp's layer,
    // as the expectations show.
    std::vector<uint8_t> bytes(pixel.Bpp());
    TTesselBitmapHelper::ReadHorzLine(pixel, X, Y, 1, bytes.data());
    return bytes;
  }

  static constexpr TGUID Tip{0x71}, Paper{0x72}, Stamp{0x73};
  std::shared_ptr<TMemoryPresets> Presets = std::make_shared<TMemoryPresets>();
  std::shared_ptr<TFakePresetManagerForm> Form = std::make_shared<TFakePresetManagerForm>();
};

TEST_F(PresetEditCommandsTest, APaperBecomesAGreyBackgroundUnderAFreeName) {
  AddDocument(10, 10, TTesselColorMode::RGB8, "canvas");
  ASSERT_TRUE(Edit("Canvas", P::Paper, Paper));
  // The open "canvas" already takes the name, while "Tip" later keeps its own. So names are
  // compared without regard to case, and " Copy" is appended on a clash.
  EXPECT_EQ(Data().FileName(), "Canvas Copy");
  ASSERT_TRUE(Edit("Canvas", P::Paper, Paper));
  // The second edit finds both "canvas" and "Canvas Copy" taken and appends again.
  EXPECT_EQ(Data().FileName(), "Canvas Copy Copy");
  EXPECT_EQ(Data().Width(), 3);
  EXPECT_EQ(Data().Height(), 2);
  EXPECT_EQ(Data().Mode(), TTesselColorMode::RGB8);
  ASSERT_EQ(Data().Layer()->Count(), 1);
  EXPECT_TRUE(Data().Layer()->HasBackground());
  // Grey 200 at (2, 1) appears in all three colour bytes.
  EXPECT_EQ(PixelAt(2, 1), (std::vector<uint8_t>{200, 200, 200}));
  EXPECT_EQ(PixelAt(1, 0), (std::vector<uint8_t>{40, 40, 40}));
  EXPECT_EQ(Data().History()->EntryCount(), 1);
}

TEST_F(PresetEditCommandsTest, AStampBecomesOneLayerOnTransparencyAndATipGreyPixels) {
  ASSERT_TRUE(Edit("Stamp", P::Imagestamp, Stamp));
  ASSERT_EQ(Data().Layer()->Count(), 1);
  EXPECT_FALSE(Data().Layer()->HasBackground());
  EXPECT_EQ(Data().Layer()->Active()->Name(), "Layer 1");
  // The stamp's bytes 10, 20, 30 read back in reverse order as 30, 20, 10, with alpha 40 last.
  EXPECT_EQ(PixelAt(0, 0), (std::vector<uint8_t>{30, 20, 10, 40}));
  EXPECT_EQ(PixelAt(1, 0), (std::vector<uint8_t>{70, 60, 50, 80}));
  ASSERT_TRUE(Edit("Tip", P::Captured, Tip));
  EXPECT_EQ(Data().FileName(), "Tip");
  EXPECT_EQ(PixelAt(0, 1), (std::vector<uint8_t>{120, 120, 120}));
}

TEST_F(PresetEditCommandsTest, RefusalsAndThePresetManager) {
  const auto command = Container->Resolve<ICommand>("EditPreset");
  TEditPresetCommandParameter unknown("x", P::Paper, Tip), paper("x", P::Paper, Paper),
      stamp("x", P::Imagestamp, Stamp);
  TCommandParameter other;
  // A null document is accepted, since editing a preset only opens a new one.
  EXPECT_EQ(command->CanExecute(nullptr, &paper), R::Ok);
  // Tip is registered in the captured library, not the paper one, so a paper lookup under its id
  // finds nothing.
  EXPECT_EQ(command->CanExecute(nullptr, &unknown), R::InvalidParameter);
  EXPECT_EQ(command->CanExecute(nullptr, &other), R::InvalidParameter);
  Check->FMemoryLimit = 4000000;
  EXPECT_EQ(command->CanExecute(nullptr, &paper), R::Ok);
  // The same limit that lets the 3 x 2 paper through refuses the stamp.
  EXPECT_EQ(command->CanExecute(nullptr, &stamp), R::OutOfMemory);
  const size_t open = Documents->GetAll().size();
  // Refused requests open nothing.
  EXPECT_FALSE(Edit("x", P::Captured, Stamp));
  EXPECT_EQ(Documents->GetAll().size(), open);
  ASSERT_TRUE(Run("ShowPresetManager", nullptr));
  EXPECT_EQ(Form->FShown, 1);
}

}  // namespace
}  // namespace velvorin::command_testing
