#include "files/vld/ReaderRows.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/TypesVersion5.h"
#include "tessel/BitmapHelper.h"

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

 private:
  z_stream FStream{};
  bool FReady = false;
};

bool ReadRaw(TStream& Stream, TTesselBitmap& Bitmap, int64_t RowBytes, int32_t N, const TReaderRowProgress& Progress) {
  const int32_t width = Bitmap.Width();
  std::vector<uint8_t> buffer(size_t(RowBytes) * size_t(N));
  for (int32_t y = 0; y < Bitmap.Height(); y += N) {
    const int32_t k = std::min(N, Bitmap.Height() - y);
    Stream.ReadBuffer(buffer.data(), size_t(RowBytes) * size_t(k));
    TTesselBitmapHelper::WriteRect(Bitmap, 0, y, width, y + k, buffer.data());
    if (Progress)
      for (int32_t i = 0; i < k; ++i) Progress();
  }
  return true;
}

// The uint32 packed length, within its limit and the bytes left.
bool ReadPackedLength(TStream& Stream, int64_t Limit, uint32_t& Length) {
  Length = TStreamHelper(Stream).ReadCardinal();
  const int64_t rest = Stream.Remaining();
  return int64_t(Length) <= Limit && (rest < 0 || int64_t(Length) <= rest);
}

bool ReadRLE(TStream& Stream, TTesselBitmap& Bitmap, int64_t RowBytes, int32_t N, const TReaderRowProgress& Progress) {
  const TRLEDecoder decoder(vld::RLEDepth(Bitmap.ColorFormat()));
  const int32_t width = Bitmap.Width();
  const int64_t packetBytes = RowBytes * N;
  // Twice the raw packet is what one-byte pixels without repeats pack to.
  const int64_t limit = 2 * packetBytes;
  std::vector<uint8_t> packed;
  std::vector<uint8_t> rows(static_cast<size_t>(packetBytes));
  for (int32_t y = 0; y < Bitmap.Height(); y += N) {
    const int32_t k = std::min(N, Bitmap.Height() - y);
    uint32_t length;
    if (!ReadPackedLength(Stream, limit, length)) return false;
    packed.resize(length);
    Stream.ReadBuffer(packed.data(), length);
    const uint8_t* source = packed.data();
    if (!decoder.Decode(source, rows.data(), int32_t(length), int32_t(int64_t(k) * width), int32_t(packetBytes)))
      return false;
    TTesselBitmapHelper::WriteRect(Bitmap, 0, y, width, y + k, rows.data());
    if (Progress)
      for (int32_t i = 0; i < k; ++i) Progress();
  }
  return true;
}

bool ReadZlib(TStream& Stream, TTesselBitmap& Bitmap, int64_t RowBytes, const TReaderRowProgress& Progress) {
  TRowInflater inflater;
  // zlib adds a few bytes to rows it cannot shrink, which tiny rows feel most.
  const int64_t limit = 2 * RowBytes + 64;
  std::vector<uint8_t> packed;
  std::vector<uint8_t> row(static_cast<size_t>(RowBytes));
  for (int32_t y = 0; y < Bitmap.Height(); ++y) {
    uint32_t length;
    if (!ReadPackedLength(Stream, limit, length)) return false;
    packed.resize(length);
    Stream.ReadBuffer(packed.data(), length);
    if (!inflater.Unpack(packed.data(), length, row.data(), uint32_t(RowBytes))) return false;
    TTesselBitmapHelper::WriteHorzLine(Bitmap, 0, y, Bitmap.Width(), row.data());
    if (Progress) Progress();
  }
  return true;
}

}  // namespace

bool ReadPixelRows(TStream& Stream, TTesselBitmap& Bitmap, uint8_t Encoding, uint8_t RowsPerPacket,
                   const TReaderRowProgress& Progress) {
  if (Bitmap.Empty()) return false;
  const int64_t rowBytes = int64_t(Bitmap.Width()) * Bitmap.Bpp();
  if (rowBytes <= 0 || RowsPerPacket == 0) return false;
  const int32_t n = std::min<int32_t>(RowsPerPacket, Bitmap.Height());
  if (Encoding != vld::EncodingZlib && rowBytes * n > MaxRowPacketBytes) return false;
  if (rowBytes > MaxRowPacketBytes) return false;
  Bitmap.BeginUpdate();
  bool ok = false;
  try {
    switch (Encoding) {
      case vld::EncodingRaw:
        ok = ReadRaw(Stream, Bitmap, rowBytes, n, Progress);
        break;
      case vld::EncodingRLE:
        ok = ReadRLE(Stream, Bitmap, rowBytes, n, Progress);
        break;
      case vld::EncodingZlib:
        ok = ReadZlib(Stream, Bitmap, rowBytes, Progress);
        break;
      default:
        ok = false;
    }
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
