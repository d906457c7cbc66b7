#pragma once
// One face of a TrueType font file (".ttf") or collection (".ttc"), read from the
// file's bytes held in memory. Only TrueType outlines ("glyf") are supported. Font
// files are outside input: every read is bounded by its table and by the file, counts
// are checked before use, and a damaged face comes out invalid instead of raising.
#include <array>
#include <atomic>
#include <mutex>
#include <cstdint>
#include <string>
#include <vector>

#include "document/fonts/Font.h"
#include "document/fonts/NativeFontHelper.h"

namespace velvorin {

enum class TFontFormat : uint8_t { Invalid, TrueType, Compact };

struct TTTFFontTable {
  uint32_t Tag = 0;
  uint32_t CheckSum = 0;
  uint32_t Offset = 0;
  uint32_t Length = 0;
};

struct TTTFCmapTblRec {
  uint16_t PlatformID = 0;
  uint16_t EncodingID = 0;
  uint32_t Offset = 0;
};

// One loaded cmap subtable: a byte map (format 0 and unknown formats) or segments
// (format 4, Offset = file position of its idRangeOffset array).
struct TTTFCmapFormat {
  std::array<uint8_t, 256> CodeMap{};
  std::vector<uint16_t> EndCodes, StartCodes, IdDelta, RangeOff;
  uint32_t Offset = 0;
  bool SortedEnds = false;  // end codes ascending: the lookup may start by binary search
};

struct TTTFFormat0KernRec {
  uint16_t Left = 0;
  uint16_t Right = 0;
  int16_t Value = 0;
};

class TFontEngineNativeFont : public TFontEngineFont {
 public:
  // Limits that keep hostile files bounded.
  static constexpr int MaxCompositeDepth = 16;
  static constexpr int MaxGlyphPoints = 65536;
  // Flattened outline vertices of one glyph (a real glyph has a few hundred).
  static constexpr size_t MaxOutlinePoints = size_t(1) << 18;
  // Transformed components must stay within this many em of the origin.
  static constexpr int MaxGlyphEms = 16;
  static constexpr int MaxGlyphComponents = 1024;
  static constexpr int MinUnitsPerEm = 16;
  static constexpr int MaxUnitsPerEm = 16384;
  // Real collections hold a few dozen faces; more is a damaged or hostile count.
  static constexpr uint32_t MaxCollectionFaces = 4096;

  // An empty, invalid face.
  TFontEngineNativeFont() = default;
  // Face FaceIndex of the file; invalid when the index is outside the collection.
  TFontEngineNativeFont(const TFontFileData& Data, int32_t FaceIndex);

  // The backend class of this reader for the font engine.
  static TFontEngineFontClass Class();
  // Start offsets of the faces of a file: one (0) for a plain font, the collection's
  // list for a "ttcf" file, none when the data is too short, the list does not fit or
  // it announces more than MaxCollectionFaces.
  static std::vector<uint32_t> ReadCollectionOffsets(const std::vector<uint8_t>& Data);

  // Loads the face starting at Offset; false (and invalid) on failure.
  bool LoadFromData(const TFontFileData& Data, uint64_t Offset);
  void Clear();

  bool IsValid() const override { return FFontFormat == TFontFormat::TrueType; }
  TFontInfo FontInfo() const override;
  bool GetGlyphInfo(uint16_t Unicode, TPathsD& Paths, TGlyphMetrics& Metrics) const override;
  bool GetGlyphOutline(uint16_t Unicode, double Tolerance, TPathsD& Paths, TGlyphMetrics& Metrics) const override;

  TFontFormat FontFormat() const { return FFontFormat; }
  int32_t NumGlyphs() const { return FNumGlyphs; }
  uint16_t GetGlyphIndex(uint16_t Code) const;
  // The outline of glyph Glyph in font units, before implied points are inserted;
  // Bounds receives the glyph header's box (zero for a glyph without outline).
  TPathsEx ReadGlyph(int32_t Glyph, TRect& Bounds) const;
  TArrayOfTKern GetKernPairs(int32_t Left) const;
  // Advance width of Glyph; false when its entry lies outside the table.
  bool ReadHorizontalMetrics(int32_t Glyph, uint16_t& AdvanceWidth) const;

 private:
  struct TGlyphBudget;
  enum TTableIndex { tiName, tiHead, tiHhea, tiCmap, tiMaxp, tiLoca, tiGlyf, tiHmtx, tiKern, tiPost, TableCount };

  bool ParseFont(uint64_t Offset);
  bool TableFits(int Index) const;
  const TTTFFontTable* Table(int Index) const;
  bool ReadNameTable();
  bool ReadHeadTable();
  bool ReadHheaTable();
  bool ReadMaxpTable();
  bool ReadLocaTable();
  bool ReadCmapTable();
  bool ReadCmapSubtable(const TTTFCmapTblRec& Record);
  bool ReadKernTable() const;
  // The kerning pairs, read on first use.
  const std::vector<TTTFFormat0KernRec>& KernTable() const;
  // Byte offset into glyf of loca entry Index (< FLocaCount).
  uint64_t LocaEntry(uint64_t Index) const;
  void ReadGlyphInto(int32_t Glyph, TGlyphBudget& Budget, TPathsEx& Paths, TRect& Bounds) const;
  void ReadSimpleGlyph(uint64_t Pos, uint64_t End, int16_t NumContours, TGlyphBudget& Budget,
                       TPathsEx& Paths) const;
  void ReadCompositeGlyph(uint64_t Pos, uint64_t End, TGlyphBudget& Budget, TPathsEx& Paths) const;

  TFontFileData FData;
  TFontInfo FFontInfo;
  TFontFormat FFontFormat = TFontFormat::Invalid;
  std::vector<TTTFFontTable> FTables;
  std::array<int32_t, TableCount> FTblIdxes{};
  int32_t FUnitsPerEm = 0;
  int16_t FIndexToLocFmt = 0;
  uint16_t FNumLongHorMets = 0;
  int32_t FNumGlyphs = 0;
  // Entries of the loca table that lie inside it; read from the file on demand.
  uint64_t FLocaCount = 0;
  bool FLocaLong = false;
  std::vector<TTTFCmapTblRec> FCmapTblRecs;
  std::vector<TTTFCmapFormat> FCmapFormat;
  mutable std::vector<TTTFFormat0KernRec> FKernTable;
  mutable std::atomic<bool> FKernRead{false};
  mutable std::mutex FKernLock;
};

}  // namespace velvorin
