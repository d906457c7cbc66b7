#pragma once
// Converts pixels from one engine colour format to another, and rearranges or inverts
// the channels of a format: a whole tiled bitmap in place, into a second bitmap, or a
// packed block of pixels in memory. Unsupported pairs raise ENotImplemented
// (services/StartupShutdown.h).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "services/Log.h"
#include "tessel/Bitmap.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TColorLayout : uint8_t { None, BGR, RGB, BGRA, RGBA, Invert };

class TColorFormatConverter {
 public:
  // Without a source: for memory blocks.
  TColorFormatConverter() = default;
  // For a tiled bitmap (not owned; may be null).
  explicit TColorFormatConverter(TTesselBitmap* Source) : FSource(Source) {}

  const TColorRGB8& BackgroundColor() const { return FBackgroundColor; }
  void SetBackgroundColor(const TColorRGB8& Value) { FBackgroundColor = Value; }

  // The source bitmap in NewFormat, in place.
  bool ChangeFormat(TTesselColorFormat NewFormat);
  // The source converted into Destination, which keeps its format and takes the
  // source's size.
  bool ChangeFormat(TTesselBitmap* Destination);
  // SourceSize pixels converted into a new block of SourceSize x Bpp(NewFormat)
  // bytes; null when formats are equal, Source is null or SourceSize <= 0.
  std::unique_ptr<uint8_t[]> ChangeFormat(const void* Source, int32_t SourceSize, TTesselColorFormat SourceFormat,
                                          TTesselColorFormat NewFormat);
  // The source bitmap's channels rearranged or inverted in place; the colour format
  // stays.
  bool ChangeLayout(TColorLayout NewLayout);
  // A block of SourceSize pixels in place, taken as 8 bits per channel.
  void ChangeLayout(void* Source, int32_t SourceSize, TColorLayout SourceLayout, TColorLayout NewLayout);

  // The fixed layout of each format.
  static TColorLayout FormatLayout(TTesselColorFormat Format);

 private:
  using TColorChangeFormatFunction = void (TColorFormatConverter::*)(const uint8_t* Src, uint8_t* Dst, int32_t Stride,
                                                                     uint16_t Alpha);
  using TColorChangeLayoutFunction = void (TColorFormatConverter::*)(uint8_t* Data, int32_t Stride);

  enum class TPriming : uint8_t { None, White, Background8, Background16 };

  // Picks FChangeFormat for the pair; raises ENotImplemented for pairs it cannot do.
  void SelectFormat(TTesselColorFormat SourceFormat, TTesselColorFormat NewFormat);
  void SelectLayout(TTesselColorMode Mode, TColorLayout SourceLayout, TColorLayout NewLayout);
  // Converts tile by tile from From into To (same grid).
  void ConvertTiles(TTesselTileManager* From, TTesselTileManager* To, uint16_t Alpha, bool InvalidateTarget);
  // Gives Target the fill colour that Source's fill colour converts to, so tiles
  // never written read as if they had been converted.
  void ConvertFillColor(const TTesselBitmap& Source, TTesselColorFormat SourceFormat, TTesselBitmap& Target,
                        uint16_t Alpha);

  void ConvertLine(const uint8_t* Src, uint8_t* Dst, int32_t Stride, uint16_t Alpha);
  void InvertBGR8(uint8_t* Data, int32_t Stride);
  void InvertBGR16(uint8_t* Data, int32_t Stride);
  void SwapBGRA8(uint8_t* Data, int32_t Stride);
  void InvertBGRA8(uint8_t* Data, int32_t Stride);

  using Log = TLog<TColorFormatConverter>;
  TTesselBitmap* FSource = nullptr;
  TColorChangeFormatFunction FChangeFormat = nullptr;
  TColorChangeLayoutFunction FChangeLayout = nullptr;
  TColorRGB8 FBackgroundColor{255, 255, 255};
  TLineCombineEvent FLine = nullptr;
  TPriming FPriming = TPriming::None;
  TTesselColorFormat FTargetFormat = TTesselColorFormat::None;
};

// Pixel record of a fill colour in a format, as tiles never written hold it, and
// back; both follow the bitmap's tile-validation rule (grey in R; impasto X, Y, M in
// R, G, B).
void FillColorToPixel(const TColorRGBA16& Color, TTesselColorFormat Format, uint8_t (&Pixel)[8]);
TColorRGBA16 PixelToFillColor(const uint8_t* Pixel, TTesselColorFormat Format);

}  // namespace velvorin
