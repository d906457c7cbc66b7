/*
 * Decides whether a file may be loaded as a module. The file is read whole, and the answer is an
 * empty string or the first reason to refuse it. CheckModuleFile checks the ELF header and the
 * program header table, then CheckSegments collects the loadable segments, which must be ascending
 * and disjoint, and exactly one dynamic segment. A TModuleImage built from those segments turns
 * the addresses in the dynamic table into file offsets. CheckDynamic uses it to check that every
 * table, function pointer and relocation target lies where the loader will read or write it. The
 * image holds a reference to the file bytes, so it must not outlive them.
 */
#include "pluginhost/core/ModuleFileCheck.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

namespace velvorin {

namespace {

// Program header tables beyond this are not a module of ours.
constexpr uint16_t MaxProgramHeaders = 256;
// Dynamic tables and relocation lists beyond these are not a module of ours either.
constexpr uint64_t MaxDynamicEntries = 4096;
// 2^31 bounds the file size and each segment's size and address, so sums such as an address plus a
// size stay far from 64-bit wraparound.
constexpr uint64_t MaxModuleSize = uint64_t(1) << 31;

// Compares Size with the room left after Offset instead of adding the two, so huge values cannot
// wrap: Offset 10, Size 5, Total 12 fails because 5 > 2, while Offset 12, Size 0 passes.
bool Inside(uint64_t Offset, uint64_t Size, uint64_t Total) { return Offset <= Total && Size <= Total - Offset; }
// A power of two has a single bit set, which Value & (Value - 1) clears: 8 & 7 is 0, but 12 & 11
// is 8.
bool IsPowerOfTwo(uint64_t Value) { return Value != 0 && (Value & (Value - 1)) == 0; }

// What the loader maps: each loadable segment's address range and the file bytes
// behind the first FileSize bytes of it.
class TModuleImage {
 public:
  // Data is kept by reference and must outlive the image; the segment list is moved in.
  TModuleImage(const std::string& Data, std::vector<Elf64_Phdr> Loads) : FData(Data), FLoads(std::move(Loads)) {}

  // The file offset of Size bytes at Address, when they are all file-backed bytes of
  // one segment.
  std::optional<uint64_t> FileOffset(uint64_t Address, uint64_t Size) const {
    // The range must fit inside p_filesz, so bytes in a segment's zero-filled tail have no file
    // offset. For example, p_vaddr 0x1000 and p_offset 0x800 map address 0x1010 to offset 0x810.
    for (const Elf64_Phdr& load : FLoads)
      if (Address >= load.p_vaddr && Inside(Address - load.p_vaddr, Size, load.p_filesz))
        return load.p_offset + (Address - load.p_vaddr);
    return std::nullopt;
  }
  // Size bytes at Address lie within one segment's memory (file-backed or not).
  bool Mapped(uint64_t Address, uint64_t Size) const {
    // Uses p_memsz, so zero-filled memory counts; this suits targets the loader writes to or calls
    // rather than reads from the file.
    return std::any_of(FLoads.begin(), FLoads.end(), [&](const Elf64_Phdr& L) {
      return Address >= L.p_vaddr && Inside(Address - L.p_vaddr, Size, L.p_memsz);
    });
  }
  template <class T>
  T At(uint64_t Offset) const {
    // No bounds check is done here; callers pass offsets from FileOffset or from ranges already
    // checked against the file.
    T value;
    std::memcpy(&value, FData.data() + Offset, sizeof value);
    return value;
  }

