#include "tessel/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "tessel/Logger.h"

namespace velvorin {

TTesselBuffer::TTesselBuffer(int32_t width, int32_t height, TTesselColorFormat format, void* data)
    : FBits(static_cast<uint8_t*>(data)), FBitsOwner(false) {
  StoreSize(width < 0 ? 0 : width, height < 0 ? 0 : height, format);
}

TTesselBuffer::~TTesselBuffer() { FreeBits(); }

void TTesselBuffer::FreeBits() {
  if (FBitsOwner) delete[] FBits;
  FBits = nullptr;
}

bool TTesselBuffer::Empty() const { return TTesselCustomMap::Empty() || !FBits; }

void TTesselBuffer::Delete() {
  int32_t width = 0, height = 0;
  TTesselColorFormat format = TTesselColorFormat::None;
  ChangeSize(width, height, format);
  StoreSize(0, 0, TTesselColorFormat::None);
}

bool TTesselBuffer::ChangeSize(int32_t& width, int32_t& height, TTesselColorFormat& format) {
  const int bpp = ColorFormatBpp(format);
  if (FBits && width == FWidth && height == FHeight && bpp == FBpp) return true;
  FreeBits();
  FBitsOwner = true;
  const bool wanted = width > 0 && height > 0 && bpp > 0;
  if (wanted) {
    try {
      // The product of two 31-bit sizes and a depth can pass what a block may hold.
      const unsigned __int128 bytes =
          static_cast<unsigned __int128>(width) * unsigned(height) * unsigned(bpp);
      if (bytes > static_cast<unsigned __int128>(PTRDIFF_MAX)) throw std::bad_array_new_length();
      FBits = new uint8_t[static_cast<size_t>(bytes)];
      return true;
    } catch (const std::exception& e) {
      TTesselLogger::Error(&e, "TTesselBackBuffer.ChangeSize");
    }
  }
  width = 0;
  height = 0;
  format = TTesselColorFormat::None;
  // A request for no pixels is met; one whose memory could not be had is not.
  return !wanted;
}

}  // namespace velvorin
