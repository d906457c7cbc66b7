/*
 * Reads a TrueType face out of shared font file bytes and turns code points into glyph outlines,
 * advances and kerning pairs. Every read goes through TReader, which throws EFontFault on any
 * access outside its span. Each entry point (LoadFromData, ReadGlyph, each cmap subtable,
 * KernTable) catches that fault and yields an empty result, so a damaged file never raises to
 * callers. ParseFont reads the table directory and then name, head, hhea, maxp, loca and cmap in
 * that order, because loca needs head's index format and maxp's glyph count. Glyph reads recurse
 * through composites under a per-glyph TGlyphBudget, and the kern table is read once, lazily,
 * under a lock.
 */
#include "document/fonts/NativeFont.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/TextEncoding.h"

namespace velvorin {

namespace {

// A read outside its table or file; caught inside this reader, never raised to callers.
struct EFontFault {};

// Packs four characters into a tag with the first one in the top byte, the order in which tags are
// stored in the file.
constexpr uint32_t MakeTag(char A, char B, char C, char D) {
  return (uint32_t(uint8_t(A)) << 24) | (uint32_t(uint8_t(B)) << 16) | (uint32_t(uint8_t(C)) << 8) | uint8_t(D);
}

// A tag's position in this list is the slot ParseFont writes in FTblIdxes, so it must line up with
// the ti table indexes used by Table.
constexpr uint32_t TableTags[] = {MakeTag('n', 'a', 'm', 'e'), MakeTag('h', 'e', 'a', 'd'), MakeTag('h', 'h', 'e', 'a'),
                                  MakeTag('c', 'm', 'a', 'p'), MakeTag('m', 'a', 'x', 'p'), MakeTag('l', 'o', 'c', 'a'),
                                  MakeTag('g', 'l', 'y', 'f'), MakeTag('h', 'm', 't', 'x'), MakeTag('k', 'e', 'r', 'n'),
                                  MakeTag('p', 'o', 's', 't')};

// Big-endian reads confined to [0, Size) of a span of the file.
class TReader {
 public:
  TReader() = default;
  TReader(const uint8_t* Data, uint64_t Size) : FData(Data), FSize(Size) {}

  uint64_t Size() const { return FSize; }
  // Compares Count with FSize - Pos only after checking Pos <= FSize, so no sum can wrap: Pos 10
  // with Count UINT64_MAX is refused instead of overflowing to a small end.
  bool Has(uint64_t Pos, uint64_t Count) const { return Pos <= FSize && Count <= FSize - Pos; }
  uint8_t U8(uint64_t Pos) const {
    Need(Pos, 1);
    return FData[Pos];
  }
  uint16_t U16(uint64_t Pos) const {
    Need(Pos, 2);
    return uint16_t((FData[Pos] << 8) | FData[Pos + 1]);
  }
  // The same two bytes read as two's complement: 0xFFFE gives -2.
  int16_t S16(uint64_t Pos) const { return static_cast<int16_t>(U16(Pos)); }
  uint32_t U32(uint64_t Pos) const {
    Need(Pos, 4);
    return (uint32_t(FData[Pos]) << 24) | (uint32_t(FData[Pos + 1]) << 16) | (uint32_t(FData[Pos + 2]) << 8) |
           FData[Pos + 3];
  }
  const uint8_t* Bytes(uint64_t Pos, uint64_t Count) const {
    Need(Pos, Count);
    return FData + Pos;
  }
  // The span [Pos, Pos + Count) as a reader of its own.
  TReader Sub(uint64_t Pos, uint64_t Count) const {
    Need(Pos, Count);
    return TReader(FData + Pos, Count);
  }

