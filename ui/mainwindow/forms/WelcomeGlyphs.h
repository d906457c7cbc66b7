#pragma once
// The 31 glyphs welcome-message cards name by index (0 Property ... 30 New), drawn
// in one colour.
#include <QColor>

#include "platform/ui/SvgImageList.h"

namespace velvorin {

constexpr int WelcomeGlyphCount = 31;

// The glyph's name; empty outside 0..30.
const char* WelcomeGlyphName(int Index);
// Fills an empty list with the glyphs, 18 x 18, drawn in Color.
void FillWelcomeGlyphs(TSvgImageList& List, QColor Color);

}  // namespace velvorin
