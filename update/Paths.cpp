/*
 * Checks names and paths that come from the update server before any file is made from them.
 * IsSafeRelativeName looks only at the text. JoinInside uses it and then calls IsInsideFolder,
 * which resolves the joined path on disk, so a link inside the folder cannot lead out of it.
 * IsAllowedDestination applies IsInsideFolder to the "{app}" and "{appdata}" folders of the
 * configuration.
 */
#include "update/Paths.h"

#include <filesystem>

#include "platform/AsciiText.h"

namespace velvorin::update {

namespace fs = std::filesystem;

bool IsSafeRelativeName(std::string_view Name) {
  if (Name.empty() || Name.front() == '/') return false;
  if (Name.find('\0') != std::string_view::npos || Name.find('\\') != std::string_view::npos)
    return false;
  size_t start = 0;
  // The bound is <= so that a trailing '/' yields a last, empty part: "a/" splits into "a" and "",
  // and is refused.
  while (start <= Name.size()) {
    const size_t end = std::min(Name.find('/', start), Name.size());
    const std::string_view part = Name.substr(start, end - start);
    if (part.empty() || part == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string JoinInside(const std::string& Folder, const std::string& Name) {
  if (!IsSafeRelativeName(Name)) throw EUnsafeName("Refused file name from the server: " + Name);
  std::string joined = Folder;
  if (joined.empty() || joined.back() != '/') joined += '/';
  joined += Name;
  if (!IsInsideFolder(joined, Folder)) throw EUnsafeName("Refused file name from the server: " + Name);
  return joined;
}

bool IsInsideFolder(const std::string& Path, const std::string& Folder) {
  if (Path.empty() || Folder.empty() || Path.find('\0') != std::string::npos) return false;
  std::error_code ec;
  const fs::path path = fs::weakly_canonical(fs::absolute(Path, ec), ec);
  if (ec) return false;
  const fs::path folder = fs::weakly_canonical(fs::absolute(Folder, ec), ec);
  if (ec) return false;
  // Components are compared one by one, so "application/x" is not inside "app" as a plain text
  // prefix test would allow.
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  // Path must have at least one more non-empty component, so a folder does not count as inside
  // itself.
  return p != path.end() && !p->empty();
}

bool IsAllowedDestination(const std::string& Path, const std::vector<TKVRStringPair>& EnvVariables) {
  for (const auto& [name, value] : EnvVariables)
    if ((SameAsciiText(name, "{app}") || SameAsciiText(name, "{appdata}")) && !value.empty() &&
        IsInsideFolder(Path, value))
      return true;
  return false;
}

}  // namespace velvorin::update