 private:
  void Need(uint64_t Pos, uint64_t Count) const {
    if (!Has(Pos, Count)) throw EFontFault{};
  }
  const uint8_t* FData = nullptr;
  uint64_t FSize = 0;
};

// Without data the reader has size zero and every read throws.
TReader FileReader(const TFontFileData& Data) {
  return Data ? TReader(Data->data(), Data->size()) : TReader();
}

}  // namespace

// Counters shared by every level of one glyph read, so limits hold across all components together
// rather than per component.
struct TFontEngineNativeFont::TGlyphBudget {
  int Depth = 0;
  int Points = 0;
  int Components = 0;
};

// A face index outside the collection, or a file too short for a header, leaves the font unloaded.
TFontEngineNativeFont::TFontEngineNativeFont(const TFontFileData& Data, int32_t FaceIndex) {
  if (!Data) return;
  const std::vector<uint32_t> offsets = ReadCollectionOffsets(*Data);
  if (FaceIndex >= 0 && size_t(FaceIndex) < offsets.size()) LoadFromData(Data, offsets[size_t(FaceIndex)]);
}

// A factory that builds this font type from file data and a face index.
TFontEngineFontClass TFontEngineNativeFont::Class() {
  return [](const TFontFileData& Data, int32_t FaceIndex) -> std::unique_ptr<TFontEngineFont> {
    return std::make_unique<TFontEngineNativeFont>(Data, FaceIndex);
  };
}

std::vector<uint32_t> TFontEngineNativeFont::ReadCollectionOffsets(const std::vector<uint8_t>& Data) {
  const TReader file(Data.data(), Data.size());
  // Fewer than 12 bytes cannot hold even a font header, so there is no face at all.
  if (file.Size() < 12) return {};
  const uint32_t tag = file.U32(0);
  const uint32_t version = file.U32(4);
  const uint32_t numFonts = file.U32(8);
  // Anything that is not a collection header, including one with a zero version or face count, is
  // read as a single face at offset 0.
  if (tag != MakeTag('t', 't', 'c', 'f') || version == 0 || numFonts == 0) return {0};
  // Counted in 64 bits: a huge count must not wrap into a small size.
  if (numFonts > MaxCollectionFaces || !file.Has(12, uint64_t(numFonts) * 4)) return {};
  std::vector<uint32_t> offsets(numFonts);
  // Offsets are 32-bit entries right after the 12-byte header: face 2 is read at 12 + 2 * 4 = 20.
  for (uint32_t i = 0; i < numFonts; ++i) offsets[i] = file.U32(12 + uint64_t(i) * 4);
  return offsets;
}

// Resets every parsed field, the kern-read flag included, so nothing from an earlier load survives
// a reload or a failed parse.
void TFontEngineNativeFont::Clear() {
  FData.reset();
  FFontInfo = TFontInfo{};
  FFontFormat = TFontFormat::Invalid;
  FTables.clear();
  FTblIdxes.fill(-1);
  FLocaCount = 0;
  FCmapTblRecs.clear();
  FCmapFormat.clear();
  FKernTable.clear();
  FKernRead.store(false, std::memory_order_relaxed);
  FNumGlyphs = 0;
}

// Clears first so a failed parse cannot leave half of a previous face; a false result or a fault
// clears again.
bool TFontEngineNativeFont::LoadFromData(const TFontFileData& Data, uint64_t Offset) {
  Clear();
  FData = Data;
  bool loaded = false;
  try {
    loaded = ParseFont(Offset);
  } catch (const EFontFault&) {
    loaded = false;
  }
  if (!loaded) Clear();
  return loaded;
}

// An unloaded font reports a default-constructed info; a loaded one carries the units per em read
// from head.
TFontInfo TFontEngineNativeFont::FontInfo() const {
  if (!IsValid()) return TFontInfo{};
  TFontInfo info = FFontInfo;
  info.UnitsPerEm = FUnitsPerEm;
  return info;
}

// A slot of -1 means the tag was not in the directory, giving null.
const TTTFFontTable* TFontEngineNativeFont::Table(int Index) const {
  const int32_t i = FTblIdxes[size_t(Index)];
  return i < 0 ? nullptr : &FTables[size_t(i)];
}

// The table must be listed and lie wholly inside the file; table offsets are from the start of the
// file, not the face.
bool TFontEngineNativeFont::TableFits(int Index) const {
  const TTTFFontTable* table = Table(Index);
  return table && FileReader(FData).Has(table->Offset, table->Length);
}

bool TFontEngineNativeFont::ParseFont(uint64_t Offset) {
  const TReader file = FileReader(FData);
  if (!file.Has(Offset, 12)) return false;
  const uint32_t version = file.U32(Offset);
  if (version != 0x00010000 && version != MakeTag('t', 'r', 'u', 'e')) return false;
  const uint16_t numTables = file.U16(Offset + 4);
  // The directory is a 12-byte header followed by 16-byte records: 10 tables need 160 bytes
  // starting at Offset + 12.
  if (!file.Has(Offset + 12, uint64_t(numTables) * 16)) return false;
  FTblIdxes.fill(-1);
  FTables.resize(numTables);
  for (uint16_t i = 0; i < numTables; ++i) {
    const uint64_t p = Offset + 12 + uint64_t(i) * 16;
    FTables[i] = TTTFFontTable{file.U32(p), file.U32(p + 4), file.U32(p + 8), file.U32(p + 12)};
    // When a tag appears twice the later record wins its slot.
    for (int t = 0; t < TableCount; ++t)
      if (FTables[i].Tag == TableTags[t]) FTblIdxes[size_t(t)] = i;
  }
  // No name table means no usable font; a font with glyf is TrueType and one without is Compact,
  // and only TrueType goes on to load.
  if (!Table(tiName))
    FFontFormat = TFontFormat::Invalid;
  else
    FFontFormat = Table(tiGlyf) ? TFontFormat::TrueType : TFontFormat::Compact;
  if (FFontFormat != TFontFormat::TrueType || !TableFits(tiGlyf)) return false;
  // The order is needed: ReadLocaTable uses FIndexToLocFmt from head and FNumGlyphs from maxp.
  if (!ReadNameTable() || !ReadHeadTable() || !ReadHheaTable() || !ReadMaxpTable() || !ReadLocaTable() ||
      !ReadCmapTable())
    return false;
  return true;
}

// Keeps the face name from name ID 1; the last record that passes the filters and lies inside the
// table overwrites earlier ones.
bool TFontEngineNativeFont::ReadNameTable() {
  if (!TableFits(tiName) || Table(tiName)->Length < 6) return false;
  const TTTFFontTable& t = *Table(tiName);
  const TReader name = FileReader(FData).Sub(t.Offset, t.Length);
  FFontInfo.FaceName.clear();
  const uint16_t count = name.U16(2);
  const uint16_t stringOffset = name.U16(4);
  // Records are 12 bytes from offset 6; a count larger than the table holds stops at the first
  // record that would run past it.
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t r = 6 + uint64_t(i) * 12;
    if (!name.Has(r, 12)) break;  // records past the table are not there
    const uint16_t platform = name.U16(r), language = name.U16(r + 4), nameID = name.U16(r + 6);
    const uint16_t length = name.U16(r + 8), offset = name.U16(r + 10);
    const bool unicodePlatform = platform == 0 || platform == 3;
    // On platforms 0 and 3 only language IDs up to 0x0409 are taken; other platforms accept any
    // language.
    if (nameID != 1 || (unicodePlatform && language > 0x0409)) continue;
    const uint64_t at = uint64_t(stringOffset) + offset;
    if (!name.Has(at, length)) continue;  // a string outside the table names nothing
    const uint8_t* bytes = name.Bytes(at, length);
    if (unicodePlatform) {
      std::u16string text;
      // Big-endian 16-bit units; an odd trailing byte is dropped and a zero unit ends the name.
      for (uint16_t k = 0; k + 1 < length; k += 2) {
        const char16_t unit = char16_t((bytes[k] << 8) | bytes[k + 1]);
        if (unit == 0) break;
        text.push_back(unit);
      }
      FFontInfo.FaceName = Utf16ToUtf8(text);
    } else {
      const std::string_view raw(reinterpret_cast<const char*>(bytes), length);
      // Other platforms are taken as bytes up to the first NUL and sanitised as UTF-8.
      FFontInfo.FaceName = SanitizeUtf8(raw.substr(0, raw.find('\0')));
    }
  }
  return true;
}

