#pragma once
// The kinds, locks, options and text settings of a layer: plain values that
// interfaces name without the layer classes.
#include <cstdint>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TLayerStyle : uint8_t { Pixel, Text, Group };
VELVORIN_ENUM_NAMES(TLayerStyle, "Pixel", "Text", "Group");
enum class TLayerLock : uint8_t { Position, Transparency, All };
using TLayerLocking = TEnumSet<TLayerLock>;
enum class TLayerOption : uint8_t { Grouped, Expanded, Warning };
using TLayerOptions = TEnumSet<TLayerOption>;
enum class TLayerFontStyle : uint8_t { Regular, Bold, Italic, BoldItalic };
enum class TLayerFontOption : uint8_t { AntiAlias, StrikeOut, Underline, AllCaps, Kerning };
using TLayerFontOptions = TEnumSet<TLayerFontOption>;
enum class TLayerTextAlignment : uint8_t { Left, Center, Right };

}  // namespace velvorin
