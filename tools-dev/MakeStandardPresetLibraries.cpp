// Writes the shipped preset library files into a standard folder: captured brush
// tips ("Captured/Standard Captured.cbr"), papers ("Papers/Standard Papers.pap") and
// image stamps ("Imagestamps/Standard Imagestamps.ims"). All art is made here from
// formulas with a fixed seed, so every build writes the same bytes. The first item of
// each file carries the id that the libraries activate by default.
// Usage: velvorin_make_standard_presets <standard folder>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/libraries/CBRUpdater.h"
#include "presets/libraries/IMSUpdater.h"
#include "presets/libraries/PAPUpdater.h"

namespace fs = std::filesystem;
using namespace velvorin;

namespace {

// Ids of the shipped items after the default one: the default family with a number.
TGUID ShippedId(uint32_t Kind, uint32_t Number) {
  // Kind lands in the fifth of the last eight bytes and Number in the last two, high byte first.
  // Callers pass Kind 1 for tips, 2 for papers and 3 for stamps, with Number counting from 1, so
  // Number 5 gives 0x00, 0x05; values above 65535 lose their upper bits.
  return TGUID{0x8A27FBBA, 0x82D8, 0x4DDD,
               {0x8D, 0xE5, 0x14, 0x4E, uint8_t(Kind), 0x00, uint8_t(Number >> 8), uint8_t(Number)}};
}

// Integer hash of a lattice point and a seed: the unsigned multiplies wrap modulo 2^32, and the
// xor-shift steps fold high bits down into the low bits that Unit keeps.
uint32_t Hash(uint32_t X, uint32_t Y, uint32_t Seed) {
  uint32_t h = X * 0x8DA6B343u ^ Y * 0xD8163841u ^ Seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

// Keeps the low 24 bits and divides by 0xFFFFFF, giving 0..1 with both ends reachable; 24 bits
// convert to double exactly.
double Unit(uint32_t X, uint32_t Y, uint32_t Seed) { return double(Hash(X, Y, Seed) & 0xFFFFFF) / double(0xFFFFFF); }

// Smooth value noise repeating every Period lattice cells, so textures tile.
double TileNoise(double X, double Y, int Period, uint32_t Seed) {
  // floor rather than truncation keeps negative coordinates in the right cell: X = -0.25 gives x0
  // = -1 and fx = 0.75.
  const int x0 = int(std::floor(X)), y0 = int(std::floor(Y));
  const double fx = X - x0, fy = Y - y0;
  // The lattice index wraps into 0..Period-1 even when negative. For example, X = -1 with Period 4
  // gives (-1 + 4) % 4 = 3, so cell Period reads the same value as cell 0 and the noise tiles.
  // Period must be positive.
  const auto at = [&](int X, int Y) {
    return Unit(uint32_t(((X % Period) + Period) % Period), uint32_t(((Y % Period) + Period) % Period), Seed);
  };
  // Smoothstep 3t² - 2t³ has zero slope at 0 and 1, so the blend shows no creases along lattice
  // lines.
  const auto smooth = [](double T) { return T * T * (3 - 2 * T); };
  const double sx = smooth(fx), sy = smooth(fy);
  // Bilinear blend of the four corner values: first across X on both rows, then across Y.
  const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Octaves of tileable noise over a Side x Side texture, 0..1.
double Fractal(int X, int Y, int Side, int Cells, int Octaves, double Falloff, uint32_t Seed) {
  double sum = 0, weight = 1, total = 0;
  for (int o = 0; o < Octaves; ++o) {
    // Octave o uses Cells << o lattice cells across Side pixels, so X * cells / Side runs from 0
    // to cells over the texture, and a Period of cells makes each octave tile at the edge; Cells 8
    // gives 8, 16 and 32 cells for three octaves.
    const int cells = Cells << o;
    // Seed + o gives each octave its own values.
    sum += weight * TileNoise(double(X) * cells / Side, double(Y) * cells / Side, cells, Seed + uint32_t(o));
    total += weight;
    weight *= Falloff;
  }
  // Dividing by the sum of weights keeps the result in 0..1: with 3 octaves and Falloff 0.5, the
  // weights 1, 0.5 and 0.25 total 1.75.
  return sum / total;
}

// lround rounds halves away from zero, so 0.5 maps to 128. Values outside 0..1 clamp to 0 or 255,
// and the long bounds match lround's result type for std::clamp.
uint8_t Byte(double V) { return uint8_t(std::clamp(std::lround(V * 255.0), 0L, 255L)); }

using TGrayFormula = std::function<double(int X, int Y)>;

TPaintCoreBuffer GrayImage(int Width, int Height, const TGrayFormula& Formula) {
  // Gray8 holds one byte per pixel, which is why each row is indexed by x directly.
  TPaintCoreBuffer b = CreatePaintCoreBuffer(Width, Height, TTesselColorFormat::Gray8);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) b.Row(y)[x] = Byte(Formula(x, y));
  return b;
}

// Soft-edged coverage of a disc of radius R around (Cx, Cy).
double Disc(double X, double Y, double Cx, double Cy, double R, double Soft = 1.0) {
  const double d = std::hypot(X - Cx, Y - Cy);
  // Coverage ramps linearly over Soft pixels centred on the rim: with R 21 and Soft 3, d 19.5
  // gives 1, d 21 gives 0.5 and d 22.5 gives 0.
  return std::clamp((R - d) / Soft + 0.5, 0.0, 1.0);
}

// One captured tip: its library name, the square side in pixels, and the gray value of each pixel.
struct TTipArt {
  std::string Name;
  int Side;
  TGrayFormula Formula;
};

// Order matters: the first entry, Bristles, gets DefaultCapturedId in WriteTips.
std::vector<TTipArt> Tips() {
  return {
      {"!Bristles!", 64,
       [](int X, int Y) {
         double v = 0;
         for (uint32_t i = 0; i < 40; ++i) {
           // The square root of a uniform value spreads the 40 bristle centres evenly over the
           // area of a disc of radius 26 around (32, 32), instead of bunching them at the middle.
           const double a = Unit(i, 1, 11) * 2 * std::numbers::pi, r = std::sqrt(Unit(i, 2, 11)) * 26;
           // Where bristles overlap, the brighter one wins. Each has radius 1.5 to 4 and strength
           // 0.55 to 1, all drawn from Unit with seed 11, so every run places them alike.
           v = std::max(v, Disc(X, Y, 32 + r * std::cos(a), 32 + r * std::sin(a), 1.5 + 2.5 * Unit(i, 3, 11)) *
                               (0.55 + 0.45 * Unit(i, 4, 11)));
         }
         return v;
       }},
      {"!Splatter!", 96,
       [](int X, int Y) {
         double v = 0;
         for (uint32_t i = 0; i < 70; ++i) {
           const double a = Unit(i, 1, 23) * 2 * std::numbers::pi, r = Unit(i, 2, 23) * 44;
           // Cubing the uniform value makes most drops small: radius 0.8 + 5u³ stays under 1.5 for
           // u below about 0.52 and reaches 5.8 only at u = 1.
           v = std::max(v, Disc(X, Y, 48 + r * std::cos(a), 48 + r * std::sin(a), 0.8 + 5 * std::pow(Unit(i, 3, 23), 3)));
         }
         return v;
       }},
      {"!Sponge!", 80,
       [](int X, int Y) {
         const double body = Disc(X, Y, 40, 40, 34, 10);
         const double holes = Fractal(X, Y, 80, 8, 3, 0.5, 31);
         // The noise threshold cuts the holes: holes at or below 0.38 give 0, and at or above
         // about 0.666 give full body coverage.
         return body * std::clamp((holes - 0.38) * 3.5, 0.0, 1.0);
       }},
      {"!Chalk!", 48,
       [](int X, int Y) {
         const double grain = Fractal(X, Y, 48, 12, 2, 0.6, 41);
         // Grain at or below 1/6 leaves a gap and at or above about 0.72 gives full coverage,
         // inside a disc with a 3-pixel soft rim.
         return Disc(X, Y, 24, 24, 21, 3) * std::clamp(grain * 1.8 - 0.3, 0.0, 1.0);
       }},
      {"!Star!", 64,
       [](int X, int Y) {
         // 31.5 is the centre of a 64-pixel square whose pixels run 0..63.
         const double dx = X - 31.5, dy = Y - 31.5;
         const double a = std::atan2(dy, dx), r = std::hypot(dx, dy);
         // |cos(2.5a)| peaks five times around the circle, so the rim swings between radius 14 and
         // 28 in five points; the cube sharpens them.
         const double edge = 14 + 14 * std::pow(std::abs(std::cos(2.5 * a)), 3);
         return std::clamp(edge - r + 0.5, 0.0, 1.0);
       }},
  };
}

// One paper: its name, a gray formula over a PaperSide square, and a scale that every entry below
// leaves at 1.0.
struct TPaperArt {
  std::string Name;
  TGrayFormula Formula;
  float Scale = 1.0f;
};

constexpr int PaperSide = 256;

// The first entry, Canvas, gets DefaultPaperId in WritePapers.
std::vector<TPaperArt> Papers() {
  const int s = PaperSide;
  return {
      {"!Canvas!",
       [s](int X, int Y) {
         // Over-and-under threads: each cell of 8 pixels is a warp or a weft crossing.
         const int cx = X / 8, cy = Y / 8;
         // The half-pixel offset samples pixel centres, so u and v run from 1/16 to 15/16 and the
         // thread profile never reaches exactly 0.
         const double u = (X % 8 + 0.5) / 8, v = (Y % 8 + 0.5) / 8;
         // Cells alternate like a checkerboard between a vertical and a horizontal thread profile.
         const bool warp = (cx + cy) % 2 == 0;
         const double thread = warp ? std::sin(u * std::numbers::pi) : std::sin(v * std::numbers::pi);
         const double slub = Fractal(X, Y, s, 16, 2, 0.5, 51);
         // Thread is 0..1 and the slub factor is 0.8..1, so the result stays within 0.25..0.85.
         return 0.25 + 0.6 * thread * (0.8 + 0.2 * slub);
       }},
      {"!Cold Press!", [s](int X, int Y) { return 0.15 + 0.8 * Fractal(X, Y, s, 16, 4, 0.55, 61); }},
      {"!Rough!",
       [s](int X, int Y) {
         const double n = Fractal(X, Y, s, 8, 5, 0.6, 71);
         // Stretches contrast by 2.2 about the middle: n 0.3 gives 0.06, and n 0.8 gives 1.16,
         // which clamps to 1.
         return std::clamp((n - 0.5) * 2.2 + 0.5, 0.0, 1.0);
       }},
      {"!Hot Press!", [s](int X, int Y) { return 0.6 + 0.35 * Fractal(X, Y, s, 64, 2, 0.5, 81); }},
      {"!Laid!",
       [s](int X, int Y) {
         const double laid = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * Y / 4.0);  // fine horizontal lines
         const double chain = std::exp(-std::pow(double((X % 32) - 16), 2) / 3.0);   // vertical chain lines
         const double fibre = Fractal(X, Y, s, 32, 2, 0.5, 91);
         // Lines with a period of 4 pixels and chain lines every 32 pixels both divide 256, so the
         // pattern repeats across the edges. Chain lines darken by up to 0.3.
         return std::clamp(0.45 + 0.25 * laid - 0.3 * chain + 0.2 * (fibre - 0.5), 0.0, 1.0);
       }},
      {"!Linen!",
       [s](int X, int Y) {
         // Threads every 3 pixels whose phase is bent by slow noise so they waver; the next line
         // does the same crosswise, and the two are weighted 0.55 and 0.45.
         const double h = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * Y / 3.0 + 2 * TileNoise(X / 16.0, Y / 64.0, 16, 101));
         const double v = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * X / 3.0 + 2 * TileNoise(X / 64.0, Y / 16.0, 4, 103));
         return 0.2 + 0.7 * (h * 0.55 + v * 0.45);
       }},
      {"!Sandpaper!",
       [](int X, int Y) {
         const double speck = Unit(uint32_t(X), uint32_t(Y), 111);
         // About 8% of pixels (Unit above 0.92) are white specks; the rest take a base of
         // 0.35..0.65 shared by each 2 x 2 block.
         return speck > 0.92 ? 1.0 : 0.35 + 0.3 * Unit(uint32_t(X / 2), uint32_t(Y / 2), 113);
       }},
  };
}

