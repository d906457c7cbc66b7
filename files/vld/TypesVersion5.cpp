/*
 * Converts between the engine's layer, blend, format, print, mirror and text values and the codes
 * stored in version-5 blocks. Most conversions go through a small constant table: the position in
 * the table is the code, or each entry carries its code, and each writer-side function has a
 * reader-side inverse that searches the same table. Values a table lacks fall back to a fixed
 * default, which differs by function. Fixed text fields are written as little-endian UTF-16 from
 * UTF-8 and read back the same way.
 */
#include "files/vld/TypesVersion5.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/TextEncoding.h"

namespace velvorin {

bool HasVLDMagic(const char* ID) { return ID[0] == 'V' && ID[1] == 'L' && ID[2] == 'D'; }

namespace vld {

namespace {

using B = TTesselBlendMode;
// Code order of the stored blend modes.
constexpr B BlendCodes[] = {B::Blend,      B::Darken,   B::Multiply,  B::Lighten,    B::Screen,
                            B::Difference, B::Exclusion, B::ColorBurn, B::Substractive, B::ColorDodge,
                            B::HardLight,  B::SoftLight, B::Color,     B::Hue,        B::Saturation,
                            B::Luminance,  B::Overlay,   B::Average};

using F = TTesselColorFormat;
// The index in this table is the stored code, 0 to 5. Impasto formats are absent, so
// LayerFormatCode gives 255 for them.
constexpr F LayerFormats[] = {F::Gray8, F::RGB8, F::RGBA8, F::Gray16, F::RGB16, F::RGBA16};

struct TDataFormat {
  uint8_t Code;
  F Format;
};
// The codes here are not contiguous (0 to 2, then 16 to 20), so both directions search the table
// linearly instead of indexing it.
constexpr TDataFormat DataFormats[] = {{0, F::Gray8},     {1, F::RGB8},   {2, F::RGBA8},  {16, F::Impasto8},
                                       {17, F::Gray16},   {18, F::RGB16}, {19, F::RGBA16}, {20, F::Impasto16}};

using P = TDocumentDataPrintSettingsOption;
// Bit of each option in the file: the first three keep theirs, the others move up two.
constexpr uint32_t PrintBit(P Option) {
  const auto n = static_cast<uint32_t>(Option);
  // Option numbers 0 to 2 stay where they are; from 3 on they shift by two. So option 2 uses bit
  // 2, option 3 uses bit 5, and bits 3 and 4 are never set.
  return 1u << (n < 3 ? n : n + 2);
}
constexpr P PrintOptions[] = {P::Center, P::Scale, P::SelectionOnly, P::CutMarks, P::Caption, P::Negative,
                              P::FitToPaper};

}  // namespace

uint8_t LayerKindCode(const TPixelLayer& Layer) {
  switch (Layer.Style()) {
    case TLayerStyle::Pixel:
      return Layer.IsBackground() ? KindBackground : KindPixel;
    case TLayerStyle::Text:
      return KindText;
    case TLayerStyle::Group:
      return KindGroup;
  }
  return KindOther;
}

// A grouped layer with a master takes its visibility from the master, not from its own flag.
uint32_t LayerFlags(const TPixelLayer& Layer) {
  bool visible = Layer.Visible();
  if (Layer.Options().Contains(TLayerOption::Grouped) && Layer.Master())
    visible = Layer.Master()->GetLinkedLayerVisibility(&Layer);
  uint32_t flags = visible ? FlagVisible : 0;
  // Group layers return here, so they never carry lock bits.
  if (Layer.Style() == TLayerStyle::Group) return flags | FlagGroup;
  const TLayerLocking locks = Layer.Locking();
  if (locks.Contains(TLayerLock::Position)) flags |= FlagLockPosition;
  if (locks.Contains(TLayerLock::Transparency)) flags |= FlagLockTransparency;
  if (locks.Contains(TLayerLock::All)) flags |= FlagLockAll;
  return flags;
}

uint8_t OpacityToByte(int32_t Percent) {
  // A percent of 50 gives 127.5, which floors to 127. Negative input clamps to 0.
  const float scaled = static_cast<float>(double(Percent) * 2.55);
  return static_cast<uint8_t>(std::clamp(std::floor(scaled), 0.0f, 255.0f));
}

uint8_t OpacityFromByte(uint8_t Value) {
  const float percent = static_cast<float>(double(Value) / 2.55);
  // Ceiling undoes the floor on write: 127 / 2.55 is about 49.8, which rounds up to 50. Clamping
  // keeps 255 at no more than 100.
  return static_cast<uint8_t>(std::clamp(std::ceil(percent), 0.0f, 100.0f));
}

uint8_t BlendModeCode(TTesselBlendMode Mode) {
  // A mode that is not in the table is stored as 0, the same code as Blend.
  for (uint8_t code = 0; code < std::size(BlendCodes); ++code)
    if (BlendCodes[code] == Mode) return code;
  return 0;
}

TTesselBlendMode BlendModeFromCode(uint8_t Code) {
  // Codes 18 and above read back as Blend.
  return Code < std::size(BlendCodes) ? BlendCodes[Code] : B::Blend;
}

uint8_t LayerFormatCode(TTesselColorFormat Format) {
  for (uint8_t code = 0; code < std::size(LayerFormats); ++code)
    if (LayerFormats[code] == Format) return code;
  return 255;
}

TTesselColorFormat LayerFormatFromCode(uint8_t Code) {
  return Code < std::size(LayerFormats) ? LayerFormats[Code] : F::Gray8;
}

uint8_t DataFormatCode(TTesselColorFormat Format) {
  for (const auto& entry : DataFormats)
    if (entry.Format == Format) return entry.Code;
  return 255;
}

TTesselColorFormat DataFormatFromCode(uint8_t Code) {
  for (const auto& entry : DataFormats)
    if (entry.Code == Code) return entry.Format;
  // An unknown code yields None here, while LayerFormatFromCode falls back to Gray8.
  return F::None;
}

// Only the seven options listed in PrintOptions are stored. Any other option in the set is
// dropped.
uint32_t PrintOptionsToBits(TDocumentDataPrintSettingsOptions Options) {
  uint32_t bits = 0;
  for (P option : PrintOptions)
    if (Options.Contains(option)) bits |= PrintBit(option);
  return bits;
}

TDocumentDataPrintSettingsOptions PrintOptionsFromBits(uint32_t Bits) {
  TDocumentDataPrintSettingsOptions options;
  for (P option : PrintOptions)
    if (Bits & PrintBit(option)) options.Include(option);
  return options;
}

// None and Vertical both give 0. Whether mirroring is on must be stored separately, and
// MirrorModeFromCode uses its On argument to tell the two apart.
uint8_t MirrorAxisCode(TPaintCoreMirrorMode Mode) {
  switch (Mode) {
    case TPaintCoreMirrorMode::Horizontal:
      return 1;
    case TPaintCoreMirrorMode::DualAxis:
      return 2;
    default:
      return 0;
  }
}

TPaintCoreMirrorMode MirrorModeFromCode(uint8_t On, uint8_t Code) {
  if (On == 0) return TPaintCoreMirrorMode::None;
  switch (Code) {
    case 0:
      return TPaintCoreMirrorMode::Vertical;
    case 1:
      return TPaintCoreMirrorMode::Horizontal;
    case 2:
      return TPaintCoreMirrorMode::DualAxis;
    default:
      return TPaintCoreMirrorMode::None;
  }
}

uint32_t RLEDepth(TTesselColorFormat Format) {
  switch (Format) {
    case F::RGB8:
    case F::Impasto8:
      return 24;
    case F::RGBA8:
      return 32;
    default:
      return 8;
  }
}

// Under the default rounding mode, nearbyint rounds halves to even, so 2.5 gives 2 and 3.5 gives
// 4.
int32_t RoundToEven(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

void PutFixedText(uint8_t* Field, std::string_view Text) {
  std::memset(Field, 0, FixedTextBytes);
  std::u16string units = Utf8ToUtf16(Text);
  // At most 255 units are copied, so the last unit of the 512-byte field always stays zero as a
  // terminator.
  size_t count = std::min<size_t>(units.size(), FixedTextUnits - 1);
  // Never leave half a surrogate pair at the cut.
  if (count < units.size() && count > 0 && units[count - 1] >= 0xD800 && units[count - 1] < 0xDC00) --count;
  for (size_t i = 0; i < count; ++i) {
    // Each unit is stored low byte first.
    Field[2 * i] = uint8_t(units[i] & 0xFF);
    Field[2 * i + 1] = uint8_t(units[i] >> 8);
  }
}

std::string GetFixedText(const uint8_t* Field) {
  std::u16string units;
  // A field with no zero unit reads all 256 units, one more than PutFixedText ever writes.
  for (int32_t i = 0; i < FixedTextUnits; ++i) {
    const char16_t unit = char16_t(Field[2 * i] | (Field[2 * i + 1] << 8));
    if (unit == 0) break;
    units.push_back(unit);
  }
  return Utf16ToUtf8(units);
}

}  // namespace vld
}  // namespace velvorin
