/*
 * Reads the named resources a plug-in module carries without running it, from one of two file
 * formats. Open reads the whole file and hands the bytes to OpenData. OpenData sends data that
 * starts with "MZ" to the Windows reader; any other data must be a 64-bit little-endian ELF file,
 * whose named section is parsed as a resource container. Both readers check every read against the
 * file or section size and cap the total data copied at MaxModuleResourcesSize. After Open or
 * OpenData fails, the list is empty; OfType and Find search it in the order it was read.
 */
#include "pluginhost/core/ModuleResources.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>

#include "pluginhost/api/ModuleResources.h"

namespace velvorin {

namespace {

constexpr uint16_t MaxSections = 4096;
constexpr uint64_t MaxModuleFileSize = 1ull << 31;

// Subtracts instead of adding Offset and Size, so a huge pair cannot wrap past the check; for
// example Offset 10, Size 5, Total 12 fails because 5 > 2.
bool Inside(uint64_t Offset, uint64_t Size, uint64_t Total) { return Offset <= Total && Size <= Total - Offset; }

// Stops at the first NUL or at Width, so a field that fills its width without a terminator still
// yields all Width characters.
std::string FixedText(const char* Field, size_t Width) { return std::string(Field, strnlen(Field, Width)); }

}  // namespace

bool TModuleResources::Open(const std::string& FileName) {
  FEntries.clear();
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // A negative tellg (failure) and an empty file both fail here; the cap is 2^31 bytes.
  if (size <= 0 || static_cast<uint64_t>(size) > MaxModuleFileSize) return false;
  std::string data(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return false;
  return OpenData(data);
}

bool TModuleResources::OpenData(const std::string& FileData) {
  FEntries.clear();
  if (FileData.size() >= 2 && FileData[0] == 'M' && FileData[1] == 'Z') return ReadPortableExecutable(FileData);
  const uint64_t size = FileData.size();
  Elf64_Ehdr header{};
  if (size < sizeof header) return false;
  std::memcpy(&header, FileData.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    return false;
  // The entry size must equal the struct size so that one memcpy fills the table exactly. The
  // count cap keeps the product checked next at most 4096 * 64 bytes, far from overflow.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shnum > MaxSections ||
      header.e_shstrndx >= header.e_shnum)
    return false;
  if (!Inside(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), size)) return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), FileData.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (names.sh_type != SHT_STRTAB || !Inside(names.sh_offset, names.sh_size, size)) return false;
  const char* nameTable = FileData.data() + names.sh_offset;
  for (const Elf64_Shdr& section : sections) {
    // The name is read at most up to the end of the name table. With sh_size 100 and sh_name 95,
    // at most 5 bytes are looked at.
    if (section.sh_name >= names.sh_size || section.sh_type != SHT_PROGBITS) continue;
    const std::string name = FixedText(nameTable + section.sh_name, names.sh_size - section.sh_name);
    if (name != VRSC_SECTION_NAME) continue;
    // The first PROGBITS section with the name decides: if it is out of bounds or too large, later
    // sections are not tried.
    if (!Inside(section.sh_offset, section.sh_size, size) || section.sh_size > MaxModuleResourcesSize) return false;
    return ReadContainer(FileData.data() + section.sh_offset, section.sh_size);
  }
  return false;
}

bool TModuleResources::ReadContainer(const char* Data, uint64_t Size) {
  TModuleResourceHeader header{};
  if (Size < sizeof header) return false;
  std::memcpy(&header, Data, sizeof header);
  if (std::memcmp(header.Magic, VRSC_MAGIC, 4) != 0 || header.Version != VRSC_VERSION) return false;
  // Dividing the remaining bytes bounds the count without a multiplication that could overflow.
  // Size = header + 3 entries + 5 bytes allows at most 3.
  if (header.Count > (Size - sizeof header) / sizeof(TModuleResourceEntry)) return false;
  std::vector<TModuleResource> entries;
  entries.reserve(header.Count);
  // Entries may share their bytes; what they copy out together stays within the
  // section's own cap, so a small table cannot amplify into gigabytes.
  uint64_t copied = 0;
  for (uint32_t i = 0; i < header.Count; ++i) {
    TModuleResourceEntry entry{};
    std::memcpy(&entry, Data + sizeof header + i * sizeof entry, sizeof entry);
    // Offsets count from the start of the section, so entries may point anywhere in it, header and
    // table included.
    if (!Inside(entry.Offset, entry.Size, Size)) return false;
    copied += entry.Size;
    if (copied > MaxModuleResourcesSize) return false;
    entries.push_back(TModuleResource{FixedText(entry.Type, sizeof entry.Type), entry.Id,
                                      FixedText(entry.Name, sizeof entry.Name),
                                      std::string(Data + entry.Offset, entry.Size)});
  }
  FEntries = std::move(entries);
  return true;
}

