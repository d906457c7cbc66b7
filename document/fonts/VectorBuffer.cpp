/*
 * Gives the vector renderers pixels to draw on: either a copy of a bitmap area, read out through
 * its tile manager and written back by Update or Detach, or a TTesselBuffer's own bits, drawn on
 * directly. An AGG rendering buffer wraps that memory, with its rows reversed for the inverse
 * order. A TVectorPixelFormat chosen by colour format turns the renderer's colours into pixels:
 * AGG's formats for Gray8, RGB8 (BGR order) and RGBA8 (BGRA order), and a 16-bit grey format of
 * its own. Every attach starts with Reset, so one source is held at a time.
 */
#include "document/fonts/VectorBuffer.h"

#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>

#include <cstring>

#include "document/fonts/CoverBlend.h"
#include "platform/Format.h"
#include "tessel/ChannelConversation.h"
#include "tessel/TileManager.h"

namespace velvorin {

namespace {

// An AGG pixel format of the library, fed colours converted to its own type.
template <class TPixFmt>
class TAggPixelFormat final : public TVectorPixelFormat {
 public:
  using TColor = typename TPixFmt::color_type;
  // FPixFmt keeps a pointer to Buffer, the rendering buffer passed in, which must outlive it.
  explicit TAggPixelFormat(agg::rendering_buffer& Buffer) : FPixFmt(Buffer) {}

  unsigned width() const override { return FPixFmt.width(); }
  unsigned height() const override { return FPixFmt.height(); }
  // Each call converts the colour to the format's own type and forwards it; none of these check
  // bounds, so clipping is left to the renderer base.
  void copy_hline(int X, int Y, unsigned Len, const color_type& C) override { FPixFmt.copy_hline(X, Y, Len, TColor(C)); }
  void blend_hline(int X, int Y, unsigned Len, const color_type& C, agg::int8u Cover) override {
    FPixFmt.blend_hline(X, Y, Len, TColor(C), Cover);
  }
  void blend_solid_hspan(int X, int Y, unsigned Len, const color_type& C, const agg::int8u* Covers) override {
    FPixFmt.blend_solid_hspan(X, Y, Len, TColor(C), Covers);
  }
  void copy_pixel(int X, int Y, const color_type& C) override { FPixFmt.copy_pixel(X, Y, TColor(C)); }
  void blend_pixel(int X, int Y, const color_type& C, agg::int8u Cover) override {
    FPixFmt.blend_pixel(X, Y, TColor(C), Cover);
  }
  // Row by row, but declared here so a format can do better (Gray8 below).
  void blend_solid_rows(int X, int Y, unsigned Len, unsigned Rows, const color_type& C, const agg::int8u* Covers,
                        size_t Stride) override {
    TVectorPixelFormat::blend_solid_rows(X, Y, Len, Rows, C, Covers, Stride);
  }

 private:
  TPixFmt FPixFmt;
};

// Gray8 (text is drawn into grey coverage masks) with AGG's arithmetic in vector code
// (document/fonts/CoverBlend.h); the colour converted and the procedure chosen once for
// all rows.
template <>
void TAggPixelFormat<agg::pixfmt_gray8>::blend_solid_rows(int X, int Y, unsigned Len, unsigned Rows,
                                                          const color_type& C, const agg::int8u* Covers,
                                                          size_t Stride) {
  // The colour is converted once, and a fully transparent colour changes nothing. Row r's covers
  // start r * Stride after Covers.
  const agg::gray8 c(C);
  if (c.is_transparent()) return;
  const TGrayCoverBlendProc blend = BlendGrayCoversProc();
  for (unsigned r = 0; r < Rows; ++r) blend(FPixFmt.pix_ptr(X, Y + int(r)), Covers + r * Stride, Len, c.v, c.a);
}

template <>
void TAggPixelFormat<agg::pixfmt_gray8>::blend_solid_hspan(int X, int Y, unsigned Len, const color_type& C,
                                                           const agg::int8u* Covers) {
  // There is only one row, so the stride is never used.
  blend_solid_rows(X, Y, Len, 1, C, Covers, 0);
}

// Grey in the program's 16-bit range: the 8-bit grey of a colour is widened through
// the 8-to-16-bit table and coverage blends on the scale 1.0 = 32768.
class TGray16PixelFormat final : public TVectorPixelFormat {
 public:
  explicit TGray16PixelFormat(agg::rendering_buffer& Buffer) : FBuffer(Buffer) {}