bool TFontEngineNativeFont::ReadHeadTable() {
  // The fields read below lie at offsets up to 51, so a table shorter than 54 bytes is refused.
  if (!TableFits(tiHead) || Table(tiHead)->Length < 54) return false;
  const TReader head = FileReader(FData).Sub(Table(tiHead)->Offset, Table(tiHead)->Length);
  // A head table whose 32-bit field at offset 12 differs from this constant is refused.
  if (head.U32(12) != 0x5F0F3CF5) return false;
  FUnitsPerEm = head.U16(18);
  // A zero em would divide by zero; absurd ones overflow the glyph scale.
  if (FUnitsPerEm < MinUnitsPerEm || FUnitsPerEm > MaxUnitsPerEm) return false;
  // Only the low eight style bits are kept.
  FFontInfo.MacStyles = TMacStyles::FromBits(head.U16(44) & 0xFF);
  // Zero selects short loca entries, any other value long ones.
  FIndexToLocFmt = head.S16(50);
  return true;
}

bool TFontEngineNativeFont::ReadHheaTable() {
  if (!TableFits(tiHhea) || Table(tiHhea)->Length < 36) return false;
  // Field 34 holds the number of long horizontal metric entries used by ReadHorizontalMetrics.
  FNumLongHorMets = FileReader(FData).Sub(Table(tiHhea)->Offset, Table(tiHhea)->Length).U16(34);
  return true;
}

bool TFontEngineNativeFont::ReadMaxpTable() {
  if (!TableFits(tiMaxp) || Table(tiMaxp)->Length < 6) return false;
  const TReader maxp = FileReader(FData).Sub(Table(tiMaxp)->Offset, Table(tiMaxp)->Length);
  // The version is 16.16 fixed point; values below 1.0 fail the load after the glyph count is
  // stored.
  const double version = double(int32_t(maxp.U32(0))) / 65536.0;
  FNumGlyphs = maxp.U16(4);
  return version >= 1.0;
}

