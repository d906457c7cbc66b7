// Writes the shipped brush library into "<standard folder>/Brushes": one folder per
// category with one definition file per variant, made from the tables below, and a
// picture per category (plus the pictures new user categories start from), drawn
// here from a formula. The variants cover every brush type and every brush method
// with each of its categories; the first pencil is the default variant, the plain
// eraser the default of the stylus's eraser end.
// Usage: velvorin_make_standard_brushes <standard folder>
#include <QImage>
#include <QString>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "paintcore/BrushSettings.h"
#include "presets/brushes/BrushId.h"
#include "presets/brushes/BrushVariantXML.h"

namespace fs = std::filesystem;
using namespace velvorin;

namespace {

namespace T = PaintCoreTypeID;
namespace M = PaintCoreMethodID;
using Tweak = void (*)(TPaintCoreBrushSettings&);

using P = TPaintCoreBrushProfile;

// Spacing is a share of the diameter: round dabs with a soft fall-off need about a
// sixth or they bead along the stroke; only a few pixel-hard tips may space wider.
struct TVariantRow {
  const char* Name;
  TPaintCoreType Type;
  TPaintCoreMethod Method;
  TPaintCoreCategory Category;
  uint16_t Size;
  uint8_t Opacity;
  uint8_t Grain;
  TPaintCoreBrushProfile Profile = P::Dull;
  uint8_t Spacing = 15;
  Tweak Adjust = nullptr;
};

struct TCategoryRow {
  const char* Name;
  uint32_t Color;  // the picture's tone, 0xRRGGBB
  std::vector<TVariantRow> Variants;
};

void Pixel(TPaintCoreBrushSettings& S) {
  S.General_AntiAlias = 0;
  S.Size_Controller = TPaintCoreInputController::None;
}
// Droplets of Feature pixels, as many as the pressure lets through; the opacity stays full.
// Droplets of 6 (a sixth of the tip or more) fill a slow stroke to the full colour without
// beads; smaller ones leave it pale and spotted at full flow.
void Airy(TPaintCoreBrushSettings& S) {
  S.Airbrush_Flow = 100;
  S.General_Feature = 6;
  S.AirBrush_Controller = TPaintCoreInputController::Pressure;
  S.Opacity_Controller = TPaintCoreInputController::None;
  S.Size_Controller = TPaintCoreInputController::None;
}
void FineAiry(TPaintCoreBrushSettings& S) {
  Airy(S);
  S.General_Feature = 5;
}
void Spattery(TPaintCoreBrushSettings& S) {
  Airy(S);
  S.Airbrush_Flow = 40;
  S.Jitter_Rate = 60;
  S.Jitter_Controller = TPaintCoreInputController::Random;
}
// A flat brush: its bristles lie in an ellipse, so a stroke along it is narrower than one
// across it.
void Bristly(TPaintCoreBrushSettings& S) {
  S.HairyBrush_BristleSize = 6;
  S.HairyBrush_Clumpiness = 20;
  S.Shape_Ratio = 60;
  S.Angle_Controller = TPaintCoreInputController::Direction;
}
// A round brush lays its bristles in a circle and paints as wide in every direction.
void RoundBristly(TPaintCoreBrushSettings& S) {
  Bristly(S);
  S.Shape_Ratio = 100;
}
// Paint that runs out along the stroke and breaks up on the bristles.
void DryBristly(TPaintCoreBrushSettings& S) {
  Bristly(S);
  S.HairyBrush_Clumpiness = 45;
  S.Well_Dryout = 120;
}
// A flat blade held across the stroke, whose fall-off at the edges raises ridges in
// the relief.
void Knife(TPaintCoreBrushSettings& S) {
  S.Impasto_DrawTo = TPaintCoreImpastoDrawTo::ColorAndDepth;
  S.Impasto_Depth = 80;
  S.Shape_Ratio = 30;
  S.Angle_Angle = 70;
}
void Wet(TPaintCoreBrushSettings& S) {
  S.Water_Flow = 60;
  S.Water_Fringe = 30;
  S.Well_Bleed = 40;
}
void Jittery(TPaintCoreBrushSettings& S) {
  S.Jitter_Rate = 120;
  S.Jitter_Controller = TPaintCoreInputController::Random;
}
void Cloning(TPaintCoreBrushSettings& S) {
  S.Color_Clone = 1;
  S.Clone_Mode = TPaintCoreCloneMode::SourceAreaOnly;
}
// A blender picks up what it crosses and lets it go within a short way.
void Blending(TPaintCoreBrushSettings& S) {
  S.Opacity_Controller = TPaintCoreInputController::Pressure;
}
// Effects work at the full strength of the tip, not weaker with a lighter touch.
void Effect(TPaintCoreBrushSettings& S) { S.Opacity_Controller = TPaintCoreInputController::None; }

// Names carry "!" marks: they are shown translated.
const std::vector<TCategoryRow>& Categories() {
  static const std::vector<TCategoryRow> rows = {
      {"!Pencils!", 0x6E7B8B,
       {{"Pencil", T::Circular, M::Cover, 1, 4, 100, 100},
        {"Soft Pencil", T::Circular, M::Cover, 1, 6, 90, 100, P::Soft},
        {"Hard Pencil", T::Circular, M::Cover, 0, 3, 100, 100},
        {"Grainy Pencil", T::Circular, M::Cover, 2, 5, 100, 60},
        {"Grainy Soft Pencil", T::Circular, M::Cover, 3, 8, 90, 60, P::Soft},
        {"Grainy Edge Pencil", T::Circular, M::Cover, 4, 6, 100, 20},
        {"Hard Grainy Pencil", T::Circular, M::Cover, 5, 5, 100, 35},
        {"Pixel Pencil", T::Pixel, M::Cover, 0, 1, 100, 100, P::PixelEdge, 15, Pixel}}},
      {"!Markers!", 0xC0504D,
       {{"Flat Marker", T::Circular, M::MildCover, 0, 14, 80, 100},
        {"Soft Marker", T::Circular, M::MildCover, 1, 18, 70, 100, P::Soft},
        {"Grainy Marker", T::Circular, M::MildCover, 2, 14, 80, 60},
        {"Grainy Soft Marker", T::Circular, M::MildCover, 3, 18, 70, 60, P::Soft},
        {"Grainy Edge Marker", T::Circular, M::MildCover, 4, 14, 80, 30},
        {"Hard Grainy Marker", T::Circular, M::MildCover, 5, 12, 90, 40}}},
      {"!Chalks!", 0xE8C468,
       {{"Flat Chalk", T::Circular, M::BuildUp, 0, 16, 12, 100},
        {"Soft Chalk", T::Circular, M::BuildUp, 1, 22, 20, 100, P::Medium},
        {"Grainy Chalk", T::Circular, M::BuildUp, 2, 16, 14, 100},
        {"Grainy Soft Chalk", T::Circular, M::BuildUp, 3, 22, 24, 100, P::Medium},
        {"Grainy Edge Chalk", T::Circular, M::BuildUp, 4, 18, 14, 30, P::Medium, 70},
        {"Hard Grainy Chalk", T::Circular, M::BuildUp, 5, 12, 30, 40, P::Medium}}},
      {"!Airbrushes!", 0x4F81BD,
       {{"Airbrush", T::Airbrush, M::Cover, 0, 40, 100, 100, P::Medium, 15, Airy},
        {"Fine Airbrush", T::Airbrush, M::Cover, 0, 16, 100, 100, P::Medium, 15, FineAiry},
        // Single pixels fill the disc only where the profile stays strong: a flat one.
        {"Pixel Airbrush", T::PixelAirbrush, M::Cover, 0, 30, 100, 100, P::Flat, 15, Airy},
        {"Spatter", T::PixelAirbrush, M::Cover, 0, 50, 100, 100, P::Medium, 15, Spattery}}},
      {"!Oils!", 0x9B5B2B,
       {{"Round Bristle", T::HairyBrush, M::Cover, 1, 30, 100, 100, P::Dull, 15, RoundBristly},
        {"Flat Bristle", T::HairyBrush, M::Cover, 0, 36, 100, 100, P::Dull, 15, Bristly},
        {"Dry Bristle", T::HairyBrush, M::Cover, 0, 30, 100, 100, P::Dull, 15, DryBristly},
        {"Impasto Knife", T::Circular, M::Cover, 1, 28, 100, 100, P::Dull, 10, Knife}}},
      {"!Watercolors!", 0x5FB3B3,
       {{"Wet Wash", T::Watercolor, M::Cover, 1, 30, 40, 100, P::WaterColor, 30, Wet},
        {"Dry Brush", T::Watercolor, M::MildCover, 1, 20, 60, 40, P::WaterColor, 30, Wet},
        {"Wet Glaze", T::Watercolor, M::BuildUp, 1, 36, 15, 100, P::WaterColor, 30, Wet}}},
      {"!Erasers!", 0xD9D9D9,
       {{"Eraser", T::Circular, M::Eraser, 0, 20, 100, 100},
        {"Background Eraser", T::Circular, M::Eraser, 1, 24, 100, 100},
        {"Grainy Eraser", T::Circular, M::Eraser, 2, 20, 100, 50},
        {"Hard Eraser", T::Circular, M::Eraser, 0, 8, 100, 100, P::PixelEdge, 15, Pixel}}},
      {"!Blenders!", 0xB58FC1,
       {{"Flat Blender", T::Circular, M::Smear, 0, 24, 60, 100, P::Dull, 15, Blending},
        {"Soft Blender", T::Circular, M::Smear, 1, 30, 60, 100, P::Soft, 15, Blending},
        {"Grainy Blender", T::Circular, M::Smear, 2, 24, 60, 50, P::Dull, 15, Blending},
        {"Grainy Soft Blender", T::Circular, M::Smear, 3, 30, 60, 50, P::Soft, 15, Blending}}},
      {"!Distorters!", 0x8064A2,
       {{"Warp", T::Circular, M::Warp, 0, 40, 100, 100},
        {"Zoom In", T::Circular, M::Warp, 1, 40, 100, 100},
        {"Zoom Out", T::Circular, M::Warp, 2, 40, 100, 100},
        {"Twirl Clockwise", T::Circular, M::Warp, 3, 40, 100, 100},
        {"Twirl Counterclockwise", T::Circular, M::Warp, 4, 40, 100, 100}}},
      {"!Cloners!", 0x9BBB59,
       {{"Flat Cloner", T::Circular, M::Clone, 0, 24, 100, 100, P::Dull, 15, Cloning},
        {"Soft Cloner", T::Circular, M::Clone, 1, 30, 100, 100, P::Soft, 15, Cloning},
        {"Grainy Cloner", T::Circular, M::Clone, 2, 24, 100, 50, P::Dull, 15, Cloning},
        {"Grainy Soft Cloner", T::Circular, M::Clone, 3, 30, 100, 50, P::Soft, 15, Cloning}}},
      {"!Colorings!", 0xF79646,
       {{"Flat Coloring", T::Circular, M::Coloring, 0, 30, 100, 100},
        {"Soft Coloring", T::Circular, M::Coloring, 1, 36, 100, 100, P::Soft},
        {"Grainy Coloring", T::Circular, M::Coloring, 2, 30, 100, 50},
        {"Grainy Soft Coloring", T::Circular, M::Coloring, 3, 36, 100, 50, P::Soft}}},
      {"!Effects!", 0x4BACC6,
       {{"Darken", T::Circular, M::Other, 0, 30, 100, 100, P::Dull, 15, Effect},
        {"Lighten", T::Circular, M::Other, 1, 30, 100, 100, P::Dull, 15, Effect},
        {"Sharpen", T::Circular, M::Other, 2, 30, 100, 100, P::Dull, 15, Effect},
        {"Blur", T::Circular, M::Other, 3, 30, 100, 100, P::Dull, 15, Effect},
        {"Add Grain", T::Circular, M::Other, 4, 40, 30, 60, P::Soft, 15, Effect},
        {"Difference", T::Circular, M::Other, 5, 30, 100, 100, P::Dull, 15, Effect},
        {"Reduce Saturation", T::Circular, M::Other, 6, 30, 100, 100, P::Dull, 15, Effect},
        {"Add Contrast", T::Circular, M::Other, 7, 30, 100, 100, P::Dull, 15, Effect}}},
      {"!Stamps!", 0x7F7F7F,
       {{"Image Stamp", T::Imagestamp, M::Cover, 0, 60, 100, 100, P::Medium, 50, Jittery},
        {"Captured Stamp", T::Captured, M::Cover, 0, 40, 100, 100, P::Medium, 25},
        {"Captured Smear", T::Captured, M::Smear, 1, 40, 70, 100, P::Medium, 15}}},
  };
  return rows;
}

TPaintCoreBrushSettings SettingsOf(const TVariantRow& Row) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  s.General_BrushType = Row.Type;
  s.General_BrushMethod = Row.Method;
  s.General_BrushCategory = Row.Category;
  s.Size_Size = Row.Size;
  s.Opacity_Opacity = Row.Opacity;
  s.Grain_Grain = Row.Grain;
  s.General_Profile = Row.Profile;
  s.Spacing_Spacing = Row.Spacing;
  if (Row.Adjust) Row.Adjust(s);
  return s;
}

