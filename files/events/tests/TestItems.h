/*
 * Covers each property kind: Integer for integers up to 32 bits and for an accessor pair,
 * Enumeration for named and unnamed enums and bool, Float, Set, three string kinds, Int64 for
 * signed and unsigned 64-bit, and DynArray for geometry, GUID, raw data and byte vectors. Each
 * class's table extends its parent's, so TTestAllKindsItem also publishes the base class's
 * LayerIndex and Color.
 */
#pragma once
// Item classes of the tests: one base with properties of its own (as the painting
// tools share theirs), a class that adds a property of every kind and value type,
// a small class with known bytes and a class without properties.
#include <string>
#include <vector>

#include "files/events/Item.h"
#include "files/events/Types.h"
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

// Its value names come from the TEnumNames specialisation below.
enum class TTestShade : uint8_t { Light, Medium, Dark };
// No value names: its range is that of its 16-bit underlying type.
enum class TTestCode : int16_t { First = 0, Last = 1000 };
// The element type of TTestOptions, which is published with kind Set.
enum class TTestOption { Merge, Flip, Keep, Sample };
// Unsigned 32-bit, written by its bit pattern.
enum class TTestFlags : uint32_t { None = 0, All = 0xFFFFFFFFu };
using TTestOptions = TEnumSet<TTestOption>;

template <>
struct TEnumNames<TTestShade> {
  static constexpr std::array<std::string_view, 3> Names{"Light", "Medium", "Dark"};
};
template <>
struct TEnumNames<TTestOption> {
  static constexpr std::array<std::string_view, 4> Names{"Merge", "Flip", "Keep", "Sample"};
};

// Valid, R, G, B as the layers keep their colour tag.
struct TTestLayerColor {
  bool Valid;
  uint8_t R, G, B;
  // The defaulted operator== compares all four members.
  friend bool operator==(const TTestLayerColor&, const TTestLayerColor&) = default;
};

// Abstract like the shared base of the painting tools' items.
class TTestBaseItem : public TEventsItem {
 public:
  int32_t FLayerIndex = -1;
  TEventsColorRGB8 FColor;

  static const TEventsPropertyTable& PublishedProperties() {
    using K = TEventsPropertyKind;
    static const TEventsPropertyTable table(
        TEventsItem::PublishedProperties(),
        {Published<K::Integer>("LayerIndex", &TTestBaseItem::FLayerIndex),
         Published<K::DynArray>("Color", &TTestBaseItem::FColor)});
    return table;
  }
  // Resets to layer index -1 and white, which a derived Reset gets by calling this first.
  void Reset() override {
    FLayerIndex = -1;
    FColor = TEventsColorRGB8Helper::Create({255, 255, 255});
  }
};

class TTestAllKindsItem : public TEventsItemOf<TTestAllKindsItem, TTestBaseItem> {
 public:
  int8_t FInt8 = 0;
  uint8_t FByte = 0;
  int16_t FSmallInt = 0;
  uint16_t FWord = 0;
  uint32_t FCardinal = 0;
  TTestShade FShade = TTestShade::Light;
  TTestCode FCode = TTestCode::First;
  TTestFlags FFlags = TTestFlags::None;
  bool FVisible = false;
  float FSingle = 0;
  double FDouble = 0;
  TTestOptions FOptions;
  std::string FAnsiName;
  std::u16string FWideName;
  int64_t FInt64 = 0;
  uint64_t FUInt64 = 0;
  TEventsLayerColor FLayerColor;
  TEventsPoint FPos;
  TEventsPointF FPivot;
  TEventsSize FSize;
  TEventsRect FBounds;
  TEventsGUID FPreset;
  TEventsPointArray FPoints;
  TEventsRawData FData;
  std::vector<uint8_t> FBlock;
  std::string FText;
  std::u16string FText16;

