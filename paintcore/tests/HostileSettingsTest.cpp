// Brush settings from damaged files or recordings: random blocks, loaded and painted,
// never crash the engine or escape it as exceptions.
#include <random>

#include "paintcore/tests/PaintTestSupport.h"

namespace velvorin::paint_testing {
namespace {

using HostileSettingsTest = PaintCoreTest;

TEST_F(HostileSettingsTest, RandomBlocksPaintOrRefuseCleanly) {
  std::mt19937 rng(4242);
  for (int round = 0; round < 60; ++round) {
    NewPaintDocument(round % 2 ? TTesselColorFormat::RGBA16 : TTesselColorFormat::RGBA8, 64, 48);
    std::vector<uint8_t> block(rng() % 99);
    for (auto& b : block) b = static_cast<uint8_t>(rng());
    TPaintCorePaintSettings s = Settings();
    s.BrushSettings = LoadBrushSettings(block.data(), block.size());
    // Keep the tip small enough for a quick test; everything else stays hostile.
    s.BrushSettings.Size_Size = static_cast<uint16_t>(1 + s.BrushSettings.Size_Size % 40);
    if (round % 3 == 0) {
      s.BrushSettings.General_BrushType = 0;
      s.BrushSettings.General_BrushMethod = (round % 2) * 3;
    }
    Errors.clear();
    const bool started = Engine->StartPainting(s, Sample(rng() % 64, rng() % 48, (rng() % 100) / 50.0));
    for (int i = 0; i < 4 && started; ++i)
      Engine->PaintTo(Sample(int(rng() % 200) - 60, int(rng() % 150) - 50, (rng() % 100) / 50.0));
    Engine->StopPainting(Sample(0, 0));
    EXPECT_FALSE(Engine->IsPainting()) << round;
    // Clone colouring without a clone document is refused with its message; nothing
    // else may fail.
    for (const std::string& e : Errors) EXPECT_EQ(e, "No clone source is set") << round;
  }
}

}  // namespace
}  // namespace velvorin::paint_testing
