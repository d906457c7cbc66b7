#pragma once
// Ids of brush variants and categories: made from names, so a definition file or a
// folder keeps its id from run to run without storing it.
#include <cstdint>
#include <string>
#include <string_view>

#include "services/StreamHelper.h"  // TGUID

namespace velvorin {

// The base GUID whose last four bytes take a brush hash.
inline constexpr TGUID BrushIdBase{0x67B4E7EB, 0x62A3, 0x47F9, {0x98, 0xC5, 0x31, 0xB2, 0xB3, 0x4D, 0x6B, 0x4F}};

// The base GUID with bytes 12..15 set to Value, little-endian.
TGUID MakeBrushID(uint32_t Value);
// The id of a name, the same for names that differ only in the case of ASCII
// letters. The case is folded the same way in every locale, so a brush keeps its id
// when the user's language changes.
TGUID BrushIDFromName(std::string_view Name);

}  // namespace velvorin
