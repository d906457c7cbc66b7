#include "pluginhost/core/ModuleFileCheck.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace velvorin {

namespace {

// Program header tables beyond this are not a module of ours.
constexpr uint16_t MaxProgramHeaders = 256;

}  // namespace

std::string CheckModuleFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary | std::ios::ate);
  if (!in) return "cannot open file";
  const auto fileSize = static_cast<uint64_t>(in.tellg());
  Elf64_Ehdr header{};
  if (fileSize < sizeof header) return "file too short";
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return "read error";
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    return "not a 64-bit little-endian module";
  if (header.e_type != ET_DYN || header.e_machine != EM_X86_64) return "not an x86-64 shared object";
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 || header.e_phnum > MaxProgramHeaders)
    return "invalid program headers";
  const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (header.e_phoff > fileSize || tableSize > fileSize - header.e_phoff) return "program headers outside the file";
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  in.seekg(static_cast<std::streamoff>(header.e_phoff));
  if (!in.read(reinterpret_cast<char*>(segments.data()), static_cast<std::streamsize>(tableSize)))
    return "read error";
  bool loadable = false;
  for (const Elf64_Phdr& segment : segments) {
    if (segment.p_type != PT_LOAD && segment.p_type != PT_DYNAMIC) continue;
    if (segment.p_offset > fileSize || segment.p_filesz > fileSize - segment.p_offset)
      return "segment outside the file";
    loadable = loadable || segment.p_type == PT_LOAD;
  }
  return loadable ? std::string() : "no loadable segment";
}

}  // namespace velvorin