// One image stamp: Count square segments of Segment pixels, each pixel coloured by Pixel.
struct TStampArt {
  std::string Name;
  int Segment;
  int Count;
  // Colour (R, G, B, A, each 0..1) of pixel X, Y within segment Index.
  std::function<void(int Index, int X, int Y, double Rgba[4])> Pixel;
};

// The first entry, Leaves, gets DefaultImagestampId in WriteStamps.
std::vector<TStampArt> Stamps() {
  return {
      {"!Leaves!", 64, 4,
       [](int I, int X, int Y, double C[4]) {
         // A leaf: a pointed ellipse along a tilted axis with a darker midrib.
         const double a = 0.4 + I * 0.7, dx = X - 31.5, dy = Y - 31.5;
         const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
         // Half-width falls from 14 at the middle to 0 at |u| = 28, so the leaf is pointed at both
         // ends and fits inside the 64-pixel segment.
         const double width = 14 * std::pow(std::max(0.0, 1 - std::pow(u / 28, 2)), 0.8);
         const double inside = std::clamp(width - std::abs(v) + 0.5, 0.0, 1.0);
         // The midrib darkens the colour by up to 35% within a couple of pixels of v = 0.
         const double rib = std::exp(-v * v / 2.0) * 0.35;
         const double tone = 0.75 + 0.25 * Unit(uint32_t(I), 0, 121);
         // Red rises with the index, from 0.20 for leaf 0 to 0.35 for leaf 3, while green gets a
         // per-pixel speckle.
         C[0] = (0.20 + 0.15 * I / 3.0) * tone * (1 - rib);
         C[1] = (0.45 + 0.10 * Unit(uint32_t(X), uint32_t(Y), 123)) * tone * (1 - rib);
         C[2] = 0.12 * tone;
         C[3] = inside;
       }},
      {"!Pebbles!", 48, 4,
       [](int I, int X, int Y, double C[4]) {
         // Radii of 16..22 by 11..17 keep each pebble inside the 48-pixel segment around its
         // centre at 23.5.
         const double rx = 16 + 6 * Unit(uint32_t(I), 1, 131), ry = 11 + 6 * Unit(uint32_t(I), 2, 131);
         // d is the distance measured in radii, so it is 1 on the ellipse rim.
         const double dx = (X - 23.5) / rx, dy = (Y - 23.5) / ry, d = std::sqrt(dx * dx + dy * dy);
         // The highlight centres at dx = dy = -0.35 radii, toward smaller X and Y, and the shade
         // falls from 0.85 there to 0.55.
         const double shade = 0.55 + 0.3 * (1 - std::clamp(std::hypot(dx + 0.35, dy + 0.35), 0.0, 1.0));
         const double grey = shade * (0.8 + 0.2 * Unit(uint32_t(I), 3, 131));
         C[0] = grey;
         C[1] = grey * 0.97;
         C[2] = grey * 0.9;
         // Alpha reaches 0 at the rim and 1 at d = 11/12, a soft edge one twelfth of the radius
         // wide.
         C[3] = std::clamp((1 - d) * 12, 0.0, 1.0);
       }},
      {"!Confetti!", 32, 6,
       [](int I, int X, int Y, double C[4]) {
         static const double colours[6][3] = {{0.9, 0.2, 0.2}, {0.2, 0.6, 0.9}, {0.95, 0.8, 0.2},
                                              {0.3, 0.8, 0.35}, {0.75, 0.3, 0.85}, {0.95, 0.5, 0.15}};
         const double a = I * 0.9, dx = X - 15.5, dy = Y - 15.5;
         const double u = dx * std::cos(a) + dy * std::sin(a), v = -dx * std::sin(a) + dy * std::cos(a);
         // A 20 x 10 rectangle turned by I * 0.9 radians, with a half-pixel soft edge.
         const double inside = std::clamp(std::min(10 - std::abs(u), 5 - std::abs(v)) + 0.5, 0.0, 1.0);
         for (int k = 0; k < 3; ++k) C[k] = colours[I][k];
         C[3] = inside;
       }},
  };
}

