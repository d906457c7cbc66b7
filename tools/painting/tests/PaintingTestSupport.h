/*
 * Supplies what the painting-tool tests build tools from. PaintingTest::SetUp makes a real
 * TPaintCore and fakes for presets, colours, brush history, frames and user interaction. Tests
 * pass these members to the tool they construct. NewPaintDocument hands out documents owned by the
 * fixture, and TearDown releases the windows before freeing those documents. TRecordingPaintCore
 * stands in for the engine where a test wants the call sequence instead of pixels.
 */
#pragma once
// What the painting-tool tests share: a brush library with one active variant, the
// preset facade around it, an engine that records its calls, and a fixture with a real
// paint engine over a document in a window.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "document/history/History.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "services/Hash.h"
#include "tessel/TileManager.h"
#include "platform/Random.h"
#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/Presets.h"
#include "services/interfaces/UserInteraction.h"
#include "tessel/BitmapHelper.h"
#include "tools/tests/ToolTestSupport.h"
#include "workspace/interfaces/Colors.h"

namespace velvorin::painting_testing {

using namespace tool_testing;

// The one variant the fake library knows, with a fixed id. Its brush settings are guarded by a
// lock so a tool can read them from a thread other than the one setting them.
class TFakeVariant : public IBrushVariant {
 public:
  TGUID Id() override { return TGUID{1, 2, 3, {4}}; }
  std::string GetName() override { return "Round"; }
  void SetName(const std::string&) override {}
  bool IsReadOnly() override { return false; }
  TBrushVariantInput GetInput() override { return Input; }
  void SetInput(const TBrushVariantInput& Value) override { Input = Value; }
  TBrushVariantPresets GetPresets() override { return {}; }
  void SetPresets(const TBrushVariantPresets&) override {}
  TPaintCoreBrushSettings GetSettings() override {
    std::lock_guard lock(FLock);
    return Settings;
  }
  void SetSettings(const TPaintCoreBrushSettings& Value) override {
    std::lock_guard lock(FLock);
    Settings = Value;
  }
  TPaintCoreBrushSettings Settings = DefaultBrushSettings();
  TBrushVariantInput Input{0, 100, 0, 0};

