#pragma once

namespace velvorin {

void RegisterDocumentTypes();

}  // namespace velvorin
