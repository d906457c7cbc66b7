// Pixel rows are read in chunks and decoded a tile row at a time: packets of several
// rows, packets that straddle tile rows, wide rows and every encoding must all land row
// for row where the rows of the file say, and reading stops right after the last packet.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <vector>

#include "files/vld/RLE.h"
#include "files/vld/ReaderRows.h"
#include "files/vld/TypesVersion5.h"
#include "files/vld/tests/VLDTestSupport.h"
#include "tessel/BitmapHelper.h"

namespace velvorin::vld_testing {
namespace {

using Bytes = std::vector<uint8_t>;

// A gradient a position alone decides, so every misplaced row shows.
uint8_t Expected(int32_t X, int32_t Y, int32_t K) { return uint8_t(X * 7 + Y * 13 + K * 61); }

Bytes RawRows(int32_t Width, int32_t Height, int32_t Bpp) {
  Bytes rows(size_t(Width) * Height * Bpp);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      for (int32_t k = 0; k < Bpp; ++k) rows[(size_t(y) * Width + x) * Bpp + k] = Expected(x / 3, y, k);
  return rows;
}

// Packets of RowsPerPacket rows, each its uint32 length and its run-length bytes.
Bytes PackRLE(const Bytes& Raw, int32_t Width, int32_t Height, int32_t Bpp, int32_t RowsPerPacket) {
  const TRLEDecoder rle(uint32_t(Bpp * 8));
  Bytes file;
  for (int32_t y = 0; y < Height; y += RowsPerPacket) {
    const int32_t k = std::min(RowsPerPacket, Height - y);
    Bytes packed(size_t(k) * Width * (Bpp + 1));
    uint32_t length = 0;
    rle.Encode(&Raw[size_t(y) * Width * Bpp], packed.data(), uint32_t(k * Width), length);
    const auto* prefix = reinterpret_cast<const uint8_t*>(&length);
    file.insert(file.end(), prefix, prefix + 4);
    file.insert(file.end(), packed.begin(), packed.begin() + length);
  }
  return file;
}

// One zlib stream a row, each its uint32 length and its bytes.
Bytes PackZlib(const Bytes& Raw, int32_t Width, int32_t Height, int32_t Bpp) {
  Bytes file;
  const uLong rowBytes = uLong(Width) * Bpp;
  for (int32_t y = 0; y < Height; ++y) {
    Bytes packed(compressBound(rowBytes));
    uLongf length = packed.size();
    compress2(packed.data(), &length, &Raw[size_t(y) * rowBytes], rowBytes, 1);
    const uint32_t length32 = uint32_t(length);
    const auto* prefix = reinterpret_cast<const uint8_t*>(&length32);
    file.insert(file.end(), prefix, prefix + 4);
    file.insert(file.end(), packed.begin(), packed.begin() + ptrdiff_t(length));
  }
  return file;
}

TEST_F(VLDTest, RowsOfEveryPacketSizeLandWhereTheFileSays) {
  struct TCase {
    int32_t Width, Height, RowsPerPacket;
    TTesselColorFormat Format;
  };
  const TCase cases[] = {{70, 130, 1, TTesselColorFormat::RGBA8},  {70, 130, 3, TTesselColorFormat::RGBA8},
                         {33, 200, 64, TTesselColorFormat::RGB8},  {129, 65, 5, TTesselColorFormat::Gray8},
                         {20, 70, 100, TTesselColorFormat::RGBA8}, {300, 150, 1, TTesselColorFormat::RGBA8},
                         {70, 130, 1, TTesselColorFormat::RGBA16}, {90, 66, 1, TTesselColorFormat::Gray16}};
  // Bytes of the next block behind the rows: reading stops right after the last packet.
  const Bytes next = {1, 2, 3, 4, 5, 6, 7};
  for (const TCase& c : cases) {
    const int32_t bpp = ColorFormatBpp(c.Format);
    const Bytes raw = RawRows(c.Width, c.Height, bpp);
    const bool deep = Is16BitFormat(c.Format);
    for (const uint8_t encoding : {vld::EncodingRaw, deep ? vld::EncodingZlib : vld::EncodingRLE}) {
      Bytes file = encoding == vld::EncodingRaw   ? raw
                   : encoding == vld::EncodingRLE ? PackRLE(raw, c.Width, c.Height, bpp, c.RowsPerPacket)
                                                  : PackZlib(raw, c.Width, c.Height, bpp);
      const int64_t rows = int64_t(file.size());
      file.insert(file.end(), next.begin(), next.end());
      // One chunk for all the rows, and chunks that end inside packets and grow.
      for (const int64_t chunk : {RowChunkBytes, int64_t(1000)}) {
        TMemoryStream stream(file);
        TTesselBitmap bitmap;
        bitmap.SetSize(c.Width, c.Height, c.Format);
        int progress = 0;
        ASSERT_TRUE(ReadPixelRows(
            stream, bitmap, encoding, uint8_t(c.RowsPerPacket), [&] { ++progress; }, chunk))
            << c.Width << "x" << c.Height << " per " << c.RowsPerPacket << " encoding " << int(encoding);
        EXPECT_EQ(progress, c.Height);
        EXPECT_EQ(stream.Position(), rows);
        Bytes back(raw.size());
        TTesselBitmapHelper::ReadRect(bitmap, 0, 0, c.Width, c.Height, back.data());
        EXPECT_EQ(back, raw) << c.Width << "x" << c.Height << " per " << c.RowsPerPacket << " encoding "
                             << int(encoding) << " chunk " << chunk;
      }
    }
  }
}

// A layer too large for the cache has its tiles written past it: every row still lands
// where the file says, in the tiles whose rows allow such stores and in the narrow last
// column of tiles whose rows do not (51 pixels of four bytes). Cut anywhere, while a
// later chunk is read as an earlier one decodes, it is refused.
TEST_F(VLDTest, RowsOfALargeLayerLandWhereTheFileSaysOrAreRefusedWhenCut) {
  const int32_t width = 2099, height = 2000, bpp = 4;
  const Bytes raw = RawRows(width, height, bpp);
  const Bytes file = PackRLE(raw, width, height, bpp, 1);
  {
    TMemoryStream stream(file);
    TTesselBitmap bitmap;
    bitmap.SetSize(width, height, TTesselColorFormat::RGBA8);
    ASSERT_TRUE(ReadPixelRows(stream, bitmap, vld::EncodingRLE, 1, {}));
    EXPECT_EQ(stream.Position(), int64_t(file.size()));
    Bytes back(raw.size());
    TTesselBitmapHelper::ReadRect(bitmap, 0, 0, width, height, back.data());
    EXPECT_TRUE(back == raw);
  }
  for (const size_t cut : {size_t(100), file.size() / 3, file.size() * 7 / 10, file.size() - 1}) {
    TMemoryStream stream(Bytes(file.begin(), file.begin() + ptrdiff_t(cut)));
    TTesselBitmap bitmap;
    bitmap.SetSize(width, height, TTesselColorFormat::RGBA8);
    EXPECT_FALSE(ReadPixelRows(stream, bitmap, vld::EncodingRLE, 1, {})) << "cut at " << cut;
  }
}

// Rows cut short, a packet longer than its limit and one that decodes to too little are
// refused, whatever the chunks are.
TEST_F(VLDTest, DamagedRowsAreRefused) {
  const int32_t width = 100, height = 80;
  const Bytes raw = RawRows(width, height, 4);
  const Bytes rle = PackRLE(raw, width, height, 4, 1);
  Bytes tooLong = rle;
  const uint32_t huge = 2 * width * 4 + 1;
  std::memcpy(tooLong.data(), &huge, 4);
  Bytes tooShort = rle;
  const uint32_t one = 1;  // the first row's packet now holds a single header byte
  std::memcpy(tooShort.data(), &one, 4);
  const struct {
    const char* Name;
    Bytes File;
  } cases[] = {{"cut", Bytes(rle.begin(), rle.end() - 10)}, {"too long", tooLong}, {"too short", tooShort}};
  for (const auto& c : cases)
    for (const int64_t chunk : {RowChunkBytes, int64_t(700)}) {
      TMemoryStream stream(c.File);
      TTesselBitmap bitmap;
      bitmap.SetSize(width, height, TTesselColorFormat::RGBA8);
      EXPECT_FALSE(ReadPixelRows(stream, bitmap, vld::EncodingRLE, 1, {}, chunk)) << c.Name << " chunk " << chunk;
    }
}

}  // namespace
}  // namespace velvorin::vld_testing
