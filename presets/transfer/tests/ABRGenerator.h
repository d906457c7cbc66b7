#pragma once
// Writes ABR brush files of versions 1, 2 and 6 (big-endian) from a list of brushes,
// raw or PackBits-compressed, for the import tests.
#include <cstdint>
#include <string>
#include <vector>

namespace velvorin::transfer_testing {

struct TABRSample {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;
  std::u16string Name;      // version 2
  int16_t Spacing = 25;     // versions 1 and 2
  bool Compressed = false;
  int16_t Depth = 8;
  bool Computed = false;    // versions 1 and 2: a computed brush record
};

class TABRWriter {
 public:
  void Int16(int32_t V) {
    Bytes.push_back(uint8_t(V >> 8));
    Bytes.push_back(uint8_t(V));
  }
  void Int32(int64_t V) {
    for (int s = 24; s >= 0; s -= 8) Bytes.push_back(uint8_t(V >> s));
  }
  void Zeros(size_t N) { Bytes.insert(Bytes.end(), N, 0); }
  void Put32At(size_t At, uint32_t V) {
    for (int i = 0; i < 4; ++i) Bytes[At + size_t(i)] = uint8_t(V >> (24 - 8 * i));
  }

  // Bounds, depth, compression and data.
  void Image(const TABRSample& S) {
    Int32(10);
    Int32(20);
    Int32(10 + S.Height);
    Int32(20 + S.Width);
    Int16(S.Depth);
    Bytes.push_back(S.Compressed ? 1 : 0);
    if (!S.Compressed) {
      Bytes.insert(Bytes.end(), S.Pixels.begin(), S.Pixels.end());
      return;
    }
    // One literal run of each row's first byte, then the rest as runs of repeats or
    // literals of at most 128.
    std::vector<std::vector<uint8_t>> rows;
    for (int32_t y = 0; y < S.Height; ++y) rows.push_back(PackRow(&S.Pixels[size_t(y * S.Width)], S.Width));
    for (const auto& row : rows) Int16(int32_t(row.size()));
    for (const auto& row : rows) Bytes.insert(Bytes.end(), row.begin(), row.end());
  }

  static std::vector<uint8_t> PackRow(const uint8_t* Row, int32_t Width) {
    std::vector<uint8_t> out;
    int32_t x = 0;
    while (x < Width) {
      int32_t run = 1;
      while (x + run < Width && run < 128 && Row[x + run] == Row[x]) ++run;
      if (run >= 3) {
        out.push_back(uint8_t(int8_t(1 - run)));
        out.push_back(Row[x]);
        x += run;
        continue;
      }
      int32_t literal = 1;
      while (x + literal < Width && literal < 128 &&
             !(x + literal + 2 < Width && Row[x + literal] == Row[x + literal + 1] &&
               Row[x + literal] == Row[x + literal + 2]))
        ++literal;
      out.push_back(uint8_t(literal - 1));
      out.insert(out.end(), Row + x, Row + x + literal);
      x += literal;
    }
    return out;
  }

  std::vector<uint8_t> Bytes;
};

inline std::vector<uint8_t> MakeABR12(int32_t Version, const std::vector<TABRSample>& Samples) {
  TABRWriter w;
  w.Int16(Version);
  w.Int16(int32_t(Samples.size()));
  for (const TABRSample& s : Samples) {
    if (s.Computed) {
      w.Int16(1);
      w.Int32(14);
      w.Zeros(14);
      continue;
    }
    w.Int16(2);
    const size_t sizeAt = w.Bytes.size();
    w.Int32(0);
    const size_t start = w.Bytes.size();
    w.Zeros(4);
    w.Int16(s.Spacing);
    if (Version == 2) {
      w.Int32(int64_t(s.Name.size()) + 1);
      for (char16_t c : s.Name) w.Int16(c);
      w.Int16(0);
    }
    w.Zeros(1 + 8);
    w.Image(s);
    w.Put32At(sizeAt, uint32_t(w.Bytes.size() - start));
  }
  return w.Bytes;
}

inline std::vector<uint8_t> MakeABR6(int32_t SubVersion, const std::vector<TABRSample>& Samples) {
  TABRWriter w;
  w.Int16(6);
  w.Int16(SubVersion);
  for (char c : std::string("8BIMsamp")) w.Bytes.push_back(uint8_t(c));
  const size_t lengthAt = w.Bytes.size();
  w.Int32(0);
  const size_t sectionStart = w.Bytes.size();
  for (const TABRSample& s : Samples) {
    const size_t sampleAt = w.Bytes.size();
    w.Int32(0);
    const size_t start = w.Bytes.size();
    // A 37-byte key: "$" and a 36-character id, its length in one base-128 byte.
    w.Bytes.push_back(37);
    w.Zeros(37);
    w.Zeros(SubVersion == 1 ? 10 : 264);
    w.Image(s);
    const size_t length = w.Bytes.size() - start;
    w.Put32At(sampleAt, uint32_t(length));
    while ((w.Bytes.size() - start) % 4) w.Bytes.push_back(0);
  }
  w.Put32At(lengthAt, uint32_t(w.Bytes.size() - sectionStart));
  return w.Bytes;
}

// Width x Height pixels with runs and noise, so PackBits has both kinds of runs.
inline std::vector<uint8_t> SamplePixels(int32_t Width, int32_t Height, int Seed) {
  std::vector<uint8_t> p(size_t(Width * Height));
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x)
      p[size_t(y * Width + x)] = (x / 7 + y) % 3 == 0 ? uint8_t(200) : uint8_t((x * 31 + y * 17 + Seed) & 0xFF);
  return p;
}

}  // namespace velvorin::transfer_testing