bool TFontEngineNativeFont::ReadLocaTable() {
  if (!TableFits(tiLoca)) return false;
  const TReader loca = FileReader(FData).Sub(Table(tiLoca)->Offset, Table(tiLoca)->Length);
  FLocaLong = FIndexToLocFmt != 0;
  // A short table gives only the entries it holds; glyphs past them have no outline.
  FLocaCount = std::min<uint64_t>(uint64_t(FNumGlyphs) + 1, loca.Size() / (FLocaLong ? 4 : 2));
  return true;
}

uint64_t TFontEngineNativeFont::LocaEntry(uint64_t Index) const {
  const TReader loca = FileReader(FData).Sub(Table(tiLoca)->Offset, Table(tiLoca)->Length);
  // Short entries store half the offset, so 0x0040 means byte 128 of glyf.
  return FLocaLong ? loca.U32(Index * 4) : uint64_t(loca.U16(Index * 2)) * 2;
}

bool TFontEngineNativeFont::ReadCmapTable() {
  if (!TableFits(tiCmap)) return false;
  const TReader cmap = FileReader(FData).Sub(Table(tiCmap)->Offset, Table(tiCmap)->Length);
  const uint16_t numTables = cmap.U16(2);
  // Encoding records are 8 bytes from offset 4; the loop stops at the first that would run past
  // the table.
  for (uint32_t i = 0; i < numTables && cmap.Has(4 + uint64_t(i) * 8, 8); ++i) {
    const uint64_t r = 4 + uint64_t(i) * 8;
    FCmapTblRecs.push_back(TTTFCmapTblRec{cmap.U16(r), cmap.U16(r + 2), cmap.U32(r + 4)});
  }
  // Loads only the first record matching the predicate; a fault while reading that subtable drops
  // it and the predicate is not tried on later records.
  auto loadFirst = [&](auto Matches) {
    for (const TTTFCmapTblRec& record : FCmapTblRecs)
      if (Matches(record)) {
        try {
          ReadCmapSubtable(record);
        } catch (const EFontFault&) {
          // a subtable that runs past the table is dropped
        }
        return;
      }
  };
  // Subtables accumulate in this order of preference, and GetGlyphIndex searches them in the same
  // order: platform 0, then Windows 3/1, then 3/10.
  loadFirst([](const TTTFCmapTblRec& R) { return R.PlatformID == 0; });
  loadFirst([](const TTTFCmapTblRec& R) { return R.PlatformID == 3 && R.EncodingID == 1; });
  loadFirst([](const TTTFCmapTblRec& R) { return R.PlatformID == 3 && R.EncodingID == 10; });
  // The Macintosh platform and then the first record are fallbacks, tried only while no subtable
  // has been kept.
  if (FCmapFormat.empty()) loadFirst([](const TTTFCmapTblRec& R) { return R.PlatformID == 1; });
  if (FCmapFormat.empty() && !FCmapTblRecs.empty()) loadFirst([&](const TTTFCmapTblRec& R) { return &R == &FCmapTblRecs[0]; });
  return !FCmapFormat.empty();
}

bool TFontEngineNativeFont::ReadCmapSubtable(const TTTFCmapTblRec& Record) {
  const TReader cmap = FileReader(FData).Sub(Table(tiCmap)->Offset, Table(tiCmap)->Length);
  const uint64_t p = Record.Offset;
  const uint16_t format = cmap.U16(p);
  const uint16_t length = cmap.U16(p + 2);
  if (length == 0) return false;
  TTTFCmapFormat sub;
  if (format == 0) {
    // A byte map: the 256 glyph indexes start after the 6-byte header.
    std::copy_n(cmap.Bytes(p + 6, 256), 256, sub.CodeMap.begin());
  } else if (format == 4) {
    // The header stores twice the segment count: 0x0010 means 8 segments.
    const uint32_t segCount = cmap.U16(p + 6) / 2;
    if (segCount == 0) return false;  // nothing to search, and no last segment to check
    auto readArray = [&](uint64_t At, std::vector<uint16_t>& Out) {
      Out.resize(segCount);
      for (uint32_t j = 0; j < segCount; ++j) Out[j] = cmap.U16(At + uint64_t(j) * 2);
    };
    uint64_t at = p + 14;
    readArray(at, sub.EndCodes);
    // The last segment must end at 0xFFFF, and the reserved word after the end codes must be zero.
    if (sub.EndCodes.back() != 0xFFFF) return false;
    at += uint64_t(segCount) * 2;
    if (cmap.U16(at) != 0) return false;
    at += 2;
    readArray(at, sub.StartCodes);
    if (sub.StartCodes.back() != 0xFFFF) return false;
    at += uint64_t(segCount) * 2;
    readArray(at, sub.IdDelta);
    at += uint64_t(segCount) * 2;
    // The absolute file position of the range-offset array, since GetGlyphIndex follows range
    // offsets through the whole-file reader; a byte map keeps Offset zero, which GetGlyphIndex
    // uses to tell the two apart.
    sub.Offset = uint32_t(Table(tiCmap)->Offset + at);
    readArray(at, sub.RangeOff);
    // Records whether a binary search over end codes can be used later.
    sub.SortedEnds = std::is_sorted(sub.EndCodes.begin(), sub.EndCodes.end());
  }
  FCmapFormat.push_back(std::move(sub));
  return true;
}

