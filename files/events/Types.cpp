/*
 * Implements the conversion helpers between plain geometry, colour and GUID values and their
 * byte-array property forms. Each fixed-size helper is FromValue on the way in and ToValue with
 * the type's zero value on the way out, so a wrongly sized array reads back as that zero value;
 * the point array and raw data helpers handle variable lengths.
 */
#include "files/events/Types.h"

namespace velvorin {

// These sizes fix the stored lengths: a point, float point or size is 8 bytes, a rectangle or GUID
// 16, a colour 3.
static_assert(sizeof(TPoint) == 8 && sizeof(TFloatPoint) == 8 && sizeof(TSize) == 8 &&
                  sizeof(TRect) == 16 && sizeof(TGUID) == 16 && sizeof(TColorRGB8) == 3,
              "the stored value types are their plain values' bytes");

TEventsColorRGB8 TEventsColorRGB8Helper::Create(const TColorRGB8& Value) {
  return TEventsColorRGB8::FromValue(Value);
}

TColorRGB8 TEventsColorRGB8Helper::ToColor(const TEventsColorRGB8& Value) {
  return Value.ToValue(TColorRGB8{0, 0, 0});
}

TEventsPoint TEventsPointHelper::Create(const TPoint& Value) { return TEventsPoint::FromValue(Value); }
TPoint TEventsPointHelper::ToPoint(const TEventsPoint& Value) { return Value.ToValue(TPoint{}); }

TEventsPointF TEventsPointFHelper::Create(const TFloatPoint& Value) {
  return TEventsPointF::FromValue(Value);
}
TFloatPoint TEventsPointFHelper::ToPointF(const TEventsPointF& Value) {
  return Value.ToValue(TFloatPoint{});
}

TEventsSize TEventsSizeHelper::Create(const TSize& Value) { return TEventsSize::FromValue(Value); }
TSize TEventsSizeHelper::ToSize(const TEventsSize& Value) { return Value.ToValue(TSize{}); }

TEventsRect TEventsRectHelper::Create(const TRect& Value) { return TEventsRect::FromValue(Value); }
TRect TEventsRectHelper::ToRect(const TEventsRect& Value) { return Value.ToValue(TRect{}); }

TEventsGUID TEventsGUIDHelper::Create(const TGUID& Value) { return TEventsGUID::FromValue(Value); }
TGUID TEventsGUIDHelper::ToGUID(const TEventsGUID& Value) { return Value.ToValue(TGUID{}); }

TEventsPointArray TEventsPointArrayHelper::Create(std::span<const TPoint> Points) {
  std::vector<uint8_t> bytes(Points.size() * sizeof(TPoint));
  // memcpy is skipped for an empty span, whose data pointer may be null.
  if (!bytes.empty()) std::memcpy(bytes.data(), Points.data(), bytes.size());
  return TEventsPointArray(std::move(bytes));
}

std::vector<TPoint> TEventsPointArrayHelper::ToPoints(const TEventsPointArray& Value) {
  // Integer division drops a partial point: 20 bytes give 2 points and the last 4 bytes are
  // ignored.
  std::vector<TPoint> points(Value.Length() / sizeof(TPoint));
  if (!points.empty()) {
    std::memcpy(points.data(), Value.Bytes().data(), points.size() * sizeof(TPoint));
  }
  return points;
}

TEventsRawData TEventsRawDataHelper::Create(const void* Buffer, size_t Count) {
  TEventsRawData value;
  SetData(value, Buffer, Count);
  return value;
}

void TEventsRawDataHelper::SetData(TEventsRawData& Value, const void* Buffer, size_t Count) {
  const auto* bytes = static_cast<const uint8_t*>(Buffer);
  // A null buffer with any count gives an empty array instead of reading through null.
  if (!bytes) Count = 0;
  Value.Bytes().assign(bytes, bytes + Count);
}

const uint8_t* TEventsRawDataHelper::Data(const TEventsRawData& Value) {
  return Value.Empty() ? nullptr : Value.Bytes().data();
}

}  // namespace velvorin
