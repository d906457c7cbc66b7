#pragma once
// Which tool action an events item records: item id 2000 + ordinal, so the order is
// part of the recording format.
#include <cstdint>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TToolEventsID : uint8_t {
  MoveLayer, MoveGuide, MoveSelection, SelectionCreate, SelectionMove, MagicWandCreate, LassoCreate, Crop,
  PaintBucket, Shape, Gradient, Text, LayerTransform, SelectionTransform, Brush, Eraser, Stamp
};
VELVORIN_ENUM_NAMES(TToolEventsID, "MoveLayer", "MoveGuide", "MoveSelection", "SelectionCreate", "SelectionMove",
                    "MagicWandCreate", "LassoCreate", "Crop", "PaintBucket", "Shape", "Gradient", "Text",
                    "LayerTransform", "SelectionTransform", "Brush", "Eraser", "Stamp");

}  // namespace velvorin
