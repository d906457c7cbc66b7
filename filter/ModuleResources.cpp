/*
 * Reads the resource container that a module carries in a named ELF section. Open loads the whole
 * file, and OpenData checks the 64-bit little-endian ELF header and section table and locates the
 * section. ReadContainer then checks the container header and copies every entry's bytes into
 * FEntries. Each step bounds offsets and sizes against the data it holds. FEntries is cleared at
 * the start of each open and filled only on success, so pointers from OfType and Find become
 * invalid at the next open.
 */
#include "filter/ModuleResources.h"

#include <elf.h>

#include <cstring>
#include <fstream>

#include "pluginhost/api/ModuleResources.h"

namespace velvorin::filter {

namespace {

constexpr uint16_t MaxSections = 4096;
constexpr uint64_t MaxModuleFileSize = 1ull << 31;

// Checks Offset + Size <= Total without doing the addition. For Offset 10, Size 2^64-1 and Total
// 100, the check fails on Size <= 90, where the sum would have wrapped.
bool Inside(uint64_t Offset, uint64_t Size, uint64_t Total) { return Offset <= Total && Size <= Total - Offset; }

// Stops at the first NUL or after Width bytes, so a field that fills its full width needs no
// terminator.
std::string FixedText(const char* Field, size_t Width) { return std::string(Field, strnlen(Field, Width)); }

}  // namespace

bool TModuleResources::Open(const std::string& FileName) {
  FEntries.clear();
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // Empty files are rejected, as are files larger than 2^31 bytes.
  if (size <= 0 || static_cast<uint64_t>(size) > MaxModuleFileSize) return false;
  std::string data(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return false;
  return OpenData(data);
}

bool TModuleResources::OpenData(const std::string& FileData) {
  FEntries.clear();
  const uint64_t size = FileData.size();
  Elf64_Ehdr header{};
  if (size < sizeof header) return false;
  std::memcpy(&header, FileData.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    return false;
  // The entry size must match Elf64_Shdr so the section table can be copied as an array, and the
  // name table index must name one of the sections.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shnum == 0 || header.e_shnum > MaxSections ||
      header.e_shstrndx >= header.e_shnum)
    return false;
  if (!Inside(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), size)) return false;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), FileData.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  if (names.sh_type != SHT_STRTAB || !Inside(names.sh_offset, names.sh_size, size)) return false;
  const char* nameTable = FileData.data() + names.sh_offset;
  // Only the first PROGBITS section with the resource name counts: if its bounds or size check
  // fails, the open fails instead of looking further.
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= names.sh_size || section.sh_type != SHT_PROGBITS) continue;
    // The width given stops the name at the end of the string table.
    const std::string name = FixedText(nameTable + section.sh_name, names.sh_size - section.sh_name);
    if (name != VRSC_SECTION_NAME) continue;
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
  // Counts whose entries would not fit after the header are rejected before reserving. Entry
  // offsets are relative to the container start, not to the file.
  if (header.Count > (Size - sizeof header) / sizeof(TModuleResourceEntry)) return false;
  std::vector<TModuleResource> entries;
  entries.reserve(header.Count);
  for (uint32_t i = 0; i < header.Count; ++i) {
    TModuleResourceEntry entry{};
    std::memcpy(&entry, Data + sizeof header + i * sizeof entry, sizeof entry);
    if (!Inside(entry.Offset, entry.Size, Size)) return false;
    entries.push_back(TModuleResource{FixedText(entry.Type, sizeof entry.Type), entry.Id,
                                      FixedText(entry.Name, sizeof entry.Name),
                                      std::string(Data + entry.Offset, entry.Size)});
  }
  FEntries = std::move(entries);
  return true;
}

std::vector<const TModuleResource*> TModuleResources::OfType(const std::string& Type) const {
  std::vector<const TModuleResource*> result;
  for (const TModuleResource& entry : FEntries)
    if (entry.Type == Type) result.push_back(&entry);
  return result;
}

// When Type and Id repeat, the first matching entry wins.
const TModuleResource* TModuleResources::Find(const std::string& Type, int32_t Id) const {
  for (const TModuleResource& entry : FEntries)
    if (entry.Type == Type && entry.Id == Id) return &entry;
  return nullptr;
}

}  // namespace velvorin::filter
