#pragma once
// Removal of the temporary files that saves cut short left behind (their names and
// journal: platform/TemporaryFiles.h).
#include <string>
#include <vector>

#include "platform/TemporaryFiles.h"

namespace velvorin {

// Removes the temporary files of writers that are gone: those the journal lists and
// those of our form in Folders. Only regular files of our own names are removed,
// never through a link. Returns how many were removed.
int RemoveDeadTemporaryFiles(const std::vector<std::string>& Folders);

}  // namespace velvorin