// A pale ground of the category's tone with one stroke across it, its edge roughened
// by a grain pattern; Seed varies the stroke's course.
QImage Picture(uint32_t Color, int Seed) {
  constexpr int Size = 128;
  QImage image(Size, Size, QImage::Format_RGB32);
  const double r = (Color >> 16 & 0xFF) / 255.0, g = (Color >> 8 & 0xFF) / 255.0, b = (Color & 0xFF) / 255.0;
  for (int y = 0; y < Size; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < Size; ++x) {
      const double centre = 64 + 28 * std::sin(x / 18.0 + Seed * 0.7);
      const double width = 12 + 6 * std::sin(x / 9.0 + Seed);
      const double grain = 0.5 + 0.5 * std::sin(x * 1.7 + y * 2.3 + Seed) * std::sin(x * 0.9 - y * 1.3);
      const double inside = std::clamp((width - std::abs(y - centre)) / 4.0 + (grain - 0.5), 0.0, 1.0);
      const double ground = 0.92 - 0.1 * y / Size;
      const auto channel = [&](double Tone) {
        const double paper = ground * (0.85 + 0.15 * Tone);
        return static_cast<int>(std::lround(255 * (paper * (1 - inside) + Tone * 0.85 * inside)));
      };
      line[x] = qRgb(channel(r), channel(g), channel(b));
    }
  }
  return image;
}

