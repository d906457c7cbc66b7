#pragma once
// Where presets live: shipped ones under "<program folder>/Standard" are read-only.
#include <string>

namespace velvorin {

// True when Path names Folder itself or something below it, comparing whole path
// components case-sensitively after removing "." and ".." lexically: "/a/Standard2/x"
// is not below "/a/Standard", nor is "/a/standard/x".
bool IsPathInFolder(const std::string& Path, const std::string& Folder);
// The read-only rule: the file lies in the program's standard folder or below.
bool IsShippedPresetFile(const std::string& FileName);

}  // namespace velvorin
