/*
 * Fills contiguous pixel buffers, dispatching each pixel record to the fastest path it has. Gray8
 * and clearing use memset over the buffer's whole byte size. RGBA8 uses 32-bit word fills when the
 * buffer is large enough. Other records repeat one pixel by doubling copies, never writing past
 * the buffer's byte size.
 */
#include "document/bitmap/Buffer.h"

#include <cstring>

#include "tessel/EngineNames.h"

namespace velvorin {

namespace {

// The 64-bit product keeps large buffers from overflowing 32 bits.
int64_t PixelCount(const TTesselBuffer& Buffer) { return int64_t(Buffer.Width()) * Buffer.Height(); }

// Repeats one pixel of sizeof(T) bytes over the buffer. The first pixel is written
// by hand and then doubled with memcpy, so wide buffers fill in few large copies.
template <class T>
void FillPixels(TTesselBuffer& Buffer, const T& Value) {
  if (Buffer.Empty()) return;
  const int64_t count = PixelCount(Buffer);
  if (count <= 0) return;
  const size_t total = size_t(count) * sizeof(T);
  uint8_t* bits = Buffer.Bits();
  // A buffer of another depth is filled only as far as its own bytes reach.
  const size_t limit = size_t(Buffer.Size());
  const size_t bytes = total < limit ? total : limit;
  // With room for less than one pixel, nothing is written.
  if (bytes < sizeof(T)) return;
  std::memcpy(bits, &Value, sizeof(T));
  size_t done = sizeof(T);
  while (done < bytes) {
    // Each copy takes from the already filled prefix and never overlaps it; for 12 bytes of 3-byte
    // pixels the copies are 3 and then 6. A byte count that is not a multiple of the pixel size
    // ends on a partial pixel.
    const size_t n = done < bytes - done ? done : bytes - done;
    std::memcpy(bits + done, bits, n);
    done += n;
  }
}

}  // namespace

void TTesselBufferHelper::Clear(TTesselBuffer& Buffer) {
  if (Buffer.Empty()) return;
  // This covers the buffer's full byte size, padding included, not just Width x Height pixels.
  std::memset(Buffer.Bits(), 0, size_t(Buffer.Size()));
}

void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, TColorGray8 Value) {
  if (Buffer.Empty()) return;
  std::memset(Buffer.Bits(), Value, size_t(Buffer.Size()));
}

void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorRGB8& Value) { FillPixels(Buffer, Value); }

void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorRGBA8& Value) {
  if (Buffer.Empty()) return;
  const int64_t count = PixelCount(Buffer);
  // When the buffer holds fewer bytes than count * 4, the bounded generic fill is used instead.
  if (count * 4 > Buffer.Size()) return FillPixels(Buffer, Value);
  uint32_t v;
  // memcpy gives the record's bit pattern as one word without aliasing it.
  std::memcpy(&v, &Value, 4);
  FillLongword(Buffer.Bits(), static_cast<std::ptrdiff_t>(count), v);
}

void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorImp8& Value) { FillPixels(Buffer, Value); }
void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, TColorGray16 Value) { FillPixels(Buffer, Value); }
void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorRGB16& Value) { FillPixels(Buffer, Value); }
void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorRGBA16& Value) { FillPixels(Buffer, Value); }
void TTesselBufferHelper::Fill(TTesselBuffer& Buffer, const TColorImp16& Value) { FillPixels(Buffer, Value); }

void TTesselBufferHelper::FillEmpty(TTesselBuffer& Buffer) {
  // Formats not listed leave the buffer untouched.
  switch (Buffer.ColorFormat()) {
    case TTesselColorFormat::Gray8: return Fill(Buffer, EmptyPixelValues.Gray8);
    case TTesselColorFormat::RGB8: return Fill(Buffer, EmptyPixelValues.RGB8);
    case TTesselColorFormat::RGBA8: return Fill(Buffer, EmptyPixelValues.RGBA8);
    case TTesselColorFormat::Impasto8: return Fill(Buffer, EmptyPixelValues.Impasto8);
    case TTesselColorFormat::Gray16: return Fill(Buffer, EmptyPixelValues.Gray16);
    case TTesselColorFormat::RGB16: return Fill(Buffer, EmptyPixelValues.RGB16);
    case TTesselColorFormat::RGBA16: return Fill(Buffer, EmptyPixelValues.RGBA16);
    case TTesselColorFormat::Impasto16: return Fill(Buffer, EmptyPixelValues.Impasto16);
    default: return;
  }
}

}  // namespace velvorin
