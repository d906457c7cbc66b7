#include "files/vld/WriterData.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/TypesVersion5.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"
#include "tessel/BitmapHelper.h"
#include "tessel/ThreadPool.h"
#include "tessel/Tile.h"

namespace velvorin {

namespace {

// One deflate state per thread, reset for every row. The fastest level packs rows some
// three times faster than the default for about one percent more bytes; readers take
// every level alike.
class TRowDeflater {
 public:
  TRowDeflater() {
    if (deflateInit(&FStream, Z_BEST_SPEED) != Z_OK) throw EWriteError("Cannot start compression");
  }
  ~TRowDeflater() { deflateEnd(&FStream); }
  TRowDeflater(const TRowDeflater&) = delete;
  TRowDeflater& operator=(const TRowDeflater&) = delete;

  static uLong Bound(uLong RowBytes) { return compressBound(RowBytes) + 16; }
  // The packed size of one row into Out, which holds Bound bytes.
  uint32_t Pack(const uint8_t* Row, uint32_t RowBytes, uint8_t* Out, uint32_t OutBytes) {
    deflateReset(&FStream);
    FStream.next_in = const_cast<Bytef*>(Row);
    FStream.avail_in = RowBytes;
    FStream.next_out = Out;
    FStream.avail_out = OutBytes;
    if (deflate(&FStream, Z_FINISH) != Z_STREAM_END) throw EWriteError("Row compression failed");
    return OutBytes - FStream.avail_out;
  }
  static TRowDeflater& OfThisThread() {
    thread_local TRowDeflater deflater;
    return deflater;
  }

 private:
  z_stream FStream{};
};

struct TPixelHeader {
  uint32_t Owner;
  uint8_t Format;
  uint8_t Encoding;
  uint32_t DataSize;
  uint8_t RowsPerPacket;
};

void WriteHeader(TStream& Stream, const TPixelHeader& H) {
  TStreamHelper out(Stream);
  out.WriteCardinal(H.Owner);
  out.WriteByte(H.Format);
  out.WriteByte(H.Encoding);
  out.WriteCardinal(H.DataSize);
  out.WriteByte(H.RowsPerPacket);
}

// Rows are taken from the tiles a band at a time (each tile locked once per band, not
// once per row) and packed into slots of one buffer on the engine pool, as every row
// is a packet (or a zlib stream) of its own. Memory stays a band of rows.
class TRowWriter {
 public:
  TRowWriter(TTesselBitmap& Source, uint8_t Encoding)
      : FSource(Source), FEncoding(Encoding), FRowBytes(uint32_t(Source.Width()) * Source.Bpp()),
        FRle(vld::RLEDepth(Source.ColorFormat())),
        FLimit(TVersion5WriterData::MaxPackedRow(Encoding, FRowBytes)) {
    // A whole band of tiles, fewer rows when rows are very wide.
    constexpr int64_t BandBytes = int64_t(8) << 20;
    FBandRows = int32_t(std::clamp<int64_t>(BandBytes / std::max<int64_t>(FRowBytes, 1), 1, TesselTileSize));
    FBand.resize(size_t(FRowBytes) * size_t(FBandRows));
    if (Encoding == vld::EncodingRLE) FSlotBytes = 2 * size_t(FRowBytes);
    if (Encoding == vld::EncodingZlib) FSlotBytes = TRowDeflater::Bound(FRowBytes);
    FPacked.resize(FSlotBytes * size_t(FBandRows));
    FLengths.resize(size_t(FBandRows));
  }

  // False when a packed row would be one the readers refuse (the caller then writes
  // the bitmap raw).
  bool Write(TStream& Stream, const TVersion5WriterProgressEvent& Progress) {
    const int32_t height = FSource.Height(), width = FSource.Width();
    for (int32_t y = 0; y < height; y += FBandRows) {
      const int32_t k = std::min(FBandRows, height - y);
      TTesselBitmapHelper::ReadRect(FSource, 0, y, width, y + k, FBand.data());
      if (FEncoding == vld::EncodingRaw) {
        Stream.WriteBuffer(FBand.data(), size_t(FRowBytes) * size_t(k));
      } else {
        if (!PackBand(k)) return false;
        WritePacked(Stream, k);
      }
      if (Progress)
        for (int32_t i = 0; i < k; ++i) Progress();
    }
    return true;
  }

