#include "files/vld/ReaderRows.h"

#include <libdeflate.h>
#include <sys/mman.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/TypesVersion5.h"
#include "platform/Scope.h"
#include "tessel/ThreadPool.h"
#include "tessel/TileManager.h"
#include "tessel/Tile.h"

namespace velvorin {

namespace {

// One zlib stream a row, inflated by libdeflate: the whole row is at hand, so the
// one-call decompressor does what a streaming inflate does at a fraction of its cost.
class TRowInflater {
 public:
  TRowInflater() : FDecompressor(libdeflate_alloc_decompressor()) {}
  ~TRowInflater() {
    if (FDecompressor) libdeflate_free_decompressor(FDecompressor);
  }
  TRowInflater(const TRowInflater&) = delete;
  TRowInflater& operator=(const TRowInflater&) = delete;

  // True when Packed starts with one complete zlib stream of exactly RowBytes bytes
  // (bytes after the stream's end are not read).
  bool Unpack(const uint8_t* Packed, uint32_t PackedBytes, uint8_t* Row, uint32_t RowBytes) {
    if (!FDecompressor) return false;
    size_t in = 0, out = 0;
    return libdeflate_zlib_decompress_ex(FDecompressor, Packed, PackedBytes, Row, RowBytes, &in, &out) ==
               LIBDEFLATE_SUCCESS &&
           out == RowBytes;
  }

  static TRowInflater& OfThisThread() {
    thread_local TRowInflater inflater;
    return inflater;
  }

 private:
  libdeflate_decompressor* FDecompressor;
};

// Memory for one packet's rows on a pool thread. Packets of up to a megabyte (rows of
// every ordinary width) use memory the thread keeps, so it is mapped once, not for
// every layer; larger ones get memory of their own for the time of the task.
class TPacketRows {
 public:
  explicit TPacketRows(size_t Bytes) {
    constexpr size_t Kept = size_t(1) << 20;
    thread_local std::unique_ptr<uint8_t[]> kept = std::make_unique_for_overwrite<uint8_t[]>(Kept);
    if (Bytes <= Kept) {
      FRows = kept.get();
    } else {
      FOwn = std::make_unique_for_overwrite<uint8_t[]>(Bytes);
      FRows = FOwn.get();
    }
  }
  uint8_t* Rows() const { return FRows; }

 private:
  std::unique_ptr<uint8_t[]> FOwn;
  uint8_t* FRows;
};

// Chunk memory kept from one read for the next: fresh memory is mapped page by page
// when first written, which costs more than reading the bytes into it. Two chunks of
// RowChunkBytes or less are kept at most (a read fills one while the other decodes).
class TChunkMemory {
 public:
  struct TFree {
    void operator()(uint8_t* Memory) const { std::free(Memory); }
  };
  struct TChunk {
    std::unique_ptr<uint8_t, TFree> Memory;
    size_t Bytes = 0;
  };

  static TChunk Take(size_t Bytes) {
    TChunkMemory& kept = Instance();
    {
      std::lock_guard lock(kept.FLock);
      for (TChunk& chunk : kept.FChunks)
        if (chunk.Bytes >= Bytes) return std::exchange(chunk, TChunk{});
    }
    return Allocate(Bytes);
  }
  static void GiveBack(TChunk Chunk) {
    if (!Chunk.Memory || Chunk.Bytes > size_t(RowChunkBytes)) return;
    TChunkMemory& kept = Instance();
    std::lock_guard lock(kept.FLock);
    TChunk* smallest = &kept.FChunks[0];
    for (TChunk& chunk : kept.FChunks)
      if (chunk.Bytes < smallest->Bytes) smallest = &chunk;
    if (smallest->Bytes < Chunk.Bytes) *smallest = std::move(Chunk);
  }

