/*
 * Reads and writes the packed file format. The layout is six marker bytes, then two bytes that
 * must each be 1, then the 32-byte SHA-256 of the unpacked content at offset 8, then its length as
 * four little-endian bytes at offset 40, then a zlib stream. PackData builds that layout from
 * memory. IsPackedFile checks only the first eight bytes. UnpackFile reads the full header, limits
 * the stated length, inflates exactly that many bytes, and then checks the size and digest of the
 * result.
 */
#include "update/PackedFile.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "update/Digests.h"

namespace velvorin::update {

namespace {
constexpr char Magic[6] = {'K', 'V', 'R', 'd', 'a', 't'};
// Size of each input and output chunk used while inflating.
constexpr size_t BufferSize = 1048576;

bool ReadHeader(std::ifstream& File, std::array<unsigned char, PackedHeaderSize>& Header) {
  // Only the first eight bytes are read here; UnpackFile reads the rest of the header afterwards.
  File.read(reinterpret_cast<char*>(Header.data()), 8);
  if (File.gcount() != 8) return false;
  return std::memcmp(Header.data(), Magic, 6) == 0 && Header[6] == 1 && Header[7] == 1;
}


// Inflates exactly Length bytes of File's zlib stream into Output.
void Inflate(std::ifstream& File, std::ofstream& Output, uint32_t Length) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw EPackedFileError("Cannot start decompression");
  std::vector<unsigned char> in(BufferSize), out(BufferSize);
  uint64_t left = Length;
  int status = Z_OK;
  try {
    while (left > 0) {
      // New input is read only after zlib has used up the last chunk. An empty read before Length
      // bytes are out means the file is cut short.
      if (stream.avail_in == 0) {
        File.read(reinterpret_cast<char*>(in.data()), static_cast<std::streamsize>(in.size()));
        stream.avail_in = static_cast<uInt>(File.gcount());
        stream.next_in = in.data();
        if (stream.avail_in == 0) throw EPackedFileError("Packed data ends before its stated length");
      }
      stream.next_out = out.data();
      // Output is capped at what is still owed, so zlib never yields more than Length bytes, and
      // anything past that point is never inflated.
      stream.avail_out = static_cast<uInt>(std::min<uint64_t>(out.size(), left));
      status = inflate(&stream, Z_NO_FLUSH);
      if (status != Z_OK && status != Z_STREAM_END) throw EPackedFileError("Damaged packed data");
      const size_t produced = std::min<uint64_t>(out.size(), left) - stream.avail_out;
      Output.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(produced));
      left -= produced;
      // A stream that ends early fails; for example, a stated length of 100 with a stream that
      // ends after 60 bytes.
      if (status == Z_STREAM_END && left > 0) throw EPackedFileError("Packed data ends before its stated length");
    }
  } catch (...) {
    // zlib's state is freed before the error is passed on.
    inflateEnd(&stream);
    throw;
  }
  inflateEnd(&stream);
}
}  // namespace

bool IsPackedFile(const std::string& FileName) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(FileName, ec);
  // A file of eight bytes or fewer can hold at most the marker, so it is not treated as packed.
  if (ec || size <= 8) return false;
  std::ifstream file(FileName, std::ios::binary);
  std::array<unsigned char, PackedHeaderSize> header{};
  return file && ReadHeader(file, header);
}

bool UnpackFile(const std::string& FileName, const std::string& OutputName, uint64_t MaxLength) {
  std::error_code ec;
  if (OutputName.empty() || !std::filesystem::is_regular_file(FileName, ec)) return false;
  std::ifstream file(FileName, std::ios::binary);
  std::array<unsigned char, PackedHeaderSize> header{};
  if (!ReadHeader(file, header)) return false;
  file.read(reinterpret_cast<char*>(header.data()) + 8, PackedHeaderSize - 8);
  if (file.gcount() != static_cast<std::streamsize>(PackedHeaderSize - 8)) return false;
  const uint32_t length = header[40] | (uint32_t(header[41]) << 8) | (uint32_t(header[42]) << 16) |
                          (uint32_t(header[43]) << 24);
  // A MaxLength of 0 applies only the MaxUnpackedSize limit; otherwise the smaller of the two
  // applies, so a catalog size can tighten the limit but never loosen it.
  const uint64_t allowed = MaxLength == 0 ? MaxUnpackedSize : std::min(MaxLength, MaxUnpackedSize);
  if (length > allowed) return false;
  {
    std::ofstream output(OutputName, std::ios::binary | std::ios::trunc);
    if (!output) return false;
    // Damaged or short data is reported by an EPackedFileError thrown from Inflate, not by a false
    // return.
    Inflate(file, output, length);
    output.flush();
    if (!output) return false;
  }
  // The written size must equal the stated length.
  if (std::filesystem::file_size(OutputName, ec) != length || ec) return false;
  // The digest stored at offset 8 is compared, as hex, with the unpacked file's hash; a mismatch
  // removes the output.
  if (GetFileHash(OutputName) != ToHex(header.data() + 8, 32)) {
    std::filesystem::remove(OutputName, ec);
    return false;
  }
  return true;
}

void PackData(const std::string& Content, const std::string& FileName) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned digestLength = 0;
  EVP_Digest(Content.data(), Content.size(), digest, &digestLength, EVP_sha256(), nullptr);
  // compressBound gives the largest possible zlib output, and compress2 then shrinks packedLength
  // to the real size.
  uLongf packedLength = compressBound(static_cast<uLong>(Content.size()));
  std::vector<unsigned char> packed(packedLength);
  if (compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(Content.data()),
                static_cast<uLong>(Content.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw EPackedFileError("Cannot pack data");
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(Magic, 6);
  out.put(1);
  out.put(1);
  out.write(reinterpret_cast<const char*>(digest), 32);
  const uint32_t length = static_cast<uint32_t>(Content.size());
  // The length is stored as 32 bits, low byte first, matching what UnpackFile reads at offsets 40
  // to 43.
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((length >> (8 * i)) & 0xFF));
  out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packedLength));
  if (!out) throw EPackedFileError("Cannot write " + FileName);
}

}  // namespace velvorin::update
