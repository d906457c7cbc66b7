#pragma once
// A contiguous pixel map: one block of rows in memory without padding, used for
// masks, previews and tool and plug-in buffers. It owns its memory, or wraps memory
// that someone else owns.
#include <cstdint>

#include "tessel/Bitmap.h"

namespace velvorin {

class TTesselBuffer : public TTesselCustomMap {
 public:
  TTesselBuffer() = default;
  // Wraps data (width * height * Bpp bytes) without copying and without owning it.
  TTesselBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format, void* Data);
  ~TTesselBuffer() override;

  uint8_t* Bits() const { return FBits; }
  bool BitsOwner() const { return FBitsOwner; }
  // Width * Height * Bpp bytes.
  int64_t Size() const { return int64_t(FWidth) * FHeight * FBpp; }

  // No bounds tests: callers stay inside the map.
  uint8_t* GetScanLine(int32_t Y) const { return FBits + int64_t(Y) * FWidth * FBpp; }
  uint8_t* GetPixelPtr(int32_t X, int32_t Y) const {
    return FBits + int64_t(FBpp) * (int64_t(X) + int64_t(Y) * FWidth);
  }

  // Frees the memory and leaves a 0 x 0 buffer of no format, without events.
  void Delete() override;
  bool Empty() const override;

 protected:
  bool ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) override;

 private:
  void FreeBits();

  uint8_t* FBits = nullptr;
  bool FBitsOwner = true;
};

}  // namespace velvorin
