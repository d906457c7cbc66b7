// Writes the shipped gradients, custom shapes and colour sets of the program folder's
// "Standard" folder, every one worked out here from numbers: the default gradient and
// the default custom shape carry the fixed default ids the libraries fall back to.
// Usage: velvorin_make_standard_gradients_and_shapes <standard folder>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/libraries/ColorSetACOWriter.h"
#include "presets/libraries/ColorSetLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/VSHWriter.h"
#include "services/SafeFileStream.h"
#include "tessel/ChannelConversation.h"

namespace fs = std::filesystem;
using namespace velvorin;

namespace {

// Single-precision π, used only for the corner angles in RoundPoints.
constexpr float Pi = 3.14159265358979f;

// Ids of the shipped presets: the default ones fixed, the others numbered in the
// same family.
TGUID ShippedId(uint16_t Family, uint32_t Number) {
  // Every byte except the last four of D4 comes from DefaultGradientId. D4[4..5] hold Family high
  // byte first, and D4[6..7] hold Number the same way. For example, ShippedId(0x4752, 2) ends in
  // 47 52 00 02, and ShippedId(0x5653, 2) ends in 56 53 00 02. So gradients and shapes with the
  // same number still differ.
  TGUID id = DefaultGradientId;
  id.D4[4] = uint8_t(Family >> 8);
  id.D4[5] = uint8_t(Family);
  id.D4[6] = uint8_t(Number >> 8);
  id.D4[7] = uint8_t(Number);
  return id;
}

TGradientColor Color(uint32_t RGB, float A = 1) {
  // Splits 0xRRGGBB into channels scaled to 0..1. For example, 0xD53369 gives 213/255 ≈ 0.835,
  // 51/255 = 0.2 and 105/255 ≈ 0.412. A defaults to 1, fully opaque.
  return TGradientColor::Create(((RGB >> 16) & 0xFF) / 255.0f, ((RGB >> 8) & 0xFF) / 255.0f, (RGB & 0xFF) / 255.0f, A);
}

// Even segments between the stops, each blending linearly at its middle.
TGradientData Stops(TGradientType Type, const std::vector<TGradientColor>& Colors,
                    TGradientSegmentStyle Style = TGradientSegmentStyle::Linear) {
  TGradientData data = TGradientData::Create(Type, 0, TGradientBlendMode::Custom);
  // N colours give N − 1 segments of width 1/(N − 1), so callers pass at least two. With 4 colours
  // the step is 1/3, the segments are 0–1/3, 1/3–2/3 and 2/3–1, and their middles are 1/6, 1/2 and
  // 5/6.
  const float step = 1.0f / float(Colors.size() - 1);
  for (size_t i = 0; i + 1 < Colors.size(); ++i) {
    // The last segment's right edge is set to exactly 1 rather than step × (N − 1), which float
    // rounding could leave just short of 1.
    const float left = step * float(i), right = i + 2 == Colors.size() ? 1.0f : step * float(i + 1);
    data.AddSegment(left, (left + right) / 2, right, Colors[i], Colors[i + 1], Style);
  }
  return data;
}

// A single segment from black to white over the whole range; only the blend mode differs between
// the two gradients built with it.
TGradientData TwoColour(TGradientBlendMode Mode) {
  TGradientData data = TGradientData::Create(TGradientType::Linear, 0, Mode);
  data.AddSegment(0, 0.5f, 1, Color(0x000000), Color(0xFFFFFF), TGradientSegmentStyle::Linear);
  return data;
}

// Returns Count + 1 colours at hues 0, 360/Count, …, 360, so the last stop returns to the first
// one's angle. Hues(6) gives hues 0, 60, …, 360, which Stops turns into 6 segments.
std::vector<TGradientColor> Hues(int Count) {
  std::vector<TGradientColor> colors;
  for (int i = 0; i <= Count; ++i) {
    const TColorRGB8 c = HSVToRGB8(360.0 * i / Count, 1, 1);
    colors.push_back(TGradientColor::FromRGB8(c));
  }
  return colors;
}

void WriteGradients(const fs::path& Folder) {
  struct TShipped {
    TGUID Id;
    const char* Name;
    TGradientData Data;
  };
  const std::vector<TShipped> gradients = {
      {DefaultGradientId, "!Foreground to Background!", TwoColour(TGradientBlendMode::Plain)},
      {ShippedId(0x4752, 2), "!Foreground to Transparent!", TwoColour(TGradientBlendMode::Transparent)},
      {ShippedId(0x4752, 3), "!Spectrum!", Stops(TGradientType::Linear, Hues(6))},
      {ShippedId(0x4752, 4), "!Spectrum Conical!", Stops(TGradientType::ConicalAsym, Hues(6))},
      {ShippedId(0x4752, 5), "!Sunset!",
       Stops(TGradientType::Linear, {Color(0x2B1055), Color(0xD53369), Color(0xF8A14A), Color(0xFFF1C1)},
             TGradientSegmentStyle::Curved)},
      {ShippedId(0x4752, 6), "!Deep Water!",
       Stops(TGradientType::Radial, {Color(0xBFEFFF), Color(0x1E7FBF), Color(0x06204A)}, TGradientSegmentStyle::SphereInc)},
      {ShippedId(0x4752, 7), "!Chrome!",
       Stops(TGradientType::Linear, {Color(0xF4F4F4), Color(0x7A7A7A), Color(0xFFFFFF), Color(0x3C3C3C), Color(0xD0D0D0)},
             TGradientSegmentStyle::Sine)},
      {ShippedId(0x4752, 8), "!Copper!",
       Stops(TGradientType::Bilinear, {Color(0x5A2A0C), Color(0xD98E4A), Color(0xFFD6A5)}, TGradientSegmentStyle::Sine)},
      {ShippedId(0x4752, 9), "!Fading Glow!",
       Stops(TGradientType::Radial, {Color(0xFFF6B0), Color(0xFFB000, 0.6f), Color(0xFF5000, 0)},
             TGradientSegmentStyle::SphereDec)},
      {ShippedId(0x4752, 10), "!Twist!", Stops(TGradientType::SpiralCW, {Color(0x102040), Color(0x40C0FF), Color(0x102040)})},
  };
  const std::string file = (Folder / "Standard Gradients.grd").string();
  // Removing the file first means the updater starts without an earlier run's gradients, so the
  // file holds only this table's.
  fs::remove(file);
  TGradientGRDUpdater updater(file);
  // An empty ID from Insert means the gradient was not stored. The throw stops the run, and main
  // reports the message and returns 1.
  for (const TShipped& g : gradients)
    if (IsEmptyId(TGradientLibraryKind::Insert(updater, g.Id, g.Name, g.Data).ID))
      throw std::runtime_error(std::string("cannot store the gradient ") + g.Name);
}

// Starts every shape figure fully opaque. Color 0 is the default, and only the inner figures of
// Ring, Frame and Target pass 255 or 128.
TVectorFigure Figure(uint8_t Color = 0) {
  TVectorFigure figure;
  figure.Color = Color;
  figure.Opacity = 255;
  return figure;
}

// A closed polygon through the points.
TVectorFigure Polygon(const std::vector<TFloatPoint>& Points, uint8_t Color = 0) {
  TVectorFigure figure = Figure(Color);
  for (size_t i = 0; i < Points.size(); ++i)
    figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Line, Points[i], Points[(i + 1) % Points.size()]));
  return figure;
}

