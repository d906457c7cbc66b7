#include "files/vld/WriterData.h"

#include <zlib.h>

#include <limits>
#include <memory>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/TypesVersion5.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// One deflate state per bitmap, reset for every row.
class TRowDeflater {
 public:
  TRowDeflater() {
    if (deflateInit(&FStream, Z_DEFAULT_COMPRESSION) != Z_OK) throw EWriteError("Cannot start compression");
  }
  ~TRowDeflater() { deflateEnd(&FStream); }
  TRowDeflater(const TRowDeflater&) = delete;
  TRowDeflater& operator=(const TRowDeflater&) = delete;

  uLong Bound(uLong RowBytes) { return deflateBound(&FStream, RowBytes); }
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

// Writes the rows; False when a packed row would be one the readers refuse (the
// caller then writes the bitmap raw).
bool WriteRows(TStream& Stream, TTesselBitmap& Source, uint8_t Encoding, const TVersion5WriterProgressEvent& Progress) {
  const uint32_t rowBytes = uint32_t(Source.Width()) * Source.Bpp();
  std::vector<uint8_t> row(rowBytes);
  std::vector<uint8_t> packed;
  std::unique_ptr<TRowDeflater> deflater;
  const TRLEDecoder rle(vld::RLEDepth(Source.ColorFormat()));
  if (Encoding == vld::EncodingRLE) packed.resize(size_t(rowBytes) * 2);
  if (Encoding == vld::EncodingZlib) {
    deflater = std::make_unique<TRowDeflater>();
    packed.resize(deflater->Bound(rowBytes));
  }
  const int64_t limit = TVersion5WriterData::MaxPackedRow(Encoding, rowBytes);
  TStreamHelper out(Stream);
  for (int32_t y = 0; y < Source.Height(); ++y) {
    TTesselBitmapHelper::ReadHorzLine(Source, 0, y, Source.Width(), row.data());
    if (Encoding == vld::EncodingRaw) {
      Stream.WriteBuffer(row.data(), rowBytes);
    } else {
      uint32_t length = 0;
      if (Encoding == vld::EncodingRLE)
        rle.Encode(row.data(), packed.data(), uint32_t(Source.Width()), length);
      else
        length = deflater->Pack(row.data(), rowBytes, packed.data(), uint32_t(packed.size()));
      if (int64_t(length) > limit) return false;
      out.WriteCardinal(length);
      Stream.WriteBuffer(packed.data(), length);
    }
    if (Progress) Progress();
  }
  return true;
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
