#pragma once
// GUIDs in the run-time library's text form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}",
// as session values and log lines carry them.
#include <optional>
#include <string>
#include <string_view>

#include "services/StreamHelper.h"

namespace velvorin {

std::string GUIDToString(const TGUID& Id);
// Nothing for a text that is no 38-character braced GUID.
std::optional<TGUID> StringToGUID(std::string_view Text);

}  // namespace velvorin
