#pragma once
// The shape tool's option values, global to the program, with their session keys
// ("Shape.NewLayer", "Shape.Shape", ...). A plain record: the option panel binds to it.
#include <cstdint>

#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/ShapeTool.h"

namespace velvorin {

struct TShapeToolSettings {
  bool FNewLayer = false;
  TShapeToolShape FShape = TShapeToolShape::Line;
  uint8_t FOpacity = 100;
  bool FAntiAlias = true;
  bool FFill = true;
  uint8_t FWidth = 1;
  uint8_t FRadius = 10;
  uint8_t FPoints = 3;

  // A missing or unreadable key leaves its value; numbers only from 0 to 255.
  void LoadFromSession(const TSessionValues& Values);
  // All eight keys.
  void SaveToSession(TSessionValues& Values) const;
};

}  // namespace velvorin
