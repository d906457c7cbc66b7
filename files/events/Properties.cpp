#include "files/events/Properties.h"

#include <stdexcept>

namespace velvorin {

bool IsEventsPropertyKind(uint8_t code) {
  switch (static_cast<TEventsPropertyKind>(code)) {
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

TEventsPropertyTable::TEventsPropertyTable(const TEventsPropertyTable& inherited,
                                           std::initializer_list<TEventsProperty> own)
    : FItems(inherited.FItems) {
  for (const TEventsProperty& p : own) {
    if (IndexOf(p.Name) >= 0) throw std::logic_error("Published property " + p.Name + " declared twice");
    FItems.push_back(p);
  }
}

int32_t TEventsPropertyTable::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].Name == name) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace velvorin