namespace {

// Little-endian reads that fail, rather than read outside, when the bytes are not there.
class TBoundedBytes {
 public:
  // Keeps a reference to Data, so that string must outlive the reader. Offsets passed to every
  // method are relative to Begin, and Size is the window's length.
  TBoundedBytes(const std::string& Data, uint64_t Begin, uint64_t Size) : FData(Data), FBegin(Begin), FSize(Size) {}
  bool Has(uint64_t Offset, uint64_t Length) const { return Inside(Offset, Length, FSize); }
  // Each half is bounds-checked separately. For bytes 50 45 00 00, this gives 0x4550 | 0 << 16 =
  // 0x00004550.
  uint32_t U32(uint64_t Offset) const { return static_cast<uint32_t>(U16(Offset)) | static_cast<uint32_t>(U16(Offset + 2)) << 16; }
  uint16_t U16(uint64_t Offset) const {
    if (!Has(Offset, 2)) throw std::out_of_range("outside the data");
    const auto* p = reinterpret_cast<const uint8_t*>(FData.data() + FBegin + Offset);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  std::string Bytes(uint64_t Offset, uint64_t Length) const {
    if (!Has(Offset, Length)) throw std::out_of_range("outside the data");
    return FData.substr(FBegin + Offset, Length);
  }

 private:
  const std::string& FData;
  uint64_t FBegin, FSize;
};

// Resource directories hold at most this many entries each; a tree lists at most
// this many resources, and their data together stays within the resource cap. The
// whole walk reads at most MaxScannedEntries directory entries, so no crafted tree
// (many names sharing one huge language directory, say) costs more than that.
constexpr uint32_t MaxResourceEntries = 4096;
constexpr size_t MaxResources = 4096;
constexpr uint32_t MaxScannedEntries = 65536;

struct TPESection {
  uint32_t VirtualAddress, VirtualSize, RawSize, RawOffset;
};

}  // namespace

// Windows modules: the resource tree of type, name and language, listed and never
// run. Types and names given as texts keep their text, numbers their id.
bool TModuleResources::ReadPortableExecutable(const std::string& FileData) {
  // Every read outside the data throws out_of_range. The handler at the end turns that into an
  // empty list and false, so a partly walked tree keeps nothing.
  try {
    const TBoundedBytes file(FileData, 0, FileData.size());
    const uint32_t pe = file.U32(0x3C);
    if (file.U32(pe) != 0x00004550) return false;  // "PE\0\0"
    const uint16_t sectionCount = file.U16(pe + 6);
    const uint16_t optionalSize = file.U16(pe + 20);
    const uint64_t optional = pe + 24;
    const uint16_t magic = file.U16(optional);
    // The magic decides how far into the optional header the directory table begins. Any other
    // value leaves directories equal to optional and is refused.
    const uint64_t directories = optional + (magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0);
    if (directories == optional) return false;
    const uint32_t directoryCount = file.U32(directories - 4);
    // The third directory entry, 8 bytes at +16, must lie inside the optional header. With magic
    // 0x20B and optionalSize 240, the check is 136 <= 240.
    if (directoryCount < 3 || directories + 24 > optional + optionalSize) return false;
    const uint32_t resourceRva = file.U32(directories + 16);
    std::vector<TPESection> sections;
    // Reads at most 96 section headers, each 40 bytes, placed right after the optional header.
    for (uint16_t i = 0; i < sectionCount && i < 96; ++i) {
      const uint64_t at = optional + optionalSize + uint64_t{i} * 40;
      sections.push_back({file.U32(at + 12), file.U32(at + 8), file.U32(at + 16), file.U32(at + 20)});
    }
    const TPESection* home = nullptr;
    for (const TPESection& section : sections)
      if (resourceRva >= section.VirtualAddress && resourceRva - section.VirtualAddress < section.RawSize) home = &section;
    if (home == nullptr || !Inside(home->RawOffset, home->RawSize, FileData.size())) return false;
    const uint64_t begin = home->RawOffset + (resourceRva - home->VirtualAddress);
    // With VirtualAddress 0x3000, rva 0x3200, RawOffset 0x1400 and RawSize 0x800, the tree begins
    // at 0x1600 and spans 0x600 bytes.
    const TBoundedBytes tree(FileData, begin, home->RawSize - (resourceRva - home->VirtualAddress));
    // A name or type: a number, or a counted UTF-16 text (kept as 8-bit).
    const auto label = [&](uint32_t Name, int32_t& Id, std::string& Text) {
      Id = VRSC_NO_ID;
      Text.clear();
      // With the high bit clear, the low 16 bits are the id. With it set, the rest is a tree
      // offset of a 16-bit length followed by that many 16-bit units, each cut to its low byte.
      if ((Name & 0x80000000u) == 0) {
        Id = static_cast<int32_t>(Name & 0xFFFF);
        return;
      }
      const uint32_t at = Name & 0x7FFFFFFFu;
      const uint16_t length = tree.U16(at);
      for (uint16_t c = 0; c < length; ++c) Text.push_back(static_cast<char>(tree.U16(at + 2 + 2u * c) & 0xFF));
    };
    // The entries (name, offset) of a directory, at most Wanted of them; each one read
    // counts against the walk's budget.
    uint32_t scanned = 0;
    const auto entries = [&](uint32_t Directory, uint32_t Wanted = MaxResourceEntries) {
      // The two 16-bit counts are summed. Entries are 8 bytes each, starting at +16.
      const uint32_t count = uint32_t{tree.U16(Directory + 12)} + tree.U16(Directory + 14);
      if (count > MaxResourceEntries) throw std::out_of_range("too many entries");
      // Wanted only trims what is read: a count over the cap still throws, even when one entry is
      // wanted.
      const uint32_t read = std::min(count, Wanted);
      scanned += read;
      if (scanned > MaxScannedEntries) throw std::out_of_range("too many entries in the tree");
      std::vector<std::pair<uint32_t, uint32_t>> list;
      for (uint32_t i = 0; i < read; ++i)
        list.emplace_back(tree.U32(Directory + 16 + 8 * i), tree.U32(Directory + 20 + 8 * i));
      return list;
    };
    std::vector<TModuleResource> found;
    // Directories that refer to themselves or to each other are walked once each.
    std::set<uint32_t> visited{0};
    const auto firstVisit = [&](uint32_t Directory) { return visited.insert(Directory).second; };
    uint64_t copied = 0;
    for (const auto& [typeName, typeOffset] : entries(0)) {
      // A set high bit marks a subdirectory; at the language level, the leaf must have it clear.
      if ((typeOffset & 0x80000000u) == 0) continue;
      int32_t typeId;
      std::string type;
      label(typeName, typeId, type);
      if (type.empty()) continue;  // the Windows standard types carry numbers; ours are texts
      if (!firstVisit(typeOffset & 0x7FFFFFFFu)) continue;
      for (const auto& [name, nameOffset] : entries(typeOffset & 0x7FFFFFFFu)) {
        if ((nameOffset & 0x80000000u) == 0 || !firstVisit(nameOffset & 0x7FFFFFFFu)) continue;
        // Only the first language is used.
        const auto languages = entries(nameOffset & 0x7FFFFFFFu, 1);
        if (languages.empty() || (languages.front().second & 0x80000000u) != 0) continue;
        const uint32_t leaf = languages.front().second;
        // The data RVA becomes a tree offset by subtracting resourceRva. Data outside the
        // section's raw bytes throws, and the whole read fails.
        const uint32_t dataRva = tree.U32(leaf), dataSize = tree.U32(leaf + 4);
        TModuleResource resource;
        resource.Type = type;
        label(name, resource.Id, resource.Name);
        if (dataRva < resourceRva) continue;
        copied += dataSize;
        // Going over either cap throws, so nothing is kept rather than a truncated list.
        if (copied > MaxModuleResourcesSize || found.size() >= MaxResources) throw std::out_of_range("too much data");
        resource.Data = tree.Bytes(dataRva - resourceRva, dataSize);
        found.push_back(std::move(resource));
      }
    }
    FEntries = std::move(found);
    return true;
  } catch (const std::out_of_range&) {
    FEntries.clear();
    return false;
  }
}

// The pointers refer into FEntries and go stale when Open or OpenData runs again, since both clear
// it.
std::vector<const TModuleResource*> TModuleResources::OfType(const std::string& Type) const {
  std::vector<const TModuleResource*> result;
  for (const TModuleResource& entry : FEntries)
    if (entry.Type == Type) result.push_back(&entry);
  return result;
}

// Returns the first match in reading order. Text-named resources carry VRSC_NO_ID, so asking for
// that id finds the first of them.
const TModuleResource* TModuleResources::Find(const std::string& Type, int32_t Id) const {
  for (const TModuleResource& entry : FEntries)
    if (entry.Type == Type && entry.Id == Id) return &entry;
  return nullptr;
}

}  // namespace velvorin