TPaintCoreImagestamp StampImage(const TStampArt& Art) {
  // Segments side by side in one row, as many as the stamp uses.
  const int width = Art.Segment * Art.Count, height = Art.Segment;
  TPaintCoreImagestamp stamp = CreatePaintCoreImagestamp(width, height, Art.Segment, Art.Segment, Art.Count);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      double rgba[4];
      // x / Segment selects the segment and x % Segment the column within it: for Leaves (Segment
      // 64), x = 130 is segment 2, column 2.
      Art.Pixel(x / Art.Segment, x % Art.Segment, y, rgba);
      uint8_t* p = stamp.Stamp.Row(y) + x * 4;  // R, G, B, A as the files keep them
      for (int k = 0; k < 4; ++k) p[k] = Byte(rgba[k]);
    }
  return stamp;
}

// Prints the message and returns false, so callers can return Fail(...) directly.
bool Fail(const std::string& What) {
  std::fprintf(stderr, "cannot write %s\n", What.c_str());
  return false;
}

// Each file is written under a temporary name and renamed when whole.
template <class TWrite>
bool WriteLibrary(const fs::path& FileName, const TWrite& Write) {
  fs::create_directories(FileName.parent_path());
  // The temporary sits beside the target, so the final rename stays within one directory.
  const fs::path temporary = FileName.string() + ".new";
  // A leftover from an interrupted run is removed first, so the writers start with no file.
  fs::remove(temporary);
  // On failure the partial file is removed and the target keeps its earlier content.
  if (!Write(temporary.string())) {
    fs::remove(temporary);
    return Fail(FileName.string());
  }
  // std::filesystem::rename replaces an existing target; filesystem errors throw and reach the
  // catch in main.
  fs::rename(temporary, FileName);
  return true;
}