 private:
  std::mutex FLock;
};

// A library holding only Variant. The active-variant query returns Variant's id, and lookup by
// that id returns Variant; every other id gives null. The rest are no-ops or return an empty id.
class TFakeBrushLibrary : public IBrushLibrary {
 public:
  void Initialize(const std::string&) override {}
  void Release() override {}
  bool LoadBrushes(const std::string&) override { return true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  // Returns a member so the reference stays valid for the library's lifetime.
  const TBrushCategoryList& Categories() override { return FNoCategories; }
  TGUID GetActiveCategory() override { return {}; }
  void SetActiveCategory(const TGUID&) override {}
  TGUID GetActiveVariant() override { return Variant ? Variant->Id() : TGUID{}; }
  void SetActiveVariant(const TGUID&) override {}
  std::shared_ptr<IBrushCategory> GetCategory(const TGUID&) override { return nullptr; }
  std::shared_ptr<IBrushVariant> GetVariant(const TGUID& Id) override {
    return Variant && Id == Variant->Id() ? Variant : nullptr;
  }
  TGUID AddVariant(const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const std::string&, const std::string&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const TGUID&) override { return {}; }
  TGUID AddVariant(const TGUID&, const std::string&, const std::string&) override { return {}; }
  void ArrangeCategory(const TGUID&, TBrushLibraryArrangePosition) override {}
  void ArrangeVariant(const TGUID&, TBrushLibraryArrangePosition) override {}
  void RemoveCategory(const TGUID&) override {}
  void RemoveVariant(const TGUID&) override {}
  void MoveVariant(const TGUID&, const TGUID&) override {}
  void MoveVariant(const TGUID&, const std::string&) override {}
  void SetDefaultVariant(const TGUID&) override {}
  void RestoreDefaultVariant(const TGUID&) override {}
  void RestoreAllDefaultVariants() override {}
  std::shared_ptr<TFakeVariant> Variant = std::make_shared<TFakeVariant>();

 private:
  TBrushCategoryList FNoCategories;
};

// Only the brush library; every other library is absent.
class TFakePresets : public IPresets {
 public:
  std::shared_ptr<IDocumentSizePresets> DocumentSizes() override { return nullptr; }
  std::shared_ptr<IBrushLibrary> Brushes() override { return Brushes_; }
  std::shared_ptr<ICapturedLibrary> Captured() override { return nullptr; }
  std::shared_ptr<IPaperLibrary> Paper() override { return nullptr; }
  std::shared_ptr<IImagestampLibrary> Imagestamp() override { return nullptr; }
  std::shared_ptr<IGradientLibrary> Gradient() override { return nullptr; }
  std::shared_ptr<IColorSetLibrary> ColorSet() override { return nullptr; }
  std::shared_ptr<IPalettesLayoutLibrary> PalettesLayout() override { return nullptr; }
  std::shared_ptr<ICustomShapeLibrary> CustomShape() override { return nullptr; }
  std::shared_ptr<TFakeBrushLibrary> Brushes_ = std::make_shared<TFakeBrushLibrary>();
};

// The foreground starts at a fixed colour and can be changed; the background is always white.
class TFixedColors : public IColors {
 public:
  TColorRGB8 GetForegroundColor() override { return Foreground; }
  TColorRGB8 GetBackgroundColor() override { return TColorRGB8{255, 255, 255}; }
  void SetActiveColor(const TColorRGB8& Color) override { Foreground = Color; }
  TColorRGB8 Foreground{40, 80, 200};
};

// Counts how many items a tool adds to the brush history.
class TCountingBrushHistory : public IBrushHistory {
 public:
  void AddItem(const TGUID&) override { ++Added; }
  int Added = 0;
};

// Counts blocks of the set a stroke blocks.
class TCountingUserInteraction : public IUserInteraction {
 public:
  void Block(TInteraction) override {}
  // Only the set overloads are counted. Blocks is the total number of block calls and Blocked the
  // current depth, which a set Unblock lowers. IsBlocked answers from that depth alone, whichever
  // interaction is asked about.
  void Block(TInteractions) override { ++Blocks, ++Blocked; }
  void Block(TInteraction, const TBlockExceptions&) override {}
  void Block(TInteractions, const TBlockExceptions&) override { ++Blocks, ++Blocked; }
  void Unblock(TInteraction) override {}
  void Unblock(TInteractions) override { --Blocked; }
  bool IsBlocked(TInteraction) override { return Blocked > 0; }
  bool IsBlocked(TInteractions) override { return Blocked > 0; }
  std::atomic<int> Blocks{0}, Blocked{0};
};

// Records the engine calls of a stroke.
class TRecordingPaintCore : public IPaintCore {
 public:
  void Initialize() override {}
  // Always succeeds. It logs an 'S' call with the start point and keeps the settings for later
  // checks.
  bool StartPainting(const TPaintCorePaintSettings& Settings, const TPaintCorePaintInput& StartPoint) override {
    Calls.push_back({'S', StartPoint});
    LastSettings = Settings;
    Painting = true;
    return true;
  }
  // The brush data is ignored; the call is logged the same as the plain start.
  bool StartPainting(const TPaintCorePaintSettings& Settings, TPaintCoreBrushData*,
                     const TPaintCorePaintInput& StartPoint) override {
    return StartPainting(Settings, StartPoint);
  }
  // Returns false outside a start/stop pair, so a tool that paints without starting sees a
  // failure.
  bool PaintTo(const TPaintCorePaintInput& Point) override {
    Calls.push_back({'P', Point});
    return Painting;
  }
  // Only the stop point of the two-point form is logged.
  bool PaintTo(const TPaintCorePaintInput&, const TPaintCorePaintInput& StopPoint) override { return PaintTo(StopPoint); }
  bool StopPainting(const TPaintCorePaintInput& StopPoint) override {
    Calls.push_back({'E', StopPoint});
    Painting = false;
    return true;
  }
  // Cancelling always reports failure and leaves Painting as it was.
  bool CancelPainting() override { return false; }
  bool IsPainting() const override { return Painting; }