bool TFontEngineNativeFont::ReadKernTable() const {
  if (!TableFits(tiKern)) return false;
  const TReader kern = FileReader(FData).Sub(Table(tiKern)->Offset, Table(tiKern)->Length);
  // A table listing no subtables is valid and gives no pairs.
  if (kern.U16(2) == 0) return true;
  // Only a first subtable whose field at offset 8 reads 1 is loaded; any other leaves the pair
  // list empty but counts as read.
  if (kern.U16(8) != 1) return true;
  const uint16_t nPairs = kern.U16(10);
  // The reserve is capped by what the table could hold, so a huge pair count cannot allocate
  // beyond the file.
  FKernTable.reserve(std::min<uint64_t>(nPairs, kern.Size() / 6));
  // Pairs are 6 bytes from offset 18: left glyph, right glyph, signed value; reading stops at the
  // table end.
  for (uint32_t i = 0; i < nPairs && kern.Has(18 + uint64_t(i) * 6, 6); ++i) {
    const uint64_t r = 18 + uint64_t(i) * 6;
    FKernTable.push_back(TTTFFormat0KernRec{kern.U16(r), kern.U16(r + 2), kern.S16(r + 4)});
  }
  // The lookup is a binary search: a file that lists its pairs out of order is sorted.
  auto before = [](const TTTFFormat0KernRec& A, const TTTFFormat0KernRec& B) {
    return A.Left != B.Left ? A.Left < B.Left : A.Right < B.Right;
  };
  if (!std::is_sorted(FKernTable.begin(), FKernTable.end(), before))
    std::stable_sort(FKernTable.begin(), FKernTable.end(), before);
  return true;
}

// Returns 0, the missing glyph, when no subtable maps Code.
uint16_t TFontEngineNativeFont::GetGlyphIndex(uint16_t Code) const {
  const TReader file = FileReader(FData);
  for (const TTTFCmapFormat& sub : FCmapFormat) {
    if (sub.Offset == 0) {
      // A byte map covers only codes below 256; higher codes try the next subtable.
      if (Code < 256) return sub.CodeMap[Code];
      continue;
    }
    // With end codes in ascending order (as the format asks) no segment before the
    // first one ending at or after Code holds it; others are searched from the start.
    size_t from = 0;
    if (sub.SortedEnds)
      from = size_t(std::lower_bound(sub.EndCodes.begin(), sub.EndCodes.end(), Code) - sub.EndCodes.begin());
    for (size_t j = from; j < sub.EndCodes.size(); ++j) {
      if (Code < sub.StartCodes[j] || Code > sub.EndCodes[j]) continue;
      // Without a range offset the glyph is Code plus the delta, wrapping at 16 bits: delta 0xFFE3
      // and code 65 give 65572 mod 65536 = 36.
      if (sub.RangeOff[j] == 0) return uint16_t(sub.IdDelta[j] + Code);
      // Range offsets count from their own entry in the range-offset array, hence the 2 * j:
      // Offset 1000, range offset 40, j = 2 and Code three past the start read at 1000 + 40 + 2 *
      // 5 = 1050.
      const uint64_t at = uint64_t(sub.Offset) + sub.RangeOff[j] + 2 * (j + Code - sub.StartCodes[j]);
      const uint64_t cmapEnd = uint64_t(Table(tiCmap)->Offset) + Table(tiCmap)->Length;
      // An index past the cmap table maps to the missing glyph.
      if (at + 2 > cmapEnd || !file.Has(at, 2)) return 0;
      uint16_t glyph = file.U16(at);
      if (glyph != 0) glyph = uint16_t(glyph + sub.IdDelta[j]);
      // An index at or past the glyph count is not returned; the search goes on with later
      // segments and subtables.
      if (glyph < FNumGlyphs) return glyph;
    }
  }
  return 0;
}

