/*
 * Builds in-memory module images for the discovery tests, with every value copied in host byte
 * order. Container lays resources out as a header, an entry table, then each resource's bytes in
 * order. ElfWithSection wraps such a blob in a minimal ELF64 file. PortableExecutable builds a
 * three-level resource tree (type, name, language) that PortableExecutableOf wraps in a
 * one-section PE32+ file. Property, Pascal, Int32 and PropertyList compose property-list bytes,
 * and FilterPiPL assembles a filter description from them.
 */
#pragma once
// Module files for the discovery tests: a minimal ELF file holding a resources
// section, the resource container itself and property lists.
#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <elf.h>

#include "filter/api/PiPL.h"
#include "pluginhost/api/ModuleResources.h"

namespace velvorin::filter::testing {

// Type is copied into a fixed-size entry field, so a long Type is cut short there.
struct TFixtureResource {
  std::string Type;
  int32_t Id;
  std::string Data;
};

inline void Put(std::string& S, const void* P, size_t N) { S.append(static_cast<const char*>(P), N); }
template <class T>
void PutValue(std::string& S, const T& V) {
  Put(S, &V, sizeof V);
}

inline std::string Container(const std::vector<TFixtureResource>& Entries) {
  std::string table, data;
  // Offsets count from the container's start, because the header and the whole table come before
  // the data. For two entries, the first data starts at sizeof header + 2 * sizeof entry, and the
  // second starts at that plus the first's size.
  uint32_t offset = static_cast<uint32_t>(sizeof(TModuleResourceHeader) + Entries.size() * sizeof(TModuleResourceEntry));
  for (const TFixtureResource& r : Entries) {
    TModuleResourceEntry e{};
    // At most size - 1 characters are copied, and e{} is zeroed, so the type stays NUL-terminated.
    std::strncpy(e.Type, r.Type.c_str(), sizeof e.Type - 1);
    e.Id = r.Id;
    e.Offset = offset;
    e.Size = static_cast<uint32_t>(r.Data.size());
    PutValue(table, e);
    data += r.Data;
    offset += e.Size;
  }
  TModuleResourceHeader h{{'V', 'R', 'S', 'C'}, VRSC_VERSION, static_cast<uint32_t>(Entries.size()), 0};
  std::string all;
  PutValue(all, h);
  return all + table + data;
}

// An ELF64 file with the section names and one ".velvorin_rsrc" section.
inline std::string ElfWithSection(const std::string& Section) {
  // The length is given explicitly because of the embedded NULs. ".shstrtab" starts at 1 and
  // ".velvorin_rsrc" at 11, which are the sh_name values set below.
  const std::string names("\0.shstrtab\0.velvorin_rsrc\0", 26);
  const uint64_t namesOffset = sizeof(Elf64_Ehdr);
  const uint64_t sectionOffset = namesOffset + names.size();
  // The section header table is rounded up to 8 bytes. With the 64-byte header, 26 name bytes and
  // a 10-byte section, 100 becomes 104.
  const uint64_t tableOffset = (sectionOffset + Section.size() + 7) & ~uint64_t{7};
  Elf64_Ehdr header{};
  std::memcpy(header.e_ident, ELFMAG, SELFMAG);
  header.e_ident[EI_CLASS] = ELFCLASS64;
  header.e_ident[EI_DATA] = ELFDATA2LSB;
  header.e_ident[EI_VERSION] = EV_CURRENT;
  header.e_type = ET_DYN;
  header.e_machine = EM_X86_64;
  header.e_version = EV_CURRENT;
  header.e_ehsize = sizeof(Elf64_Ehdr);
  header.e_shoff = tableOffset;
  header.e_shentsize = sizeof(Elf64_Shdr);
  header.e_shnum = 3;
  header.e_shstrndx = 1;
  // Entry 0 stays all zero, as the ELF null section.
  Elf64_Shdr sections[3]{};
  sections[1].sh_name = 1;
  sections[1].sh_type = SHT_STRTAB;
  sections[1].sh_offset = namesOffset;
  sections[1].sh_size = names.size();
  sections[2].sh_name = 11;
  sections[2].sh_type = SHT_PROGBITS;
  sections[2].sh_offset = sectionOffset;
  sections[2].sh_size = Section.size();
  std::string file;
  PutValue(file, header);
  file += names;
  file += Section;
  // Zero-fills the gap between the section bytes and the table.
  file.resize(tableOffset, '\0');
  Put(file, sections, sizeof sections);
  return file;
}

inline void Patch32(std::string& S, size_t At, uint32_t Value) { std::memcpy(S.data() + At, &Value, 4); }
inline void Patch16(std::string& S, size_t At, uint16_t Value) { std::memcpy(S.data() + At, &Value, 2); }

inline std::string PortableExecutableOf(const std::string& rs);

// A Windows module (PE32+) whose only section is the resource tree of the given
// resources: types by text, names by number, one language each.
inline std::string PortableExecutable(const std::vector<TFixtureResource>& Resources) {
  // Leaf data entries hold addresses relative to this base, which must equal
  // PortableExecutableOf's SectionRva.
  constexpr uint32_t SectionRva = 0x1000;
  std::vector<std::string> types;
  for (const auto& r : Resources)
    if (std::find(types.begin(), types.end(), r.Type) == types.end()) types.push_back(r.Type);
  std::string rs;
  // Appends a 16-byte directory header, writes its named and numbered entry counts at offsets 12
  // and 14, and returns the header's offset.
  const auto directory = [&](uint16_t Named, uint16_t Ids) {
    const size_t at = rs.size();
    rs.append(16, '\0');
    Patch16(rs, at + 12, Named);
    Patch16(rs, at + 14, Ids);
    return at;
  };
  // The root holds one named entry per distinct type, and its 8-byte entries start right after it
  // at offset 16.
  directory(static_cast<uint16_t>(types.size()), 0);
  rs.append(8 * types.size(), '\0');
  std::vector<std::pair<size_t, const std::string*>> leaves;
  for (size_t t = 0; t < types.size(); ++t) {
    std::vector<const TFixtureResource*> names;
    for (const auto& r : Resources)
      if (r.Type == types[t]) names.push_back(&r);
    const size_t typeDir = directory(0, static_cast<uint16_t>(names.size()));
    const size_t typeEntries = rs.size();
    rs.append(8 * names.size(), '\0');
    // The high bit marks the value as the offset of a subdirectory within the tree.
    Patch32(rs, 16 + 8 * t + 4, 0x80000000u | static_cast<uint32_t>(typeDir));
    for (size_t n = 0; n < names.size(); ++n) {
      const size_t languageDir = directory(0, 1);
      const size_t languageEntry = rs.size();
      rs.append(8, '\0');
      const size_t leaf = rs.size();
      rs.append(16, '\0');
      // Name entries are numbered by Id with the high bit clear.
      Patch32(rs, typeEntries + 8 * n, static_cast<uint32_t>(names[n]->Id));
      Patch32(rs, typeEntries + 8 * n + 4, 0x80000000u | static_cast<uint32_t>(languageDir));
      // Each language entry has the fixed id 1033 and points, high bit clear, at a 16-byte data
      // entry filled in later.
      Patch32(rs, languageEntry, 1033);
      Patch32(rs, languageEntry + 4, static_cast<uint32_t>(leaf));
      leaves.emplace_back(leaf, &names[n]->Data);
    }
    // The type's name comes after its subtrees as a 16-bit length followed by one 16-bit unit per
    // byte. Its root entry offset carries the high bit to mark a name.
    const size_t text = rs.size();
    uint16_t length = static_cast<uint16_t>(types[t].size());
    Put(rs, &length, 2);
    for (char c : types[t]) {
      const uint16_t unit = static_cast<uint8_t>(c);
      Put(rs, &unit, 2);
    }
    Patch32(rs, 16 + 8 * t, 0x80000000u | static_cast<uint32_t>(text));
  }
  for (const auto& [leaf, data] : leaves) {
    // Each resource's bytes start on a 4-byte boundary, and its leaf records that address plus
    // SectionRva.
    rs.resize((rs.size() + 3) & ~size_t{3}, '\0');
    Patch32(rs, leaf, SectionRva + static_cast<uint32_t>(rs.size()));
    Patch32(rs, leaf + 4, static_cast<uint32_t>(data->size()));
    rs += *data;
  }
  return PortableExecutableOf(rs);
}

// A Windows module (PE32+) whose only section is the given resource tree, placed at
// the section's start.
inline std::string PortableExecutableOf(const std::string& rs) {
  // The headers fill the first 0x200 bytes, and the tree sits at file offset 0x200, mapped at
  // 0x1000.
  constexpr uint32_t SectionRva = 0x1000, SectionFile = 0x200;
  std::string file(SectionFile, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  // The PE signature offset points at 0x40, followed by machine x86-64, one section and a 240-byte
  // optional header.
  Patch32(file, 0x3C, 0x40);
  std::memcpy(file.data() + 0x40, "PE\0\0", 4);
  Patch16(file, 0x44, 0x8664);
  Patch16(file, 0x46, 1);
  Patch16(file, 0x54, 240);
  const size_t optional = 0x58;
  Patch16(file, optional, 0x20B);
  // There are 16 data directories starting at +112, and the resource directory is the third of
  // them, at +16.
  Patch32(file, optional + 108, 16);
  Patch32(file, optional + 112 + 16, SectionRva);
  Patch32(file, optional + 112 + 20, static_cast<uint32_t>(rs.size()));
  // The section table follows the optional header, and its one section's raw and virtual sizes
  // both equal the tree's size.
  const size_t section = optional + 240;
  std::memcpy(file.data() + section, ".rsrc", 5);
  Patch32(file, section + 8, static_cast<uint32_t>(rs.size()));
  Patch32(file, section + 12, SectionRva);
  Patch32(file, section + 16, static_cast<uint32_t>(rs.size()));
  Patch32(file, section + 20, SectionFile);
  return file + rs;
}

// Property lists as a module stores them: reserved word, version, count, properties.
inline std::string Property(uint32_t Key, const std::string& Data) {
  // The length field holds the unpadded size, while the padding is added after the data.
  TPIPropertyHeader h{PIPL_FOURCC('8', 'B', 'I', 'M'), Key, 0, static_cast<int32_t>(Data.size())};
  std::string s;
  PutValue(s, h);
  s += Data;
  // Pads to a multiple of 4. Five data bytes get three zero bytes after them.
  s.resize((s.size() + 3) & ~size_t{3}, '\0');
  return s;
}
// The length is one byte, so texts longer than 255 wrap.
inline std::string Pascal(const std::string& Text) { return std::string(1, static_cast<char>(Text.size())) + Text; }
inline std::string Int32(int32_t Value) {
  std::string s;
  PutValue(s, Value);
  return s;
}
inline std::string PropertyList(const std::vector<std::string>& Properties) {
  // Two zero bytes and a zero int32 come before the property count.
  std::string s(2, '\0');
  PutValue(s, int32_t{0});
  PutValue(s, static_cast<int32_t>(Properties.size()));
  for (const std::string& p : Properties) s += p;
  return s;
}
// A filter description with the usual properties; empty texts leave a property out.
inline std::string FilterPiPL(const std::string& Name, const std::string& Category, bool EntryPoint = true,
                              int32_t Modes = -1, const std::string& EnableInfo = {}) {
  // The kind property is always present and always first.
  std::vector<std::string> props{Property(PIPL_FOURCC('k', 'i', 'n', 'd'), Int32(PIPL_FOURCC('8', 'B', 'F', 'M')))};
  if (!Name.empty()) props.push_back(Property(PIPL_FOURCC('n', 'a', 'm', 'e'), Pascal(Name)));
  if (!Category.empty()) props.push_back(Property(PIPL_FOURCC('c', 'a', 't', 'g'), Pascal(Category)));
  // The entry point name is stored with its terminating NUL, 11 bytes in all.
  if (EntryPoint) props.push_back(Property(PIPL_FOURCC('8', '6', '6', '4'), std::string("PluginMain\0", 11)));
  if (Modes >= 0) props.push_back(Property(PIPL_FOURCC('m', 'o', 'd', 'e'), Int32(Modes)));
  // The enable info gets a terminating NUL appended.
  if (!EnableInfo.empty()) props.push_back(Property(PIPL_FOURCC('e', 'n', 'b', 'l'), EnableInfo + std::string(1, '\0')));
  return PropertyList(props);
}

}  // namespace velvorin::filter::testing