  unsigned width() const override { return FBuffer.width(); }
  unsigned height() const override { return FBuffer.height(); }
  void copy_hline(int X, int Y, unsigned Len, const color_type& C) override {
    const uint16_t v = Value(C);
    uint16_t* p = Row(Y) + X;
    for (unsigned i = 0; i < Len; ++i) p[i] = v;
  }
  void blend_hline(int X, int Y, unsigned Len, const color_type& C, agg::int8u Cover) override {
    const uint16_t v = Value(C);
    const int32_t alpha = Alpha(C.a, Cover);
    uint16_t* p = Row(Y) + X;
    for (unsigned i = 0; i < Len; ++i) Blend(p[i], v, alpha);
  }
  void blend_solid_hspan(int X, int Y, unsigned Len, const color_type& C, const agg::int8u* Covers) override {
    const uint16_t v = Value(C);
    uint16_t* p = Row(Y) + X;
    for (unsigned i = 0; i < Len; ++i) Blend(p[i], v, Alpha(C.a, Covers[i]));
  }
  void copy_pixel(int X, int Y, const color_type& C) override { Row(Y)[X] = Value(C); }
  void blend_pixel(int X, int Y, const color_type& C, agg::int8u Cover) override {
    Blend(Row(Y)[X], Value(C), Alpha(C.a, Cover));
  }

 private:
  static uint16_t Value(const color_type& C) { return Channel8To16Table[agg::gray8::luminance(C)]; }
  // Alpha times coverage on 0..32768, rounded.
  static int32_t Alpha(unsigned A, unsigned Cover) { return int32_t((A * Cover * 32768u + 32512u) / 65025u); }
  // Full weight copies V; otherwise P moves toward V by Alpha / 32768, rounded to nearest
  // symmetrically about zero. Example: P 1000, V 3000 and Alpha 16384 give 2000. (V - P) * Alpha
  // fits in 32 bits, and the result stays between P and V.
  static void Blend(uint16_t& P, int32_t V, int32_t Alpha) {
    if (Alpha >= 32768) {
      P = uint16_t(V);
      return;
    }
    const int32_t d = (V - P) * Alpha;
    P = uint16_t(P + (d >= 0 ? (d + 16384) >> 15 : -((-d + 16384) >> 15)));
  }
  // row_ptr already applies a negative stride for the inverse order.
  uint16_t* Row(int Y) { return reinterpret_cast<uint16_t*>(FBuffer.row_ptr(Y)); }