bool SavePicture(const QImage& Image, const fs::path& FileName) {
  if (Image.save(QString::fromStdString(FileName.string()), "JPG", 90)) return true;
  std::fprintf(stderr, "cannot write %s\n", FileName.string().c_str());
  return false;
}

// The program names two variants by id: the first of the first category is the default
// brush, the plain eraser the one the stylus's eraser end starts with. The others take
// the id of their name.
TGUID VariantId(const TVariantRow& Variant, bool FirstOfAll) {
  if (FirstOfAll) return DefaultBrushVariantId;
  if (std::string(Variant.Name) == "Eraser") return DefaultEraserBrushVariantId;
  return BrushIDFromName(Variant.Name);
}

bool WriteCategory(const fs::path& Brushes, const TCategoryRow& Row, int Index) {
  const fs::path folder = Brushes / Row.Name;
  fs::create_directories(folder);
  for (const TVariantRow& variant : Row.Variants) {
    const std::string file = (folder / (std::string(variant.Name) + ".xml")).string();
    const TGUID id = VariantId(variant, Index == 0 && &variant == &Row.Variants.front());
    TBrushVariantXMLWriter(file).WriteFile(id, "!" + std::string(variant.Name) + "!", DefaultBrushVariantInput(),
                                           DefaultBrushVariantPresets(), SettingsOf(variant));
  }
  return SavePicture(Picture(Row.Color, Index), Brushes / (std::string(Row.Name) + ".jpg"));
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: %s <standard folder>\n", Argv[0]);
    return 2;
  }
  try {
    const fs::path brushes = fs::path(Argv[1]) / "Brushes";
    // Nothing of an earlier run stays behind.
    fs::remove_all(brushes);
    fs::create_directories(brushes);
    bool ok = true;
    int index = 0;
    for (const TCategoryRow& row : Categories()) ok = WriteCategory(brushes, row, index++) && ok;
    ok = SavePicture(Picture(0xA0A0A0, 99), brushes / "New Brush Category.jpg") && ok;
    ok = SavePicture(Picture(0x708090, 42), brushes / "New ABR Brush Category.jpg") && ok;
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
