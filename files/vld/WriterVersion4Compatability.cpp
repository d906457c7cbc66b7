/*
 * Puts a version-4 view in front of the version-5 writer's output. When Supported holds,
 * WriteHeader writes a version-4 header carrying the compatibility tag, and three extra processors
 * add block 0 and block 2 to the property list and block 4, the flattened document as planar
 * run-length coded rows, to the data list. Each extra processor checks Supported itself and writes
 * nothing when it is false, so a 16-bit document or a low-memory save gets the plain version-5
 * header and blocks. RegisterBlocks pushes the extras after the version-5 processors, so their
 * blocks come last in each list.
 */
#include "files/vld/WriterVersion4Compatability.h"

#include <cstring>
#include <vector>

#include "document/DocumentData.h"
#include "files/vld/Flatten.h"
#include "files/vld/RLE.h"
#include "files/vld/TypesVersion4.h"
#include "platform/Format.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

// Writes a fixed 12-byte record as block 0 only in the compatibility form; otherwise it writes
// nothing and returns true, which RunList counts as success.
class TWriterVersion4CompatabilityImageDataBlock : public TWriterVersion5BaseBlock {
 public:
  explicit TWriterVersion4CompatabilityImageDataBlock(TWriterVersion4Compatability* Writer)
      : TWriterVersion5BaseBlock(Writer), FCompat(Writer) {}
  bool Process() override {
    if (!FCompat->Supported()) return true;
    uint8_t data[12] = {1, 0, 0, 0, 0, 0, 0, 0, 2, 255, 255, 255};
    WriteBlock(0, data, sizeof data);
    return true;
  }

 private:
  // Holds the writer as the subclass type so that Supported can be called; FWriter holds the same
  // pointer as the base type.
  TWriterVersion4Compatability* FCompat;
};

// Writes block 2, a fixed 61-byte layer record named "Background", and adds one progress item;
// since properties run before data, that item is counted when WriteData sizes the progress bar.
class TWriterVersion4CompatabilityLayerDataBlock : public TWriterVersion5BaseBlock {
 public:
  explicit TWriterVersion4CompatabilityLayerDataBlock(TWriterVersion4Compatability* Writer)
      : TWriterVersion5BaseBlock(Writer), FCompat(Writer) {}
  bool Process() override {
    if (!FCompat->Supported()) return true;
    uint8_t data[61] = {};
    data[1] = 10;
    // The name is copied without a terminator; the zero-initialised array supplies the padding
    // after it.
    std::memcpy(&data[2], "Background", 10);
    data[54] = 255;
    data[55] = 255;
    data[57] = data[58] = data[59] = 255;
    WriteBlock(2, data, sizeof data);
    FWriter->AddProgressItem();
    return true;
  }

 private:
  TWriterVersion4Compatability* FCompat;
};

class TWriterVersion4CompatabilityNormalLayerBlock : public TWriterVersion5DataBaseBlock {
 public:
  explicit TWriterVersion4CompatabilityNormalLayerBlock(TWriterVersion4Compatability* Writer)
      : TWriterVersion5DataBaseBlock(Writer), FCompat(Writer) {}
  // Unlike the block's first form, a failure is reported: the save then fails and the
  // previous file stays.
  bool Process() override {
    if (!FCompat->Supported()) return true;
    // A full-size flattened copy of the document, which is why Supported refuses low-memory saves.
    const std::unique_ptr<TTesselBitmap> flat = FlattenDocument(*FWriter->Document());
    const TVersion5WriterProgressEvent progress = GetDataProgressEvent(*flat);
    TStream& out = Out();
    const int64_t start = out.Position();
    try {
      // Leaves 8 bytes for the descriptor that FinishBlock writes at start once the size is known;
      // FinishBlock subtracts sizeof(TVLDBlockDescription5), so the two sizes must agree.
      out.SetPosition(start + 8);
      TStreamHelper helper(out);
      helper.WriteInteger(0);
      helper.WriteInteger(0);
      helper.WriteInteger(flat->Height());
      helper.WriteInteger(flat->Width());
      WriteRows(*flat, helper, progress);
      FinishBlock(out, start, 4);
    } catch (const std::exception&) {
      // Cuts the stream back to start, so no partial block stays; false then makes RunList fail
      // the save.
      RewindStream(out, start);
      return false;
    }
    return true;
  }