 private:
  const std::string& FData;
  std::vector<Elf64_Phdr> FLoads;
};

std::string CheckSegments(const std::vector<Elf64_Phdr>& Segments, uint64_t FileSize, std::vector<Elf64_Phdr>& Loads,
                          const Elf64_Phdr*& Dynamic) {
  // Dynamic points into Segments and is valid only while that vector lives.
  Dynamic = nullptr;
  for (const Elf64_Phdr& segment : Segments) {
    if (segment.p_type == PT_INTERP) return "a program interpreter in a shared object";
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC && segment.p_type != PT_TLS &&
        segment.p_type != PT_GNU_RELRO)
      continue;
    if (!Inside(segment.p_offset, segment.p_filesz, FileSize)) return "segment outside the file";
    if (segment.p_filesz > segment.p_memsz) return "segment larger in the file than in memory";
    // With both bounded by 2^31, p_vaddr + p_memsz stays below 2^32 in the overlap test below.
    if (segment.p_memsz > MaxModuleSize || segment.p_vaddr > MaxModuleSize) return "segment beyond the module size";
    if (segment.p_type == PT_LOAD) {
      // Address and offset must agree modulo the alignment so the segment can be mapped page by
      // page: align 0x1000, vaddr 0x201000, offset 0x1000 passes. An alignment of 0 or 1 imposes
      // nothing.
      if (segment.p_align > 1 && (!IsPowerOfTwo(segment.p_align) || (segment.p_vaddr - segment.p_offset) % segment.p_align != 0))
        return "misaligned loadable segment";
      // Each loadable segment must start at or after the end of the previous one, which keeps
      // Loads sorted and non-overlapping.
      if (!Loads.empty() && segment.p_vaddr < Loads.back().p_vaddr + Loads.back().p_memsz)
        return "loadable segments out of order or overlapping";
      Loads.push_back(segment);
    } else if (segment.p_type == PT_DYNAMIC) {
      if (Dynamic) return "more than one dynamic table";
      Dynamic = &segment;
    }
  }
  if (Loads.empty()) return "no loadable segment";
  if (!Dynamic) return "no dynamic table";
  return {};
}

// The dynamic table and the tables it names must lie where the loader will read them.
std::string CheckDynamic(const TModuleImage& Image, const Elf64_Phdr& Dynamic) {
  // The whole table must be a whole number of entries and no more than MaxDynamicEntries of them.
  if (Dynamic.p_filesz % sizeof(Elf64_Dyn) != 0 || Dynamic.p_filesz / sizeof(Elf64_Dyn) > MaxDynamicEntries)
    return "invalid dynamic table size";
  if (!Image.FileOffset(Dynamic.p_vaddr, Dynamic.p_filesz)) return "dynamic table outside the loaded segments";
  // Holds the value of each standard tag below DT_NUM, where a repeated tag overwrites the earlier
  // one. Tags above that range are kept in the variables on the next lines.
  uint64_t tags[DT_NUM] = {};
  bool present[DT_NUM] = {};
  std::vector<uint64_t> names;  // string table offsets
  uint64_t gnuHash = 0, verSym = 0, verNeed = 0, verDef = 0, relativeCount = 0;
  bool ended = false;
  // Reads via p_offset, which CheckSegments has already placed inside the file; scanning stops at
  // the first DT_NULL, and later entries are ignored.
  for (uint64_t at = 0; at < Dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
    const auto entry = Image.At<Elf64_Dyn>(Dynamic.p_offset + at);
    if (entry.d_tag == DT_NULL) {
      ended = true;
      break;
    }
    if (entry.d_tag >= 0 && entry.d_tag < DT_NUM) {
      tags[entry.d_tag] = entry.d_un.d_val;
      present[entry.d_tag] = true;
    }
    if (entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RPATH || entry.d_tag == DT_RUNPATH)
      names.push_back(entry.d_un.d_val);
    if (entry.d_tag == DT_GNU_HASH) gnuHash = entry.d_un.d_ptr;
    if (entry.d_tag == DT_VERSYM) verSym = entry.d_un.d_ptr;
    if (entry.d_tag == DT_VERNEED) verNeed = entry.d_un.d_ptr;
    if (entry.d_tag == DT_VERDEF) verDef = entry.d_un.d_ptr;
    if (entry.d_tag == DT_RELACOUNT) relativeCount = entry.d_un.d_val;
  }
  if (!ended) return "dynamic table without end";
  if (!present[DT_STRTAB] || !present[DT_SYMTAB] || !present[DT_STRSZ]) return "dynamic table without symbols";
  if (!Image.FileOffset(tags[DT_STRTAB], tags[DT_STRSZ])) return "string table outside the loaded segments";
  // Only the start of each name is checked against the string table size, not its end.
  for (uint64_t name : names)
    if (name >= tags[DT_STRSZ]) return "name outside the string table";
  if (present[DT_SYMENT] && tags[DT_SYMENT] != sizeof(Elf64_Sym)) return "invalid symbol entry size";
  // Only the first symbol is checked here; each relocation below checks the symbol it names.
  if (!Image.FileOffset(tags[DT_SYMTAB], sizeof(Elf64_Sym))) return "symbol table outside the loaded segments";
  if (!present[DT_HASH] && gnuHash == 0) return "no symbol hash table";
  // The eight bytes are the two 32-bit counts that open a SysV hash table.
  if (present[DT_HASH] && !Image.FileOffset(tags[DT_HASH], 8)) return "hash table outside the loaded segments";
  if (gnuHash != 0) {
    // Buckets, first symbol, Bloom words (a power of two, which the loader asserts), shift.
    const std::optional<uint64_t> header = Image.FileOffset(gnuHash, 16);
    if (!header) return "hash table outside the loaded segments";
    // The bucket count sits at offset 0 and the Bloom word count at offset 8 of the GNU hash
    // header.
    const uint32_t buckets = Image.At<uint32_t>(*header), bloomWords = Image.At<uint32_t>(*header + 8);
    if (!IsPowerOfTwo(bloomWords)) return "invalid hash table";
    // The checked extent covers the header, the 8-byte Bloom words and the 4-byte buckets: 4 Bloom
    // words and 3 buckets need 16 + 32 + 12 = 60 bytes.
    if (!Image.FileOffset(gnuHash, 16 + uint64_t(bloomWords) * 8 + uint64_t(buckets) * 4))
      return "hash table outside the loaded segments";
  }
  for (uint64_t table : {verSym, verNeed, verDef})
    if (table != 0 && !Image.FileOffset(table, 2)) return "version table outside the loaded segments";
  if (present[DT_RELAENT] && tags[DT_RELAENT] != sizeof(Elf64_Rela)) return "invalid relocation entry size";
  if (present[DT_PLTREL] && tags[DT_PLTREL] != DT_RELA) return "unsupported relocation kind";
  // Only RELA relocations are accepted; any REL table is refused.
  if (present[DT_REL] || present[DT_RELSZ]) return "unsupported relocation kind";
  if (present[DT_INIT] && !Image.Mapped(tags[DT_INIT], 1)) return "initialiser outside the loaded segments";
  if (present[DT_FINI] && !Image.Mapped(tags[DT_FINI], 1)) return "finaliser outside the loaded segments";
  // Each function pointer array must be a whole number of 8-byte pointers and lie entirely in
  // mapped memory.
  for (const auto& [array, size] : {std::pair{DT_INIT_ARRAY, DT_INIT_ARRAYSZ}, std::pair{DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
                                    std::pair{DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}}) {
    if (!present[array]) continue;
    if (tags[size] % 8 != 0 || !Image.Mapped(tags[array], tags[size])) return "function table outside the loaded segments";
  }
  // Every relocation writes 8 bytes or fewer inside the mapped segments.
  for (const auto& [list, size] : {std::pair{DT_RELA, DT_RELASZ}, std::pair{DT_JMPREL, DT_PLTRELSZ}}) {
    if (!present[list]) continue;
    if (tags[size] % sizeof(Elf64_Rela) != 0) return "invalid relocation table size";
    const std::optional<uint64_t> offset = Image.FileOffset(tags[list], tags[size]);
    if (!offset) return "relocations outside the loaded segments";
    // The loader takes the first DT_RELACOUNT relocations as relative ones unchecked.
    if (list == DT_RELA && relativeCount > tags[size] / sizeof(Elf64_Rela)) return "invalid relative relocation count";
    for (uint64_t at = 0; at < tags[size]; at += sizeof(Elf64_Rela)) {
      const auto rela = Image.At<Elf64_Rela>(*offset + at);
      const uint32_t type = ELF64_R_TYPE(rela.r_info);
      if (list == DT_RELA && at / sizeof(Elf64_Rela) < relativeCount && type != R_X86_64_RELATIVE)
        return "invalid relative relocation";
      if (type > R_X86_64_IRELATIVE || type == R_X86_64_COPY) return "unsupported relocation type";
      if (!Image.Mapped(rela.r_offset, 8)) return "relocation target outside the loaded segments";
      const uint64_t symbol = ELF64_R_SYM(rela.r_info);
      // The symbol index is at most 2^32 - 1, so symbol * 24 cannot overflow.
      if (symbol != 0 && !Image.FileOffset(tags[DT_SYMTAB] + symbol * sizeof(Elf64_Sym), sizeof(Elf64_Sym)))
        return "relocation symbol outside the symbol table";
    }
  }
  return {};
}

}  // namespace

std::string CheckModuleFile(const std::string& FileName) {
  // Opening at the end makes tellg report the file size.
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open file";
  const auto fileSize = static_cast<uint64_t>(in.tellg());
  if (fileSize < sizeof(Elf64_Ehdr)) return "file too short";
  if (fileSize > MaxModuleSize) return "file too large";
  std::string data(fileSize, '\0');
  in.seekg(0);
  if (!in.read(data.data(), static_cast<std::streamsize>(fileSize))) return "read error";
  Elf64_Ehdr header{};
  std::memcpy(&header, data.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    return "not a 64-bit little-endian module";
  if (header.e_type != ET_DYN || header.e_machine != EM_X86_64) return "not an x86-64 shared object";
  // The entry size must equal Elf64_Phdr, since the table is copied straight into that struct.
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > MaxProgramHeaders)
    return "invalid program headers";
  const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!Inside(header.e_phoff, tableSize, fileSize)) return "program headers outside the file";
  // Section headers are only checked to be inside the file; nothing else here reads them.
  if (header.e_shnum != 0 && (header.e_shentsize != sizeof(Elf64_Shdr) ||
                              !Inside(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr), fileSize)))
    return "section headers outside the file";
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  std::memcpy(segments.data(), data.data() + header.e_phoff, tableSize);
  std::vector<Elf64_Phdr> loads;
  const Elf64_Phdr* dynamic = nullptr;
  // CheckSegments accepts only when it has set dynamic, so the dereference below always has a
  // segment to read.
  if (std::string refused = CheckSegments(segments, fileSize, loads, dynamic); !refused.empty()) return refused;
  const TModuleImage image(data, std::move(loads));
  return CheckDynamic(image, *dynamic);
}

}  // namespace velvorin