// Returns false only when the table is listed but unreadable; a missing table gives advance 0 and
// true.
bool TFontEngineNativeFont::ReadHorizontalMetrics(int32_t Glyph, uint16_t& AdvanceWidth) const {
  AdvanceWidth = 0;
  // Without a metrics table (or without long entries) glyphs have no advance.
  if (!Table(tiHmtx) || FNumLongHorMets == 0) return true;
  if (!TableFits(tiHmtx)) return false;
  const TReader hmtx = FileReader(FData).Sub(Table(tiHmtx)->Offset, Table(tiHmtx)->Length);
  const uint64_t n = FNumLongHorMets;
  // Glyphs past the long entries share the last one's advance: with 3 entries, glyph 7 reads at 8,
  // the entry of glyph 2.
  const uint64_t at = uint64_t(Glyph) < n ? uint64_t(Glyph) * 4 : n * 4 - 4;
  if (!hmtx.Has(at, 2)) return false;
  AdvanceWidth = hmtx.U16(at);
  return true;
}

// Each call starts a fresh budget, so limits apply per requested glyph.
TPathsEx TFontEngineNativeFont::ReadGlyph(int32_t Glyph, TRect& Bounds) const {
  TPathsEx paths;
  TGlyphBudget budget;
  Bounds = TRect{};
  try {
    ReadGlyphInto(Glyph, budget, paths, Bounds);
  } catch (const EFontFault&) {
    paths.clear();  // a damaged glyph draws nothing
    Bounds = TRect{};
  }
  return paths;
}

void TFontEngineNativeFont::ReadGlyphInto(int32_t Glyph, TGlyphBudget& Budget, TPathsEx& Paths, TRect& Bounds) const {
  Bounds = TRect{};
  // Indexes past the loca entries (idDelta arithmetic, byte maps, components) are empty.
  if (Glyph < 0 || uint64_t(Glyph) + 1 >= FLocaCount) return;
  const uint64_t start = LocaEntry(uint64_t(Glyph));
  const uint64_t end = LocaEntry(uint64_t(Glyph) + 1);
  const TTTFFontTable& glyfTable = *Table(tiGlyf);
  // Equal entries mean a glyph without outline, such as a space; a start past the table is treated
  // the same.
  if (start == end || start >= glyfTable.Length) return;
  const TReader glyf = FileReader(FData).Sub(glyfTable.Offset, glyfTable.Length);
  const int16_t numContours = glyf.S16(start);
  // A 10-byte glyph header holds the contour count and four 16-bit bounds; a negative count marks
  // a composite.
  Bounds = TRect{glyf.S16(start + 2), glyf.S16(start + 4), glyf.S16(start + 6), glyf.S16(start + 8)};
  if (numContours < 0)
    ReadCompositeGlyph(start + 10, glyf.Size(), Budget, Paths);
  else
    ReadSimpleGlyph(start + 10, glyf.Size(), numContours, Budget, Paths);
}

