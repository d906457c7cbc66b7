/*
 * Holds one module's property list as separate byte records, each the property header followed by
 * its data with no padding. LoadPropertyList splits a raw list into records; readers find a record
 * by key with a linear scan and decode its data as a length-prefixed string, raw text or a 32-bit
 * integer; writers build a fresh record and replace the first one with the same key or append.
 * KnownPIKeys maps keys to display text and a kind, which AddDefaultProperty uses to size default
 * data.
 */
#include "filter/PIPLManager.h"

#include <algorithm>
#include <cstring>

namespace velvorin::filter {

namespace {

constexpr size_t HeaderSize = sizeof(TPIPropertyHeader);

// Copied out with memcpy because a record's bytes need not be aligned for the header type.
TPIPropertyHeader HeaderOf(const std::vector<uint8_t>& Record) {
  TPIPropertyHeader header{};
  std::memcpy(&header, Record.data(), HeaderSize);
  return header;
}

// Every record holds at least a header, since both loading and adding build one.
size_t DataLength(const std::vector<uint8_t>& Record) { return Record.size() - HeaderSize; }

}  // namespace

const std::vector<TPIKnownKey>& KnownPIKeys() {
  using K = TPIPropertyKind;
  // Built once on first call; a key absent from the table has kind pkNone.
  static const std::vector<TPIKnownKey> keys{
      {PIKindKey, "Kind", K::pkType},
      {PINameKey, "Name", K::pkString},
      {PICategoryKey, "Category", K::pkString},
      {PIPL_FOURCC('p', 'r', 't', 'y'), "Priority", K::pkInteger},
      {PIVersionKey, "Required version", K::pkVersion},
      {PIHostKey, "Required host", K::pkType},
      {PIPL_FOURCC('p', 'r', 'o', 'g'), "Handle progress bar updates", K::pkString},
      {PIModesKey, "Supported modes", K::pkFlags},
      {PIEnableInfoKey, "Enable-info", K::pkStringEx},
      {PIEntrypointKey, "Entrypoint", K::pkStringEx},
      {PIPL_FOURCC('f', 'i', 'c', 'i'), "Filter Case Info", K::pkFICI},
      {PIPL_FOURCC('p', 'n', 'm', 'e'), "Color picker ID", K::pkInteger},
      {PIPL_FOURCC('e', 'x', 'p', 'f'), "Export-flags", K::pkFlags},
      {PIPL_FOURCC('R', 'd', 'E', 'x'), "Supported extensions", K::pkStringEx},
      {PIPL_FOURCC('f', 'f', 't', 'E'), "Filtered extensions", K::pkStringEx},
      {PIPL_FOURCC('f', 'm', 't', 'f'), "File format flags", K::pkFlags},
      {PIPL_FOURCC('m', 'x', 's', 'z'), "Maximum image size", K::pkInteger},
      {PIPL_FOURCC('m', 'x', 'c', 'h'), "Maximum number of channels", K::pkInteger},
      {PIPL_FOURCC('h', 's', 't', 'm'), "Has terminology", K::pkNone},
      {PIFilterKind, "Filter Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'S', 'M'), "Selection Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'A', 'M'), "Import Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'E', 'M'), "Export Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'I', 'F'), "Format Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'C', 'M'), "Color Picker Module", K::pkNone},
      {PIPL_FOURCC('8', 'B', 'I', 'M'), "Adobe Photoshop", K::pkNone},
      {PIPL_FOURCC('P', 'S', 'P', '9'), "Paint Shop Pro 9", K::pkNone},
      {PIPL_FOURCC('C', 'N', 'T', 'X'), "Centaurix Host", K::pkNone}};
  return keys;
}

TPIPropertyKind KindOfPIKey(uint32_t Key) {
  for (const TPIKnownKey& known : KnownPIKeys())
    if (known.Key == Key) return known.Kind;
  return TPIPropertyKind::pkNone;
}

