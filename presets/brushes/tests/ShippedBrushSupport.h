#pragma once
// The shipped brush library loaded beside an initialised engine, with the shipped
// paper, captured tip and image stamp the brush tool would hand every stroke, and one
// stroke per variant painted into a small document of its own: a white page whose
// lower part holds three colour bands (something to erase, smear, clone or change), the
// stroke running along the bands and up onto the page.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "paintcore/tests/PaintTestSupport.h"
#include "presets/brushes/BrushLibrary.h"
#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "services/Messenger.h"
#include "services/StandardResources.h"

namespace velvorin::brush_testing {

using paint_testing::Sample;

// Cell geometry: page rows above BandsTop, three bands of BandHeight rows below.
inline constexpr int32_t CellWidth = 280;
inline constexpr int32_t CellHeight = 104;
inline constexpr int32_t BandsTop = 56;
inline constexpr int32_t BandHeight = 16;
// Band colours, B, G, R: a warm red, a leaf green, a sky blue.
inline constexpr TColorRGB8 BandColors[3] = {{40, 50, 200}, {60, 160, 70}, {220, 150, 60}};
// The colour every variant paints with, B, G, R: a deep blue.
inline constexpr TColorRGB8 StrokeColor = {150, 70, 30};

// How far a pixel has moved from white toward the stroke colour, 0 to 1.
inline double Coverage(const TColorRGB8& P) {
  const double s[3] = {255.0 - StrokeColor.B, 255.0 - StrokeColor.G, 255.0 - StrokeColor.R};
  const double p[3] = {255.0 - P.B, 255.0 - P.G, 255.0 - P.R};
  const double c = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  return std::clamp(c, 0.0, 1.0);
}

// The stroke's path, x from 16 to 264: along the green band at y 80 for the first
// three tenths, up onto the page between three and five tenths, then along the page at
// y 28; the pressure rises from 0.3 to 1 over the first 0.15, stays full to 0.85 and
// eases to 0.6. So the full-pressure stroke works on the bands (x 53 to 90) and on the
// page (x 140 to 227), and what a blender picks up in the bands it carries onto the page.
struct TStrokePoint {
  double X, Y, Pressure;
};
inline constexpr double BandRow = 80, PageRow = 28;
inline constexpr double RiseStart = 0.3, RiseEnd = 0.5;
inline double PathX(double T) { return 16 + 248 * T; }
inline double PathY(double T) {
  const double u = std::clamp((T - RiseStart) / (RiseEnd - RiseStart), 0.0, 1.0);
  return BandRow + (PageRow - BandRow) * u * u * (3 - 2 * u);
}
inline double PathPressure(double T) {
  if (T < 0.15) return 0.3 + 0.7 * T / 0.15;
  if (T <= 0.85) return 1.0;
  return 1.0 - 0.4 * (T - 0.85) / 0.15;
}
inline std::vector<TStrokePoint> StrokePath() {
  std::vector<TStrokePoint> points;
  for (int i = 0; i <= 124; ++i) {
    const double t = i / 124.0;
    points.push_back({PathX(t), PathY(t), PathPressure(t)});
  }
  return points;
}

class ShippedBrushTest : public paint_testing::PaintCoreTest {
 protected:
  void SetUp() override {
    PaintCoreTest::SetUp();
    auto resources = std::make_shared<TStandardResources>();
    auto messenger = std::make_shared<TMessenger>();
    Library = std::make_shared<TBrushLibrary>(resources, messenger);
    ASSERT_TRUE(Library->LoadBrushes(std::string(VELVORIN_STANDARD_FOLDER) + "/Brushes"));
    TCapturedLibrary tips(resources, messenger, nullptr);
    ASSERT_TRUE(tips.LoadPresets(std::string(VELVORIN_STANDARD_FOLDER) + "/Captured"));
    Tip = tips.GetActiveItemData(false);
    TImagestampLibrary stamps(resources, messenger, nullptr);
    ASSERT_TRUE(stamps.LoadPresets(std::string(VELVORIN_STANDARD_FOLDER) + "/Imagestamps"));
    Stamp = stamps.GetActiveItemData(false);
    TPaperLibrary papers(resources, messenger, nullptr);
    ASSERT_TRUE(papers.LoadPresets(std::string(VELVORIN_STANDARD_FOLDER) + "/Papers"));
    Paper = papers.GetActiveItemData(false);
    ASSERT_TRUE(Tip && Stamp && Paper);
  }
  void TearDown() override {
    Library.reset();
    PaintCoreTest::TearDown();
  }

  std::vector<std::shared_ptr<IBrushVariant>> Variants() {
    std::vector<std::shared_ptr<IBrushVariant>> all;
    for (const auto& category : Library->Categories())
      for (const auto& variant : category->Variants()) all.push_back(variant);
    return all;
  }
  std::shared_ptr<IBrushVariant> Variant(const std::string& Name) {
    for (const auto& v : Variants())
      if (v->GetName() == "!" + Name + "!") return v;
    return nullptr;
  }
  static std::string Shown(const std::shared_ptr<IBrushVariant>& Variant) {
    const std::string n = Variant->GetName();
    return n.size() > 2 && n.front() == '!' ? n.substr(1, n.size() - 2) : n;
  }

