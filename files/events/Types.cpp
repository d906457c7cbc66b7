#include "files/events/Types.h"

namespace velvorin {

static_assert(sizeof(TPoint) == 8 && sizeof(TFloatPoint) == 8 && sizeof(TSize) == 8 &&
                  sizeof(TRect) == 16 && sizeof(TGUID) == 16 && sizeof(TColorRGB8) == 3,
              "the stored value types are their plain values' bytes");

TEventsColorRGB8 TEventsColorRGB8Helper::Create(const TColorRGB8& value) {
  return TEventsColorRGB8::FromValue(value);
}

TColorRGB8 TEventsColorRGB8Helper::ToColor(const TEventsColorRGB8& value) {
  return value.ToValue(TColorRGB8{0, 0, 0});
}

TEventsPoint TEventsPointHelper::Create(const TPoint& value) { return TEventsPoint::FromValue(value); }
TPoint TEventsPointHelper::ToPoint(const TEventsPoint& value) { return value.ToValue(TPoint{}); }

TEventsPointF TEventsPointFHelper::Create(const TFloatPoint& value) {
  return TEventsPointF::FromValue(value);
}
TFloatPoint TEventsPointFHelper::ToPointF(const TEventsPointF& value) {
  return value.ToValue(TFloatPoint{});
}

TEventsSize TEventsSizeHelper::Create(const TSize& value) { return TEventsSize::FromValue(value); }
TSize TEventsSizeHelper::ToSize(const TEventsSize& value) { return value.ToValue(TSize{}); }

TEventsRect TEventsRectHelper::Create(const TRect& value) { return TEventsRect::FromValue(value); }
TRect TEventsRectHelper::ToRect(const TEventsRect& value) { return value.ToValue(TRect{}); }

TEventsGUID TEventsGUIDHelper::Create(const TGUID& value) { return TEventsGUID::FromValue(value); }
TGUID TEventsGUIDHelper::ToGUID(const TEventsGUID& value) { return value.ToValue(TGUID{}); }

TEventsPointArray TEventsPointArrayHelper::Create(std::span<const TPoint> points) {
  std::vector<uint8_t> bytes(points.size() * sizeof(TPoint));
  if (!bytes.empty()) std::memcpy(bytes.data(), points.data(), bytes.size());
  return TEventsPointArray(std::move(bytes));
}

std::vector<TPoint> TEventsPointArrayHelper::ToPoints(const TEventsPointArray& value) {
  std::vector<TPoint> points(value.Length() / sizeof(TPoint));
  if (!points.empty()) {
    std::memcpy(points.data(), value.Bytes().data(), points.size() * sizeof(TPoint));
  }
  return points;
}

TEventsRawData TEventsRawDataHelper::Create(const void* buffer, size_t count) {
  TEventsRawData value;
  SetData(value, buffer, count);
  return value;
}

void TEventsRawDataHelper::SetData(TEventsRawData& value, const void* buffer, size_t count) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  if (!bytes) count = 0;
  value.Bytes().assign(bytes, bytes + count);
}

const uint8_t* TEventsRawDataHelper::Data(const TEventsRawData& value) {
  return value.Empty() ? nullptr : value.Bytes().data();
}

}  // namespace velvorin
