/*
 * Answers each brush-type question by looking the type up in a fixed list of its own; only the
 * brush type is read, so any other setting has no effect on the answers.
 */
#include "tools/painting/brush/BrushSettingsHelper.h"

#include <algorithm>
#include <initializer_list>

namespace velvorin {

namespace {
// A linear search of a short list: a type that is not listed gives false.
bool IsBrushTypeInList(TPaintCoreType ID, std::initializer_list<TPaintCoreType> List) {
  return std::find(List.begin(), List.end(), ID) != List.end();
}
}  // namespace

bool SupportsContinousInputBrushType(TPaintCoreType ID) {
  using namespace PaintCoreTypeID;
  return IsBrushTypeInList(ID, {Circular, Imagestamp, Captured, Airbrush, PixelAirbrush, Watercolor});
}

bool SupportsSmoothingInputBrushType(TPaintCoreType ID) {
  using namespace PaintCoreTypeID;
  return IsBrushTypeInList(ID, {Circular, Imagestamp, Captured, HairyBrush, Watercolor});
}

// Both the normal and the pixel airbrush count; all other brush settings are ignored.
bool IsAirbrushBrushType(const TPaintCoreBrushSettings& Settings) {
  return IsBrushTypeInList(Settings.General_BrushType, {PaintCoreTypeID::Airbrush, PaintCoreTypeID::PixelAirbrush});
}

}  // namespace velvorin