 private:
  // In whole large pages, which the system is asked to map as such: a chunk then takes
  // a few page faults instead of thousands, and finding its packets, one length after
  // the other across the chunk, misses the address cache far less.
  static TChunk Allocate(size_t Bytes) {
    constexpr size_t LargePage = size_t(2) << 20;
    const size_t size = (Bytes + LargePage - 1) / LargePage * LargePage;
    auto* memory = static_cast<uint8_t*>(std::aligned_alloc(LargePage, size));
    if (!memory) throw std::bad_alloc();
    madvise(memory, size, MADV_HUGEPAGE);
    return TChunk{std::unique_ptr<uint8_t, TFree>(memory), Bytes};
  }

  static TChunkMemory& Instance() {
    static TChunkMemory kept;
    return kept;
  }
  std::mutex FLock;
  TChunk FChunks[2];
};

// Bytes copied with stores that pass the cache by, where Dest and Bytes allow: the
// tiles of a large layer would only push out of the cache what is still to decode, and
// their memory is not read first to be overwritten.
inline void CopyPastCache(uint8_t* Dest, const uint8_t* Source, size_t Bytes) {
#if defined(__x86_64__)
  if (reinterpret_cast<uintptr_t>(Dest) % 16 == 0 && Bytes % 16 == 0) {
    for (size_t i = 0; i < Bytes; i += 16)
      _mm_stream_si128(reinterpret_cast<__m128i*>(Dest + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(Source + i)));
    return;
  }
#endif
  std::memcpy(Dest, Source, Bytes);
}

// The tiles of one tile row, each taken to be written whole (not filled first) and
// given back when the holder goes. PastCache writes them with stores that pass the
// cache by, made visible before the tiles are given back.
class TTileRowHold {
 public:
  TTileRowHold(TTesselTileManager& Manager, int32_t Y, bool PastCache) : FManager(Manager), FPastCache(PastCache) {
    FTiles.reserve(size_t(Manager.NrTileCols()));
    try {
      for (int32_t x = 0; x < Manager.Width(); x += TesselTileSize)
        FTiles.push_back(Manager.GetTileToOverwrite(Manager.GetTileNum(x, Y)));
    } catch (...) {
      Release();
      throw;
    }
  }
  ~TTileRowHold() { Release(); }
  TTileRowHold(const TTileRowHold&) = delete;
  TTileRowHold& operator=(const TTileRowHold&) = delete;

  // Row R of the tile row (0 = its top) from a whole bitmap row.
  void Put(int32_t R, const uint8_t* Row) const {
    for (size_t col = 0; col < FTiles.size(); ++col) {
      TTesselTile* tile = FTiles[col];
      if (!tile) continue;
      const size_t bytes = size_t(tile->Width) * size_t(tile->Bpp);
      uint8_t* dest = static_cast<uint8_t*>(tile->Data) + size_t(R) * bytes;
      const uint8_t* source = Row + col * TesselTileSize * tile->Bpp;
      if (FPastCache)
        CopyPastCache(dest, source, bytes);
      else
        std::memcpy(dest, source, bytes);
    }
  }

 private:
  void Release() {
#if defined(__x86_64__)
    if (FPastCache) _mm_sfence();
#endif
    for (TTesselTile* tile : FTiles) FManager.ReleaseTile(tile);
  }

  TTesselTileManager& FManager;
  bool FPastCache;
  std::vector<TTesselTile*> FTiles;
};

// Reads a bitmap's encoded rows in chunks of packed bytes (RowChunkBytes, some
// megabytes): the packets of a chunk are found, and every tile row whose packets it
// holds is decoded on the engine pool in one loop, each task decoding its rows packet
// by packet into memory of its own and copying them straight into the tile row's
// tiles, which are written whole. The same loop reads the next chunk meanwhile, so the
// pool is woken once a chunk and reading waits for no decoding. Packets of raw rows
// have no length field; the others carry their uint32 length.
class TPacketReader {
 public:
  // Bitmaps of this size or more, larger than a processor's share of the last cache,
  // are written past the cache.
  static constexpr int64_t PastCacheBytes = int64_t(16) << 20;

