#pragma once
// The session store and the recent-files list.
namespace velvorin {

// Adds the session services to TTypesRegistry; the program calls it right after
// RegisterServicesTypes, so the recent-files entry is the first session entry.
void RegisterServicesSessionTypes();

}  // namespace velvorin
