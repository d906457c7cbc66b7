#pragma once
// Ids of brush variants and categories: made from names, so a definition file or a
// folder keeps its id from run to run without storing it; and the GUID texts of
// definition files and the session.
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

bool IsEmptyGUID(const TGUID& Value);
// The braced upper-case form, "{8A27FBBA-82D8-4DDD-8DE5-144E81E2A8E5}".
std::string GUIDToString(const TGUID& Value);
// False (Value untouched) for any text that is not a braced GUID.
bool StringToGUID(std::string_view Text, TGUID& Value);
// A new random (version 4) GUID.
TGUID NewGUID();

}  // namespace velvorin
