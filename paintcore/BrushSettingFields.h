#pragma once
// Every field of the brush-settings record described once: its name, where brush
// definition files store it, its kind, the range the engine defines behaviour for and
// its default. The engine's sanitising, the defaults, the brush definition files and
// the brush option sections all read this table, so a range is written in one place.
// Free of widgets and of the engine's objects: the interface may include it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "paintcore/BrushEnumerations.h"  // TBrushEnumKind
#include "paintcore/BrushSettings.h"

namespace velvorin {

enum class TBrushSettingKind : uint8_t {
  Integer,
  Boolean,
  Enumeration,
  // Ids stored by name and checked where they are looked up; never clamped.
  BrushType,
  BrushMethod,
  BrushCategory
};

struct TBrushSettingField {
  std::string_view Field;  // the record's field name, "Size_Size"
  uint16_t Offset;         // in the 98-byte record
  uint8_t Size;            // 1, 2 or 4 bytes; 4-byte fields are signed
  std::string_view Entry;  // definition file entry, "brush-parameters"
  std::string_view Item;   // definition file item, "brush-size"
  TBrushSettingKind Kind;
  TBrushEnumKind Enumeration;  // for Enumeration fields
  int32_t Min;
  int32_t Max;
  int32_t Default;

  int32_t Get(const TPaintCoreBrushSettings& Settings) const;
  // Stores Value as the field's width holds it; no clamping.
  void Set(TPaintCoreBrushSettings& Settings, int32_t Value) const;
  // Value brought into the field's range: numbers clamped, flags 0 or 1, an
  // enumeration value outside its values the default; ids unchanged.
  int32_t Limited(int32_t Value) const;
};

// In record order; together the fields cover the 98 bytes exactly.
std::span<const TBrushSettingField> BrushSettingFields();
// The field of that record name, or nullptr.
const TBrushSettingField* FindBrushSettingField(std::string_view Field);

}  // namespace velvorin