void TFontEngineNativeFont::ReadSimpleGlyph(uint64_t Pos, uint64_t End, int16_t NumContours, TGlyphBudget& Budget,
                                            TPathsEx& Paths) const {
  if (NumContours == 0) return;
  // Reads relative to the glyf table start, as loca offsets are.
  const TReader glyf = FileReader(FData).Sub(Table(tiGlyf)->Offset, End);
  // The arrays of one glyph, kept by the thread: reading a glyph allocates only its
  // contours.
  thread_local struct {
    std::vector<uint16_t> EndPts;
    std::vector<uint8_t> Flags;
    std::vector<int32_t> Xs, Ys;
  } scratch;
  std::vector<uint16_t>& endPts = scratch.EndPts;
  endPts.resize(static_cast<size_t>(NumContours));
  for (int i = 0; i < NumContours; ++i) {
    endPts[size_t(i)] = glyf.U16(Pos);
    Pos += 2;
    // Decreasing end points would give contours of negative length: no outline.
    if (i > 0 && endPts[size_t(i)] < endPts[size_t(i) - 1]) throw EFontFault{};
  }
  // End points are indexes, so the last one plus one is the point count; points accumulate across
  // all components of a composite.
  const int numPoints = int(endPts.back()) + 1;
  Budget.Points += numPoints;
  if (Budget.Points > MaxGlyphPoints) throw EFontFault{};
  // Skips the instruction bytes, whose length is the word that precedes them.
  Pos += 2 + uint64_t(glyf.U16(Pos));  // instructions
  std::vector<uint8_t>& flags = scratch.Flags;
  flags.resize(static_cast<size_t>(numPoints));
  for (int i = 0; i < numPoints;) {
    const uint8_t flag = glyf.U8(Pos++);
    flags[size_t(i++)] = flag;
    // Bit 0x08 means the next byte repeats this flag that many more times.
    if (flag & 0x08) {
      // A repeat count may not run past the points the contours announce.
      const int repeat = std::min<int>(glyf.U8(Pos++), numPoints - i);
      for (int k = 0; k < repeat; ++k) flags[size_t(i++)] = flag;
    }
  }
  // Coordinates are 16-bit values: the running sum wraps as they do, so no run of
  // deltas can carry a point past them.
  auto readCoordinates = [&](uint8_t ShortBit, uint8_t SameBit, std::vector<int32_t>& Out) {
    Out.resize(size_t(numPoints));
    int16_t value = 0;
    for (int i = 0; i < numPoints; ++i) {
      const uint8_t flag = flags[size_t(i)];
      // A short coordinate is one unsigned byte whose sign comes from the same bit: byte 5 is +5
      // with it and -5 without.
      if (flag & ShortBit) {
        const int32_t delta = glyf.U8(Pos++);
        // Wrapping as 16 bits: 32760 plus 10 gives -32766.
        value = int16_t(uint16_t(value + ((flag & SameBit) ? delta : -delta)));
      } else if (!(flag & SameBit)) {
        value = int16_t(uint16_t(value + glyf.S16(Pos)));
        Pos += 2;
      }
      Out[size_t(i)] = value;
    }
  };
  std::vector<int32_t>& xs = scratch.Xs;
  std::vector<int32_t>& ys = scratch.Ys;
  // All x deltas come before all y deltas in the file, so the shared Pos must read x first.
  readCoordinates(0x02, 0x10, xs);
  readCoordinates(0x04, 0x20, ys);
  int first = 0;
  Paths.reserve(Paths.size() + endPts.size());
  for (uint16_t last : endPts) {
    TPathEx contour;
    // Room for the on-curve points implied between two off-curve ones, which are
    // inserted in place.
    contour.reserve(2 * size_t(std::max(0, int(last) + 1 - first)));
    for (int i = first; i <= int(last); ++i)
      contour.push_back(TPointEx{TPointD{double(xs[size_t(i)]), double(ys[size_t(i)])}, flags[size_t(i)]});
    first = int(last) + 1;
    // A repeated end point gives an empty contour, which is skipped.
    if (!contour.empty()) Paths.push_back(std::move(contour));
  }
}

void TFontEngineNativeFont::ReadCompositeGlyph(uint64_t Pos, uint64_t End, TGlyphBudget& Budget,
                                               TPathsEx& Paths) const {
  // Components that refer to themselves, directly or not, end here.
  if (++Budget.Depth > MaxCompositeDepth) throw EFontFault{};
  const TReader glyf = FileReader(FData).Sub(Table(tiGlyf)->Offset, End);
  // A 2.14 fixed-point value: 0x2000 is 8192 / 16384 = 0.5.
  auto f2dot14 = [&](uint64_t At) { return double(glyf.S16(At)) / 16384.0; };
  uint16_t flags = 0;
  do {
    flags = glyf.U16(Pos);
    const uint16_t component = glyf.U16(Pos + 2);
    Pos += 4;
    // Components sharing sub-components would otherwise multiply without end.
    if (++Budget.Components > MaxGlyphComponents) throw EFontFault{};
    double dx = 0, dy = 0;
    // Bit 0x0001 selects 16-bit offsets; otherwise they are signed bytes.
    if (flags & 0x0001) {
      dx = glyf.S16(Pos);
      dy = glyf.S16(Pos + 2);
      Pos += 4;
    } else {
      dx = int8_t(glyf.U8(Pos));
      dy = int8_t(glyf.U8(Pos + 1));
      Pos += 2;
    }
    double xx = 0, xy = 0, yx = 0, yy = 0;
    // Bit 0x0008 is one uniform scale, 0x0040 separate x and y scales, 0x0080 a full 2 by 2
    // matrix; with none of them every factor stays zero and only the offset is applied.
    if (flags & 0x0008) {
      xx = yy = f2dot14(Pos);
      Pos += 2;
    } else if (flags & 0x0040) {
      xx = f2dot14(Pos);
      yy = f2dot14(Pos + 2);
      Pos += 4;
    } else if (flags & 0x0080) {
      xx = f2dot14(Pos);
      xy = f2dot14(Pos + 2);
      yx = f2dot14(Pos + 4);
      yy = f2dot14(Pos + 6);
      Pos += 8;
    }
    TPathsEx parts;
    TRect componentBounds;
    ReadGlyphInto(component, Budget, parts, componentBounds);
    if (flags & 0x0002) {
      // The matrix is used only when each row has a nonzero entry: a uniform scale of 0.5 with
      // offset 10 moves (100, 200) to (60, 100).
      const bool matrix = std::max(std::fabs(xx), std::fabs(xy)) != 0 && std::max(std::fabs(yx), std::fabs(yy)) != 0;
      // Scaled components nested in each other grow without end; no real glyph reaches
      // past a few em.
      const double limit = double(MaxGlyphEms) * FUnitsPerEm;
      for (TPathEx& contour : parts)
        for (TPointEx& p : contour) {
          if (matrix) {
            const double x = p.Pt.X, y = p.Pt.Y;
            p.Pt.X = xx * x + yx * y + dx;
            p.Pt.Y = xy * x + yy * y + dy;
          } else {
            p.Pt.X += dx;
            p.Pt.Y += dy;
          }
          // Written as a negated test so that NaN coordinates are rejected as well as huge ones.
          if (!(std::fabs(p.Pt.X) <= limit && std::fabs(p.Pt.Y) <= limit)) throw EFontFault{};
        }
    }
    for (TPathEx& contour : parts) Paths.push_back(std::move(contour));
  } while (flags & 0x0020);
  // Restored on normal exit so sibling components at the same level are not counted as deeper.
  --Budget.Depth;
}