  // A white page with the three bands, as an RGBA8 layer of the cell's size, with a
  // flat relief plane when Relief.
  TPixelLayer* NewCell(bool Relief = false) {
    TPixelLayer* layer = NewPaintDocument(TTesselColorFormat::RGBA8, CellWidth, CellHeight);
    TPaintCorePaintSettings fill = Settings(PaintCoreMethodID::Cover, 0, 12);
    fill.BrushSettings.Size_Controller = TPaintCoreInputController::None;
    fill.BrushSettings.Opacity_Controller = TPaintCoreInputController::None;
    fill.BrushSettings.Shape_Shape = TPaintCoreBrushShape::Square;
    fill.Options.Exclude(TPaintCorePaintSettingsOption::Undo);
    const auto band = [&](int32_t Top, int32_t Height, const TColorRGB8& Color) {
      fill.ForegroundColor = Color;
      for (int32_t y = Top + 6; y < Top + Height + 6; y += 6)
        EXPECT_TRUE(Stroke(fill, {Sample(-6, y), Sample(CellWidth + 6, y)}));
    };
    band(0, CellHeight, TColorRGB8{255, 255, 255});
    for (int i = 0; i < 3; ++i) band(BandsTop + i * BandHeight, BandHeight, BandColors[i]);
    if (Relief) layer->AddImpasto();
    return layer;
  }
  static bool DrawsRelief(const std::shared_ptr<IBrushVariant>& Variant) {
    return Variant->GetSettings().Impasto_DrawTo != TPaintCoreImpastoDrawTo::Color;
  }

  // The variant's stroke along StrokePath, with the shipped presets; cloners copy the
  // bands 52 rows down onto the page.
  bool PaintStroke(const std::shared_ptr<IBrushVariant>& Variant) {
    TPaintCorePaintSettings s = Settings();
    s.BrushSettings = Variant->GetSettings();
    s.ForegroundColor = StrokeColor;
    s.BackgroundColor = TColorRGB8{255, 255, 255};
    s.CapturedData = TPaintCorePreset<TPaintCoreBuffer>([this] { return CopyPaintCoreBuffer(*Tip); });
    s.ImagestampData = TPaintCorePreset<TPaintCoreImagestamp>([this] { return CopyPaintCoreImagestamp(*Stamp); });
    s.PaperData = TPaintCorePreset<TPaintCoreBuffer>([this] { return CopyPaintCoreBuffer(*Paper); });
    s.Options.Include(TPaintCorePaintSettingsOption::ReleaseCapturedData);
    s.Options.Include(TPaintCorePaintSettingsOption::ReleaseImagestampData);
    s.Options.Include(TPaintCorePaintSettingsOption::ReleasePaperData);
    s.CloneDocument = Doc.get();
    s.CloneSource = TPoint{20, BandsTop + 8};
    s.CloneDestination = TPoint{20, 12};
    const std::vector<TStrokePoint> path = StrokePath();
    std::vector<TPaintCorePaintInput> samples;
    for (size_t i = 0; i < path.size(); ++i) {
      TPaintCorePaintInput p = Sample(path[i].X, path[i].Y, path[i].Pressure);
      if (i > 0) {
        const double dx = path[i].X - path[i - 1].X, dy = path[i].Y - path[i - 1].Y;
        double degrees = std::atan2(-dy, dx) * 180 / M_PI;
        if (degrees < 0) degrees += 360;
        p.Direction = static_cast<int32_t>(degrees * 65536);
        p.Speed = 32768;
      }
      samples.push_back(p);
    }
    return Stroke(s, samples);
  }

  // The layer's pixels as B, G, R over white (alpha composited), row by row.
  static std::vector<TColorRGB8> OverWhite(TPixelLayer* Layer) {
    const std::vector<uint8_t> bytes = Bytes(Layer->Pixel());
    std::vector<TColorRGB8> out(bytes.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
      const uint32_t a = bytes[4 * i + 3];
      const auto over = [a](uint32_t C) { return uint8_t((C * a + 255 * (255 - a) + 127) / 255); };
      out[i] = TColorRGB8{over(bytes[4 * i]), over(bytes[4 * i + 1]), over(bytes[4 * i + 2])};
    }
    return out;
  }

  std::shared_ptr<TBrushLibrary> Library;
  std::shared_ptr<const TPaintCoreBuffer> Tip;
  std::shared_ptr<const TPaintCoreImagestamp> Stamp;
  std::shared_ptr<const TPaintCoreBuffer> Paper;
};

}  // namespace velvorin::brush_testing
