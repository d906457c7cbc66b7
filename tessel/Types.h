#pragma once
// Geometry types of the engine: 16.16 fixed point, integer and float rectangles,
// 3x3 float matrices and the mapping between image and view coordinates.
#include <array>
#include <cstdint>

namespace velvorin {

// How a new selection mask joins the one the document holds.
enum class TTesselSelectionAddMode : uint8_t { Normal, Add, Subtract, Cut };

// Signed 16.16 fixed point: 65536 is 1.0.
using TFixed = int32_t;
inline constexpr TFixed FixedOne = 65536;
inline constexpr TFixed FixedHalf = 32768;

struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int32_t Width = 0;
  int32_t Height = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Integer rectangle; Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TFloatPoint {
  float X = 0;
  float Y = 0;
  friend bool operator==(const TFloatPoint&, const TFloatPoint&) = default;
};

// Two-component float vector (surface slopes and light directions of the impasto lighting).
struct TVector2 {
  float X = 0;
  float Y = 0;
};

struct TFloatRect {
  float Left = 0;
  float Top = 0;
  float Right = 0;
  float Bottom = 0;
  constexpr TFloatPoint TopLeft() const { return {Left, Top}; }
  constexpr TFloatPoint BottomRight() const { return {Right, Bottom}; }
  constexpr void SetTopLeft(TFloatPoint P) { Left = P.X, Top = P.Y; }
  constexpr void SetBottomRight(TFloatPoint P) { Right = P.X, Bottom = P.Y; }
  friend bool operator==(const TFloatRect&, const TFloatRect&) = default;
};

// 3x3 matrix indexed M[I][J], element [I, J] stored at position 3 * I + J.
using TFloatMatrix = std::array<std::array<float, 3>, 3>;
using TFloatVector = std::array<float, 3>;

inline constexpr TFloatMatrix IdentityMatrix = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// How a float rectangle is rounded to whole pixels.
enum class TRectRounding : uint8_t { Closest, Outside, Inside };

// Maps image to view coordinates: x' = x * ScaleX / 65536 + ShiftX (likewise y); the
// reverse scales map back.
struct TTesselCoordXForm {
  TFixed ScaleX = FixedOne;
  TFixed ScaleY = FixedOne;
  int32_t ShiftX = 0;
  int32_t ShiftY = 0;
  TFixed RevScaleX = FixedOne;
  TFixed RevScaleY = FixedOne;
  friend bool operator==(const TTesselCoordXForm&, const TTesselCoordXForm&) = default;
};
static_assert(sizeof(TTesselCoordXForm) == 24);

constexpr TTesselCoordXForm IdentityCoordXForm() { return TTesselCoordXForm{}; }

}  // namespace velvorin
