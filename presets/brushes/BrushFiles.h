#pragma once
// File-name rules the brush library shares.
#include <string>

namespace velvorin {

// True for a file or folder inside the program folder: the shipped presets, which
// are never written, renamed, moved or removed. The test is made against the program
// folder itself, not against the folder that holds it, so user data that happens to
// lie beside the program folder stays writable.
bool IsInstalledFile(const std::string& FileName);

// The last component of a path without its extension ("Brushes/Oils/Wet.xml" gives
// "Wet").
std::string BaseNameOf(const std::string& FileName);

}  // namespace velvorin
