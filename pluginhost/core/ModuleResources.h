#pragma once
// Reads the resources of a module file without loading it: the ".velvorin_rsrc"
// section of an ELF module, or the resource tree of a Windows module. The file is foreign: every size, count and offset is
// checked against the bytes that are there before it is used.
#include <cstdint>
#include <string>
#include <vector>

namespace velvorin {

struct TModuleResource {
  std::string Type;
  int32_t Id = -1;
  std::string Name;
  std::string Data;
};

// Sections larger than this are not resources of ours.
inline constexpr uint64_t MaxModuleResourcesSize = 64u << 20;

class TModuleResources {
 public:
  // False, with nothing read, when the file is no ELF module with a valid container.
  bool Open(const std::string& FileName);
  // The same from the file's bytes.
  bool OpenData(const std::string& FileData);

  std::vector<const TModuleResource*> OfType(const std::string& Type) const;
  const TModuleResource* Find(const std::string& Type, int32_t Id) const;
  size_t Count() const { return FEntries.size(); }

 private:
  bool ReadContainer(const char* Data, uint64_t Size);
  bool ReadPortableExecutable(const std::string& FileData);
  std::vector<TModuleResource> FEntries;
};

}  // namespace velvorin
