// The brush library the build ships: it loads without a complaint, holds the default
// variant and every brush type, method and method category, and every variant whose
// type and method the paint engine has paints a stroke.
#include <set>
#include <utility>

#include "input/Stylus.h"
#include "paintcore/BrushOperators.h"
#include "presets/brushes/BrushXMLMapping.h"
#include "presets/brushes/tests/ShippedBrushSupport.h"
#include "presets/libraries/PresetId.h"

namespace velvorin::brush_testing {
namespace {

using ShippedBrushesTest = ShippedBrushTest;

TEST_F(ShippedBrushesTest, CoversEveryTypeMethodAndCategoryWithTheDefaultVariant) {
  std::set<int32_t> types;
  std::set<std::pair<int32_t, int32_t>> categories;
  std::set<TGUID, bool (*)(const TGUID&, const TGUID&)> ids(
      [](const TGUID& A, const TGUID& B) { return IdToString(A) < IdToString(B); });
  for (const auto& variant : Variants()) {
    const TPaintCoreBrushSettings s = variant->GetSettings();
    types.insert(int32_t(s.General_BrushType));
    categories.insert({int32_t(s.General_BrushMethod), int32_t(s.General_BrushCategory)});
    EXPECT_TRUE(ids.insert(variant->Id()).second) << variant->GetName();
    const std::string name = variant->GetName();
    EXPECT_TRUE(name.size() > 2 && name.front() == '!' && name.back() == '!') << name;
  }
  EXPECT_EQ(types.size(), size_t(BrushTypeCount));
  size_t expected = 0;
  for (int32_t m = 0; m < BrushMethodCount; ++m) expected += TBrushCategoryXMLMapping::BrushCategoryNames(m).size();
  EXPECT_EQ(categories.size(), expected);
  EXPECT_NE(Library->GetVariant(DefaultBrushVariantId), nullptr);
  TSessionValues none;
  Library->LoadSession(&none);
  EXPECT_EQ(Library->GetActiveVariant(), DefaultBrushVariantId);
  // Nothing but the messenger's own notes.
  for (const std::string& line : Lines())
    if (line.rfind("{TMessenger}", 0) != 0) ADD_FAILURE() << line;
}

TEST_F(ShippedBrushesTest, EveryVariantTheEngineImplementsPaintsAStroke) {
  const TPaintCoreBrushOperators& operators = Engine->BrushOperators();
  int painted = 0;
  for (const auto& variant : Variants()) {
    const TPaintCoreBrushSettings brush = variant->GetSettings();
    if (!operators.HasType(brush.General_BrushType) || !operators.HasMethod(brush.General_BrushMethod)) continue;
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8);
    // Something to erase, smear or clone from.
    ASSERT_TRUE(Stroke(Settings(PaintCoreMethodID::Cover, 0, 30), {Sample(10, 50), Sample(150, 50)}));
    const uint64_t before = Hash(layer->Pixel());
    TPaintCorePaintSettings settings = Settings();
    settings.BrushSettings = brush;
    // Cloners copy the painted band onto the empty rows above it.
    // Stamps and captured tips paint with the shipped default stamp and tip, as the
    // brush tool hands the active ones to every stroke.
    settings.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([this] { return CopyPaintCoreBuffer(*Tip); });
    settings.ImagestampData =
        TPaintCorePreset<TPaintCoreImagestamp>([this] { return CopyPaintCoreImagestamp(*Stamp); });
    settings.Options.Include(TPaintCorePaintSettingsOption::ReleaseCapturedData);
    settings.Options.Include(TPaintCorePaintSettingsOption::ReleaseImagestampData);
    settings.CloneDocument = Doc.get();
    settings.CloneSource = TPoint{40, 50};
    settings.CloneDestination = TPoint{40, 20};
    EXPECT_TRUE(Stroke(settings, {Sample(40, 20), Sample(80, 50), Sample(120, 80)})) << variant->GetName();
    EXPECT_TRUE(Errors.empty()) << variant->GetName() << ": " << Errors.front();
    EXPECT_NE(Hash(layer->Pixel()), before) << variant->GetName();
    ++painted;
  }
  EXPECT_GT(painted, 0);
}

// A tool that is never busy: the stylus may switch ends at once.
class TIdleTools : public ITools {
 public:
  class TIdleTool : public ITool {
   public:
    TToolName Name() override { return TToolName::Brush; }
    bool GetInUse() override { return false; }
  };
  void Initialize() override {}
  bool LoadFrom(const TSessionValues*) override { return true; }
  bool SaveTo(TSessionValues*) override { return true; }
  std::vector<std::shared_ptr<ITool>> GetTools() override { return {Tool}; }
  std::shared_ptr<ITool> GetActive() override { return Tool; }
  std::shared_ptr<ITool> Tool = std::make_shared<TIdleTool>();
};

// The eraser end of a pen on a fresh install erases, with the shipped plain eraser;
// the tip's brush comes back when the tip is used again.
TEST_F(ShippedBrushesTest, TheStylusEraserEndStartsWithTheShippedEraser) {
  const auto eraser = Library->GetVariant(DefaultEraserBrushVariantId);
  ASSERT_NE(eraser, nullptr) << "the eraser end's default is shipped";
  EXPECT_EQ(eraser->GetSettings().General_BrushMethod, PaintCoreMethodID::Eraser);
  TSessionValues none;
  Library->LoadSession(&none);
  TStylus stylus(Library, std::make_shared<TIdleTools>(), std::make_shared<TMessenger>());
  ASSERT_TRUE(stylus.SetActive(TPenTabletCursor::Eraser));
  EXPECT_EQ(Library->GetActiveVariant(), DefaultEraserBrushVariantId);
  ASSERT_TRUE(stylus.SetActive(TPenTabletCursor::Pen));
  EXPECT_EQ(Library->GetActiveVariant(), DefaultBrushVariantId);
}

// A remembered eraser that is gone (a variant the user deleted) gives way to the
// default eraser, never to the tip's brush.
TEST_F(ShippedBrushesTest, AnUnknownEraserVariantFallsBackToTheDefaultEraser) {
  TStylus stylus(Library, std::make_shared<TIdleTools>(), std::make_shared<TMessenger>());
  TSessionValues remembered{{"Eraser", "{12345678-1234-1234-1234-123456789ABC}"}};
  ASSERT_TRUE(stylus.LoadSession(&remembered));
  ASSERT_TRUE(stylus.SetActive(TPenTabletCursor::Eraser));
  EXPECT_EQ(Library->GetActiveVariant(), DefaultEraserBrushVariantId);
  bool logged = false;
  for (const std::string& line : Lines()) logged = logged || line.find("not found") != std::string::npos;
  EXPECT_TRUE(logged) << "the unknown id is logged";
}

}  // namespace
}  // namespace velvorin::brush_testing