bool TPIPLManager::LoadPropertyList(const void* Data, size_t Size) {
  // Cleared before any check, so every failure leaves the list empty.
  Clear();
  const auto* bytes = static_cast<const uint8_t*>(Data);
  TPIPropertyListHeader list{};
  if (Data == nullptr || Size < sizeof list) return false;
  std::memcpy(&list, bytes, sizeof list);
  if (list.Count < 0 || list.Count > MaxPIProperties) return false;
  size_t pos = sizeof list;
  std::vector<std::vector<uint8_t>> records;
  for (int32_t i = 0; i < list.Count; ++i) {
    TPIPropertyHeader header{};
    // Remaining bytes are checked before the header is copied; pos never passes Size, so the
    // subtraction cannot wrap.
    if (Size - pos < HeaderSize) return false;
    std::memcpy(&header, bytes + pos, HeaderSize);
    // Length must fit in what follows the header: with 10 bytes left after it, a Length of 12
    // fails.
    if (header.Length < 0 || static_cast<size_t>(header.Length) > Size - pos - HeaderSize) return false;
    // Each record keeps exactly Length data bytes; the next property starts after Length rounded
    // up to 4, so Length 5 advances by 8.
    records.emplace_back(bytes + pos, bytes + pos + HeaderSize + header.Length);
    // The padding of the last property may be missing.
    pos = std::min(Size, pos + HeaderSize + ((static_cast<size_t>(header.Length) + 3) & ~size_t{3}));
  }
  // Records replace the list only after every property has parsed.
  FList = std::move(records);
  return true;
}

int TPIPLManager::IndexOf(uint32_t Key) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (HeaderOf(FList[i]).Key == Key) return static_cast<int>(i);
  return -1;
}

// Points into the record's storage, which any later add or remove may move or free.
const TPIPropertyHeader* TPIPLManager::FindProperty(uint32_t Key) const {
  const int index = IndexOf(Key);
  return index < 0 ? nullptr : reinterpret_cast<const TPIPropertyHeader*>(FList[static_cast<size_t>(index)].data());
}

const uint8_t* TPIPLManager::PropertyPtr(uint32_t Key) const {
  const int index = IndexOf(Key);
  return index < 0 ? nullptr : FList[static_cast<size_t>(index)].data() + HeaderSize;
}

// Counts header and data; an index out of range throws from at().
int32_t TPIPLManager::PropertySize(int Index) const { return static_cast<int32_t>(GetItem(Index).size()); }

// Each record is rounded up to a multiple of 4, as in a loaded list: a 21-byte record counts 24.
int32_t TPIPLManager::GetDataSize() const {
  int32_t total = 0;
  for (const auto& record : FList) total += static_cast<int32_t>((record.size() + 3) & ~size_t{3});
  return total;
}

std::string TPIPLManager::PropertyAsString(uint32_t Key) const {
  const int index = IndexOf(Key);
  if (index < 0) return {};
  const auto& record = FList[static_cast<size_t>(index)];
  const size_t length = DataLength(record);
  if (length == 0) return {};
  // The first data byte is the length, capped to the bytes after it: 5 data bytes with a length
  // byte of 10 give 4 characters.
  const size_t n = std::min<size_t>(record[HeaderSize], length - 1);
  return std::string(reinterpret_cast<const char*>(record.data() + HeaderSize + 1), n);
}

std::string TPIPLManager::PropertyAsStringEx(uint32_t Key) const {
  const int index = IndexOf(Key);
  if (index < 0) return {};
  const auto& record = FList[static_cast<size_t>(index)];
  // All data bytes up to 255, including any NULs the record carries.
  const size_t n = std::min<size_t>(DataLength(record), 255);
  return std::string(reinterpret_cast<const char*>(record.data() + HeaderSize), n);
}

