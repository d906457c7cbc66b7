/*
 * Builds and resets the recorded form of a paint-bucket fill and describes its fields to the
 * events system. The constructor converts the point, both colours and the gradient ID into their
 * events types through the helper Create functions. Reset returns every field to a neutral value,
 * with the layer at -1 and the source at the start colour. PublishedProperties lists this item's
 * fields, each with a name and a property kind, after the base item's properties.
 */
#include "tools/painting/paintbucket/EventsItem.h"

namespace velvorin {

TPaintBucketToolEventsItem::TPaintBucketToolEventsItem(int32_t LayerIndex, const TPoint& Pos, uint8_t Opacity,
                                                       uint8_t Tolerance, bool Contiguous,
                                                       TPaintBucketToolSource Source, const TColorRGB8& StartColor,
                                                       const TColorRGB8& StopColor, const TGUID& Gradient) {
  FLayerIndex = LayerIndex;
  FPos = TEventsPointHelper::Create(Pos);
  FOpacity = Opacity;
  FTolerance = Tolerance;
  FContiguous = Contiguous;
  FSource = Source;
  FStartColor = TEventsColorRGB8Helper::Create(StartColor);
  FStopColor = TEventsColorRGB8Helper::Create(StopColor);
  FGradient = TEventsGUIDHelper::Create(Gradient);
}

void TPaintBucketToolEventsItem::Reset() {
  FLayerIndex = -1;
  FPos = TEventsPointHelper::Create(TPoint{0, 0});
  FOpacity = 100;
  FTolerance = 0;
  FContiguous = true;
  FSource = TPaintBucketToolSource::StartColor;
  FStartColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  FStopColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  FGradient = TEventsGUIDHelper::Create(TGUID{});
}

const TEventsPropertyTable& TPaintBucketToolEventsItem::PublishedProperties() {
  using T = TPaintBucketToolEventsItem;
  using K = TEventsPropertyKind;
  // The table is built once, on the first call. Contiguous, a bool, is published as an
  // enumeration, while the point, the colours and the gradient are published as dynamic arrays.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Published<K::Integer>("LayerIndex", &T::FLayerIndex),
                                           Published<K::DynArray>("Pos", &T::FPos),
                                           Published<K::Integer>("Opacity", &T::FOpacity),
                                           Published<K::Integer>("Tolerance", &T::FTolerance),
                                           Published<K::Enumeration>("Contiguous", &T::FContiguous),
                                           Published<K::Enumeration>("Source", &T::FSource),
                                           Published<K::DynArray>("StartColor", &T::FStartColor),
                                           Published<K::DynArray>("StopColor", &T::FStopColor),
                                           Published<K::DynArray>("Gradient", &T::FGradient)});
  return table;
}

}  // namespace velvorin