// Corners of a regular polygon (or a star when Inner is below 1) inside the unit square.
std::vector<TFloatPoint> RoundPoints(int Corners, float Inner) {
  std::vector<TFloatPoint> points;
  // A star needs an inner corner between each pair of outer ones, so it takes twice as many
  // points. Star(5, 0.45) gives 10 points 36° apart, with the odd ones at radius 0.45. An Inner of
  // 1 or more gives a plain regular polygon.
  const int steps = Inner < 1 ? Corners * 2 : Corners;
  for (int i = 0; i < steps; ++i) {
    const float radius = (Inner < 1 && i % 2) ? Inner : 1.0f;
    // Starting at −π/2 puts the first corner at (0, −1), on the vertical axis.
    const float angle = -Pi / 2 + 2 * Pi * float(i) / float(steps);
    points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
  }
  return points;
}

TVectorFigureGroup Group(std::vector<TVectorFigure> Figures) {
  TVectorFigureGroup group;
  // Figures arrive by value and are moved into the group one by one.
  for (auto& f : Figures) group.AddFigure(std::move(f));
  return group;
}

TVectorFigure Rect(TFloatPoint A, TFloatPoint B, uint8_t Color = 0) {
  TVectorFigure figure = Figure(Color);
  figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Rect, A, B));
  return figure;
}

TVectorFigure Ellipse(TFloatPoint A, TFloatPoint B, uint8_t Color = 0) {
  TVectorFigure figure = Figure(Color);
  figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Ellipse, A, B));
  return figure;
}

