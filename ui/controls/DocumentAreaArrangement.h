#pragma once
// How the document area arranges its document windows: one tile, two side by side,
// two one above the other, or four.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TQDLDocumentAreaArrangement : uint8_t { OneTile, TwoTilesVert, TwoTilesHorz, FourTiles };
VELVORIN_ENUM_NAMES(TQDLDocumentAreaArrangement, "OneTile", "TwoTilesVert", "TwoTilesHorz", "FourTiles");

}  // namespace velvorin
