/*
 * Allocates, copies, adopts and frees plain pixel buffers, and makes views into them. Each
 * buffer's size is Width × Height × Bpp, worked out in 64 bits. The Create functions allocate with
 * malloc. Set and Assign copy first and only then free the old data. Attach adopts a pointer
 * without copying. Free releases the data and resets the record.
 */
#include "paintcore/Buffer.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace velvorin {

namespace {

// Asks for at least one byte, so a zero or negative size still gets real storage. A failed malloc
// throws std::bad_alloc, so callers never get null.
void* Allocate(int64_t Bytes) {
  void* p = std::malloc(static_cast<size_t>(Bytes > 0 ? Bytes : 1));
  if (!p) throw std::bad_alloc();
  return p;
}

}  // namespace

// Resets every field, Stride included, without freeing anything; the caller must free first unless
// the data is owned elsewhere.
void ClearPaintCoreBuffer(TPaintCoreBuffer& Buffer) { Buffer = TPaintCoreBuffer{}; }

TPaintCoreBuffer CreatePaintCoreBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format) {
  TPaintCoreBuffer b;
  b.Width = Width;
  b.Height = Height;
  b.Format = Format;
  b.Bpp = ColorFormatBpp(Format);
  // The new buffer has Stride 0: rows are packed.
  b.Data = Allocate(PaintCoreBufferSize(b));
  return b;
}

TPaintCoreBuffer CreateZeroPaintCoreBuffer(int32_t Width, int32_t Height, TTesselColorFormat Format) {
  TPaintCoreBuffer b = CreatePaintCoreBuffer(Width, Height, Format);
  std::memset(b.Data, 0, static_cast<size_t>(PaintCoreBufferSize(b)));
  return b;
}

// Reads Width × Height × Bpp bytes from Data, so Data must be unpadded rows of at least that size.
TPaintCoreBuffer CreatePaintCoreBufferFromData(const void* Data, int32_t Width, int32_t Height,
                                               TTesselColorFormat Format) {
  TPaintCoreBuffer b = CreatePaintCoreBuffer(Width, Height, Format);
  std::memcpy(b.Data, Data, static_cast<size_t>(PaintCoreBufferSize(b)));
  return b;
}

// An empty Source gives an empty record and allocates nothing.
TPaintCoreBuffer CopyPaintCoreBuffer(const TPaintCoreBuffer& Source) {
  TPaintCoreBuffer b;
  AssignPaintCoreBuffer(b, Source);
  return b;
}

void AssignPaintCoreBuffer(TPaintCoreBuffer& Dest, const TPaintCoreBuffer& Source) {
  // An empty Source leaves Dest as it was; Dest is not cleared.
  if (IsPaintCoreBufferEmpty(Source)) return;
  SetPaintCoreBufferData(Dest, Source.Data, Source.Width, Source.Height, Source.Format);
}

void SetPaintCoreBufferData(TPaintCoreBuffer& Buffer, const void* Data, int32_t Width, int32_t Height,
                            TTesselColorFormat Format) {
  // Invalid input leaves Buffer untouched. The copy is made before Buffer is freed, so Data may
  // point into Buffer's own storage.
  if (!Data || Width <= 0 || Height <= 0 || Format == TTesselColorFormat::None) return;
  TPaintCoreBuffer copy = CreatePaintCoreBufferFromData(Data, Width, Height, Format);
  FreePaintCoreBuffer(Buffer);
  Buffer = copy;
}

void AttachPaintCoreBufferData(TPaintCoreBuffer& Buffer, void* Data, int32_t Width, int32_t Height,
                               TTesselColorFormat Format) {
  // Attaching the same pointer again only updates the fields and does not free the data under
  // itself.
  if (Buffer.Data != Data) FreePaintCoreBuffer(Buffer);
  Buffer.Data = Data;
  Buffer.Width = Width;
  Buffer.Height = Height;
  Buffer.Format = Format;
  Buffer.Bpp = ColorFormatBpp(Format);
}

void AttachPaintCoreBuffer(TPaintCoreBuffer& Buffer, const TPaintCoreBuffer& Source) {
  // Afterwards Source and Buffer share one pointer, and only one of them may free it. Source's
  // Stride is not carried over.
  AttachPaintCoreBufferData(Buffer, Source.Data, Source.Width, Source.Height, Source.Format);
}

void FreePaintCoreBuffer(TPaintCoreBuffer& Buffer) {
  // free(nullptr) does nothing and the record is then cleared, so freeing twice does nothing the
  // second time. Views and scratch-bound buffers must not come here.
  std::free(Buffer.Data);
  ClearPaintCoreBuffer(Buffer);
}

int64_t PaintCoreBufferSize(const TPaintCoreBuffer& Buffer) {
  // For example, 100 × 50 × 4 gives 20000 bytes; the int64 product stays exact for sizes whose
  // byte count would overflow 32 bits.
  return int64_t(Buffer.Width) * Buffer.Height * Buffer.Bpp;
}

bool IsPaintCoreBufferEmpty(const TPaintCoreBuffer& Buffer) {
  return !Buffer.Data || Buffer.Width <= 0 || Buffer.Height <= 0 || Buffer.Bpp <= 0 ||
         Buffer.Format == TTesselColorFormat::None;
}

TPaintCoreBuffer PaintCoreBufferView(const TPaintCoreBuffer& Buffer, int32_t X, int32_t Y, int32_t Width,
                                     int32_t Height) {
  TPaintCoreBuffer view = Buffer;
  // The view keeps its parent's row distance. For a parent 100 pixels wide with Bpp 4 (400-byte
  // rows), a view at (10, 5) starts 5 × 400 + 40 = 2040 bytes in, with Stride 400.
  view.Data = Buffer.Row(Y) + int64_t(X) * Buffer.Bpp;
  view.Width = Width;
  view.Height = Height;
  view.Stride = static_cast<int32_t>(Buffer.RowBytes());
  return view;
}

}  // namespace velvorin
