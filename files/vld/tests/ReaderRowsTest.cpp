// Pixel rows read a band of tile rows at a time: packets of several rows, bands that
// end inside a tile row, and packets that straddle band ends must all land row for
// row where the rows of the file say.
#include <gtest/gtest.h>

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

TEST_F(VLDTest, RowsOfEveryPacketSizeLandWhereTheFileSays) {
  struct TCase {
    int32_t Width, Height, RowsPerPacket;
    TTesselColorFormat Format;
  };
  const TCase cases[] = {{70, 130, 1, TTesselColorFormat::RGBA8}, {70, 130, 3, TTesselColorFormat::RGBA8},
                         {33, 200, 64, TTesselColorFormat::RGB8}, {129, 65, 5, TTesselColorFormat::Gray8},
                         {20, 70, 100, TTesselColorFormat::RGBA8}};
  for (const TCase& c : cases) {
    const int32_t bpp = ColorFormatBpp(c.Format);
    const Bytes raw = RawRows(c.Width, c.Height, bpp);
    for (const uint8_t encoding : {vld::EncodingRaw, vld::EncodingRLE}) {
      TMemoryStream stream(encoding == vld::EncodingRaw ? raw : PackRLE(raw, c.Width, c.Height, bpp, c.RowsPerPacket));
      TTesselBitmap bitmap;
      bitmap.SetSize(c.Width, c.Height, c.Format);
      int progress = 0;
      ASSERT_TRUE(ReadPixelRows(stream, bitmap, encoding, uint8_t(c.RowsPerPacket), [&] { ++progress; }))
          << c.Width << "x" << c.Height << " per " << c.RowsPerPacket << " encoding " << int(encoding);
      EXPECT_EQ(progress, c.Height);
      EXPECT_EQ(stream.Position(), stream.Size());
      Bytes back(raw.size());
      TTesselBitmapHelper::ReadRect(bitmap, 0, 0, c.Width, c.Height, back.data());
      EXPECT_EQ(back, raw) << c.Width << "x" << c.Height << " per " << c.RowsPerPacket << " encoding "
                           << int(encoding);
    }
  }
}

}  // namespace
}  // namespace velvorin::vld_testing
