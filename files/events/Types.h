#pragma once
// Value types of events-item properties: each is a byte array holding the
// little-endian bytes of one plain value, so every structured value is stored the
// same way (property kind DynArray). Converting back checks the length and gives the
// type's default when it differs; it never fails.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "services/StreamHelper.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

// A growable array of bytes; the tag makes each value type a distinct type.
template <class TTag>
class TEventsByteArray {
 public:
  TEventsByteArray() = default;
  explicit TEventsByteArray(std::vector<uint8_t> Bytes) : FBytes(std::move(Bytes)) {}

  const std::vector<uint8_t>& Bytes() const { return FBytes; }
  std::vector<uint8_t>& Bytes() { return FBytes; }
  size_t Length() const { return FBytes.size(); }
  bool Empty() const { return FBytes.empty(); }

  // Exactly the value's bytes.
  template <class TPlain>
  static TEventsByteArray FromValue(const TPlain& Value) {
    static_assert(std::is_trivially_copyable_v<TPlain>);
    std::vector<uint8_t> bytes(sizeof(TPlain));
    std::memcpy(bytes.data(), &Value, sizeof(TPlain));
    return TEventsByteArray(std::move(bytes));
  }
  // The value, or def when the length is not exactly the value's size.
  template <class TPlain>
  TPlain ToValue(const TPlain& Def) const {
    static_assert(std::is_trivially_copyable_v<TPlain>);
    if (FBytes.size() != sizeof(TPlain)) return Def;
    TPlain value;
    std::memcpy(&value, FBytes.data(), sizeof(TPlain));
    return value;
  }

  friend bool operator==(const TEventsByteArray&, const TEventsByteArray&) = default;

 private:
  std::vector<uint8_t> FBytes;
};

template <class T>
struct IsEventsByteArray : std::false_type {};
template <class TTag>
struct IsEventsByteArray<TEventsByteArray<TTag>> : std::true_type {};

using TEventsColorRGB8 = TEventsByteArray<struct TEventsColorRGB8Tag>;
using TEventsLayerColor = TEventsByteArray<struct TEventsLayerColorTag>;
using TEventsPoint = TEventsByteArray<struct TEventsPointTag>;
using TEventsPointF = TEventsByteArray<struct TEventsPointFTag>;
using TEventsSize = TEventsByteArray<struct TEventsSizeTag>;
using TEventsRect = TEventsByteArray<struct TEventsRectTag>;
using TEventsGUID = TEventsByteArray<struct TEventsGUIDTag>;
using TEventsPointArray = TEventsByteArray<struct TEventsPointArrayTag>;
using TEventsRawData = TEventsByteArray<struct TEventsRawDataTag>;
// The general array a stored value is read into before it is assigned to its property.
using TEventsType = TEventsByteArray<struct TEventsTypeTag>;

struct TEventsColorRGB8Helper {
  static TEventsColorRGB8 Create(const TColorRGB8& Value);
  // Black for any length but 3.
  static TColorRGB8 ToColor(const TEventsColorRGB8& Value);
};

// The layer colour tag is a 4-byte record Valid, R, G, B owned by the layers; the
// helper takes any record of that shape so the events do not depend on them.
struct TEventsLayerColorHelper {
  template <class TLayerColor>
  static TEventsLayerColor Create(const TLayerColor& Value) {
    static_assert(sizeof(TLayerColor) == 4, "a layer colour is Valid, R, G, B");
    return TEventsLayerColor::FromValue(Value);
  }
  // All four bytes 0 (no colour tag) for any length but 4.
  template <class TLayerColor>
  static TLayerColor ToLayerColor(const TEventsLayerColor& Value) {
    static_assert(sizeof(TLayerColor) == 4 && std::is_trivially_copyable_v<TLayerColor>);
    TLayerColor none;
    std::memset(static_cast<void*>(&none), 0, sizeof none);
    return Value.ToValue(none);
  }
};

struct TEventsPointHelper {
  static TEventsPoint Create(const TPoint& Value);
  static TPoint ToPoint(const TEventsPoint& Value);
};

struct TEventsPointFHelper {
  static TEventsPointF Create(const TFloatPoint& Value);
  static TFloatPoint ToPointF(const TEventsPointF& Value);
};

struct TEventsSizeHelper {
  static TEventsSize Create(const TSize& Value);
  static TSize ToSize(const TEventsSize& Value);
};

struct TEventsRectHelper {
  static TEventsRect Create(const TRect& Value);
  static TRect ToRect(const TEventsRect& Value);
};

struct TEventsGUIDHelper {
  static TEventsGUID Create(const TGUID& Value);
  static TGUID ToGUID(const TEventsGUID& Value);
};

struct TEventsPointArrayHelper {
  // 8 bytes per point, X then Y.
  static TEventsPointArray Create(std::span<const TPoint> Points);
  // length div 8 points; trailing bytes are ignored.
  static std::vector<TPoint> ToPoints(const TEventsPointArray& Value);
};

struct TEventsRawDataHelper {
  static TEventsRawData Create(const void* Buffer, size_t Count);
  static TEventsRawData Empty() { return TEventsRawData(); }
  static void SetData(TEventsRawData& Value, const void* Buffer, size_t Count);
  // The first byte, or null when empty.
  static const uint8_t* Data(const TEventsRawData& Value);
  static size_t Size(const TEventsRawData& Value) { return Value.Length(); }
};

}  // namespace velvorin
