/*
 * Finds filter modules under a folder and builds the sorted list of their property lists.
 * LoadFromDir trims trailing slashes and walks the folder tree in name order. Each regular file
 * matching *.8bf in any case goes to ReadPluginInfo, which appends one manager per usable PIPL
 * resource, or one per numbered PIMI/_8BFM pair when the module has no PIPL resource. Sort then
 * reorders the whole list, earlier entries included, so GetManager indices can shift after each
 * LoadFromDir.
 */
#include "filter/PSPluginList.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>

#include "filter/ModuleResources.h"
#include "platform/TextEncoding.h"

namespace velvorin::filter {

namespace {

std::u16string Wide(const std::string& Ansi) { return Utf8ToUtf16(AnsiToUtf8(Ansi)); }

// The NUL-terminated text at Offset of a resource, bounded by its size.
std::string TextAt(const std::string& Data, size_t Offset) {
  // An offset at or past the end gives empty text, as for a 1-byte resource read at offset 2.
  if (Offset >= Data.size()) return {};
  const size_t end = Data.find('\0', Offset);
  // Without a NUL the text runs to the resource's end; for data "xxAB\0" read at offset 2 the
  // result is "AB".
  return Data.substr(Offset, (end == std::string::npos ? Data.size() : end) - Offset);
}

void Walk(const std::string& Dir, int Depth, std::set<std::pair<dev_t, ino_t>>& Visited,
          const std::function<void(const std::string&)>& OnFile) {
  struct stat folder {};
  // A folder is known by device and inode, so reaching it again through a link returns at once and
  // cycles end. A folder that fails stat is skipped.
  if (stat(Dir.c_str(), &folder) != 0 || !Visited.emplace(folder.st_dev, folder.st_ino).second) return;
  std::vector<std::string> names;
  if (DIR* dir = opendir(Dir.c_str())) {
    while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
  }
  // readdir gives no order, so names are sorted bytewise to make the walk order repeatable.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    // Skipping leading dots also drops "." and "..", which would otherwise re-enter the folder or
    // climb to its parent.
    if (name.empty() || name[0] == '.') continue;
    const std::string path = Dir + "/" + name;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) {
      // Depth -1 never descends. From root depth 0, a parent at depth 30 still enters its child
      // (31 < 32), but one at 31 stops, so the deepest folder entered is at depth 31.
      if (Depth >= 0 && Depth + 1 < MaxFilterFolderDepth) Walk(path, Depth + 1, Visited, OnFile);
    } else if (S_ISREG(st.st_mode) && fnmatch("*.8bf", name.c_str(), FNM_CASEFOLD) == 0) {
      OnFile(path);
    }
  }
}

}  // namespace

void TPSPluginList::LoadFromDir(const std::string& Dir, bool Recurse) {
  std::set<std::pair<dev_t, ino_t>> visited;
  std::string folder = Dir;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  Walk(folder, Recurse ? 0 : -1, visited, [this](const std::string& Path) { ReadPluginInfo(Path); });
  Sort();
}

void TPSPluginList::Sort() {
  std::sort(FList.begin(), FList.end(), [](const auto& A, const auto& B) {
    // Both sides are converted to UTF-16 before comparing, so order follows code units rather than
    // ANSI bytes.
    const std::u16string ca = Wide(A->Category()), cb = Wide(B->Category());
    if (ca != cb) return ca < cb;
    return Wide(A->Name()) < Wide(B->Name());
  });
}

void TPSPluginList::ReadPluginInfo(const std::string& PluginName) {
  FPluginName = PluginName;
  TModuleResources resources;
  if (!resources.Open(PluginName)) return;
  const auto lists = resources.OfType("PIPL");
  for (const TModuleResource* resource : lists) {
    auto manager = std::make_unique<TPIPLManager>();
    // The resource's first 2 bytes are a reserved word. A list that runs past its
    // resource, or lacks the category or name every list must have, is left out.
    if (resource->Data.size() < 2 ||
        !manager->LoadPropertyList(resource->Data.data() + 2, resource->Data.size() - 2))
      continue;
    if (!manager->HasCategory() || manager->IndexOf(PINameKey) < 0) continue;
    manager->PluginName = PluginName;
    FList.push_back(std::move(manager));
  }
  // The PIMI scan runs only when the module has no PIPL resource at all; PIPL resources that all
  // fail add nothing.
  if (!lists.empty()) return;
  // Pairs are numbered from 1, and the first number lacking either resource ends the scan.
  for (int32_t n = 1;; ++n) {
    const TModuleResource* info = resources.Find("PIMI", n);
    const TModuleResource* module = resources.Find("_8BFM", n);
    if (info == nullptr || module == nullptr) break;
    auto manager = std::make_unique<TPIPLManager>();
    manager->SetName(TextAt(module->Data, 2));
    manager->SetCategory(TextAt(info->Data, 2));
    // The entry point comes from the pair's number, e.g. "ENTRYPOINT3" for n = 3.
    manager->SetEntrypoint("ENTRYPOINT" + std::to_string(n));
    manager->PluginName = PluginName;
    FList.push_back(std::move(manager));
  }
}

TPIPLManager& TPSPluginList::GetManager(int Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("Filter index out of range");
  return *FList[static_cast<size_t>(Index)];
}

}  // namespace velvorin::filter