// Double-checked locking: the acquire load pairs with the release store, so a thread seeing the
// flag set also sees the filled table.
const std::vector<TTTFFormat0KernRec>& TFontEngineNativeFont::KernTable() const {
  // Read on first use: opening a face (the font scan opens every installed one) does
  // not pay for a table that only kerned text reads.
  if (!FKernRead.load(std::memory_order_acquire)) {
    std::lock_guard lock(FKernLock);
    if (!FKernRead.load(std::memory_order_relaxed)) {
      try {
        // A failed or faulting read leaves no pairs, and the flag is still set so the read is not
        // retried.
        if (!ReadKernTable()) FKernTable.clear();
      } catch (const EFontFault&) {
        FKernTable.clear();
      }
      FKernRead.store(true, std::memory_order_release);
    }
  }
  return FKernTable;
}

namespace {

// Kerning records by their left glyph, against each other or a glyph index.
struct TKernLeftOrder {
  bool operator()(const TTTFFormat0KernRec& R, int32_t V) const { return int32_t(R.Left) < V; }
  bool operator()(int32_t V, const TTTFFormat0KernRec& R) const { return V < int32_t(R.Left); }
};

}  // namespace

// equal_range needs the table ordered by left glyph, which ReadKernTable ensures by sorting.
TArrayOfTKern TFontEngineNativeFont::GetKernPairs(int32_t Left) const {
  TArrayOfTKern list;
  if (!IsValid()) return list;
  const std::vector<TTTFFormat0KernRec>& table = KernTable();
  const auto [first, last] = std::equal_range(table.begin(), table.end(), Left, TKernLeftOrder{});
  // One allocation for the glyph's pairs, which run to dozens in kerned faces.
  list.reserve(size_t(last - first));
  for (auto it = first; it != last; ++it) list.push_back(TKern{it->Right, it->Value});
  return list;
}

// Tolerance 0 is passed to ContourToPolyline as the flattening tolerance.
bool TFontEngineNativeFont::GetGlyphInfo(uint16_t Unicode, TPathsD& Paths, TGlyphMetrics& Metrics) const {
  return GetGlyphOutline(Unicode, 0, Paths, Metrics);
}

bool TFontEngineNativeFont::GetGlyphOutline(uint16_t Unicode, double Tolerance, TPathsD& Paths,
                                            TGlyphMetrics& Metrics) const {
  Paths.clear();
  Metrics = TGlyphMetrics{};
  if (!IsValid()) return false;
  const int32_t glyph = GetGlyphIndex(Unicode);
  uint16_t advance = 0;
  // Returns false only for an unloaded font; unreadable metrics give true with no paths and zeroed
  // metrics.
  if (!ReadHorizontalMetrics(glyph, advance)) return true;
  TRect bounds;
  TPathsEx outline = ReadGlyph(glyph, bounds);
  InsertImpliedOnCurvePoints(outline);
  Metrics.GlyphIndex = glyph;
  Metrics.UnitsPerEm = FUnitsPerEm;
  Metrics.Bounds = bounds;
  Metrics.AdvanceWidth = advance;
  Metrics.KernList = GetKernPairs(glyph);
  Paths.reserve(outline.size());
  // A glyph whose flattening runs past the budget draws nothing rather than the memory
  // and time of millions of pieces.
  size_t budget = MaxOutlinePoints;
  for (const TPathEx& contour : outline) {
    Paths.emplace_back();
    if (!ContourToPolyline(contour, Tolerance, budget, Paths.back())) {
      // On overflow every contour is dropped while the metrics already filled in remain.
      Paths.clear();
      break;
    }
  }
  return true;
}

}  // namespace velvorin
