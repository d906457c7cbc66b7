/*
 * Gives each test a fresh engine with a fixed random seed, and records engine errors and repaint
 * requests in vectors that tests inspect. NewPaintDocument must run first, because Settings and
 * Undo use the Doc member it fills. Settings then links that document and the repaint recorder
 * into the paint settings. Stroke drives the engine's start, paint and stop calls over a list of
 * samples. Bytes, Hash and PixelAt read a layer's bitmap back for comparison.
 */
#pragma once
// An initialised engine over a real document for stroke tests, with helpers to paint
// strokes and to read a layer back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DocumentData.h"
#include "document/history/History.h"
#include "document/tests/DocumentTestSupport.h"
#include "paintcore/PaintCore.h"
#include "paintcore/PaintSettings.h"
#include "platform/Random.h"
#include "services/Hash.h"
#include "tessel/BitmapHelper.h"
#include "tessel/TileManager.h"

namespace velvorin::paint_testing {

// Position and pressure are passed as 16.16 fixed point, truncated toward zero: X = 40.4 becomes
// 2647654 and pressure 1.0 becomes 65536.
inline TPaintCorePaintInput Sample(double X, double Y, double Pressure = 1.0) {
  return InitPaintInput(TPaintCorePaintSpacing::Default, static_cast<int32_t>(X * 65536),
                        static_cast<int32_t>(Y * 65536), static_cast<int32_t>(Pressure * 65536), 0, 0);
}

class PaintCoreTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    RandomSeed(12345);
    Engine = std::make_unique<TPaintCore>();
    Engine->Initialize();
    // Engine errors are stored as text instead of failing the test at once, so tests can check
    // Errors.empty() after a stroke.
    Engine->SetOnError([this](TPaintCore&, const std::exception& E) { Errors.push_back(E.what()); });
  }
  void TearDown() override {
    Engine.reset();
    DocumentTest::TearDown();
  }

  // A document with one transparent pixel layer covering it (or the background of an
  // RGB document), with a history ready for undo.
  TPixelLayer* NewPaintDocument(TTesselColorFormat Format, int32_t Width = 160, int32_t Height = 100) {
    Doc = NewLayerDocument(Format, Width, Height);
    Doc->History()->Start("New");
    return Doc->Layer()->Active();
  }
  // A document with one white background (RGB formats) or transparent layer.
  static std::unique_ptr<TDocumentData> NewLayerDocument(TTesselColorFormat Format, int32_t Width, int32_t Height) {
    // 16-bit layer formats get an RGB16 document and all other formats get RGB8.
    auto doc = NewDocument(Width, Height, Is16BitFormat(Format) ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8);
    // Only RGB8 and RGB16 get a white background. Any other format, such as RGBA8, gets a
    // transparent pixel layer the size of the document.
    if (Format == TTesselColorFormat::RGB8 || Format == TTesselColorFormat::RGB16)
      doc->Layer()->NewBackground("Background", TColorRGB8{255, 255, 255}, TLayerColor::Default());
    else
      doc->Layer()->NewPixel("Layer", Width, Height, Format, Transparent, 100, TLayerColor::Default(),
                             TTesselBlendMode::Blend, false, -1);
    return doc;
  }

  TPaintCorePaintSettings Settings(TPaintCoreMethod Method = PaintCoreMethodID::Cover,
                                   TPaintCoreCategory Category = 1, uint16_t Size = 20) {
    // Doc must already be set, because its raw pointer is stored in the settings.
    TPaintCorePaintSettings s = DefaultPaintSettings();
    s.Document = Doc.get();
    s.BrushSettings.General_BrushMethod = Method;
    s.BrushSettings.General_BrushCategory = Category;
    s.BrushSettings.Size_Size = Size;
    s.ForegroundColor = TColorRGB8{40, 80, 200};  // B, G, R
    s.UndoCaption = "Stroke";
    s.UndoKind = THistoryEntryKind::BrushTool;
    s.RepaintDocument = [this](TPaintCorePaintSettingsRepaintAxis Axis, const TRect& Area) {
      Repaints.push_back({Axis, Area});
    };
    return s;
  }

  // Points must not be empty. The first sample only starts the stroke, each later sample goes to
  // PaintTo, and the last sample is also passed to StopPainting.
  bool Stroke(const TPaintCorePaintSettings& S, const std::vector<TPaintCorePaintInput>& Points) {
    if (!Engine->StartPainting(S, Points.front())) return false;
    bool ok = true;
    // The PaintTo call comes before ok, so later samples are still painted after a failure.
    for (size_t i = 1; i < Points.size(); ++i) ok = Engine->PaintTo(Points[i]) && ok;
    return Engine->StopPainting(Points.back()) && ok;
  }

  static std::vector<uint8_t> Bytes(TTesselBitmap* Bitmap) {
    // An 80×60 RGBA8 bitmap at 4 bytes per pixel needs 19200 bytes; the size is computed in
    // size_t.
    std::vector<uint8_t> pixels(size_t(Bitmap->Width()) * Bitmap->Height() * Bitmap->Bpp());
    if (!pixels.empty())
      TTesselBitmapHelper::ReadRect(*Bitmap, 0, 0, Bitmap->Width(), Bitmap->Height(), pixels.data());
    return pixels;
  }
  static uint64_t Hash(TTesselBitmap* Bitmap) {
    const std::vector<uint8_t> bytes = Bytes(Bitmap);
    // Seed 0 makes the fingerprint repeatable, so hashes taken before and after a stroke can be
    // compared.
    return XXHash64(bytes.data(), bytes.size(), 0);
  }
  template <class TPixel>
  static TPixel PixelAt(TTesselBitmap* Bitmap, int32_t X, int32_t Y) {
    TPixel p{};
    // Reads the one-pixel rectangle at (X, Y); TPixel must match the layer format, for example
    // TColorRGBA8 for RGBA8.
    Bitmap->TileManager()->ReadTileData(X, Y, X, Y, &p, sizeof(p));
    return p;
  }

  bool Undo() {
    THistoryItemRestoreOptions options;
    return Doc->History()->StepBack(options);
  }

  struct TRepaint {
    TPaintCorePaintSettingsRepaintAxis Axis;
    TRect Area;
  };
  std::unique_ptr<TPaintCore> Engine;
  std::vector<std::string> Errors;
  std::vector<TRepaint> Repaints;
};

}  // namespace velvorin::paint_testing
