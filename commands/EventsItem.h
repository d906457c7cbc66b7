#pragma once
// Recordable command parameters: every one is an events item with the id 1000 + the
// ordinal of its command's name, and its published properties are its recorded form.
//
// A parameter class keeps its recorded values in a plain record with their defaults,
// which Reset restores, so each default is written once:
//
//   struct TMyValues { int32_t FLayerIndex = -1; bool FValue = false; };
//   class TMyCommandParameter : public TCommandEventsItemOf<TMyCommandParameter, TMyValues> {
//    public:
//     static const TEventsPropertyTable& PublishedProperties() {
//       static const TEventsPropertyTable table(TEventsItem::PublishedProperties(), {
//           Recorded<K::Integer, TMyCommandParameter>("LayerIndex", &TMyValues::FLayerIndex),
//           Recorded<K::Enumeration, TMyCommandParameter>("Value", &TMyValues::FValue)});
//       return table;
//     }
//   };
#include <cstdint>
#include <functional>
#include <string>

#include "commands/interfaces/Command.h"
#include "files/events/Factory.h"
#include "files/events/Item.h"

namespace velvorin {

// The marker base of every recordable parameter.
class TCommandEventsItem : public TEventsItem, public TCommandParameter {};

template <class TSelf, class TValues>
class TCommandEventsItemOf : public TEventsItemOf<TSelf, TCommandEventsItem>, public TValues {
 public:
  TCommandEventsItemOf() = default;
  explicit TCommandEventsItemOf(const TValues& Values) : TValues(Values) {}
  void Reset() override { static_cast<TValues&>(*this) = TValues{}; }
  const TValues& Values() const { return *this; }
};

// A published property backed by a field of the parameter's value record.
template <TEventsPropertyKind Kind, class TSelf, class TValues, class V>
TEventsProperty Recorded(std::string Name, V TValues::*Field) {
  static_assert(std::is_base_of_v<TValues, TSelf>);
  return Published<Kind, V, TSelf>(
      std::move(Name), std::function<V(const TSelf&)>([Field](const TSelf& Self) { return Self.*Field; }),
      std::function<void(TSelf&, const V&)>([Field](TSelf& Self, const V& Value) { Self.*Field = Value; }));
}

TEventsItemID CommandNameToEventsItemID(TCommandName Name);
// The name of ordinal ID - 1000, taken modulo 256.
TCommandName EventsItemIDToCommandName(TEventsItemID ID);
bool IsCommandEventsItemID(TEventsItemID ID);

}  // namespace velvorin
