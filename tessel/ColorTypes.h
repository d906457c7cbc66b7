#pragma once
// Colour formats of the engine and the packed pixel records every pixel loop works on.
// Channels lie in memory as B, G, R(, A); 8-bit channels run 0..255, 16-bit channels
// 0..32768 with 32768 as full intensity.
#include <cstdint>
#include <vector>

namespace velvorin {

enum class TTesselColorFormat : uint8_t {
  None,
  Gray8,
  RGB8,
  RGBA8,
  Impasto8,
  Gray16,
  RGB16,
  RGBA16,
  Impasto16
};
inline constexpr int TesselColorFormatCount = 9;

// Document bit depth.
enum class TTesselColorMode : uint8_t { None, RGB8, RGB16 };

namespace detail {
inline constexpr uint8_t ColorFormatBpp[TesselColorFormatCount] = {0, 1, 3, 4, 3, 2, 6, 8, 6};
}

// Bytes per pixel of a format; every map, tile and buffer size derives from it.
constexpr int ColorFormatBpp(TTesselColorFormat Format) {
  const auto index = static_cast<unsigned>(Format);
  return index < TesselColorFormatCount ? detail::ColorFormatBpp[index] : 0;
}

constexpr TTesselColorMode ColorFormatMode(TTesselColorFormat Format) {
  switch (Format) {
    case TTesselColorFormat::Gray8:
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::RGBA8:
    case TTesselColorFormat::Impasto8:
      return TTesselColorMode::RGB8;
    case TTesselColorFormat::Gray16:
    case TTesselColorFormat::RGB16:
    case TTesselColorFormat::RGBA16:
    case TTesselColorFormat::Impasto16:
      return TTesselColorMode::RGB16;
    default:
      return TTesselColorMode::None;
  }
}

constexpr bool Is16BitFormat(TTesselColorFormat Format) {
  return ColorFormatMode(Format) == TTesselColorMode::RGB16;
}

using TColorGray8 = uint8_t;
using TColorGray16 = uint16_t;
using TArrayOfColorGray16 = std::vector<TColorGray16>;

#pragma pack(push, 1)
struct TColorRGB8 {
  uint8_t B, G, R;
};
struct TColorRGBA8 {
  uint8_t B, G, R, A;
};
// Impasto relief: the two slope components of the surface and the relief coverage.
struct TColorImp8 {
  uint8_t X, Y, M;
};
struct TColorRGB16 {
  uint16_t B, G, R;
};
struct TColorRGBA16 {
  uint16_t B, G, R, A;
};
struct TColorImp16 {
  uint16_t X, Y, M;
};
struct TColorHSL {
  float H, S, L;
};
#pragma pack(pop)

static_assert(sizeof(TColorRGB8) == 3 && sizeof(TColorRGBA8) == 4 && sizeof(TColorImp8) == 3);
static_assert(sizeof(TColorRGB16) == 6 && sizeof(TColorRGBA16) == 8 && sizeof(TColorImp16) == 6);
static_assert(sizeof(TColorHSL) == 12);

}  // namespace velvorin
