#include "files/vld/ReaderRows.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/TypesVersion5.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ThreadPool.h"
#include "tessel/TileManager.h"
#include "tessel/Tile.h"

namespace velvorin {

namespace {

class TRowInflater {
 public:
  TRowInflater() { FReady = inflateInit(&FStream) == Z_OK; }
  ~TRowInflater() {
    if (FReady) inflateEnd(&FStream);
  }
  TRowInflater(const TRowInflater&) = delete;
  TRowInflater& operator=(const TRowInflater&) = delete;

  // True when Packed is one complete zlib stream of exactly RowBytes bytes.
  bool Unpack(const uint8_t* Packed, uint32_t PackedBytes, uint8_t* Row, uint32_t RowBytes) {
    if (!FReady || inflateReset(&FStream) != Z_OK) return false;
    FStream.next_in = const_cast<Bytef*>(Packed);
    FStream.avail_in = PackedBytes;
    FStream.next_out = Row;
    FStream.avail_out = RowBytes;
    int result = inflate(&FStream, Z_FINISH);
    if (result == Z_BUF_ERROR && FStream.avail_out == 0) {
      // Full: the stream must end here and not hold one byte more.
      uint8_t extra;
      FStream.next_out = &extra;
      FStream.avail_out = 1;
      result = inflate(&FStream, Z_FINISH);
      if (FStream.avail_out == 0) return false;
    }
    return result == Z_STREAM_END && FStream.avail_out == 0;
  }

  static TRowInflater& OfThisThread() {
    thread_local TRowInflater inflater;
    return inflater;
  }

 private:
  z_stream FStream{};
  bool FReady = false;
};

// The uint32 packed length, within its limit and the bytes left.
bool ReadPackedLength(TStream& Stream, int64_t Limit, uint32_t& Length) {
  Length = TStreamHelper(Stream).ReadCardinal();
  const int64_t rest = Stream.Remaining();
  return int64_t(Length) <= Limit && (rest < 0 || int64_t(Length) <= rest);
}

// Rows Y to Y + Rows - 1 of the band go into the tiles one tile row at a time. A tile
// row the band covers whole goes into tiles that are written whole, which are then not
// filled with the bitmap's fill colour first; its tile columns are independent and
// written on the engine pool. Partly covered tile rows go through the row copy.
void WriteBand(TTesselBitmap& Bitmap, int32_t Y, int32_t Rows, const uint8_t* Band) {
  TTesselTileManager* manager = Bitmap.TileManager();
  const int64_t rowBytes = int64_t(Bitmap.Width()) * Bitmap.Bpp();
  for (int32_t y = Y; y < Y + Rows;) {
    const int32_t next = std::min(Y + Rows, (y / TesselTileSize + 1) * TesselTileSize);
    const uint8_t* rows = Band + size_t(y - Y) * size_t(rowBytes);
    const bool whole = y % TesselTileSize == 0 && (next - y == TesselTileSize || next == Bitmap.Height());
    if (!manager || !whole) {
      TTesselBitmapHelper::WriteRect(Bitmap, 0, y, Bitmap.Width(), next, rows);
      y = next;
      continue;
    }
    TesselThreadPool().ParallelFor(manager->NrTileCols(), [&](int64_t Col) {
      const int32_t x = int32_t(Col) * TesselTileSize;
      TTesselTile* tile = manager->GetTileToOverwrite(manager->GetTileNum(x, y));
      if (!tile) return;
      const size_t tileRowBytes = size_t(tile->Width) * size_t(tile->Bpp);
      const uint8_t* from = rows + size_t(x) * size_t(tile->Bpp);
      auto* to = static_cast<uint8_t*>(tile->Data);
      for (int32_t r = 0; r < tile->Height; ++r)
        std::memcpy(to + size_t(r) * tileRowBytes, from + size_t(r) * size_t(rowBytes), tileRowBytes);
      manager->ReleaseTile(tile);
    });
    y = next;
  }
}

// Rows are gathered into a band of whole packets and handed to the tiles a band at a
// time, so each tile is locked once per band rather than once per row. The packets of
// a band are read in order and then decoded (run-length) or inflated (zlib, one stream
// a row) on the engine pool. Memory stays a band of rows.
class TRowReader {
 public:
  TRowReader(TStream& Stream, TTesselBitmap& Bitmap, int64_t RowBytes, int32_t RowsPerPacket)
      : FStream(Stream), FBitmap(Bitmap), FRowBytes(RowBytes), FPacketRows(RowsPerPacket),
        FDecoder(vld::RLEDepth(Bitmap.ColorFormat())) {
    constexpr int64_t BandBytes = int64_t(8) << 20;
    const int64_t packetBytes = RowBytes * RowsPerPacket;
    const int64_t packets =
        std::clamp<int64_t>(BandBytes / packetBytes, 1, std::max<int64_t>(1, TesselTileSize / RowsPerPacket));
    FBandRows = int32_t(packets * RowsPerPacket);
    FBand.resize(size_t(RowBytes) * size_t(FBandRows));
  }

  bool Read(uint8_t Encoding, const TReaderRowProgress& Progress) {
    const int32_t height = FBitmap.Height();
    for (int32_t y = 0; y < height; y += FBandRows) {
      const int32_t k = std::min(FBandRows, height - y);
      if (Encoding == vld::EncodingRaw)
        FStream.ReadBuffer(FBand.data(), size_t(FRowBytes) * size_t(k));
      else if (!ReadPackets(Encoding, k) || !UnpackBand(Encoding, k))
        return false;
      WriteBand(FBitmap, y, k, FBand.data());
      if (Progress)
        for (int32_t i = 0; i < k; ++i) Progress();
    }
    return true;
  }

