#pragma once
// Writes one bitmap as a pixel-data block: the 11-byte header (owner, format code,
// row encoding, raw size, rows per packet) and the rows from top to bottom, raw,
// run-length coded (8-bit formats) or one zlib stream per row (16-bit formats).
#include <cstdint>
#include <functional>

#include "services/StreamHelper.h"
#include "tessel/Bitmap.h"

namespace velvorin {

using TVersion5WriterProgressEvent = std::function<void()>;

class TVersion5WriterData {
 public:
  // False, with the stream back at the block's start and nothing of the block left
  // in it, when anything failed.
  static bool WritePixelData(TStream& Stream, uint32_t BlockID, uint32_t OwnerID, TTesselBitmap& Source,
                             bool Compression, const TVersion5WriterProgressEvent& Progress);
  // The largest packed row the readers take for a row of RowBytes raw bytes.
  static int64_t MaxPackedRow(uint8_t Encoding, int64_t RowBytes);
};

// Back to Start, cutting what was written after it where the stream allows.
void RewindStream(TStream& Stream, int64_t Start);
// Writes the descriptor {ID, bytes after it} at Start and returns to the end.
// Raises EWriteError for a block of more than 4 GiB, which its size cannot hold.
void FinishBlock(TStream& Stream, int64_t Start, uint32_t ID);

}  // namespace velvorin
