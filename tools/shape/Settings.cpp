/*
 * Reads and writes the shape tool's eight options as text in a session value map, one fixed key
 * per field. LoadFromSession and SaveToSession use the same eight keys, so a map written by one
 * holds what the other reads.
 */
#include "tools/shape/Settings.h"

#include <string>

#include "tools/SessionValues.h"

namespace velvorin {

void TShapeToolSettings::LoadFromSession(const TSessionValues& Values) {
  ReadSessionBoolean(Values, "Shape.NewLayer", FNewLayer);
  ReadSessionEnum(Values, "Shape.Shape", FShape);
  // Each number is read within 0 to 255, the full range of its uint8_t field.
  ReadSessionInteger(Values, "Shape.Opacity", FOpacity, 0, 255);
  ReadSessionBoolean(Values, "Shape.AntiAlias", FAntiAlias);
  ReadSessionBoolean(Values, "Shape.Fill", FFill);
  ReadSessionInteger(Values, "Shape.Width", FWidth, 0, 255);
  ReadSessionInteger(Values, "Shape.Radius", FRadius, 0, 255);
  ReadSessionInteger(Values, "Shape.Points", FPoints, 0, 255);
}

void TShapeToolSettings::SaveToSession(TSessionValues& Values) const {
  Values["Shape.NewLayer"] = SessionBoolean(FNewLayer);
  // The shape is stored as the text EnumName gives. Numbers are stored as decimal text, so an
  // opacity of 100 becomes "100".
  Values["Shape.Shape"] = std::string(EnumName(FShape));
  Values["Shape.Opacity"] = std::to_string(FOpacity);
  Values["Shape.AntiAlias"] = SessionBoolean(FAntiAlias);
  Values["Shape.Fill"] = SessionBoolean(FFill);
  Values["Shape.Width"] = std::to_string(FWidth);
  Values["Shape.Radius"] = std::to_string(FRadius);
  Values["Shape.Points"] = std::to_string(FPoints);
}

}  // namespace velvorin
