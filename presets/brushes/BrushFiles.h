#pragma once
// File-name rules the brush library shares.
#include <string>

namespace velvorin {

// The last component of a path without its extension ("Brushes/Oils/Wet.xml" gives
// "Wet").
std::string BaseNameOf(const std::string& FileName);

}  // namespace velvorin