int32_t TPIPLManager::PropertyAsInteger(uint32_t Key) const {
  const int index = IndexOf(Key);
  if (index < 0) return 0;
  const auto& record = FList[static_cast<size_t>(index)];
  int32_t value = 0;
  // Up to 4 bytes in host order; shorter data leaves the high-address bytes zero.
  std::memcpy(&value, record.data() + HeaderSize, std::min<size_t>(4, DataLength(record)));
  return value;
}

uint32_t TPIPLManager::PropertyAsPIType(uint32_t Key) const { return static_cast<uint32_t>(PropertyAsInteger(Key)); }

std::string TPIPLManager::EnableInfo() const {
  const std::string text = PropertyAsStringEx(PIEnableInfoKey);
  return text.substr(0, text.find('\0'));
}

std::string TPIPLManager::Entrypoint() const {
  // A missing property gives PluginMain; a present but empty one gives an empty name.
  return IndexOf(PIEntrypointKey) >= 0 ? PropertyAsStringEx(PIEntrypointKey) : std::string("PluginMain");
}

void TPIPLManager::AddProperty(uint32_t Key, const void* Data, int32_t Length) {
  // Every record written here gets the same signature and a zero third field, whatever the loaded
  // list used.
  const TPIPropertyHeader header{PIPL_FOURCC('8', 'B', 'I', 'M'), Key, 0, Length};
  std::vector<uint8_t> record(HeaderSize + static_cast<size_t>(Length));
  std::memcpy(record.data(), &header, HeaderSize);
  if (Length > 0) std::memcpy(record.data() + HeaderSize, Data, static_cast<size_t>(Length));
  const int index = IndexOf(Key);
  // Replacing keeps the property's position in the list.
  if (index >= 0)
    FList[static_cast<size_t>(index)] = std::move(record);
  else
    FList.push_back(std::move(record));
}

void TPIPLManager::AddProperty(uint32_t Key, const std::string& LengthPrefixed) {
  // Truncated so the length fits the one prefix byte: "Blur" becomes 5 bytes, 4 followed by the
  // letters.
  const std::string text = LengthPrefixed.substr(0, 255);
  std::string data(1, static_cast<char>(text.size()));
  data += text;
  AddProperty(Key, data.data(), static_cast<int32_t>(data.size()));
}

void TPIPLManager::AddProperty(uint32_t Key, int32_t Value) { AddProperty(Key, &Value, 4); }

void TPIPLManager::AddPropertyEx(uint32_t Key, const std::string& Text) {
  // Stored without a length prefix; readers take the data length as the text length.
  const std::string text = Text.substr(0, 255);
  AddProperty(Key, text.data(), static_cast<int32_t>(text.size()));
}

void TPIPLManager::AddDefaultProperty(uint32_t Key) {
  // Existing properties are never overwritten.
  if (IndexOf(Key) >= 0) return;
  static constexpr int32_t Lengths[] = {0, 4, 1, 0, 4, 4, 4, 28};
  // Lengths follow the kind enum's order: a string gets one zero byte, an empty length-prefixed
  // string; an integer 4 zero bytes; a FICI 28.
  std::vector<uint8_t> data(static_cast<size_t>(Lengths[static_cast<int>(KindOfPIKey(Key))]), 0);
  // Only the kind and host keys get a nonzero value: the filter-module type, or the same signature
  // AddProperty puts in headers.
  if (Key == PIKindKey || Key == PIHostKey) {
    const uint32_t value = Key == PIKindKey ? PIFilterKind : PIPL_FOURCC('8', 'B', 'I', 'M');
    std::memcpy(data.data(), &value, 4);
  }
  AddProperty(Key, data.data(), static_cast<int32_t>(data.size()));
}

void TPIPLManager::RemoveProperty(uint32_t Key) {
  const int index = IndexOf(Key);
  if (index >= 0) DeleteProperty(index);
}

void TPIPLManager::DeleteProperty(int Index) { FList.erase(FList.begin() + Index); }

}  // namespace velvorin::filter
