#include "tessel/Buffer.h"

#include <cstddef>
#include <cstdint>
#include <new>

#include "tessel/Logger.h"

namespace velvorin {

TTesselBuffer::TTesselBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format, void* Data)
    : FBits(static_cast<uint8_t*>(Data)), FBitsOwner(false) {
  StoreSize(Width < 0 ? 0 : Width, Height < 0 ? 0 : Height, Format);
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

bool TTesselBuffer::ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) {
  const int bpp = ColorFormatBpp(Format);
  if (FBits && Width == FWidth && Height == FHeight && bpp == FBpp) return true;
  FreeBits();
  FBitsOwner = true;
  const bool wanted = Width > 0 && Height > 0 && bpp > 0;
  if (wanted) {
    try {
      // The product of two 31-bit sizes and a depth can pass what a block may hold.
      const unsigned __int128 bytes =
          static_cast<unsigned __int128>(Width) * unsigned(Height) * unsigned(bpp);
      if (bytes > static_cast<unsigned __int128>(PTRDIFF_MAX)) throw std::bad_array_new_length();
      FBits = new uint8_t[static_cast<size_t>(bytes)];
      return true;
    } catch (const std::exception& e) {
      TTesselLogger::Error(&e, "TTesselBackBuffer.ChangeSize");
    }
  }
  Width = 0;
  Height = 0;
  Format = TTesselColorFormat::None;
  // A request for no pixels is met; one whose memory could not be had is not.
  return !wanted;
}

}  // namespace velvorin
