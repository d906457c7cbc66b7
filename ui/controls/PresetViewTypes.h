#pragma once
// The values the preset views share with their owners: the identifier of an item,
// the view styles and what an update asks for. Plain values, so service interfaces
// that keep a view style can name them.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "platform/GUID.h"

namespace velvorin {

using TQDLPresetViewItemID = TGUID;

inline bool IsEmptyPresetViewItemID(const TQDLPresetViewItemID& ID) { return ID == TQDLPresetViewItemID{}; }
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
std::string PresetViewItemIDToString(const TQDLPresetViewItemID& ID);
// Numbered items (the expression chooser's) carry their number in the first 32 bits.
TQDLPresetViewItemID PresetViewItemIDFromInteger(int32_t Value);
int32_t PresetViewItemIDToInteger(const TQDLPresetViewItemID& ID);

enum class TQDLPresetViewItemPreviewSource : uint8_t { SmallPreview, BigPreview };
enum class TQDLPresetViewStyle : uint8_t { Icons, List, Detailed };
VELVORIN_ENUM_NAMES(TQDLPresetViewStyle, "Icons", "List", "Detailed");

// Properties asks the owner for the caption and the like, Preview for the pictures.
enum class TQDLPresetViewUpdateOption : uint8_t { Properties, Preview };
using TQDLPresetViewUpdateOptions = TEnumSet<TQDLPresetViewUpdateOption>;
constexpr TQDLPresetViewUpdateOptions PresetViewUpdateAll{TQDLPresetViewUpdateOption::Properties,
                                                          TQDLPresetViewUpdateOption::Preview};

}  // namespace velvorin
