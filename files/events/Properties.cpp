/*
 * Checks stored kind codes and builds property tables that extend an inherited table with a
 * class's own entries.
 */
#include "files/events/Properties.h"

#include <stdexcept>

namespace velvorin {

// Codes with no listed kind, e.g. 2 or 5, fall through to false.
bool IsEventsPropertyKind(uint8_t Code) {
  switch (static_cast<TEventsPropertyKind>(Code)) {
    case TEventsPropertyKind::Integer:
    case TEventsPropertyKind::Enumeration:
    case TEventsPropertyKind::Float:
    case TEventsPropertyKind::Set:
    case TEventsPropertyKind::AnsiString:
    case TEventsPropertyKind::WideString:
    case TEventsPropertyKind::Int64:
    case TEventsPropertyKind::DynArray:
    case TEventsPropertyKind::UnicodeString:
      return true;
  }
  return false;
}

// Each new name is checked against the inherited entries and the earlier own entries alike.
TEventsPropertyTable::TEventsPropertyTable(const TEventsPropertyTable& Inherited,
                                           std::initializer_list<TEventsProperty> Own)
    : FItems(Inherited.FItems) {
  for (const TEventsProperty& p : Own) {
    if (IndexOf(p.Name) >= 0) throw std::logic_error("Published property " + p.Name + " declared twice");
    FItems.push_back(p);
  }
}

// Linear scan that returns the first match; names are unique, so only one entry can match.
int32_t TEventsPropertyTable::IndexOf(std::string_view Name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Name == Name) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace velvorin
