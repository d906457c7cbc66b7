#pragma once
// Font files of the Debian packages the tests rely on (fonts-dejavu-core,
// fonts-liberation2) and helpers that build font files from them.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "document/fonts/Font.h"
#include "platform/Folders.h"

namespace velvorin::testing {

inline const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string DejaVuSansMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
inline const std::string DejaVuSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::string LiberationSerif = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf";
inline const std::string LiberationSerifBold = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf";
inline const std::string LiberationSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

// A new empty folder of its own under the temporary folder: test processes run in
// parallel, so no two share one.
inline std::string NewTempFolder(const std::string& Name) {
  std::string pattern = PathCombine(TempPath(), Name + "-XXXXXX");
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

inline std::vector<uint8_t> FileBytes(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline TFontFileData Shared(std::vector<uint8_t> Bytes) {
  return std::make_shared<const std::vector<uint8_t>>(std::move(Bytes));
}

inline void WriteFile(const std::string& FileName, const std::vector<uint8_t>& Bytes) {
  std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

inline uint32_t GetU32(const std::vector<uint8_t>& B, size_t At) {
  return (uint32_t(B[At]) << 24) | (uint32_t(B[At + 1]) << 16) | (uint32_t(B[At + 2]) << 8) | B[At + 3];
}
inline uint16_t GetU16(const std::vector<uint8_t>& B, size_t At) { return uint16_t((B[At] << 8) | B[At + 1]); }
inline void PutU32(std::vector<uint8_t>& B, size_t At, uint32_t V) {
  for (int i = 0; i < 4; ++i) B[At + size_t(i)] = uint8_t(V >> (24 - 8 * i));
}
inline void PutU16(std::vector<uint8_t>& B, size_t At, uint16_t V) {
  B[At] = uint8_t(V >> 8);
  B[At + 1] = uint8_t(V);
}

// The directory entry (file offset of its 16 bytes) of a table of a plain font; 0 if absent.
inline size_t TableEntry(const std::vector<uint8_t>& Font, const char* Tag) {
  const uint16_t numTables = GetU16(Font, 4);
  const uint32_t tag = (uint32_t(uint8_t(Tag[0])) << 24) | (uint32_t(uint8_t(Tag[1])) << 16) |
                       (uint32_t(uint8_t(Tag[2])) << 8) | uint8_t(Tag[3]);
  for (size_t i = 0; i < numTables && 12 + i * 16 + 16 <= Font.size(); ++i)
    if (GetU32(Font, 12 + i * 16) == tag) return 12 + i * 16;
  return 0;
}
inline uint32_t TableOffset(const std::vector<uint8_t>& Font, const char* Tag) {
  return GetU32(Font, TableEntry(Font, Tag) + 8);
}

// Gives glyph Glyph of a plain font with long loca offsets the outline Data, appended
// at the end of the file with the glyf table stretched over it (the next glyph's
// outline is lost: its start is Data's end).
inline void ReplaceGlyph(std::vector<uint8_t>& Font, uint16_t Glyph, const std::vector<uint8_t>& Data) {
  while (Font.size() % 4) Font.push_back(0);
  const size_t glyf = TableEntry(Font, "glyf"), loca = TableOffset(Font, "loca");
  const uint32_t glyfOffset = GetU32(Font, glyf + 8);
  const uint32_t start = uint32_t(Font.size()) - glyfOffset;
  Font.insert(Font.end(), Data.begin(), Data.end());
  PutU32(Font, glyf + 12, uint32_t(Font.size()) - glyfOffset);
  PutU32(Font, loca + 4 * size_t(Glyph), start);
  PutU32(Font, loca + 4 * (size_t(Glyph) + 1), start + uint32_t(Data.size()));
}

// A TrueType collection of the given plain fonts, each table directory moved to its
// place in the collection.
inline std::vector<uint8_t> MakeCollection(const std::vector<std::vector<uint8_t>>& Fonts) {
  std::vector<uint8_t> out(12 + 4 * Fonts.size());
  PutU32(out, 0, 0x74746366);  // "ttcf"
  PutU32(out, 4, 0x00010000);
  PutU32(out, 8, uint32_t(Fonts.size()));
  for (size_t f = 0; f < Fonts.size(); ++f) {
    while (out.size() % 4) out.push_back(0);
    const uint32_t base = uint32_t(out.size());
    PutU32(out, 12 + 4 * f, base);
    std::vector<uint8_t> font = Fonts[f];
    const uint16_t numTables = font.size() >= 12 ? GetU16(font, 4) : 0;
    for (size_t i = 0; i < numTables && 12 + i * 16 + 16 <= font.size(); ++i)
      PutU32(font, 12 + i * 16 + 8, GetU32(font, 12 + i * 16 + 8) + base);
    out.insert(out.end(), font.begin(), font.end());
  }
  return out;
}

}  // namespace velvorin::testing