 private:
  // Each packet's uint32 length within its limit and its bytes, gathered in order.
  bool ReadPackets(uint8_t Encoding, int32_t Rows) {
    const int32_t packetRows = Encoding == vld::EncodingZlib ? 1 : FPacketRows;
    // Twice the raw packet is what one-byte pixels without repeats pack to; zlib adds a
    // few bytes to rows it cannot shrink, which tiny rows feel most.
    const int64_t limit = Encoding == vld::EncodingZlib ? 2 * FRowBytes + 64 : 2 * FRowBytes * FPacketRows;
    const int32_t packets = (Rows + packetRows - 1) / packetRows;
    FOffsets.assign(size_t(packets) + 1, 0);
    size_t used = 0;
    for (int32_t i = 0; i < packets; ++i) {
      uint32_t length;
      if (!ReadPackedLength(FStream, limit, length)) return false;
      // The buffer only grows, and is never cleared: its bytes are overwritten here.
      if (used + length > FPacked.size()) FPacked.resize(std::max(used + length, 2 * FPacked.size()));
      FStream.ReadBuffer(FPacked.data() + used, length);
      used += length;
      FOffsets[size_t(i) + 1] = used;
    }
    return true;
  }

  // The band holds whole packets, so a last packet that overshoots its fewer rows
  // still has a full packet of room.
  bool UnpackBand(uint8_t Encoding, int32_t Rows) {
    const int32_t packetRows = Encoding == vld::EncodingZlib ? 1 : FPacketRows;
    const int64_t packetBytes = FRowBytes * packetRows;
    const int32_t packets = int32_t(FOffsets.size()) - 1;
    std::atomic<bool> ok{true};
    const auto unpack = [&](int64_t I) {
      const size_t from = FOffsets[size_t(I)], to = FOffsets[size_t(I) + 1];
      uint8_t* target = FBand.data() + size_t(I) * size_t(packetBytes);
      bool done;
      if (Encoding == vld::EncodingZlib) {
        done = TRowInflater::OfThisThread().Unpack(FPacked.data() + from, uint32_t(to - from), target,
                                                   uint32_t(FRowBytes));
      } else {
        const int32_t k = std::min<int32_t>(packetRows, Rows - int32_t(I) * packetRows);
        const uint8_t* source = FPacked.data() + from;
        done = FDecoder.Decode(source, target, int32_t(to - from), int32_t(int64_t(k) * FBitmap.Width()),
                               int32_t(packetBytes));
      }
      if (!done) ok = false;
    };
    if (packets > 1)
      TesselThreadPool().ParallelFor(packets, unpack);
    else if (packets == 1)
      unpack(0);
    return ok;
  }

  TStream& FStream;
  TTesselBitmap& FBitmap;
  int64_t FRowBytes;
  int32_t FPacketRows;
  TRLEDecoder FDecoder;
  int32_t FBandRows = 1;
  std::vector<uint8_t> FBand;
  std::vector<uint8_t> FPacked;
  std::vector<size_t> FOffsets;
};

}  // namespace

bool ReadPixelRows(TStream& Stream, TTesselBitmap& Bitmap, uint8_t Encoding, uint8_t RowsPerPacket,
                   const TReaderRowProgress& Progress) {
  if (Bitmap.Empty()) return false;
  const int64_t rowBytes = int64_t(Bitmap.Width()) * Bitmap.Bpp();
  if (rowBytes <= 0 || RowsPerPacket == 0) return false;
  const int32_t n = std::min<int32_t>(RowsPerPacket, Bitmap.Height());
  if (Encoding != vld::EncodingZlib && rowBytes * n > MaxRowPacketBytes) return false;
  if (rowBytes > MaxRowPacketBytes) return false;
  if (Encoding > vld::EncodingZlib) return false;
  Bitmap.BeginUpdate();
  bool ok = false;
  try {
    ok = TRowReader(Stream, Bitmap, rowBytes, Encoding == vld::EncodingZlib ? 1 : n).Read(Encoding, Progress);
  } catch (const std::exception&) {
    ok = false;
  }
  Bitmap.EndUpdate();
  return ok;
}

bool ResetToDefault(TTesselBitmap& Bitmap) {
  constexpr uint16_t Full = 32768;
  constexpr uint16_t Flat = 16448;
  TColorRGBA16 fill{0, 0, 0, 0};
  switch (Bitmap.ColorFormat()) {
    case TTesselColorFormat::Gray8:
    case TTesselColorFormat::Gray16:
    case TTesselColorFormat::RGBA8:
    case TTesselColorFormat::RGBA16:
      break;
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::RGB16:
      fill = TColorRGBA16{Full, Full, Full, Full};
      break;
    case TTesselColorFormat::Impasto8:
    case TTesselColorFormat::Impasto16:
      // X and Y level, no depth: R carries X, G Y and B the depth.
      fill = TColorRGBA16{0, Flat, Flat, 0};
      break;
    default:
      return false;
  }
  const int32_t width = Bitmap.Width();
  const int32_t height = Bitmap.Height();
  const TTesselColorFormat format = Bitmap.ColorFormat();
  Bitmap.SetSize(0, 0, format);
  Bitmap.SetFillColor(fill);
  Bitmap.SetSize(width, height, format);
  return true;
}

}  // namespace velvorin