  TPacketReader(TStream& Stream, TTesselBitmap& Bitmap, uint8_t Encoding, int32_t PacketRows, int64_t ChunkBytes)
      : FStream(Stream),
        FBitmap(Bitmap),
        FManager(*Bitmap.TileManager()),
        FChunkBytes(std::max<int64_t>(ChunkBytes, 1)),
        FEncoding(Encoding),
        FRowBytes(int64_t(Bitmap.Width()) * Bitmap.Bpp()),
        FPacketRows(PacketRows),
        FDecoder(vld::RLEDepth(Bitmap.ColorFormat())) {
    // Twice the raw packet is what one-byte pixels without repeats pack to; zlib adds a
    // few bytes to rows it cannot shrink, which tiny rows feel most.
    FLimit = Encoding == vld::EncodingZlib ? 2 * FRowBytes + 64 : 2 * FRowBytes * PacketRows;
    FPacketCount = (Bitmap.Height() + PacketRows - 1) / PacketRows;
    FPastCache = FRowBytes * Bitmap.Height() >= PastCacheBytes;
  }
  ~TPacketReader() {
    TChunkMemory::GiveBack(std::move(FChunk));
    TChunkMemory::GiveBack(std::move(FSpare));
  }
  TPacketReader(const TPacketReader&) = delete;
  TPacketReader& operator=(const TPacketReader&) = delete;

  bool Read(const TReaderRowProgress& Progress) {
    const int64_t start = FStream.Position();
    const int32_t tileRows = (FBitmap.Height() + TesselTileSize - 1) / TesselTileSize;
    for (int32_t done = 0; done < tileRows;) {
      const int32_t ready = ReadyTileRows();
      if (ready == done) {
        if (!More()) return false;
        continue;
      }
      if (!DecodeTileRowsReadingOn(done, ready, ready < tileRows)) return false;
      const int32_t rows = std::min(FBitmap.Height(), ready * TesselTileSize) - done * TesselTileSize;
      if (Progress)
        for (int32_t i = 0; i < rows; ++i) Progress();
      done = ready;
    }
    // What was read ahead of the last packet belongs to the caller.
    FStream.SetPosition(start + FConsumed + int64_t(FParsed));
    return true;
  }

 private:
  struct TPacket {
    size_t Offset;  // of its bytes in the chunk, after the length field
    uint32_t Length;
  };

  int64_t PacketOfRow(int32_t Y) const { return Y / FPacketRows; }
  int32_t FirstRow(int64_t Packet) const { return int32_t(Packet * FPacketRows); }
  int32_t RowsOf(int64_t Packet) const { return std::min(FPacketRows, FBitmap.Height() - FirstRow(Packet)); }
  int64_t Found() const { return FFirstPacket + int64_t(FPackets.size()); }

  // Tile rows all of whose packets are in the chunk.
  int32_t ReadyTileRows() const {
    const int32_t rows = Found() >= FPacketCount ? FBitmap.Height() : FirstRow(Found());
    return rows == FBitmap.Height() ? (rows + TesselTileSize - 1) / TesselTileSize : rows / TesselTileSize;
  }

  // Reads on into the chunk and finds the packets it completes; False when the data
  // ends inside a packet or a packet is longer than its limit.
  bool More() {
    const int64_t left = FStream.Remaining();  // -1: not known
    if (left == 0) return false;
    if (FHave == FFill) Grow(left);
    const size_t got = ReadInto(FChunk.Memory.get() + FHave, FFill - FHave);
    if (got == 0) return false;
    FHave += got;
    return FindPackets();
  }

  // Up to Room bytes, no more than the data holds.
  size_t ReadInto(uint8_t* At, size_t Room) {
    const int64_t left = FStream.Remaining();
    if (left >= 0) Room = size_t(std::min<int64_t>(int64_t(Room), left));
    return Room ? FStream.Read(At, Room) : 0;
  }

