#pragma once
// Run-length coding of pixel rows: packets of a header byte h, n = (h & 0x7F) + 1
// pixels; bit 7 set is a run of one pixel repeated n times, clear a literal of n
// pixels. Pixels are 1 to 4 bytes and are copied byte for byte. Works on caller
// buffers only and never allocates.
#include <cstdint>

namespace velvorin {

class TRLEDecoder {
 public:
  // ColorDepth in bits per pixel; the pixel width is (ColorDepth + 1) div 8 bytes.
  explicit TRLEDecoder(uint32_t ColorDepth) : FColorDepth(ColorDepth) {}

  uint32_t PixelWidth() const { return (FColorDepth + 1) / 8; }
  // Dest needs room for Count * (PixelWidth + 1) bytes, the worst case.
  void Encode(const uint8_t* Source, uint8_t* Dest, uint32_t Count, uint32_t& BytesStored) const;
  // Decodes packets until UnpackedSize pixels are produced. Writes at most MaxSize
  // bytes to Dest and reads at most PackedSize bytes from Source. Source is left
  // after the last packet consumed (or after the header of the packet that did not
  // fit). False when decoding stopped early.
  bool Decode(const uint8_t*& Source, uint8_t* Dest, int32_t PackedSize, int32_t UnpackedSize,
              int32_t MaxSize) const;

 private:
  uint32_t FColorDepth;
};

}  // namespace velvorin