  // Width has no public field: it is published through this getter and setter around the private
  // FWidth.
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t Value) { FWidth = Value; }

  static const TEventsPropertyTable& PublishedProperties() {
    using K = TEventsPropertyKind;
    using T = TTestAllKindsItem;
    // Several C++ types share a kind. The integers up to 32 bits and the Width accessors are
    // Integer, both 64-bit integers are Int64, and bool Visible is an Enumeration like the three
    // enums.
    static const TEventsPropertyTable table(
        Inherited::PublishedProperties(),
        {Published<K::Integer>("Int8", &T::FInt8),
         Published<K::Integer>("Byte", &T::FByte),
         Published<K::Integer>("SmallInt", &T::FSmallInt),
         Published<K::Integer>("Word", &T::FWord),
         Published<K::Integer>("Cardinal", &T::FCardinal),
         Published<K::Integer, int32_t, T>("Width", &T::Width, &T::SetWidth),
         Published<K::Enumeration>("Shade", &T::FShade),
         Published<K::Enumeration>("Code", &T::FCode),
         Published<K::Enumeration>("Flags", &T::FFlags),
         Published<K::Enumeration>("Visible", &T::FVisible),
         Published<K::Float>("Single", &T::FSingle),
         Published<K::Float>("Double", &T::FDouble),
         Published<K::Set>("Options", &T::FOptions),
         Published<K::AnsiString>("AnsiName", &T::FAnsiName),
         Published<K::WideString>("WideName", &T::FWideName),
         Published<K::Int64>("Int64", &T::FInt64),
         Published<K::Int64>("UInt64", &T::FUInt64),
         Published<K::DynArray>("LayerColor", &T::FLayerColor),
         Published<K::DynArray>("Pos", &T::FPos),
         Published<K::DynArray>("Pivot", &T::FPivot),
         Published<K::DynArray>("Size", &T::FSize),
         Published<K::DynArray>("Bounds", &T::FBounds),
         Published<K::DynArray>("Preset", &T::FPreset),
         Published<K::DynArray>("Points", &T::FPoints),
         Published<K::DynArray>("Data", &T::FData),
         Published<K::DynArray>("Block", &T::FBlock),
         Published<K::UnicodeString>("Text", &T::FText),
         Published<K::UnicodeString>("Text16", &T::FText16)});
    return table;
  }

  // After Inherited::Reset, Shade becomes Medium and Visible true, unlike their initializers Light
  // and false. Every other field of this class goes back to zero or empty.
  void Reset() override {
    Inherited::Reset();
    FInt8 = 0, FByte = 0, FSmallInt = 0, FWord = 0, FCardinal = 0, FWidth = 0;
    FShade = TTestShade::Medium;
    FCode = TTestCode::First;
    FFlags = TTestFlags::None;
    FVisible = true;
    FSingle = 0, FDouble = 0;
    FOptions = {};
    FAnsiName.clear(), FWideName.clear(), FText.clear(), FText16.clear();
    FInt64 = 0, FUInt64 = 0;
    FLayerColor = {}, FPos = {}, FPivot = {}, FSize = {}, FBounds = {}, FPreset = {};
    FPoints = {}, FData = {}, FBlock.clear();
  }

 private:
  // Private, so it is reached only through Width and SetWidth, including by the published
  // property.
  int32_t FWidth = 0;
};

// Name [18], Width [1], Color [17]: small enough to spell out its bytes.
class TTestSmallItem : public TEventsItemOf<TTestSmallItem> {
 public:
  std::string FName;
  int32_t FWidth = 0;
  TEventsColorRGB8 FColor;

  static const TEventsPropertyTable& PublishedProperties() {
    using K = TEventsPropertyKind;
    static const TEventsPropertyTable table(
        Inherited::PublishedProperties(),
        {Published<K::UnicodeString>("Name", &TTestSmallItem::FName),
         Published<K::Integer>("Width", &TTestSmallItem::FWidth),
         Published<K::DynArray>("Color", &TTestSmallItem::FColor)});
    return table;
  }
  // Reset's defaults differ from the initializers: "default", 640 and black.
  void Reset() override {
    FName = "default";
    FWidth = 640;
    FColor = TEventsColorRGB8Helper::Create({0, 0, 0});
  }
};

// Stored as Count 0.
class TTestEmptyItem : public TEventsItemOf<TTestEmptyItem> {
 public:
  // The class adds no fields, so Reset has nothing to restore.
  void Reset() override {}
};

}  // namespace velvorin
