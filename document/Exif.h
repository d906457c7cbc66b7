#pragma once
// The Exif metadata written with a document. Tags read from a file (camera, date of
// capture) survive; the writer renews software, date and resolution before saving.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <exiv2/exif.hpp>

#include "services/Log.h"
#include "tessel/Document.h"

namespace velvorin {

class TExif {
 public:
  // Empty data with Software, Orientation top-left (1) and colour space sRGB (1).
  TExif(TTesselDocument* Document, const std::string& ASoftware);

  // Before writing: Software (when given), DateTime now, the capture dates when
  // absent or unreadable, resolution from the document's DPI in inches.
  void Update(const std::string& ASoftware);

  Exiv2::ExifData& Data() { return FData; }
  const Exiv2::ExifData& Data() const { return FData; }
  // The tag's text, empty when absent ("Exif.Image.Software").
  std::string Tag(const std::string& Key) const;
  std::string Software() const { return Tag("Exif.Image.Software"); }

  // Replaces the data with a binary Exif block (TIFF structure). False, data
  // unchanged, for a block that cannot be read.
  bool LoadFromBlock(const uint8_t* Block, size_t Size);
  // The data as a binary Exif block (little-endian TIFF structure).
  std::vector<uint8_t> SaveToBlock() const;

 private:
  using Log = TLog<TExif>;
  TTesselDocument* FDocument;
  Exiv2::ExifData FData;
};

}  // namespace velvorin