  struct TCall {
    char Kind;
    TPaintCorePaintInput Input;
  };
  std::vector<TCall> Calls;
  // The 'P' calls alone, in order, for checks on a stroke's path.
  std::vector<TCall> PaintTos() const {
    std::vector<TCall> result;
    for (const TCall& c : Calls)
      if (c.Kind == 'P') result.push_back(c);
    return result;
  }
  TPaintCorePaintSettings LastSettings;
  bool Painting = false;
};

// Input at full pressure with no direction or speed by default, for comparing against recorded
// calls.
inline TPaintCorePaintInput Fixed(int32_t X, int32_t Y, float Pressure = 1, float Direction = 0, float Speed = 0,
                                  TPaintCorePaintSpacing Spacing = TPaintCorePaintSpacing::Default) {
  return CreatePaintInput(Spacing, X, Y, Pressure, Direction, Speed);
}

// A real engine over a 160 x 100 transparent layer shown in a window, with the
// services the painting tools are built with.
class PaintingTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // A fixed seed makes random-dependent dabs, such as jitter, repeat from run to run.
    RandomSeed(12345);
    Engine = std::make_shared<TPaintCore>();
    Engine->Initialize();
    Presets = std::make_shared<TFakePresets>();
    Colors = std::make_shared<TFixedColors>();
    History = std::make_shared<TCountingBrushHistory>();
    Frames = std::make_shared<TCountingFrames>();
    UserInteraction = std::make_shared<TCountingUserInteraction>();
  }
  void TearDown() override {
    // Windows show documents in Kept, so they go first; the engine goes after both.
    ReleaseWindows();
    Kept.clear();
    Engine.reset();
    ToolTest::TearDown();
  }
  // A document with one transparent RGBA8 layer covering it and a history ready for
  // undo; opened in a window with a viewer.
  // Kept until the test's end, after the windows that show it.
  TDocumentData* NewPaintDocument(int32_t Width = 160, int32_t Height = 100) {
    auto doc = NewDocument(Width, Height);
    doc->Layer()->NewPixel("Layer", Width, Height, TTesselColorFormat::RGBA8, Transparent, 100, TLayerColor::Default(),
                           TTesselBlendMode::Blend, false, -1);
    // Starting the history lets a stroke's undo entry be added on top of "New".
    doc->History()->Start("New");
    // Kept owns the document; the raw pointer returned stays valid until TearDown.
    Kept.push_back(std::move(doc));
    return Kept.back().get();
  }
  static uint64_t LayerHash(TDocumentData& Doc) {
    TTesselBitmap* bitmap = Doc.Layer()->Active()->Pixel();
    // The byte count is computed in size_t as width * height * Bpp. An empty bitmap skips the read
    // and hashes the empty buffer.
    std::vector<uint8_t> pixels(size_t(bitmap->Width()) * bitmap->Height() * bitmap->Bpp());
    if (!pixels.empty())
      TTesselBitmapHelper::ReadRect(*bitmap, 0, 0, bitmap->Width(), bitmap->Height(), pixels.data());
    return XXHash64(pixels.data(), pixels.size(), 0);
  }
  static TColorRGBA8 PixelAt(TDocumentData& Doc, int32_t X, int32_t Y) {
    TColorRGBA8 p{};
    // Reads just the one pixel's bytes into p, so the rectangle spans X..X and Y..Y.
    Doc.Layer()->Active()->Pixel()->TileManager()->ReadTileData(X, Y, X, Y, &p, sizeof(p));
    return p;
  }
  // Gives tests direct write access to the active variant's brush settings.
  TPaintCoreBrushSettings& Brush() { return Presets->Brushes_->Variant->Settings; }

  std::vector<std::unique_ptr<TDocumentData>> Kept;
  std::shared_ptr<TPaintCore> Engine;
  std::shared_ptr<TFakePresets> Presets;
  std::shared_ptr<TFixedColors> Colors;
  std::shared_ptr<TCountingBrushHistory> History;
  std::shared_ptr<TCountingFrames> Frames;
  std::shared_ptr<TCountingUserInteraction> UserInteraction;
};

}  // namespace velvorin::painting_testing
