#pragma once
// Names from the update server are outside input: they may name a file inside the
// folder they are meant for and nothing else.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "update/api/Client.h"

namespace velvorin::update {

class EUnsafeName : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Relative, "/"-separated, without "..", "\", NUL or empty components.
bool IsSafeRelativeName(std::string_view Name);
// Folder joined with a safe relative name; EUnsafeName for any other name.
std::string JoinInside(const std::string& Folder, const std::string& Name);
// Path lies inside Folder, after resolving "." and ".." and any links that exist.
bool IsInsideFolder(const std::string& Path, const std::string& Folder);
// A binary module may only write, and the checker only read, inside the folders the
// program names as "{app}" and "{appdata}".
bool IsAllowedDestination(const std::string& Path, const std::vector<TKVRStringPair>& EnvVariables);

}  // namespace velvorin::update
