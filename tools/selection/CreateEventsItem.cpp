/*
 * Records a rectangle or ellipse selection as an events item and replays it. The constructor turns
 * the point and size into their events forms, and Reset puts every field back to its default.
 * PublishedProperties lists the six fields under the names the events files use. Replay turns them
 * back into a point and size and hands them to a TSelectionToolCreate built on the executor.
 */
#include "tools/selection/CreateEventsItem.h"

#include "files/events/Factory.h"
#include "tools/EventsItem.h"
#include "tools/BaseHelper.h"

namespace velvorin {

TSelectionToolCreateEventsItem::TSelectionToolCreateEventsItem(const TPoint& Pos, const TSize& Size,
                                                               TSelectionToolShape Shape,
                                                               TTesselSelectionAddMode Mode, uint8_t Feather,
                                                               bool AntiAlias)
    : FPos(TEventsPointHelper::Create(Pos)),
      FSize(TEventsSizeHelper::Create(Size)),
      FShape(Shape),
      FMode(Mode),
      FFeather(Feather),
      FAntiAlias(AntiAlias) {}

// The values match the member initialisers in the header, so a reset item carries the same shape,
// mode, feather and anti-alias as a default-constructed one, with a zero point and size.
void TSelectionToolCreateEventsItem::Reset() {
  FPos = TEventsPointHelper::Create(TPoint{0, 0});
  FSize = TEventsSizeHelper::Create(TSize{0, 0});
  FShape = TSelectionToolShape::Rectangle;
  FMode = TTesselSelectionAddMode::Normal;
  FFeather = 0;
  FAntiAlias = false;
}

const TEventsPropertyTable& TSelectionToolCreateEventsItem::PublishedProperties() {
  using K = TEventsPropertyKind;
  using T = TSelectionToolCreateEventsItem;
  // A function-local static, so the table is built once on the first call; the base item's
  // properties come first and these six follow.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::DynArray>("Pos", &T::FPos),
                                           Published<K::DynArray>("Size", &T::FSize),
                                           Published<K::Enumeration>("Shape", &T::FShape),
                                           Published<K::Enumeration>("Mode", &T::FMode),
                                           Published<K::Integer>("Feather", &T::FFeather),
                                           Published<K::Enumeration>("AntiAlias", &T::FAntiAlias)});
  return table;
}

void TSelectionToolCreateEventsExecutor::Replay(TSelectionToolCreateEventsItem& Item, int32_t DocumentID) {
  // The recorded point and size are turned back from their events forms; the selection is made on
  // DocumentID through a temporary TSelectionToolCreate that uses this executor.
  TSelectionToolCreate(*this).Select(DocumentID, TEventsPointHelper::ToPoint(Item.FPos),
                                     TEventsSizeHelper::ToSize(Item.FSize), Item.FShape, Item.FMode, Item.FFeather,
                                     Item.FAntiAlias);
}

}  // namespace velvorin
