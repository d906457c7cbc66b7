#include "document/fonts/VectorBuffer.h"

#include <agg_pixfmt_gray.h>
#include <agg_pixfmt_rgb.h>
#include <agg_pixfmt_rgba.h>

#include <cstring>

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
  explicit TAggPixelFormat(agg::rendering_buffer& Buffer) : FPixFmt(Buffer) {}

  unsigned width() const override { return FPixFmt.width(); }
  unsigned height() const override { return FPixFmt.height(); }
  void copy_hline(int x, int y, unsigned len, const color_type& c) override { FPixFmt.copy_hline(x, y, len, TColor(c)); }
  void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) override {
    FPixFmt.blend_hline(x, y, len, TColor(c), cover);
  }
  void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers) override {
    FPixFmt.blend_solid_hspan(x, y, len, TColor(c), covers);
  }
  void copy_pixel(int x, int y, const color_type& c) override { FPixFmt.copy_pixel(x, y, TColor(c)); }
  void blend_pixel(int x, int y, const color_type& c, agg::int8u cover) override {
    FPixFmt.blend_pixel(x, y, TColor(c), cover);
  }

 private:
  TPixFmt FPixFmt;
};

// Grey in the program's 16-bit range: the 8-bit grey of a colour is widened through
// the 8-to-16-bit table and coverage blends on the scale 1.0 = 32768.
class TGray16PixelFormat final : public TVectorPixelFormat {
 public:
  explicit TGray16PixelFormat(agg::rendering_buffer& Buffer) : FBuffer(Buffer) {}

  unsigned width() const override { return FBuffer.width(); }
  unsigned height() const override { return FBuffer.height(); }
  void copy_hline(int x, int y, unsigned len, const color_type& c) override {
    const uint16_t v = Value(c);
    uint16_t* p = Row(y) + x;
    for (unsigned i = 0; i < len; ++i) p[i] = v;
  }
  void blend_hline(int x, int y, unsigned len, const color_type& c, agg::int8u cover) override {
    const uint16_t v = Value(c);
    const int32_t alpha = Alpha(c.a, cover);
    uint16_t* p = Row(y) + x;
    for (unsigned i = 0; i < len; ++i) Blend(p[i], v, alpha);
  }
  void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const agg::int8u* covers) override {
    const uint16_t v = Value(c);
    uint16_t* p = Row(y) + x;
    for (unsigned i = 0; i < len; ++i) Blend(p[i], v, Alpha(c.a, covers[i]));
  }
  void copy_pixel(int x, int y, const color_type& c) override { Row(y)[x] = Value(c); }
  void blend_pixel(int x, int y, const color_type& c, agg::int8u cover) override {
    Blend(Row(y)[x], Value(c), Alpha(c.a, cover));
  }

 private:
  static uint16_t Value(const color_type& c) { return Channel8To16Table[agg::gray8::luminance(c)]; }
  // Alpha times coverage on 0..32768, rounded.
  static int32_t Alpha(unsigned a, unsigned cover) { return int32_t((a * cover * 32768u + 32512u) / 65025u); }
  static void Blend(uint16_t& p, int32_t v, int32_t alpha) {
    if (alpha >= 32768) {
      p = uint16_t(v);
      return;
    }
    const int32_t d = (v - p) * alpha;
    p = uint16_t(p + (d >= 0 ? (d + 16384) >> 15 : -((-d + 16384) >> 15)));
  }
  uint16_t* Row(int y) { return reinterpret_cast<uint16_t*>(FBuffer.row_ptr(y)); }

  agg::rendering_buffer& FBuffer;
};

bool IsRGBFormat(TTesselColorFormat f) {
  return f == TTesselColorFormat::RGB8 || f == TTesselColorFormat::RGBA8 || f == TTesselColorFormat::RGB16 ||
         f == TTesselColorFormat::RGBA16;
}

}  // namespace

std::string ColorFormatName(TTesselColorFormat Format) {
  static const char* const Names[] = {"None",   "Gray8", "RGB8",   "RGBA8",    "Impasto8",
                                      "Gray16", "RGB16", "RGBA16", "Impasto16"};
  const unsigned i = unsigned(Format);
  return i < std::size(Names) ? Names[i] : std::to_string(i);
}

std::unique_ptr<TVectorPixelFormat> CreateVectorPixelFormat(TTesselColorFormat ColorFormat, agg::rendering_buffer& Buffer) {
  switch (ColorFormat) {
    case TTesselColorFormat::Gray8: return std::make_unique<TAggPixelFormat<agg::pixfmt_gray8>>(Buffer);
    case TTesselColorFormat::RGB8: return std::make_unique<TAggPixelFormat<agg::pixfmt_bgr24>>(Buffer);
    case TTesselColorFormat::RGBA8: return std::make_unique<TAggPixelFormat<agg::pixfmt_bgra32>>(Buffer);
    case TTesselColorFormat::Gray16: return std::make_unique<TGray16PixelFormat>(Buffer);
    default: throw ENotSupportedException(Format("Unsupported pixel format %s", ColorFormatName(ColorFormat)));
  }
}

void TVectorBuffer::Reset() {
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
  const int64_t stride = int64_t(Area.Width()) * Bitmap->Bpp();
  FData.assign(size_t(stride * Area.Height()), 0);
  if (!Clear)
    Bitmap->TileManager()->ReadTileData(Area.Left, Area.Top, Area.Right - 1, Area.Bottom - 1, FData.data(), stride);
  FRenderBuffer.attach(FData.data(), unsigned(Area.Width()), unsigned(Area.Height()),
                       Order == TVectorBufferOrder::Inverse ? -int(stride) : int(stride));
  SetPixelFormat(format);
}

void TVectorBuffer::Attach(TTesselBuffer* Buffer, TVectorBufferOrder Order) {
  Reset();
  if (!Buffer || Buffer->Empty()) return;
  FDataArea = TRect{0, 0, Buffer->Width(), Buffer->Height()};
  FDataSource = TVectorBufferSource::Buffer;
  FIsRGB = IsRGBFormat(Buffer->ColorFormat());
  const int stride = Buffer->Width() * Buffer->Bpp();
  FRenderBuffer.attach(Buffer->Bits(), unsigned(Buffer->Width()), unsigned(Buffer->Height()),
                       Order == TVectorBufferOrder::Inverse ? -stride : stride);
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
  if (FDataSource != TVectorBufferSource::Bitmap || FData.empty()) return;
  const int64_t stride = int64_t(FDataArea.Width()) * FDataBitmap->Bpp();
  FDataBitmap->TileManager()->WriteTileData(FDataArea.Left, FDataArea.Top, FDataArea.Right - 1, FDataArea.Bottom - 1,
                                            FData.data(), stride);
}

void TVectorBuffer::Update() { WriteBack(); }

void TVectorBuffer::Detach() {
  if (FDataSource == TVectorBufferSource::None) return;
  WriteBack();
  Reset();
}

}  // namespace velvorin
