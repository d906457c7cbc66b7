#pragma once
// A readable kind for a registered events item id, as error reports list recent
// events: "SelectAllCommand", "BrushTool", "PaperPreset", "Unknown (-1)".
#include <string>

#include "files/events/Factory.h"

namespace velvorin {

std::string EventsItemKindText(TEventsItemID ID);

}  // namespace velvorin