bool WriteTips(const std::string& FileName) {
  const auto tips = Tips();
  for (size_t i = 0; i < tips.size(); ++i) {
    TPaintCoreBuffer image = GrayImage(tips[i].Side, tips[i].Side, tips[i].Formula);
    TPaintCoreBufferHolder holder(image);
    // The first tip takes the default id; the rest take ShippedId(1, i), numbered from 1.
    const TGUID id = i == 0 ? DefaultCapturedId : ShippedId(1, uint32_t(i));
    // A new updater is built from the file name for each item, and success means the returned
    // entry carries the id that was asked for.
    if (!(TCapturedCBRUpdater(FileName).Insert(id, tips[i].Name, image).ID == id)) return false;
  }
  return true;
}

bool WritePapers(const std::string& FileName) {
  const auto papers = Papers();
  for (size_t i = 0; i < papers.size(); ++i) {
    TPaintCoreBuffer image = GrayImage(PaperSide, PaperSide, papers[i].Formula);
    TPaintCoreBufferHolder holder(image);
    const TGUID id = i == 0 ? DefaultPaperId : ShippedId(2, uint32_t(i));
    // Same id rule with Kind 2; the paper's Scale is passed along with the other fixed arguments.
    if (!(TPaperPAPUpdater(FileName).Insert(id, papers[i].Name, image, papers[i].Scale, false, 0, 0).ID == id))
      return false;
  }
  return true;
}

