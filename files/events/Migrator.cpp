/*
 * Converts a version 1 recording into a version 2 file in the temporary folder. Each old item
 * chunk is passed to a per-chunk function, which reads it through a bounds-checked
 * TEventDataReader and either builds one new item by property name through TItemRecord or writes
 * nothing. Protection and history count records are copied, and every other record is dropped.
 * Some chunks only set the module-wide TMigrationState (active layer, active selection, counters,
 * gradient, paste mode) for later chunks to use. TEventsMigrator::FileName runs the conversion
 * once, and the destructor deletes the result.
 */
#include "files/events/Migrator.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "files/events/Factory.h"
#include "files/events/VLEFileFormat.h"
#include "files/events/Writer.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"

namespace velvorin {

// --- TEventDataReader ---

void TEventDataReader::Read(void* Buffer, uint32_t Count) {
  // The sum is taken in 64 bits, so a large Count cannot wrap around and pass the check. A read
  // past the chunk's end throws and leaves the position unchanged.
  if (uint64_t(FDataPos) + Count > FDataLen) throw EReadError("Stream read error");
  std::memcpy(Buffer, FDataPtr + FDataPos, Count);
  FDataPos += Count;
}

void TEventDataReader::Skip(uint32_t Count) {
  if (uint64_t(FDataPos) + Count > FDataLen) throw EReadError("Stream read error");
  FDataPos += Count;
}

// Reads a fixed field of Count UTF-16 units, ending the text at the first zero unit.
std::string TEventDataReader::ReadString(uint32_t Count) {
  std::u16string units;
  for (uint32_t i = 0; i < Count; ++i) {
    const char16_t unit = ReadWord();
    if (unit == 0) {
      // Example: in a 255-unit field holding "ab", the zero comes at i = 2 and 504 bytes are
      // skipped, so 510 bytes are consumed in total. The next field starts right after the whole
      // field.
      Skip(2 * (Count - i - 1));
      break;
    }
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

// Each reader copies sizeof the type in raw bytes, in the machine's byte order, through Read's
// bounds check.
#define VELVORIN_READ_VALUE(Name, Type) \
  Type TEventDataReader::Name() {       \
    Type value;                         \
    Read(&value, sizeof value);         \
    return value;                       \
  }
VELVORIN_READ_VALUE(ReadInteger, int32_t)
VELVORIN_READ_VALUE(ReadCardinal, uint32_t)
VELVORIN_READ_VALUE(ReadSingle, float)
VELVORIN_READ_VALUE(ReadWord, uint16_t)
VELVORIN_READ_VALUE(ReadSmallInt, int16_t)
VELVORIN_READ_VALUE(ReadByte, uint8_t)
VELVORIN_READ_VALUE(ReadGUID, TGUID)
#undef VELVORIN_READ_VALUE

namespace {

using Log = TLog<TEventsMigrator>;

// One conversion at a time: the chunks are converted against this state.
std::mutex ConversionLock;

// The gradient every conversion starts with, until a PresetInfo chunk of kind 3 replaces it.
const TGUID DefaultGradient{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x3C, 0x20, 0x3D, 0xE1}};

// What earlier chunks leave behind for later ones, because the old chunks do not carry these
// values themselves.
struct TMigrationState {
  // Starting at 1 makes the first layer name that a conversion builds "Layer 2".
  int32_t LayerCounter = 1;
  int32_t SelectionCounter = 0;
  int32_t ActiveLayer = 0;
  int32_t ActiveSelection = 0;
  TGUID Gradient = DefaultGradient;
  bool PasteAsNewLayer = true;
};
// Convert holds ConversionLock while it resets and uses this state. NewImage also resets it.
TMigrationState State;

// An item of the class registered under the ID, each property set by its name
// through the class's own property table and written as any item is written: the
// classes describe their stored form once, and a conversion cannot drift from it.
// Without a registered class, or for a name the class does not publish, the chunk
// gives nothing.
class TItemRecord {
 public:
  explicit TItemRecord(int32_t ID) : FID(ID) {}
  // Int, Enum and Set widen into the int64 alternative of the value. A bool passed to Enum arrives
  // as 0 or 1.
  TItemRecord& Int(const char* Name, int32_t V) { return Put(Name, int64_t{V}); }
  TItemRecord& Enum(const char* Name, int32_t V) { return Put(Name, int64_t{V}); }
  TItemRecord& Set(const char* Name, uint32_t V) { return Put(Name, int64_t{V}); }
  TItemRecord& Float(const char* Name, float V) { return Put(Name, double{V}); }
  TItemRecord& Text(const char* Name, const std::string& V) { return Put(Name, V); }
  template <class T>
  TItemRecord& Value(const char* Name, const T& V) {
    // Carries the object's raw bytes as a byte array. For example, a TRGB gives 3 bytes and an
    // int32_t[2] gives 8 bytes.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&V);
    return Put(Name, std::vector<uint8_t>(bytes, bytes + sizeof V));
  }
  // Gives FID once the item is written, or -1 when nothing is written. The values are moved into
  // the setters, so a record is written only once.
  int32_t WriteTo(TStream& Dst) {
    std::unique_ptr<TEventsItem> item = CreateEventsItem(FID);
    if (!item) {
      Log::Warning("No events item class registered under %d", FID);
      return -1;
    }
    const TEventsPropertyTable& table = item->Properties();
    for (auto& [name, value] : FValues) {
      const int32_t index = table.IndexOf(name);
      // A single name the class does not publish, or a value it refuses, drops the whole chunk
      // rather than writing a partial item.
      if (index < 0 || !table[index].Setter ||
          table[index].Setter(*item, std::move(value)) != TEventsAssignResult::Done) {
        Log::Warning("Events item %d takes no value %s", FID, std::string(name));
        return -1;
      }
    }
    return TEventsWriter::WriteItem(item.get(), &Dst) ? FID : -1;
  }

 private:
  TItemRecord& Put(const char* Name, TEventsPropertyValue Value) {
    FValues.emplace_back(Name, std::move(Value));
    return *this;
  }
  int32_t FID;
  std::vector<std::pair<const char*, TEventsPropertyValue>> FValues;
};

// The old text fields hold 255 UTF-16 units each; see ReadString.
constexpr int32_t FieldChars = 255;
// The field order B, G, R follows the byte order in the old chunks, which ReadColor copies
// straight in.
struct TRGB {
  uint8_t B, G, R;
};
constexpr TRGB Black{0, 0, 0}, White{255, 255, 255}, Grey{127, 127, 127};

uint8_t Percent(uint8_t Opacity) { return uint8_t(std::nearbyint(double(Opacity) / 2.55)); }

// The old blend bytes use the document file's codes.
int32_t BlendFromCode(uint8_t Code) {
  // Blend, Darken, Multiply, Lighten, Screen, Difference, Exclusion, ColorBurn,
  // Substractive, ColorDodge, HardLight, SoftLight, Color, Hue, Saturation,
  // Luminance, Overlay, Average as engine ordinals.
  static constexpr int32_t Modes[] = {1, 3, 2, 6, 7, 17, 18, 4, 27, 8, 12, 11, 28, 29, 30, 31, 10, 24};
  // Codes beyond the table fall back to 1. For example, code 5 gives 17 and code 40 gives 1.
  return Code < std::size(Modes) ? Modes[Code] : 1;
}

TRGB ReadColor(TEventDataReader& R) {
  TRGB c;
  R.Read(&c, 3);
  return c;
}

// Every field is read before the type is checked. Types 0 to 2 become Mode 1 and types 3 to 5
// become Mode 2, with types 1 and 4 marked transparent.
int32_t NewImage(TEventDataReader& R, TStream& Dst) {
  const std::string name = R.ReadString(FieldChars);
  const int32_t width = R.ReadInteger(), height = R.ReadInteger(), dpi = R.ReadInteger();
  const uint8_t type = R.ReadByte();
  const TRGB color = ReadColor(R);
  if (type > 5) {
    Log::Warning("Unsupported image type %d", type);
    return -1;
  }
  const int32_t id = TItemRecord(1000)
                         .Text("Name", name)
                         .Int("Width", width)
                         .Int("Height", height)
                         .Int("Dpi", dpi)
                         .Enum("Mode", type <= 2 ? 1 : 2)
                         .Enum("Transparent", type == 1 || type == 4)
                         .Value("Color", color)
                         .WriteTo(Dst);
  // After a new document the layer and selection numbering starts again. The active indices,
  // gradient and paste mode also return to their defaults.
  State = TMigrationState();
  return id;
}

// Old kind 0 becomes Style 0 and kind 1 becomes Style 2. Other kinds are read in full but give no
// item.
int32_t NewLayer(TEventDataReader& R, TStream& Dst) {
  const uint8_t kind = R.ReadByte();
  const std::string name = R.ReadString(FieldChars);
  const uint8_t opacity = R.ReadByte();
  const uint8_t blend = R.ReadByte();
  uint8_t color[4];
  R.Read(color, 4);
  if (kind > 1) return -1;
  return TItemRecord(1004)
      .Enum("Style", kind == 0 ? 0 : 2)
      .Text("Name", name)
      .Int("Opacity", Percent(opacity))
      .Enum("BlendMode", BlendFromCode(blend))
      .Value("Color", color)
      .WriteTo(Dst);
}

// The old chunk names no layer, so the layer last made active by a LayerTask of type 4 is used.
// Extended (chunk 34) adds position, blend and opacity.
int32_t LayerProperties(TEventDataReader& R, TStream& Dst, bool Extended) {
  const std::string name = R.ReadString(FieldChars);
  uint8_t color[4];
  R.Read(color, 4);
  TItemRecord record(1010);
  record.Int("LayerIndex", State.ActiveLayer).Text("Name", name).Value("Color", color);
  if (Extended) {
    const int32_t point[2] = {R.ReadInteger(), R.ReadInteger()};
    const uint8_t blend = R.ReadByte();
    const uint8_t opacity = R.ReadByte();
    record.Value("Position", point).Int("Opacity", Percent(opacity)).Enum("BlendMode", blend);
  }
  return record.WriteTo(Dst);
}

// Every type reads its type byte and three integers, used or not. The first integer is the layer
// index for most types.
int32_t LayerTask(TEventDataReader& R, TStream& Dst) {
  const uint8_t type = R.ReadByte();
  const int32_t a = R.ReadInteger(), b = R.ReadInteger(), c = R.ReadInteger();
  switch (type) {
    case 1: return TItemRecord(1012).Int("LayerIndex", a).Enum("DeleteGrouped", b != 0).WriteTo(Dst);
    case 2:
      return TItemRecord(1013)
          .Int("LayerIndex", a)
          .Text("NewName", Format("Layer %d", State.LayerCounter + 1))
          .Int("DstDocument", -2)
          .WriteTo(Dst);
    case 3:
    case 5: return -1;
    case 4:
      // Remembered for later layer property chunks (13 and 34), which carry no index.
      State.ActiveLayer = a;
      return TItemRecord(1063).Int("LayerIndex", a).WriteTo(Dst);
    case 6: return TItemRecord(1002).Int("LayerIndex", a).Enum("Value", BlendFromCode(uint8_t(b))).WriteTo(Dst);
    case 7:
      return TItemRecord(1017)
          .Int("LayerSrcIndex", a)
          .Int("LayerDstIndex", b)
          .Enum("DoNotLink", (c & 0xFF) != 0)
          // BringForward (2) when the layer goes up the stack, else SendBackward (1).
          .Enum("Direction", b > a ? 2 : 1)
          .WriteTo(Dst);
    case 8:
      return TItemRecord(1023).Int("LayerIndex", a).Int("Value", Percent(uint8_t(b))).Enum("MergeUndo", 1).WriteTo(Dst);
    case 9: return TItemRecord(1021).Int("LayerIndex", a).Enum("Merge", 0).WriteTo(Dst);
    case 10: return TItemRecord(1018).Int("LayerIndex", a).WriteTo(Dst);
    // Only bits 1 to 3 of the low byte survive. For example, b = 0x0D gives 13 >> 1 = 6, and b =
    // 0xFF gives 7.
    case 11: return TItemRecord(1019).Int("LayerIndex", a).Set("Value", uint32_t((b & 0xFF) >> 1) & 7).WriteTo(Dst);
    case 12: return TItemRecord(1015).WriteTo(Dst);
    case 13: return TItemRecord(1014).Int("LayerIndex", a).WriteTo(Dst);
    case 14: return TItemRecord(1016).Int("LayerIndex", a).WriteTo(Dst);
    case 15: return TItemRecord(1062).Int("LayerIndex", a).WriteTo(Dst);
    case 16: return TItemRecord(1064).Int("LayerIndex", a).Enum("Kind", 0).WriteTo(Dst);
    case 17: return TItemRecord(1064).Int("LayerIndex", a).Enum("Kind", 1).WriteTo(Dst);
    case 18: return TItemRecord(1021).Int("LayerIndex", a).Enum("Merge", b != 0).WriteTo(Dst);
    case 19: return TItemRecord(1022).Int("LayerIndex", a).WriteTo(Dst);
    default:
      Log::Warning("Unsupported LayerTask.EventType %d", type);
      return -1;
  }
}

// The first integer is read only to be passed over; the second is the operand.
int32_t SelectionTask(TEventDataReader& R, TStream& Dst) {
  const uint8_t type = R.ReadByte();
  R.ReadInteger();
  const int32_t b = R.ReadInteger();
  switch (type) {
    case 1: {
      const int32_t id = TItemRecord(1056)
                             .Int("DstDocument", -2)
                             .Int("SelectionsIndex", -1)
                             .Text("Name", Format("Selection %d", State.SelectionCounter + 1))
                             .Enum("Mode", 0)
                             .WriteTo(Dst);
      // The counter advances after the item is written, so a conversion's first new selection is
      // "Selection 1" and the next is "Selection 2".
      ++State.SelectionCounter;
      return id;
    }
    case 2: return TItemRecord(1049).WriteTo(Dst);
    case 3:
      // This type writes no item; it only names the selection that a later chunk 17 renames.
      State.ActiveSelection = b;
      return -1;
    case 4: return TItemRecord(1032).Int("SelectionIndex", b).WriteTo(Dst);
    case 5: return TItemRecord(1050).WriteTo(Dst);
    case 6: return TItemRecord(1051).WriteTo(Dst);
    case 7:
      return TItemRecord(1055)
          .Int("SrcDocument", -2)
          .Int("SelectionsIndex", b)
          .Enum("Mode", 0)
          .Enum("Invert", 0)
          .WriteTo(Dst);
    case 8: {
      const int32_t id =
          TItemRecord(1031).Text("Name", Format("Selection %d", State.SelectionCounter + 1)).WriteTo(Dst);
      ++State.SelectionCounter;
      return id;
    }
    case 9: return TItemRecord(1054).WriteTo(Dst);
    case 10: return TItemRecord(1052).Int("Radius", b).WriteTo(Dst);
    case 11: return TItemRecord(1053).Enum("Kind", 1).Int("Value", b).WriteTo(Dst);
    case 12: return TItemRecord(1053).Enum("Kind", 0).Int("Value", b).WriteTo(Dst);
    case 13: return TItemRecord(1078).Int("LayerIndex", b).WriteTo(Dst);
    default:
      Log::Warning("Unsupported SelectionTask.EventType %d", type);
      return -1;
  }
}

// Type 7 depends on whether a type 3 or 4 chunk came before it in this conversion.
int32_t MiscTask(TEventDataReader& R, TStream& Dst) {
  const uint8_t type = R.ReadByte();
  const int32_t a = R.ReadInteger();
  switch (type) {
    case 1:
      return TItemRecord(1076)
          .Int("LayerIndex", a)
          .Value("Gradient", State.Gradient)
          .Value("StartColor", Black)
          .Value("StopColor", White)
          .WriteTo(Dst);
    case 2: return TItemRecord(1048).WriteTo(Dst);
    case 3:
      // From now on, type 7 chunks give item 1036 instead of a new layer item.
      State.PasteAsNewLayer = false;
      return TItemRecord(1035).Enum("Source", 0).WriteTo(Dst);
    case 4:
      State.PasteAsNewLayer = false;
      return TItemRecord(1037).WriteTo(Dst);
    case 5: return TItemRecord(1038).Int("LayerIndex", a).WriteTo(Dst);
    case 6: return TItemRecord(1035).Enum("Source", 1).WriteTo(Dst);
    case 7: {
      const uint8_t noColor[4] = {0, 0, 0, 0};
      // Before any type 3 or 4 chunk, this builds a visible layer named from LayerCounter with
      // opacity 100 and blend 1.
      const int32_t id = State.PasteAsNewLayer ? TItemRecord(1004)
                                                     .Enum("Style", 0)
                                                     .Text("Name", Format("Layer %d", State.LayerCounter + 1))
                                                     .Int("Opacity", 100)
                                                     .Enum("BlendMode", 1)
                                                     .Value("Color", noColor)
                                                     .WriteTo(Dst)
                                               : TItemRecord(1036).WriteTo(Dst);
      // The counter advances whichever item was chosen, and even when nothing was written.
      ++State.LayerCounter;
      return id;
    }
    case 8: return TItemRecord(1083).Text("Name", "Clone of Document").Int("Opacity", 50).WriteTo(Dst);
    default:
      Log::Warning("Unsupported MiscTask.EventType %d", type);
      return -1;
  }
}

// Plain chunks (21) carry no colours, so black and white stand in for them. Example: a plain chunk
// of type 4 gives first colour grey and second colour white.
int32_t Fill(TEventDataReader& R, TStream& Dst, bool Extended) {
  const int32_t layer = R.ReadInteger();
  const uint8_t type = R.ReadByte(), opacity = R.ReadByte(), preserve = R.ReadByte();
  const TRGB color1 = Extended ? ReadColor(R) : Black;
  const TRGB color2 = Extended ? ReadColor(R) : White;
  bool gradient = false;
  TRGB first = White;
  switch (type) {
    // Type 6 alone makes a gradient fill, using State.Gradient.
    case 6: gradient = true, first = Extended ? color1 : Black; break;
    case 1: first = Extended ? color1 : Black; break;
    case 3: first = Black; break;
    case 4: first = Grey; break;
    case 5: first = White; break;
    default: first = Extended ? color2 : White;
  }
  const TRGB second = Extended ? color2 : White;
  return TItemRecord(1041)
      .Int("LayerIndex", layer)
      .Enum("Kind", gradient ? 1 : 0)
      .Value("Color1", first)
      .Value("Color2", second)
      .Value("Gradient", State.Gradient)
      .Int("Opacity", opacity)
      .Enum("PreserveOpacity", preserve != 0)
      .Enum("Impasto", 1)
      .WriteTo(Dst);
}

int32_t Impasto(TEventDataReader& R, TStream& Dst) {
  float f[7];
  // Seven floats are always read. The third and fourth are not carried over.
  for (float& v : f) v = R.ReadSingle();
  const float light[2] = {f[0], f[1]};
  return TItemRecord(1042)
      .Value("LightPos", light)
      .Float("Highlight", f[6])
      .Float("Diffuse", f[4])
      .Float("Specular", f[5])
      .Enum("Visible", 1)
      .WriteTo(Dst);
}

int32_t Undo(TEventDataReader& R, TStream& Dst) {
  const int32_t direction = R.ReadInteger(), index = R.ReadInteger();
  // Any direction outside 0 to 2 gives no item.
  if (direction < 0 || direction > 2) return -1;
  // Old order: forward, back, specific.
  static constexpr int32_t Directions[] = {1, 0, 2};
  // Example: old direction 0 becomes 1, and the index is kept as given.
  return TItemRecord(1011).Enum("Direction", Directions[direction]).Int("SpecificIndex", index).WriteTo(Dst);
}

// Layout: a kind byte, 4 skipped bytes, an ID, 2 skipped bytes, then a 16-bit length and that many
// skipped bytes. This chunk never writes an item.
int32_t PresetInfo(TEventDataReader& R) {
  const uint8_t kind = R.ReadByte();
  R.Skip(4);
  const TGUID id = R.ReadGUID();
  R.Skip(2);
  R.Skip(R.ReadWord());
  // Kind 3 sets the gradient that later gradient and fill items use.
  if (kind == 3) State.Gradient = id;
  return -1;
}

}  // namespace

// This list must match the cases of MigrateChunk. Convert skips a chunk listed as unsupported
// without reading its data.
bool TEventsMigrator::IsChunkSupported(uint8_t ChunkID) {
  switch (ChunkID) {
    case 3: case 10: case 12: case 13: case 34: case 14: case 15: case 16: case 17: case 18: case 20: case 21:
    case 29: case 22:
      return true;
    default:
      return false;
  }
}

void TEventsMigrator::ResetState() { State = TMigrationState(); }

// Each chunk gets its own reader limited to Size, so no chunk can read into the next. The function
// returns the written item's ID, or -1 when nothing was written.
int32_t TEventsMigrator::MigrateChunk(uint8_t ChunkID, const uint8_t* Data, uint32_t Size, TStream& Dst) {
  TEventDataReader r(Data, Size);
  switch (ChunkID) {
    case 3: return PresetInfo(r);
    case 10: return NewImage(r, Dst);
    case 12: return NewLayer(r, Dst);
    case 13: return LayerProperties(r, Dst, false);
    case 34: return LayerProperties(r, Dst, true);
    case 14: return LayerTask(r, Dst);
    case 15: return Undo(r, Dst);
    case 16: return SelectionTask(r, Dst);
    // Renames the selection that a SelectionTask of type 3 last made active.
    case 17:
      return TItemRecord(1033)
          .Int("SelectionIndex", State.ActiveSelection)
          .Text("Name", r.ReadString(FieldChars))
          .WriteTo(Dst);
    case 18: return Impasto(r, Dst);
    case 20: return MiscTask(r, Dst);
    case 21: return Fill(r, Dst, false);
    case 29: return Fill(r, Dst, true);
    default: return -1;
  }
}

// Only a converted file is removed; the original is never touched. The error_code overload keeps
// the destructor from throwing.
TEventsMigrator::~TEventsMigrator() {
  if (FAttempted && !FMigratedFileName.empty()) {
    std::error_code error;
    std::filesystem::remove(FMigratedFileName, error);
  }
}

// Converts on the first call only. Later calls reuse the result, and the original name is returned
// when nothing was converted.
const std::string& TEventsMigrator::FileName() {
  if (!FAttempted) {
    FAttempted = true;
    std::string converted;
    if (Convert(converted)) FMigratedFileName = converted;
  }
  return FMigratedFileName.empty() ? FOriginalFileName : FMigratedFileName;
}

namespace {

// A new file of our own in the temporary folder; removed unless kept.
class TTemporaryFile {
 public:
  // mkstemp both picks a unique name and creates the file. The descriptor is closed at once
  // because the file is reopened later by its name.
  TTemporaryFile() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/velvorin-events-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw EFOpenError("Cannot create a temporary file");
    ::close(fd);
    FName = pattern;
  }
  ~TTemporaryFile() {
    if (!FName.empty()) ::unlink(FName.c_str());
  }
  // Empties FName, so the destructor no longer unlinks the file and the caller takes it over.
  std::string Keep() { return std::exchange(FName, {}); }
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

}  // namespace

// Returns false and leaves Converted untouched whenever the file is not a readable version 1
// recording or the conversion fails.
bool TEventsMigrator::Convert(std::string& Converted) {
  std::unique_ptr<TFileStream> old;
  TEventsFileHeader header;
  TEventsFileInformation information;
  int64_t size = 0;
  try {
    old = std::make_unique<TFileStream>(FOriginalFileName, TFileMode::OpenRead);
    size = old->Size();
    // The file needs more than a header to hold the information block.
    if (size <= int64_t(sizeof header)) {
      Log::Warning("Invalid original file size");
      return false;
    }
    old->ReadBuffer(&header, sizeof header);
    if (!CheckEventsFileHeader(header)) {
      Log::Warning("Invalid original file");
      return false;
    }
    old->ReadBuffer(&information, sizeof information);
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to migrate events %s", FOriginalFileName));
    return false;
  }
  // Files of any other version are left for the reader as they are.
  if (information.Version != 1) return false;
  // The lock is taken before the reset, so a parallel conversion cannot reset the state while this
  // one uses it.
  std::lock_guard guard(ConversionLock);
  ResetState();
  try {
    TTemporaryFile temporary;
    {
      TFileStream out(temporary.Name(), TFileMode::Create);
      // Written with count 0 first, then patched once the number of written records is known.
      TEventsFileHeader newHeader = InitEventsFileHeader(0);
      out.WriteBuffer(&newHeader, sizeof newHeader);
      TEventsFileInformation newInformation = information;
      newInformation.Version = 2;
      out.WriteBuffer(&newInformation, sizeof newInformation);
      // The new file keeps the old key, because the information block it was copied from names
      // that key.
      const uint8_t key = information.CryptKey;
      // Each record takes at least its header: a larger count is damage.
      if (header.Count < 0 || header.Count > (size - old->Position()) / int64_t(sizeof(TEventsFileRecord)))
        throw EReadError("Invalid record count");
      int32_t written = 0;
      std::vector<uint8_t> chunk;
      for (int32_t i = 0; i < header.Count; ++i) {
        TEventsFileRecord record;
        old->ReadBuffer(&record, sizeof record);
        const int64_t start = old->Position();
        // Sizes are checked before anything is read: no going back, nothing beyond the file.
        if (record.Size < 0 || record.Size > size - start) throw EReadError("Invalid record size");
        // An item record starts with a 5-byte scrambled head: the chunk ID, then a 32-bit chunk
        // size in the machine's byte order.
        if (record.Kind == EventsRecordItem && record.Size >= 5) {
          uint8_t head[5];
          old->ReadBuffer(head, 5);
          for (uint8_t& byte : head) byte ^= key;
          int32_t chunkSize;
          std::memcpy(&chunkSize, &head[1], 4);
          // Example: a record of 100 bytes claiming a 120-byte chunk fails, because 120 > 95. The
          // whole conversion then fails and the original file is used.
          if (chunkSize < 0 || chunkSize > record.Size - 5) throw EReadError("Invalid chunk size");
          if (!IsChunkSupported(head[0])) {
            Log::Warning("Unsupported event chunk with id %d", head[0]);
          } else {
            chunk.resize(size_t(chunkSize));
            old->ReadBuffer(chunk.data(), chunk.size());
            for (uint8_t& byte : chunk) byte ^= key;
            TMemoryStream item;
            // Items are built in memory first, because the record header needs their size before
            // their bytes.
            if (MigrateChunk(head[0], chunk.data(), uint32_t(chunk.size()), item) >= 0) {
              const TEventsFileRecord itemRecord = InitEventsFileRecord(EventsRecordItem, int32_t(item.Size()));
              out.WriteBuffer(&itemRecord, sizeof itemRecord);
              item.SetPosition(0);
              ScrambleEventsItemStream(&item, &out, item.Size(), key);
              ++written;
            }
          }
        } else if ((record.Kind == EventsRecordProtection && record.Size >= EventsProtectionSize) ||
                   (record.Kind == EventsRecordHistoryCount && record.Size >= 4)) {
          const int32_t copied = record.Kind == EventsRecordProtection ? EventsProtectionSize : 4;
          std::vector<uint8_t> bytes(static_cast<size_t>(copied));
          old->ReadBuffer(bytes.data(), bytes.size());
          const TEventsFileRecord copy = InitEventsFileRecord(record.Kind, copied);
          out.WriteBuffer(&copy, sizeof copy);
          out.WriteBuffer(bytes.data(), bytes.size());
          ++written;
        }
        // Moves to the next record whatever this one read, so skipped chunks and extra bytes are
        // passed over.
        old->SetPosition(start + record.Size);
      }
      // Dropped records do not count, so the new count can be lower than the old one.
      newHeader.Count = written;
      out.SetPosition(0);
      out.WriteBuffer(&newHeader, sizeof newHeader);
      out.Flush();
    }
    // Only now is the file kept. Any throw before this point deletes the partial file.
    Converted = temporary.Keep();
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to migrate v1 events %s", FOriginalFileName));
    return false;
  }
}

}  // namespace velvorin
