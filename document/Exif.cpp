/*
 * Keeps one document's Exif tags in an Exiv2 ExifData map. The constructor seeds software,
 * orientation and colour space. Update, run before saving, renews software, the modification date
 * and the resolution from the engine document, and fills a capture date only when the stored one
 * does not parse. LoadFromBlock swaps in tags parsed from a TIFF-structured block, and SaveToBlock
 * encodes the map back into one.
 */
#include "document/Exif.h"

#include <cstdio>
#include <ctime>
#include <limits>

#include <exiv2/error.hpp>

namespace velvorin {

namespace {

constexpr const char* KeySoftware = "Exif.Image.Software";
constexpr const char* KeyOrientation = "Exif.Image.Orientation";
constexpr const char* KeyColorSpace = "Exif.Photo.ColorSpace";
constexpr const char* KeyDateTime = "Exif.Image.DateTime";
constexpr const char* KeyDateTimeOriginal = "Exif.Photo.DateTimeOriginal";
constexpr const char* KeyDateTimeDigitized = "Exif.Photo.DateTimeDigitized";
constexpr const char* KeyXResolution = "Exif.Image.XResolution";
constexpr const char* KeyYResolution = "Exif.Image.YResolution";
constexpr const char* KeyResolutionUnit = "Exif.Image.ResolutionUnit";

// The library writes its warnings to stderr unless told otherwise; ours go to the log.
void MuteLibrary() {
  // A function-local static runs the lambda once per process, so only the first TExif touches the
  // library's log level.
  static const bool muted = [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    return true;
  }();
  (void)muted;
}

// "YYYY:MM:DD HH:MM:SS" with a year of at least 1 and fields in range.
bool IsReadableDate(const std::string& Text) {
  int y, mo, d, h, mi, s;
  char tail;
  // A seventh conversion succeeds only when text follows the seconds, so requiring exactly 6 also
  // rejects trailing characters. Days may run to 31 in any month, and seconds to 60.
  if (std::sscanf(Text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  return y >= 1 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 &&
         s < 61;
}

std::string ExifDate(const std::tm& T) {
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  std::snprintf(text, sizeof text, "%04d:%02d:%02d %02d:%02d:%02d", T.tm_year + 1900, T.tm_mon + 1, T.tm_mday,
                T.tm_hour, T.tm_min, T.tm_sec);
  return text;
}

}  // namespace

TExif::TExif(TTesselDocument* Document, const std::string& ASoftware) : FDocument(Document) {
  MuteLibrary();
  FData[KeySoftware] = ASoftware;
  FData[KeyOrientation] = uint16_t(1);
  FData[KeyColorSpace] = uint16_t(1);
}

std::string TExif::Tag(const std::string& Key) const {
  try {
    const auto it = FData.findKey(Exiv2::ExifKey(Key));
    // A key the library cannot parse raises; it reads as empty, like an absent tag.
    return it == FData.end() ? std::string() : it->toString();
  } catch (const Exiv2::AnyError&) {
    return std::string();
  }
}

void TExif::Update(const std::string& ASoftware) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string date = ExifDate(local);
  if (!ASoftware.empty()) FData[KeySoftware] = ASoftware;
  FData[KeyDateTime] = date;
  // Capture dates read from a file are kept; only missing or malformed ones take the save time.
  if (!IsReadableDate(Tag(KeyDateTimeOriginal))) FData[KeyDateTimeOriginal] = date;
  if (!IsReadableDate(Tag(KeyDateTimeDigitized))) FData[KeyDateTimeDigitized] = date;
  const int32_t dpi = FDocument ? FDocument->DPI() : 0;
  // With no engine document, or a DPI of zero or less, the resolution is written as 0/1; 300 DPI
  // is written as 300/1.
  FData[KeyXResolution] = Exiv2::URational(uint32_t(dpi > 0 ? dpi : 0), 1);
  FData[KeyYResolution] = Exiv2::URational(uint32_t(dpi > 0 ? dpi : 0), 1);
  FData[KeyResolutionUnit] = uint16_t(2);
}

bool TExif::LoadFromBlock(const uint8_t* Block, size_t Size) {
  // A TIFF header alone takes 8 bytes; the parser cannot take more than 4 GB.
  if (!Block || Size < 8 || Size > std::numeric_limits<uint32_t>::max()) {
    Log::Warning("Exif block of %d bytes ignored", int(Size > 0x7FFFFFFF ? 0x7FFFFFFF : Size));
    return false;
  }
  try {
    Exiv2::ExifData data;
    Exiv2::ExifParser::decode(data, Block, uint32_t(Size));
    FData = data;
    return true;
  } catch (const std::exception& e) {
    Log::Warning(e, "Failed to read Exif block");
    return false;
  }
}

std::vector<uint8_t> TExif::SaveToBlock() const {
  Exiv2::Blob blob;
  // Always written little-endian, whatever byte order the tags were read in.
  Exiv2::ExifParser::encode(blob, Exiv2::littleEndian, FData);
  return std::vector<uint8_t>(blob.begin(), blob.end());
}

}  // namespace velvorin
