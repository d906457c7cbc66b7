#pragma once
// Attaches AGG drawing to the program's pixel storage: a rectangle of a tiled bitmap
// (through a working copy written back on Update or Detach) or a whole contiguous
// buffer (drawn in place), in Gray8, RGB8, RGBA8 or Gray16 (1.0 = 32768).
#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_rendering_buffer.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "tessel/Bitmap.h"
#include "tessel/Buffer.h"
#include "tessel/Types.h"

namespace velvorin {

// A colour format (or similar choice) the operation cannot work with.
class ENotSupportedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The enumeration name of a colour format, as messages give it.
std::string ColorFormatName(TTesselColorFormat Format);

enum class TVectorBufferOrder : uint8_t { Default, Inverse };
enum class TVectorBufferSource : uint8_t { None, Bitmap, Buffer };

// What the AGG renderer base draws through: one pixel format behind a virtual face,
// so one renderer serves every colour format. Colours arrive as AGG's R, G, B, A.
class TVectorPixelFormat {
 public:
  using color_type = agg::rgba8;
  using row_data = agg::const_row_info<agg::int8u>;

  virtual ~TVectorPixelFormat() = default;
  virtual unsigned width() const = 0;
  virtual unsigned height() const = 0;
  virtual void copy_hline(int X, int Y, unsigned Len, const color_type& C) = 0;
  virtual void blend_hline(int X, int Y, unsigned Len, const color_type& C, agg::int8u Cover) = 0;
  virtual void blend_solid_hspan(int X, int Y, unsigned Len, const color_type& C, const agg::int8u* Covers) = 0;
  virtual void copy_pixel(int X, int Y, const color_type& C) = 0;
  virtual void blend_pixel(int X, int Y, const color_type& C, agg::int8u Cover) = 0;
  void copy_vline(int X, int Y, unsigned Len, const color_type& C) {
    for (unsigned i = 0; i < Len; ++i) copy_pixel(X, Y + int(i), C);
  }
  void blend_vline(int X, int Y, unsigned Len, const color_type& C, agg::int8u Cover) {
    for (unsigned i = 0; i < Len; ++i) blend_pixel(X, Y + int(i), C, Cover);
  }
  void blend_solid_vspan(int X, int Y, unsigned Len, const color_type& C, const agg::int8u* Covers) {
    for (unsigned i = 0; i < Len; ++i) blend_pixel(X, Y + int(i), C, Covers[i]);
  }
  // Rows spans of Len pixels from (X, Y) down, the covers of each row Stride after
  // those of the row above: a glyph's mask in one call rather than one per row.
  virtual void blend_solid_rows(int X, int Y, unsigned Len, unsigned Rows, const color_type& C,
                                const agg::int8u* Covers, size_t Stride) {
    for (unsigned r = 0; r < Rows; ++r) blend_solid_hspan(X, Y + int(r), Len, C, Covers + r * Stride);
  }
};

// The pixel format for a colour format over a rendering buffer; raises
// ENotSupportedException "Unsupported pixel format %s" for any other.
std::unique_ptr<TVectorPixelFormat> CreateVectorPixelFormat(TTesselColorFormat Format, agg::rendering_buffer& Buffer);

class TVectorBuffer {
 public:
  TVectorBuffer() = default;
  virtual ~TVectorBuffer() = default;
  TVectorBuffer(const TVectorBuffer&) = delete;
  TVectorBuffer& operator=(const TVectorBuffer&) = delete;

  // Area of Bitmap, zero-filled when Clear, else with the area's pixels. An empty
  // bitmap or area leaves the buffer detached.
  virtual void Attach(TTesselBitmap* Bitmap, const TRect& Area, bool Clear,
                      TVectorBufferOrder Order = TVectorBufferOrder::Default);
  // Draws straight into Buffer's pixels.
  virtual void Attach(TTesselBuffer* Buffer, TVectorBufferOrder Order = TVectorBufferOrder::Default);
  // Writes a bitmap's working copy back and forgets the attachment.
  void Detach();
  // Writes a bitmap's working copy back, staying attached.
  void Update();

  int32_t Width() const { return int32_t(FRenderBuffer.width()); }
  int32_t Height() const { return int32_t(FRenderBuffer.height()); }
  // No bitmap working copy (a buffer attachment also reads as empty).
  bool Empty() const { return !FDataBitmap || FData.empty(); }
  TPoint Offset() const { return FOffset; }
  TVectorBufferSource DataSource() const { return FDataSource; }
  bool IsRGB() const { return FIsRGB; }

 protected:
  virtual void SetPixelFormat(TTesselColorFormat ColorFormat);
  TVectorPixelFormat* PixelFormat() const { return FPixelFormat.get(); }

 private:
  void WriteBack();
  void Reset();

  agg::rendering_buffer FRenderBuffer;
  TRect FDataArea{};
  TTesselBitmap* FDataBitmap = nullptr;
  std::vector<uint8_t> FData;
  std::unique_ptr<TVectorPixelFormat> FPixelFormat;
  TPoint FOffset{};
  TVectorBufferSource FDataSource = TVectorBufferSource::None;
  bool FIsRGB = false;
};

}  // namespace velvorin