bool WriteStamps(const std::string& FileName) {
  const auto stamps = Stamps();
  for (size_t i = 0; i < stamps.size(); ++i) {
    TPaintCoreImagestamp stamp = StampImage(stamps[i]);
    const TGUID id = i == 0 ? DefaultImagestampId : ShippedId(3, uint32_t(i));
    const bool ok = TImagestampIMSUpdater(FileName).Insert(id, stamps[i].Name, stamp).ID == id;
    // The stamp is freed before the result is checked, so it is also released on failure.
    FreePaintCoreImagestamp(stamp);
    if (!ok) return false;
  }
  return true;
}

}  // namespace

int main(int Argc, char** Argv) {
  // Exit code 2 for wrong usage, 1 for a failed write or an exception, and 0 on success.
  if (Argc != 2) {
    std::fprintf(stderr, "usage: %s <standard folder>\n", Argv[0]);
    return 2;
  }
  const fs::path standard = Argv[1];
  try {
    // && stops at the first library that fails, so the later ones are not written.
    const bool ok = WriteLibrary(standard / "Captured" / "Standard Captured.cbr", WriteTips) &&
                    WriteLibrary(standard / "Papers" / "Standard Papers.pap", WritePapers) &&
                    WriteLibrary(standard / "Imagestamps" / "Standard Imagestamps.ims", WriteStamps);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
