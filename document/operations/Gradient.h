#pragma once
// The in-memory gradient: colour segments over 0..1 with a shape, an angle and a
// blend mode, as exchanged by the gradient presets, tools, the layer filler and the
// gradient editor.
#include <cstdint>
#include <memory>
#include <vector>

#include "tessel/ColorTypes.h"

namespace velvorin {

// Straight (not premultiplied) colour, every channel 0..1.
struct TGradientColor {
  float R = 0, G = 0, B = 0, A = 0;

  static TGradientColor Create(float R, float G, float B, float A) { return TGradientColor{R, G, B, A}; }
  static TGradientColor FromRGB8(const TColorRGB8& Color);
  static TGradientColor FromRGBA8(const TColorRGBA8& Color);
  static TGradientColor FromRGBA16(const TColorRGBA16& Color);
  // A in bits 24..31, R 16..23, G 8..15, B 0..7.
  static TGradientColor FromAlphaColor(uint32_t Color);
  static TGradientColor Empty() { return TGradientColor{}; }
};
static_assert(sizeof(TGradientColor) == 16);

enum class TGradientSegmentStyle : uint8_t { Linear, Curved, Sine, SphereInc, SphereDec };

struct TGradientDataSegment {
  float Left = 0;
  float Middle = 0;  // where the blend between the two colours is at one half
  float Right = 0;
  TGradientColor LeftColor;
  TGradientColor RightColor;
  TGradientSegmentStyle Style = TGradientSegmentStyle::Linear;
};
static_assert(sizeof(TGradientDataSegment) == 48);

enum class TGradientType : uint8_t { Linear, Bilinear, Radial, Square, ConicalSym, ConicalAsym, SpiralCW, SpiralCCW };

enum class TGradientBlendMode : uint8_t { Plain, Transparent, Custom };

using TGradientSegmentList = std::vector<TGradientDataSegment>;

// A value with a shared list: copying the record shares the segments; Clone and
// Assign copy them. Segments stay in list order and need not be sorted or cover 0..1.
struct TGradientData {
  TGradientType Typ = TGradientType::Linear;
  int32_t Angle = 0;
  TGradientBlendMode BlendMode = TGradientBlendMode::Plain;
  std::shared_ptr<TGradientSegmentList> Segments;

  static TGradientData Create(TGradientType Typ, int32_t Angle, TGradientBlendMode BlendMode);
  static TGradientData Default() { return Create(TGradientType::Linear, 0, TGradientBlendMode::Plain); }
  static TGradientData Clone(const TGradientData& Source);

  void Assign(const TGradientData& Source);
  void AddSegment(float Left, float Middle, float Right, const TGradientColor& LeftColor,
                  const TGradientColor& RightColor, TGradientSegmentStyle Style);
  // Splits the segment holding Pos at its middle point (whatever Pos inside it).
  void SplitSegment(float Pos, const TGradientColor& Color, TGradientSegmentStyle Style);
  void ClearSegments();
  // Drops the list; the record is then without segments.
  void Release() { Segments.reset(); }

  // The first segment in list order holding Pos (clamped to 0..1); -1 when none.
  int32_t FindSegment(float Pos) const;
  int32_t SegmentCount() const { return Segments ? int32_t(Segments->size()) : 0; }
};

}  // namespace velvorin