  // A first chunk of a few tile rows' raw bytes (decoding starts after that much is
  // read), or what is Left of the data when that is less; twice as much when a tile
  // row's packets do not fit.
  void Grow(int64_t Left) {
    FFill = FFill ? 2 * FFill : size_t(std::min(FChunkBytes, FirstChunkTileRows * TesselTileSize * FRowBytes));
    if (Left > 0) FFill = size_t(std::min<int64_t>(int64_t(FFill), int64_t(FHave) + Left));
    if (FFill <= FChunk.Bytes) return;
    TChunkMemory::TChunk chunk = TChunkMemory::Take(FFill);
    if (FHave) std::memcpy(chunk.Memory.get(), FChunk.Memory.get(), FHave);
    TChunkMemory::GiveBack(std::exchange(FChunk, std::move(chunk)));
  }

  // The next chunk: twice this one up to FChunkBytes (more only where a tile row
  // needed it), and no more than the Kept bytes and the rest of the data.
  size_t NextFill(size_t Kept) const {
    size_t fill = std::max(FFill, std::min(2 * FFill, size_t(FChunkBytes)));
    const int64_t left = FStream.Remaining();
    if (left >= 0) fill = size_t(std::min<int64_t>(int64_t(fill), int64_t(Kept) + left));
    return std::max(fill, Kept);
  }

  // Where the chunk's bytes for packet First on start (its length field included).
  size_t OffsetOf(int64_t First) const {
    const size_t i = size_t(First - FFirstPacket);
    return i < FPackets.size() ? FPackets[i].Offset - (FEncoding == vld::EncodingRaw ? 0 : 4) : FParsed;
  }

  // Tile rows [First, Last) decoded on the pool. With ReadOn the loop also reads the
  // data that follows into a second chunk meanwhile, after the bytes from the first
  // packet the later tile rows need; that chunk then takes the place of this one.
  bool DecodeTileRowsReadingOn(int32_t First, int32_t Last, bool ReadOn) {
    ReadOn = ReadOn && FStream.Remaining() != 0;
    const int64_t next = PacketOfRow(std::min(FBitmap.Height() - 1, Last * TesselTileSize));
    const size_t keep = ReadOn ? OffsetOf(next) : 0;
    const size_t fill = ReadOn ? NextFill(FHave - keep) : 0;
    size_t got = 0;
    if (ReadOn && FSpare.Bytes < fill) TChunkMemory::GiveBack(std::exchange(FSpare, TChunkMemory::Take(fill)));
    std::atomic<bool> ok{true};
    const int32_t tasks = Last - First + (ReadOn ? 1 : 0);
    // The read comes first, so it starts at once.
    const auto task = [&](int64_t I) {
      if (ReadOn && I == 0) {
        std::memcpy(FSpare.Memory.get(), FChunk.Memory.get() + keep, FHave - keep);
        got = ReadInto(FSpare.Memory.get() + (FHave - keep), fill - (FHave - keep));
        return;
      }
      const int32_t tileRow = First + int32_t(I) - (ReadOn ? 1 : 0);
      if (ok.load(std::memory_order_relaxed) && !DecodeTileRow(tileRow)) ok = false;
    };
    if (tasks > 1)
      TesselThreadPool().ParallelFor(tasks, task);
    else
      task(0);
    if (!ok) return false;
    if (!ReadOn) return true;
    // Packets before next are done with: their bytes left the chunk.
    const size_t drop = size_t(std::min<int64_t>(next - FFirstPacket, int64_t(FPackets.size())));
    FPackets.erase(FPackets.begin(), FPackets.begin() + ptrdiff_t(drop));
    for (TPacket& p : FPackets) p.Offset -= keep;
    FFirstPacket += int64_t(drop);
    FConsumed += int64_t(keep);
    FParsed -= keep;
    FHave = FHave - keep + got;
    FFill = fill;
    std::swap(FChunk, FSpare);
    return FindPackets();
  }

  bool FindPackets() {
    while (Found() < FPacketCount) {
      const bool raw = FEncoding == vld::EncodingRaw;
      const size_t header = raw ? 0 : 4;
      if (FParsed + header > FHave) return true;
      uint32_t length;
      if (raw) {
        length = uint32_t(int64_t(RowsOf(Found())) * FRowBytes);
      } else {
        std::memcpy(&length, FChunk.Memory.get() + FParsed, 4);
        if (int64_t(length) > FLimit) return false;
      }
      if (FParsed + header + length > FHave) return true;
      FPackets.push_back(TPacket{FParsed + header, length});
      FParsed += header + length;
    }
    return true;
  }

