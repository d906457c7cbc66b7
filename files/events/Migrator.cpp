#include "files/events/Migrator.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <utility>
#include <vector>

#include "files/events/VLEFileFormat.h"
#include "platform/Format.h"
#include "services/SafeFileStream.h"

namespace velvorin {

// --- TEventDataReader ---

void TEventDataReader::Read(void* Buffer, uint32_t Count) {
  if (uint64_t(FDataPos) + Count > FDataLen) throw EReadError("Stream read error");
  std::memcpy(Buffer, FDataPtr + FDataPos, Count);
  FDataPos += Count;
}

void TEventDataReader::Skip(uint32_t Count) {
  if (uint64_t(FDataPos) + Count > FDataLen) throw EReadError("Stream read error");
  FDataPos += Count;
}

std::string TEventDataReader::ReadString(uint32_t Count) {
  std::u16string units;
  for (uint32_t i = 0; i < Count; ++i) {
    const char16_t unit = ReadWord();
    if (unit == 0) {
      Skip(2 * (Count - i - 1));
      break;
    }
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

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

const TGUID DefaultGradient{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x3C, 0x20, 0x3D, 0xE1}};

struct TMigrationState {
  int32_t LayerCounter = 1;
  int32_t SelectionCounter = 0;
  int32_t ActiveLayer = 0;
  int32_t ActiveSelection = 0;
  TGUID Gradient = DefaultGradient;
  bool PasteAsNewLayer = true;
};
TMigrationState State;

// The stored form of an events item built property by property (index order).
class TItemRecord {
 public:
  explicit TItemRecord(int32_t ID) : FID(ID) {}
  TItemRecord& Int(int32_t v) { return Head(1), FOut.WriteInteger(v), *this; }
  TItemRecord& Enum(int32_t v) { return Head(3), FOut.WriteInteger(v), *this; }
  TItemRecord& Set(uint32_t v) { return Head(6), FOut.WriteCardinal(v), *this; }
  TItemRecord& Float(float v) { return Head(4), FOut.WriteSingle(v), *this; }
  TItemRecord& Text(const std::string& v) { return Head(18), FOut.WriteString(v), *this; }
  TItemRecord& Bytes(const void* data, size_t size) {
    Head(17);
    FOut.WriteInteger(int32_t(size));
    FData.WriteBuffer(data, size);
    return *this;
  }
  template <class T>
  TItemRecord& Value(const T& v) {
    return Bytes(&v, sizeof v);
  }
  int32_t WriteTo(TStream& dst) {
    TStreamHelper out(dst);
    out.WriteInteger(FID);
    out.WriteInteger(int32_t(4 + FData.Size()));
    out.WriteInteger(FCount);
    dst.WriteBuffer(FData.Bytes().data(), FData.Bytes().size());
    return FID;
  }

 private:
  void Head(uint8_t kind) {
    FOut.WriteWord(uint16_t(FCount++));
    FOut.WriteByte(kind);
  }
  int32_t FID;
  int32_t FCount = 0;
  TMemoryStream FData;
  TStreamHelper FOut{FData};
};

constexpr int32_t FieldChars = 255;
struct TRGB {
  uint8_t B, G, R;
};
constexpr TRGB Black{0, 0, 0}, White{255, 255, 255}, Grey{127, 127, 127};

uint8_t Percent(uint8_t opacity) { return uint8_t(std::nearbyint(double(opacity) / 2.55)); }

// The old blend bytes use the document file's codes.
int32_t BlendFromCode(uint8_t code) {
  // Blend, Darken, Multiply, Lighten, Screen, Difference, Exclusion, ColorBurn,
  // Substractive, ColorDodge, HardLight, SoftLight, Color, Hue, Saturation,
  // Luminance, Overlay, Average as engine ordinals.
  static constexpr int32_t Modes[] = {1, 3, 2, 6, 7, 17, 18, 4, 27, 8, 12, 11, 28, 29, 30, 31, 10, 24};
  return code < std::size(Modes) ? Modes[code] : 1;
}

TRGB ReadColor(TEventDataReader& r) {
  TRGB c;
  r.Read(&c, 3);
  return c;
}

int32_t NewImage(TEventDataReader& r, TStream& dst) {
  const std::string name = r.ReadString(FieldChars);
  const int32_t width = r.ReadInteger(), height = r.ReadInteger(), dpi = r.ReadInteger();
  const uint8_t type = r.ReadByte();
  const TRGB color = ReadColor(r);
  if (type > 5) {
    Log::Warning("Unsupported image type %d", type);
    return -1;
  }
  const int32_t id = TItemRecord(1000)
                         .Text(name)
                         .Int(width)
                         .Int(height)
                         .Int(dpi)
                         .Enum(type <= 2 ? 1 : 2)
                         .Enum(type == 1 || type == 4)
                         .Value(color)
                         .WriteTo(dst);
  State = TMigrationState();
  return id;
}

int32_t NewLayer(TEventDataReader& r, TStream& dst) {
  const uint8_t kind = r.ReadByte();
  const std::string name = r.ReadString(FieldChars);
  const uint8_t opacity = r.ReadByte();
  const uint8_t blend = r.ReadByte();
  uint8_t color[4];
  r.Read(color, 4);
  if (kind > 1) return -1;
  return TItemRecord(1004)
      .Enum(kind == 0 ? 0 : 2)
      .Text(name)
      .Int(Percent(opacity))
      .Enum(BlendFromCode(blend))
      .Value(color)
      .WriteTo(dst);
}

int32_t LayerProperties(TEventDataReader& r, TStream& dst, bool extended) {
  const std::string name = r.ReadString(FieldChars);
  uint8_t color[4];
  r.Read(color, 4);
  TItemRecord record(1010);
  record.Int(State.ActiveLayer).Text(name).Value(color);
  if (extended) {
    const int32_t point[2] = {r.ReadInteger(), r.ReadInteger()};
    const uint8_t blend = r.ReadByte();
    const uint8_t opacity = r.ReadByte();
    record.Value(point).Int(Percent(opacity)).Enum(blend);
  }
  return record.WriteTo(dst);
}

int32_t LayerTask(TEventDataReader& r, TStream& dst) {
  const uint8_t type = r.ReadByte();
  const int32_t a = r.ReadInteger(), b = r.ReadInteger(), c = r.ReadInteger();
  switch (type) {
    case 1: return TItemRecord(1012).Int(a).Enum(b != 0).WriteTo(dst);
    case 2: return TItemRecord(1013).Int(a).Text(Format("Layer %d", State.LayerCounter + 1)).Int(-2).WriteTo(dst);
    case 3:
    case 5: return -1;
    case 4:
      State.ActiveLayer = a;
      return TItemRecord(1063).Int(a).WriteTo(dst);
    case 6: return TItemRecord(1002).Int(a).Enum(BlendFromCode(uint8_t(b))).WriteTo(dst);
    case 7: return TItemRecord(1017).Int(a).Int(b).Enum((c & 0xFF) != 0).Enum(b > a ? 1 : 0).WriteTo(dst);
    case 8: return TItemRecord(1023).Int(a).Int(Percent(uint8_t(b))).Enum(1).WriteTo(dst);
    case 9: return TItemRecord(1021).Int(a).Enum(0).WriteTo(dst);
    case 10: return TItemRecord(1018).Int(a).WriteTo(dst);
    case 11: return TItemRecord(1019).Int(a).Set(uint32_t((b & 0xFF) >> 1) & 7).WriteTo(dst);
    case 12: return TItemRecord(1015).WriteTo(dst);
    case 13: return TItemRecord(1014).Int(a).WriteTo(dst);
    case 14: return TItemRecord(1016).Int(a).WriteTo(dst);
    case 15: return TItemRecord(1062).Int(a).WriteTo(dst);
    case 16: return TItemRecord(1064).Int(a).Enum(0).WriteTo(dst);
    case 17: return TItemRecord(1064).Int(a).Enum(1).WriteTo(dst);
    case 18: return TItemRecord(1021).Int(a).Enum(b != 0).WriteTo(dst);
    case 19: return TItemRecord(1022).Int(a).WriteTo(dst);
    default:
      Log::Warning("Unsupported LayerTask.EventType %d", type);
      return -1;
  }
}

int32_t SelectionTask(TEventDataReader& r, TStream& dst) {
  const uint8_t type = r.ReadByte();
  r.ReadInteger();
  const int32_t b = r.ReadInteger();
  switch (type) {
    case 1: {
      const int32_t id =
          TItemRecord(1056).Int(-2).Int(-1).Text(Format("Selection %d", State.SelectionCounter + 1)).Enum(0).WriteTo(dst);
      ++State.SelectionCounter;
      return id;
    }
    case 2: return TItemRecord(1049).WriteTo(dst);
    case 3:
      State.ActiveSelection = b;
      return -1;
    case 4: return TItemRecord(1032).Int(b).WriteTo(dst);
    case 5: return TItemRecord(1050).WriteTo(dst);
    case 6: return TItemRecord(1051).WriteTo(dst);
    case 7: return TItemRecord(1055).Int(-2).Int(b).Enum(0).Enum(0).WriteTo(dst);
    case 8: {
      const int32_t id = TItemRecord(1031).Text(Format("Selection %d", State.SelectionCounter + 1)).WriteTo(dst);
      ++State.SelectionCounter;
      return id;
    }
    case 9: return TItemRecord(1054).WriteTo(dst);
    case 10: return TItemRecord(1052).Int(b).WriteTo(dst);
    case 11: return TItemRecord(1053).Enum(1).Int(b).WriteTo(dst);
    case 12: return TItemRecord(1053).Enum(0).Int(b).WriteTo(dst);
    case 13: return TItemRecord(1078).Int(b).WriteTo(dst);
    default:
      Log::Warning("Unsupported SelectionTask.EventType %d", type);
      return -1;
  }
}

int32_t MiscTask(TEventDataReader& r, TStream& dst) {
  const uint8_t type = r.ReadByte();
  const int32_t a = r.ReadInteger();
  switch (type) {
    case 1: return TItemRecord(1076).Int(a).Value(State.Gradient).Value(Black).Value(White).WriteTo(dst);
    case 2: return TItemRecord(1048).WriteTo(dst);
    case 3:
      State.PasteAsNewLayer = false;
      return TItemRecord(1035).Enum(0).WriteTo(dst);
    case 4:
      State.PasteAsNewLayer = false;
      return TItemRecord(1037).WriteTo(dst);
    case 5: return TItemRecord(1038).Int(a).WriteTo(dst);
    case 6: return TItemRecord(1035).Enum(1).WriteTo(dst);
    case 7: {
      const uint8_t noColor[4] = {0, 0, 0, 0};
      const int32_t id = State.PasteAsNewLayer ? TItemRecord(1004)
                                                     .Enum(0)
                                                     .Text(Format("Layer %d", State.LayerCounter + 1))
                                                     .Int(100)
                                                     .Enum(1)
                                                     .Value(noColor)
                                                     .WriteTo(dst)
                                               : TItemRecord(1036).WriteTo(dst);
      ++State.LayerCounter;
      return id;
    }
    case 8: return TItemRecord(1083).Text("Clone of Document").Int(50).WriteTo(dst);
    default:
      Log::Warning("Unsupported MiscTask.EventType %d", type);
      return -1;
  }
}

int32_t Fill(TEventDataReader& r, TStream& dst, bool extended) {
  const int32_t layer = r.ReadInteger();
  const uint8_t type = r.ReadByte(), opacity = r.ReadByte(), preserve = r.ReadByte();
  const TRGB color1 = extended ? ReadColor(r) : Black;
  const TRGB color2 = extended ? ReadColor(r) : White;
  bool gradient = false;
  TRGB first = White;
  switch (type) {
    case 6: gradient = true, first = extended ? color1 : Black; break;
    case 1: first = extended ? color1 : Black; break;
    case 3: first = Black; break;
    case 4: first = Grey; break;
    case 5: first = White; break;
    default: first = extended ? color2 : White;
  }
  const TRGB second = extended ? color2 : White;
  return TItemRecord(1041)
      .Int(layer)
      .Enum(gradient ? 1 : 0)
      .Value(first)
      .Value(second)
      .Value(State.Gradient)
      .Int(opacity)
      .Enum(preserve != 0)
      .Enum(1)
      .WriteTo(dst);
}

int32_t Impasto(TEventDataReader& r, TStream& dst) {
  float f[7];
  for (float& v : f) v = r.ReadSingle();
  const float light[2] = {f[0], f[1]};
  return TItemRecord(1042).Value(light).Float(f[6]).Float(f[4]).Float(f[5]).Enum(1).WriteTo(dst);
}

int32_t Undo(TEventDataReader& r, TStream& dst) {
  const int32_t direction = r.ReadInteger(), index = r.ReadInteger();
  if (direction < 0 || direction > 2) return -1;
  // Old order: forward, back, specific.
  static constexpr int32_t Directions[] = {1, 0, 2};
  return TItemRecord(1011).Enum(Directions[direction]).Int(index).WriteTo(dst);
}

int32_t PresetInfo(TEventDataReader& r) {
  const uint8_t kind = r.ReadByte();
  r.Skip(4);
  const TGUID id = r.ReadGUID();
  r.Skip(2);
  r.Skip(r.ReadWord());
  if (kind == 3) State.Gradient = id;
  return -1;
}

}  // namespace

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
    case 17: return TItemRecord(1033).Int(State.ActiveSelection).Text(r.ReadString(FieldChars)).WriteTo(Dst);
    case 18: return Impasto(r, Dst);
    case 20: return MiscTask(r, Dst);
    case 21: return Fill(r, Dst, false);
    case 29: return Fill(r, Dst, true);
    default: return -1;
  }
}