 private:
  // Splits each row into four planes of width bytes each, one per channel in pixel order, with a
  // fourth plane of 255 when there are only 3 bytes per pixel, then run-length codes the planes
  // and writes a uint32 length and the bytes. Example: an RGB8 row of two pixels r0 g0 b0 r1 g1 b1
  // becomes r0 r1 g0 g1 b0 b1 255 255.
  static void WriteRows(TTesselBitmap& Bitmap, TStreamHelper& Out, const TVersion5WriterProgressEvent& Progress) {
    const int32_t width = Bitmap.Width();
    const int32_t bpp = Bitmap.Bpp();
    // The throw is a std::exception, so Process catches it and rewinds the block.
    if (Bitmap.ColorFormat() != TTesselColorFormat::RGB8 && Bitmap.ColorFormat() != TTesselColorFormat::RGBA8)
      throw std::logic_error(Format("Unsupported format to sort (%d)", int(Bitmap.ColorFormat())));
    std::vector<uint8_t> row(size_t(width) * bpp);
    std::vector<uint8_t> planes(size_t(width) * 4);
    // Twice the planar row, the room MaxPackedRow allows a packed row.
    std::vector<uint8_t> packed(size_t(width) * 8);
    const TRLEDecoder rle(8);
    for (int32_t y = 0; y < Bitmap.Height(); ++y) {
      TTesselBitmapHelper::ReadHorzLine(Bitmap, 0, y, width, row.data());
      for (int32_t x = 0; x < width; ++x) {
        for (int32_t k = 0; k < 4; ++k)
          planes[size_t(k) * width + x] = k < bpp ? row[size_t(x) * bpp + k] : uint8_t(255);
      }
      uint32_t length = 0;
      rle.Encode(planes.data(), packed.data(), uint32_t(planes.size()), length);
      Out.WriteCardinal(length);
      Out.Stream().WriteBuffer(packed.data(), length);
      if (Progress) Progress();
    }
  }

  TWriterVersion4Compatability* FCompat;
};

}  // namespace

// HasLowMemory is set by WriteDocument before the header and the blocks run, so every call during
// one save gives the same answer.
bool TWriterVersion4Compatability::Supported() const {
  return !HasLowMemory() && Document() && Document()->Mode() != TTesselColorMode::RGB16;
}

void TWriterVersion4Compatability::RegisterBlocks() {
  // The base list comes first so the version-5 blocks keep their order and the processors added
  // here run last.
  TWriterVersion5::RegisterBlocks();
  FPropertyProcessor.push_back(std::make_unique<TWriterVersion4CompatabilityImageDataBlock>(this));
  FPropertyProcessor.push_back(std::make_unique<TWriterVersion4CompatabilityLayerDataBlock>(this));
  FDataProcessor.push_back(std::make_unique<TWriterVersion4CompatabilityNormalLayerBlock>(this));
}

bool TWriterVersion4Compatability::WriteHeader() {
  if (!Supported()) return TWriterVersion5::WriteHeader();
  TWriterBaseOptions options = Options();
  // Dropping Image before any block runs makes the version-5 image property and image data blocks
  // skip themselves, as both check this option.
  options.Exclude(TWriterBaseOption::Image);
  SetOptions(options);
  if (!Document() || !Stream()) return false;
  TVLDFileHeader4 header;
  header.Height = uint32_t(Document()->Height());
  header.Width = uint32_t(Document()->Width());
  header.Dpi = uint32_t(Document()->Dpi());
  header.Mode = 2;
  header.Reserved = VLDCompatibilityTag;
  Stream()->WriteBuffer(&header, sizeof header);
  return true;
}

}  // namespace velvorin