TVectorFigure Heart() {
  TVectorFigure figure = Figure();
  using K = TVectorFigurePathKind;
  // Two Bézier curves mirrored in x, meeting at (0, 1) and (0, −0.4); together they close the
  // outline.
  figure.AddPath(TVectorFigurePath::Create(K::Bezier, {0, 1}, {-1.3f, 0}, {-1, -1}, {0, -0.4f}));
  figure.AddPath(TVectorFigurePath::Create(K::Bezier, {0, -0.4f}, {1, -1}, {1.3f, 0}, {0, 1}));
  return figure;
}

void WriteShapes(const fs::path& Folder) {
  // Every shape is drawn in the square from (−1, −1) to (1, 1). Ring, Frame and Target place
  // smaller figures with colour 255 or 128 after a larger one of colour 0.
  const std::vector<TCustomShapeVSHEntry> shapes = {
      {DefaultCustomShapeId, "!Square!", Group({Rect({-1, -1}, {1, 1})})},
      {ShippedId(0x5653, 2), "!Circle!", Group({Ellipse({-1, -1}, {1, 1})})},
      {ShippedId(0x5653, 3), "!Triangle!", Group({Polygon(RoundPoints(3, 1))})},
      {ShippedId(0x5653, 4), "!Hexagon!", Group({Polygon(RoundPoints(6, 1))})},
      {ShippedId(0x5653, 5), "!Star!", Group({Polygon(RoundPoints(5, 0.45f))})},
      {ShippedId(0x5653, 6), "!Burst!", Group({Polygon(RoundPoints(12, 0.7f))})},
      {ShippedId(0x5653, 7), "!Ring!", Group({Ellipse({-1, -1}, {1, 1}), Ellipse({-0.6f, -0.6f}, {0.6f, 0.6f}, 255)})},
      {ShippedId(0x5653, 8), "!Frame!", Group({Rect({-1, -1}, {1, 1}), Rect({-0.7f, -0.7f}, {0.7f, 0.7f}, 255)})},
      {ShippedId(0x5653, 9), "!Arrow!",
       Group({Polygon({{-1, -0.3f}, {0.2f, -0.3f}, {0.2f, -0.8f}, {1, 0}, {0.2f, 0.8f}, {0.2f, 0.3f}, {-1, 0.3f}})})},
      {ShippedId(0x5653, 10), "!Heart!", Group({Heart()})},
      {ShippedId(0x5653, 11), "!Target!",
       Group({Ellipse({-1, -1}, {1, 1}), Ellipse({-0.66f, -0.66f}, {0.66f, 0.66f}, 255),
              Ellipse({-0.33f, -0.33f}, {0.33f, 0.33f}, 128)})},
  };
  TCustomShapeVSHWriter::WriteFile((Folder / "Standard Shapes.vsh").string(), shapes);
}

void WriteColorSet(const fs::path& File, const std::vector<TColorRGB8>& Colors) {
  TSafeFileStream stream(File.string());
  // Commit follows the write only when WriteFile returns without throwing.
  TColorSetACOWriter(&stream).WriteFile(&Colors);
  stream.Commit();
}

void WriteColorSets(const fs::path& Folder) {
  WriteColorSet(Folder / "Default.aco", TColorSetLibrary::DefaultColors());
  std::vector<TColorRGB8> greys;
  // Steps of 15 from 0 to 255 give 18 greys, both ends included.
  for (int v = 0; v <= 255; v += 15) greys.push_back({uint8_t(v), uint8_t(v), uint8_t(v)});
  WriteColorSet(Folder / "Greys.aco", greys);
  std::vector<TColorRGB8> spectrum;
  // 3 values × 3 saturations × 12 hues, 30° apart, give 108 colours. They are ordered by value
  // first, then saturation, then hue.
  for (double value : {1.0, 0.75, 0.5})
    for (double saturation : {0.25, 0.6, 1.0})
      for (int hue = 0; hue < 360; hue += 30) spectrum.push_back(HSVToRGB8(hue, saturation, value));
  WriteColorSet(Folder / "Spectrum.aco", spectrum);
}

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: %s <standard folder>\n", Argv[0]);
    return 2;
  }
  try {
    const fs::path standard = Argv[1];
    // All three folders are created before any file is written into them.
    for (const char* folder : {"Gradients", "Custom Shapes", "Color Sets"}) fs::create_directories(standard / folder);
    // Written in this order; an exception in one step skips the later ones and returns 1.
    WriteGradients(standard / "Gradients");
    WriteShapes(standard / "Custom Shapes");
    WriteColorSets(standard / "Color Sets");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