  bool DecodeTileRow(int32_t TileRow) {
    const int32_t y0 = TileRow * TesselTileSize, y1 = std::min(FBitmap.Height(), y0 + TesselTileSize);
    const TTileRowHold tiles(FManager, y0, FPastCache);
    // Room past the rows for the stores the run-length decoder may make beyond a
    // packet's last pixel.
    const TPacketRows memory(size_t(FPacketRows) * size_t(FRowBytes) + 64);
    uint8_t* rows = memory.Rows();
    for (int64_t p = PacketOfRow(y0); p <= PacketOfRow(y1 - 1); ++p) {
      if (!DecodePacket(p, rows)) return false;
      const int32_t first = FirstRow(p);
      for (int32_t y = std::max(y0, first); y < std::min(y1, first + RowsOf(p)); ++y)
        tiles.Put(y - y0, rows + size_t(y - first) * size_t(FRowBytes));
    }
    return true;
  }

  bool DecodePacket(int64_t Packet, uint8_t* Rows) const {
    const TPacket& p = FPackets[size_t(Packet - FFirstPacket)];
    const uint8_t* packed = FChunk.Memory.get() + p.Offset;
    const int32_t k = RowsOf(Packet);
    switch (FEncoding) {
      case vld::EncodingRaw:
        std::memcpy(Rows, packed, size_t(k) * size_t(FRowBytes));
        return true;
      case vld::EncodingZlib:
        return TRowInflater::OfThisThread().Unpack(packed, p.Length, Rows, uint32_t(FRowBytes));
      default:
        // A full packet of room: a last packet of fewer rows may still overshoot them.
        return FDecoder.Decode(packed, Rows, int32_t(p.Length), int32_t(int64_t(k) * FBitmap.Width()),
                               int32_t(FPacketRows * FRowBytes));
    }
  }

  TStream& FStream;
  TTesselBitmap& FBitmap;
  TTesselTileManager& FManager;
  int64_t FChunkBytes;
  uint8_t FEncoding;
  int64_t FRowBytes;
  int32_t FPacketRows;
  TRLEDecoder FDecoder;
  int64_t FLimit = 0;
  int64_t FPacketCount = 0;
  bool FPastCache = false;
  TChunkMemory::TChunk FChunk, FSpare;  // the chunk decoded, the one read meanwhile
  size_t FFill = 0;                     // the bytes the chunk is read up to (its memory may hold more)
  size_t FHave = 0, FParsed = 0;
  std::vector<TPacket> FPackets;  // found in the chunk, from packet FFirstPacket on
  int64_t FFirstPacket = 0;
  int64_t FConsumed = 0;  // bytes of the packets dropped from the chunk
};

}  // namespace

bool ReadPixelRows(TStream& Stream, TTesselBitmap& Bitmap, uint8_t Encoding, uint8_t RowsPerPacket,
                   const TReaderRowProgress& Progress, int64_t ChunkBytes) {
  if (Bitmap.Empty() || !Bitmap.TileManager()) return false;
  const int64_t rowBytes = int64_t(Bitmap.Width()) * Bitmap.Bpp();
  if (rowBytes <= 0 || RowsPerPacket == 0) return false;
  const int32_t n = std::min<int32_t>(RowsPerPacket, Bitmap.Height());
  if (Encoding != vld::EncodingZlib && rowBytes * n > MaxRowPacketBytes) return false;
  if (rowBytes > MaxRowPacketBytes) return false;
  if (Encoding > vld::EncodingZlib) return false;
  TUpdateScope update(Bitmap);
  bool ok = false;
  try {
    ok = TPacketReader(Stream, Bitmap, Encoding, Encoding == vld::EncodingZlib ? 1 : n, ChunkBytes).Read(Progress);
  } catch (const std::exception&) {
    ok = false;
  }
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
