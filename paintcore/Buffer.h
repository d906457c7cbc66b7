#pragma once
// A plain pixel buffer: rows top to bottom without padding, pixels B, G, R, A. Value
// semantics: copying the record copies the pointer, so ownership of Data is by
// convention; each routine below says whether it allocates, copies, takes over or frees.
#include <cstdint>

#include "tessel/ColorTypes.h"

namespace velvorin {

struct TPaintCoreBuffer {
  void* Data = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Bpp = 0;
  TTesselColorFormat Format = TTesselColorFormat::None;
  // Bytes from one row to the next; 0 means Width x Bpp, rows without padding. Only a
  // view into other storage (a tile, a wider buffer) sets it; such a view owns nothing.
  int32_t Stride = 0;

  int64_t RowBytes() const { return Stride != 0 ? Stride : int64_t(Width) * Bpp; }
  template <class T = uint8_t>
  T* Row(int32_t Y) const {
    return reinterpret_cast<T*>(static_cast<uint8_t*>(Data) + int64_t(Y) * RowBytes());
  }
};

// The part of Buffer from (X, Y) on, Width x Height pixels, rows a whole row of Buffer
// apart: no copy.
TPaintCoreBuffer PaintCoreBufferView(const TPaintCoreBuffer& Buffer, int32_t X, int32_t Y, int32_t Width,
                                     int32_t Height);

void ClearPaintCoreBuffer(TPaintCoreBuffer& Buffer);
// Not initialised.
TPaintCoreBuffer CreatePaintCoreBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format);
// Zero-filled.
TPaintCoreBuffer CreateZeroPaintCoreBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format);
TPaintCoreBuffer CreatePaintCoreBufferFromData(const void* Data, int32_t Width, int32_t Height,
                                               TTesselColorFormat Format);
TPaintCoreBuffer CopyPaintCoreBuffer(const TPaintCoreBuffer& Source);
void AssignPaintCoreBuffer(TPaintCoreBuffer& Dest, const TPaintCoreBuffer& Source);
void SetPaintCoreBufferData(TPaintCoreBuffer& Buffer, const void* Data, int32_t Width, int32_t Height,
                            TTesselColorFormat Format);
// Frees Buffer, then points it at Data without copying; the buffer owns Data afterwards.
void AttachPaintCoreBufferData(TPaintCoreBuffer& Buffer, void* Data, int32_t Width, int32_t Height,
                               TTesselColorFormat Format);
void AttachPaintCoreBuffer(TPaintCoreBuffer& Buffer, const TPaintCoreBuffer& Source);
void FreePaintCoreBuffer(TPaintCoreBuffer& Buffer);
int64_t PaintCoreBufferSize(const TPaintCoreBuffer& Buffer);
bool IsPaintCoreBufferEmpty(const TPaintCoreBuffer& Buffer);

// Owns a buffer for one scope, so every path frees it.
class TPaintCoreBufferHolder {
 public:
  explicit TPaintCoreBufferHolder(TPaintCoreBuffer& Buffer) : FBuffer(Buffer) {}
  ~TPaintCoreBufferHolder() { FreePaintCoreBuffer(FBuffer); }
  TPaintCoreBufferHolder(const TPaintCoreBufferHolder&) = delete;
  TPaintCoreBufferHolder& operator=(const TPaintCoreBufferHolder&) = delete;

 private:
  TPaintCoreBuffer& FBuffer;
};

}  // namespace velvorin