  agg::rendering_buffer& FBuffer;
};

bool IsRGBFormat(TTesselColorFormat F) {
  return F == TTesselColorFormat::RGB8 || F == TTesselColorFormat::RGBA8 || F == TTesselColorFormat::RGB16 ||
         F == TTesselColorFormat::RGBA16;
}

}  // namespace

std::string ColorFormatName(TTesselColorFormat Format) {
  static const char* const Names[] = {"None",   "Gray8", "RGB8",   "RGBA8",    "Impasto8",
                                      "Gray16", "RGB16", "RGBA16", "Impasto16"};
  // Names are indexed by the enum's underlying value; a value past the table prints as its number.
  const unsigned i = unsigned(Format);
  return i < std::size(Names) ? Names[i] : std::to_string(i);
}

std::unique_ptr<TVectorPixelFormat> CreateVectorPixelFormat(TTesselColorFormat ColorFormat, agg::rendering_buffer& Buffer) {
  switch (ColorFormat) {
    case TTesselColorFormat::Gray8: return std::make_unique<TAggPixelFormat<agg::pixfmt_gray8>>(Buffer);
    case TTesselColorFormat::RGB8: return std::make_unique<TAggPixelFormat<agg::pixfmt_bgr24>>(Buffer);
    case TTesselColorFormat::RGBA8: return std::make_unique<TAggPixelFormat<agg::pixfmt_bgra32>>(Buffer);
    case TTesselColorFormat::Gray16: return std::make_unique<TGray16PixelFormat>(Buffer);
    // None, the Impasto formats, and 16-bit RGB and RGBA have no drawing format here.
    default: throw ENotSupportedException(Format("Unsupported pixel format %s", ColorFormatName(ColorFormat)));
  }
}

void TVectorBuffer::Reset() {
  // The rendering buffer lets go before the copy it points to is freed, and shrink_to_fit returns
  // that memory. Nothing is written back here.
  FRenderBuffer.attach(nullptr, 0, 0, 0);
  FData.clear();
  FData.shrink_to_fit();
  FDataBitmap = nullptr;
  FPixelFormat.reset();
  FIsRGB = false;
  FDataSource = TVectorBufferSource::None;
  FOffset = TPoint{};
  FDataArea = TRect{};
}

void TVectorBuffer::Attach(TTesselBitmap* Bitmap, const TRect& Area, bool Clear, TVectorBufferOrder Order) {
  // This calls Reset, not Detach, so an earlier bitmap copy not yet written back is dropped. On
  // missing or empty input the buffer stays detached and renderers draw nothing.
  Reset();
  if (!Bitmap || Bitmap->Empty() || Area.IsEmpty() || !Bitmap->TileManager()) return;
  const TTesselColorFormat format = Bitmap->ColorFormat();
  // Refused before anything is allocated or read.
  if (format != TTesselColorFormat::Gray8 && format != TTesselColorFormat::RGB8 &&
      format != TTesselColorFormat::RGBA8 && format != TTesselColorFormat::Gray16)
    throw ENotSupportedException(Format("Unsupported pixel format %s", ColorFormatName(format)));
  FDataArea = Area;
  FDataBitmap = Bitmap;
  FOffset = TPoint{Area.Left, Area.Top};
  FDataSource = TVectorBufferSource::Bitmap;
  FIsRGB = IsRGBFormat(format);
  // Computed in 64 bits. Example: a 100 by 50 area at 4 bytes per pixel gives 400-byte rows and
  // 20000 bytes.
  const int64_t stride = int64_t(Area.Width()) * Bitmap->Bpp();
  FData.assign(size_t(stride * Area.Height()), 0);
  // Right and bottom are passed inclusive; with Clear the copy starts zeroed instead of being
  // read.
  if (!Clear)
    Bitmap->TileManager()->ReadTileData(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1, FData.data(), stride);
  // With a negative stride AGG starts at the last row, so drawing row 0 is the bottom of the area.
  FRenderBuffer.attach(FData.data(), unsigned(Area.Width()), unsigned(Area.Height()),
                       Order == TVectorBufferOrder::Inverse ? -int(stride) : int(stride));
  // This is virtual, so a renderer builds its renderer base here; the check above already ruled
  // out every format CreateVectorPixelFormat refuses.
  SetPixelFormat(format);
}

void TVectorBuffer::Attach(TTesselBuffer* Buffer, TVectorBufferOrder Order) {
  Reset();
  // There is no copy: drawing lands in the buffer's bits and nothing is written back.
  if (!Buffer || Buffer->Empty()) return;
  FDataArea = TRect{0, 0, Buffer->Width(), Buffer->Height()};
  FDataSource = TVectorBufferSource::Buffer;
  FIsRGB = IsRGBFormat(Buffer->ColorFormat());
  const int stride = Buffer->Width() * Buffer->Bpp();
  FRenderBuffer.attach(Buffer->Bits(), unsigned(Buffer->Width()), unsigned(Buffer->Height()),
                       Order == TVectorBufferOrder::Inverse ? -stride : stride);
  // The format is checked only here; on refusal the buffer resets rather than stay half attached,
  // and the exception passes on.
  try {
    SetPixelFormat(Buffer->ColorFormat());
  } catch (...) {
    Reset();
    throw;
  }
}

void TVectorBuffer::SetPixelFormat(TTesselColorFormat ColorFormat) {
  FPixelFormat = CreateVectorPixelFormat(ColorFormat, FRenderBuffer);
}

void TVectorBuffer::WriteBack() {
  // The whole copied area goes back with the bounds and stride it was read with.
  if (FDataSource != TVectorBufferSource::Bitmap || FData.empty()) return;
  const int64_t stride = int64_t(FDataArea.Width()) * FDataBitmap->Bpp();
  FDataBitmap->TileManager()->WriteTileData(FDataArea.Left, FDataArea.Top, FDataArea.Right - 1, FDataArea.Bottom - 1,
                                            FData.data(), stride);
}

// Writes back without detaching, so drawing can go on.
void TVectorBuffer::Update() { WriteBack(); }

void TVectorBuffer::Detach() {
  // A second Detach does nothing.
  if (FDataSource == TVectorBufferSource::None) return;
  WriteBack();
  Reset();
}

}  // namespace velvorin
