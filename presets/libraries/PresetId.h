#pragma once
// Preset ids: GUIDs, the empty GUID meaning none, written in session values as the
// braced upper-case text "{8A27FBBA-82D8-4DDD-8DE5-144E81E2A8E5}".
#include <optional>
#include <string>
#include <string_view>

#include "services/StreamHelper.h"

namespace velvorin {

bool IsEmptyId(const TGUID& Id);
std::string IdToString(const TGUID& Id);
// Nothing unless Text is a 38-character braced GUID.
std::optional<TGUID> StringToId(std::string_view Text);
// A new random (version 4) GUID from the system's entropy source.
TGUID CreateId();

}  // namespace velvorin
