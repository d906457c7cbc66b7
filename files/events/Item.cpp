#include "files/events/Item.h"

#include <algorithm>
#include <limits>

#include "platform/Format.h"
#include "platform/TypeName.h"

namespace velvorin {

namespace {

using K = TEventsPropertyKind;

// Index and kind: the smallest record, even one whose kind ends the item.
constexpr int64_t RecordHeaderSize = 3;
// Byte arrays from streams of unknown size grow by at most this much at a time, so a
// damaged length fails at the stream's end before it is allocated.
constexpr size_t UnsizedChunk = size_t{1} << 20;

void WriteValue(TStreamHelper& Out, const TEventsProperty& P, const TEventsPropertyValue& Value) {
  switch (P.Kind) {
    case K::Integer:
    case K::Enumeration:
      // Integers up to 32 bits, unsigned ones by their bit pattern.
      Out.WriteInteger(static_cast<int32_t>(std::get<int64_t>(Value)));
      break;
    case K::Set: {
      const auto bits = static_cast<uint64_t>(std::get<int64_t>(Value));
      if (bits > std::numeric_limits<uint32_t>::max()) {
        throw EEventsPropertyNotSupported(Format("Property %s holds set elements beyond 32", P.Name));
      }
      Out.WriteCardinal(static_cast<uint32_t>(bits));
      break;
    }
    case K::Float:
      Out.WriteSingle(static_cast<float>(std::get<double>(Value)));
      break;
    case K::Int64:
      Out.WriteInt64(std::get<int64_t>(Value));
      break;
    case K::AnsiString: {
      // A longer text would be cut by the count field; a recording that replays
      // something else than was done is worse than a refused item.
      const std::string bytes = Utf8ToAnsi(std::get<std::string>(Value));
      if (bytes.size() > TStreamHelper::MaxCountedLength) {
        throw EEventsItemDataError(Format("Property %s: text of %zu bytes is longer than %zu", P.Name,
                                          bytes.size(), TStreamHelper::MaxCountedLength));
      }
      Out.WriteWord(static_cast<uint16_t>(bytes.size()));
      Out.Stream().WriteBuffer(bytes.data(), bytes.size());
      break;
    }
    case K::WideString:
    case K::UnicodeString: {
      const std::u16string units = std::holds_alternative<std::string>(Value)
                                       ? Utf8ToUtf16(std::get<std::string>(Value))
                                       : std::get<std::u16string>(Value);
      if (units.size() > TStreamHelper::MaxCountedLength) {
        throw EEventsItemDataError(Format("Property %s: text of %zu characters is longer than %zu",
                                          P.Name, units.size(), TStreamHelper::MaxCountedLength));
      }
      Out.WriteString16(units);
      break;
    }
    case K::DynArray: {
      const auto& bytes = std::get<std::vector<uint8_t>>(Value);
      if (bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        throw EEventsItemDataError(Format("Property %s: %zu bytes do not fit a 32-bit length", P.Name,
                                          bytes.size()));
      }
      Out.WriteInteger(static_cast<int32_t>(bytes.size()));
      Out.Stream().WriteBuffer(bytes.data(), bytes.size());
      break;
    }
  }
}

std::vector<uint8_t> ReadBytes(TStream& Stream, int32_t Length) {
  if (Length < 0) throw EEventsItemDataError(Format("Byte array of negative length %d", Length));
  const int64_t rest = Stream.Remaining();
  if (rest >= 0 && Length > rest) {
    throw EEventsItemDataError(
        Format("Byte array of %d bytes, %lld left", Length, static_cast<long long>(rest)));
  }
  std::vector<uint8_t> bytes;
  if (rest >= 0) {
    bytes.resize(static_cast<size_t>(Length));
    Stream.ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
  for (size_t done = 0; done < static_cast<size_t>(Length);) {
    const size_t step = std::min(UnsizedChunk, static_cast<size_t>(Length) - done);
    bytes.resize(done + step);
    Stream.ReadBuffer(bytes.data() + done, step);
    done += step;
  }
  return bytes;
}

// The value as its stored kind says, whatever the property's declared kind.
TEventsPropertyValue ReadValue(TStreamHelper& In, K Kind) {
  switch (Kind) {
    case K::Integer:
    case K::Enumeration:
      return int64_t{In.ReadInteger()};
    case K::Set:
      return int64_t{In.ReadCardinal()};
    case K::Float:
      return static_cast<double>(In.ReadSingle());
    case K::AnsiString:
      return In.ReadAnsiString();
    case K::WideString:
    case K::UnicodeString:
      return In.ReadString16();
    case K::Int64:
      return In.ReadInt64();
    case K::DynArray:
      return ReadBytes(In.Stream(), In.ReadInteger());
  }
  throw std::logic_error("unreachable");
}

}  // namespace

std::string TEventsItemClass::Name() const { return SimpleTypeName(FType); }

const TEventsPropertyTable& TEventsItem::PublishedProperties() {
  static const TEventsPropertyTable none;
  return none;
}

bool TEventsItem::SaveTo(TStream* Stream) {
  if (!Stream) return false;
  TStreamHelper out(*Stream);
  const TEventsPropertyTable& table = Properties();
  if (table.Count() > std::numeric_limits<uint16_t>::max() + 1) {
    throw EEventsPropertyNotSupported(
        Format("%s has %d properties; indices have 16 bits", ClassType().Name(), table.Count()));
  }
  out.WriteInteger(table.Count());
  for (int32_t index = 0; index < table.Count(); ++index) {
    const TEventsProperty& p = table[index];
    const auto code = static_cast<uint8_t>(p.Kind);
    if (!IsEventsPropertyKind(code)) {
      throw EEventsPropertyNotSupported(Format("Property %s kind %d", p.Name, code));
    }
    if (!p.Getter) throw EEventsPropertyInvalidOperation(Format("Property %s is not readable", p.Name));
    const TEventsPropertyValue value = p.Getter(*this);
    out.WriteWord(static_cast<uint16_t>(index));
    out.WriteByte(code);
    WriteValue(out, p, value);
  }
  return true;
}

bool TEventsItem::LoadFrom(TStream* Stream) {
  if (!Stream) return false;
  const int64_t size = Stream->Size();
  if (size >= 0 && size < 4) return false;
  TStreamHelper in(*Stream);
  try {
    const int32_t count = in.ReadInteger();
    if (count <= 0) return true;
    const TEventsPropertyTable& table = Properties();
    if (table.Count() == 0) return true;
    for (int32_t record = 0; record < count; ++record) {
      // The count is outside input: every record must still be there.
      const int64_t rest = Stream->Remaining();
      if (rest >= 0 && rest < RecordHeaderSize) {
        throw EEventsItemDataError(Format("Events item ends after %d of %d properties", record, count));
      }
      const auto index = static_cast<int16_t>(in.ReadWord());
      const TEventsProperty* p = index >= 0 && index < table.Count() ? &table[index] : nullptr;
      if (p && !p->Setter) {
        throw EEventsPropertyInvalidOperation(Format("Property %s is not writeable", p->Name));
      }
      const uint8_t code = in.ReadByte();
      // A kind without a stored form ends the item; what was read so far stays.
      if (!IsEventsPropertyKind(code)) break;
      TEventsPropertyValue value = ReadValue(in, static_cast<K>(code));
      // A record for a property this class does not have (made by a class with more
      // properties, or damaged) is skipped whole; the kind fixed its length.
      if (!p) continue;
      switch (p->Setter(*this, std::move(value))) {
        case TEventsAssignResult::Done:
          break;
        case TEventsAssignResult::WrongKind:
          throw EEventsItemDataError(Format("Property %s cannot take a value of kind %d", p->Name, code));
        case TEventsAssignResult::OutOfRange:
          throw EEventsItemDataError(Format("Property %s: stored value out of range", p->Name));
      }
    }
  } catch (const EStreamError& e) {
    throw EEventsItemDataError(Format("Events item cut short: %s", e.what()));
  }
  return true;
}

}  // namespace velvorin
