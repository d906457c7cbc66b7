#pragma once
// The sampled brushes of ABR brush files (versions 1, 2 and 6; numbers big-endian).
// The file comes from anywhere, so every field is checked before it is used: sides
// between 1 and 8192, 8-bit samples only, data never read beyond the file or the
// record it belongs to, each record moving the reader forward, and image bytes that
// compressed data leaves out set to zero.
#include <cstdint>
#include <string>
#include <vector>

namespace velvorin {

inline constexpr int32_t MaxABRSide = 8192;
// A brush file holds a few hundred small samples.
inline constexpr uint64_t MaxABRFileBytes = 256ull << 20;

struct TABRBrush {
  std::string Name;  // versions 2 only; empty otherwise
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Spacing = 100;
  std::vector<uint8_t> Pixels;  // Width x Height grey bytes
};

struct TABRContents {
  int32_t Version = 0;
  std::vector<TABRBrush> Brushes;
  // One line per sampled brush passed over, with why.
  std::vector<std::string> Refused;
};

class TABRFile {
 public:
  // The file exists and starts with version 1, 2 or 6.
  static bool IsValid(const std::string& FileName);
  // The sampled brushes of a file; Version 0 when it is no ABR file of a version read
  // here or larger than the cap.
  static TABRContents Read(const std::string& FileName);
  static TABRContents Parse(const std::vector<uint8_t>& Bytes);
};

// Decodes PackBits into Output (its size is the limit); what the input leaves out
// stays as it is.
void DecodePackBits(const uint8_t* Input, size_t InputSize, std::vector<uint8_t>& Output);

}  // namespace velvorin
