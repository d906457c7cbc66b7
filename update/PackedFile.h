#pragma once
// Packed data files of the update server: "KVRdat", format bytes 1 and 1, the SHA-256
// of the content, its length (32-bit little-endian) and the content as one zlib stream.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velvorin::update {

// Damaged compressed data, or a stream that ends before its stated length.
class EPackedFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr size_t PackedHeaderSize = 44;
// No packed file unpacks to more than this, whatever its header and catalog say.
inline constexpr uint64_t MaxUnpackedSize = uint64_t(512) << 20;

bool IsPackedFile(const std::string& FileName);
// False for a missing file, an empty output name, a wrong header, a length or digest
// mismatch (the output is then deleted); raises EPackedFileError for damaged data.
// A stated length above MaxLength (the size the caller expects; 0: not known) or
// MaxUnpackedSize is refused before anything is written.
bool UnpackFile(const std::string& FileName, const std::string& OutputName, uint64_t MaxLength);
// Writes Content packed to FileName; for the tools that publish updates and for tests.
void PackData(const std::string& Content, const std::string& FileName);

}  // namespace velvorin::update