 private:
  bool PackBand(int32_t Rows) {
    const auto packRow = [this](int64_t I) {
      const uint8_t* row = FBand.data() + size_t(I) * FRowBytes;
      uint8_t* out = FPacked.data() + size_t(I) * FSlotBytes;
      if (FEncoding == vld::EncodingRLE)
        FRle.Encode(row, out, uint32_t(FSource.Width()), FLengths[size_t(I)]);
      else
        FLengths[size_t(I)] = TRowDeflater::OfThisThread().Pack(row, FRowBytes, out, uint32_t(FSlotBytes));
    };
    if (Rows > 1)
      TesselThreadPool().ParallelFor(Rows, packRow);
    else
      for (int32_t i = 0; i < Rows; ++i) packRow(i);
    for (int32_t i = 0; i < Rows; ++i)
      if (int64_t(FLengths[size_t(i)]) > FLimit) return false;
    return true;
  }

  // Each row as its uint32 length and its bytes, gathered into one write.
  void WritePacked(TStream& Stream, int32_t Rows) {
    FOut.clear();
    for (int32_t i = 0; i < Rows; ++i) {
      const uint32_t length = FLengths[size_t(i)];
      const uint8_t* bytes = FPacked.data() + size_t(i) * FSlotBytes;
      const uint8_t* prefix = reinterpret_cast<const uint8_t*>(&length);
      FOut.insert(FOut.end(), prefix, prefix + 4);
      FOut.insert(FOut.end(), bytes, bytes + length);
    }
    Stream.WriteBuffer(FOut.data(), FOut.size());
  }

  TTesselBitmap& FSource;
  uint8_t FEncoding;
  uint32_t FRowBytes;
  TRLEDecoder FRle;
  int64_t FLimit;
  int32_t FBandRows = 1;
  size_t FSlotBytes = 0;
  std::vector<uint8_t> FBand;
  std::vector<uint8_t> FPacked;
  std::vector<uint32_t> FLengths;
  std::vector<uint8_t> FOut;
};

bool WriteRows(TStream& Stream, TTesselBitmap& Source, uint8_t Encoding, const TVersion5WriterProgressEvent& Progress) {
  return TRowWriter(Source, Encoding).Write(Stream, Progress);
}

}  // namespace

int64_t TVersion5WriterData::MaxPackedRow(uint8_t Encoding, int64_t RowBytes) {
  // A packed row is always smaller than twice the raw row, except that a row of
  // one-byte pixels with no two neighbours alike packs to exactly twice.
  (void)Encoding;
  return 2 * RowBytes - 1;
}

void RewindStream(TStream& Stream, int64_t Start) {
  Stream.SetPosition(Start);
  TruncateStream(Stream, Start);
}

void FinishBlock(TStream& Stream, int64_t Start, uint32_t ID) {
  const int64_t end = Stream.Position();
  const int64_t size = end - Start - int64_t(sizeof(TVLDBlockDescription5));
  if (size < 0 || size > int64_t(std::numeric_limits<uint32_t>::max()))
    throw EWriteError(Format("Block %u of %lld bytes is too large", ID, static_cast<long long>(size)));
  const TVLDBlockDescription5 descriptor{ID, uint32_t(size)};
  Stream.SetPosition(Start);
  Stream.WriteBuffer(&descriptor, sizeof descriptor);
  Stream.SetPosition(end);
}

bool TVersion5WriterData::WritePixelData(TStream& Stream, uint32_t BlockID, uint32_t OwnerID, TTesselBitmap& Source,
                                         bool Compression, const TVersion5WriterProgressEvent& Progress) {
  Source.BeginUpdate();
  const int64_t start = Stream.Position();
  try {
    const int64_t dataSize = int64_t(Source.Width()) * Source.Height() * Source.Bpp();
    if (dataSize > int64_t(std::numeric_limits<uint32_t>::max()))
      throw EWriteError(Format("Bitmap of %lld bytes is too large", static_cast<long long>(dataSize)));
    TPixelHeader header{OwnerID, vld::DataFormatCode(Source.ColorFormat()), vld::EncodingRaw, uint32_t(dataSize), 1};
    if (Compression) header.Encoding = Is16BitFormat(Source.ColorFormat()) ? vld::EncodingZlib : vld::EncodingRLE;
    Stream.SetPosition(start + int64_t(sizeof(TVLDBlockDescription5)));
    WriteHeader(Stream, header);
    if (dataSize != 0 && !WriteRows(Stream, Source, header.Encoding, Progress)) {
      // Some row would not pack below the readers' limit: the whole bitmap goes raw.
      header.Encoding = vld::EncodingRaw;
      RewindStream(Stream, start + int64_t(sizeof(TVLDBlockDescription5)));
      WriteHeader(Stream, header);
      WriteRows(Stream, Source, header.Encoding, Progress);
    }
    FinishBlock(Stream, start, BlockID);
  } catch (const std::exception&) {
    RewindStream(Stream, start);
    Source.EndUpdate();
    return false;
  }
  Source.EndUpdate();
  return true;
}

}  // namespace velvorin