TEventsMigrator::~TEventsMigrator() {
  if (FAttempted && !FMigratedFileName.empty()) {
    std::error_code error;
    std::filesystem::remove(FMigratedFileName, error);
  }
}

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
  std::string Keep() { return std::exchange(FName, {}); }
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

}  // namespace

bool TEventsMigrator::Convert(std::string& Converted) {
  std::unique_ptr<TFileStream> old;
  TEventsFileHeader header;
  TEventsFileInformation information;
  int64_t size = 0;
  try {
    old = std::make_unique<TFileStream>(FOriginalFileName, TFileMode::OpenRead);
    size = old->Size();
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
  if (information.Version != 1) return false;
  std::lock_guard guard(ConversionLock);
  ResetState();
  try {
    TTemporaryFile temporary;
    {
      TFileStream out(temporary.Name(), TFileMode::Create);
      TEventsFileHeader newHeader = InitEventsFileHeader(0);
      out.WriteBuffer(&newHeader, sizeof newHeader);
      TEventsFileInformation newInformation = information;
      newInformation.Version = 2;
      out.WriteBuffer(&newInformation, sizeof newInformation);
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
        if (record.Kind == EventsRecordItem && record.Size >= 5) {
          uint8_t head[5];
          old->ReadBuffer(head, 5);
          for (uint8_t& byte : head) byte ^= key;
          int32_t chunkSize;
          std::memcpy(&chunkSize, &head[1], 4);
          if (chunkSize < 0 || chunkSize > record.Size - 5) throw EReadError("Invalid chunk size");
          if (!IsChunkSupported(head[0])) {
            Log::Warning("Unsupported event chunk with id %d", head[0]);
          } else {
            chunk.resize(size_t(chunkSize));
            old->ReadBuffer(chunk.data(), chunk.size());
            for (uint8_t& byte : chunk) byte ^= key;
            TMemoryStream item;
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
        old->SetPosition(start + record.Size);
      }
      newHeader.Count = written;
      out.SetPosition(0);
      out.WriteBuffer(&newHeader, sizeof newHeader);
      out.Flush();
    }
    Converted = temporary.Keep();
    return true;
  } catch (const std::exception& e) {
    Log::Error(e, Format("Failed to migrate v1 events %s", FOriginalFileName));
    return false;
  }
}

}  // namespace velvorin
