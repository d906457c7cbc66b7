#pragma once
// Reads the encoded rows of a pixel-data block into a bitmap: raw packets, run-length
// packets or one zlib stream per row. Memory stays within a chunk of packed bytes and a
// packet of rows per pool thread.
#include <cstdint>
#include <functional>

#include "services/StreamHelper.h"
#include "tessel/Bitmap.h"

namespace velvorin {

using TReaderRowProgress = std::function<void()>;

// The most bytes one packet of rows may decode to; larger packets are refused.
inline constexpr int64_t MaxRowPacketBytes = int64_t(32) << 20;

// The most packed bytes read at once: packets are decoded a chunk at a time.
inline constexpr int64_t RowChunkBytes = int64_t(16) << 20;
// The first chunk holds the raw bytes of this many tile rows (at most RowChunkBytes),
// so decoding starts soon; each chunk after it is twice as large as the one before.
inline constexpr int64_t FirstChunkTileRows = 2;

// False when the rows cannot be read: an unknown encoding, 0 rows per packet, a
// packed length beyond its limit or the data, a packet that does not decode to
// exactly its rows. Never raises. The stream is left right after the last packet.
// ChunkBytes is the largest chunk; a chunk grows beyond it when a tile row's packets
// do not fit.
bool ReadPixelRows(TStream& Stream, TTesselBitmap& Bitmap, uint8_t Encoding, uint8_t RowsPerPacket,
                   const TReaderRowProgress& Progress, int64_t ChunkBytes = RowChunkBytes);

// Fills the bitmap with its format's default content without making its tiles
// (white for RGB, transparent for RGBA, 0 for grey, flat relief for impasto). False
// for a format without default.
bool ResetToDefault(TTesselBitmap& Bitmap);

}  // namespace velvorin
