#pragma once
// The document-size presets ("New Document Presets.xml"): the named page sizes the
// new-document dialog offers, the shipped ones first, then the user's own.
#include <cstdint>
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TPresetFlag { Default, Custom };
VELVORIN_ENUM_NAMES(TPresetFlag, "Default", "Custom");
using TPresetFlags = TEnumSet<TPresetFlag>;

// The unit in which the dialog shows the size.
enum class TPresetFormat { Pixel, Inch, Centimeter, Millimeter, Default };
VELVORIN_ENUM_NAMES(TPresetFormat, "Pixel", "Inch", "Centimeter", "Millimeter", "Default");
enum class TPresetContent { Color, Transparency };
VELVORIN_ENUM_NAMES(TPresetContent, "Color", "Transparency");
// Presets that take their size when they are read.
enum class TPresetDynamicValue { None, Clipboard, Desktop };
VELVORIN_ENUM_NAMES(TPresetDynamicValue, "None", "Clipboard", "Desktop");
enum class TPresetMode { RGB8, RGB16 };
VELVORIN_ENUM_NAMES(TPresetMode, "RGB8", "RGB16");

struct TSizePreset {
  std::string Caption;  // untranslated; GetPreset translates
  int32_t Width = 300;
  int32_t Height = 300;
  int32_t Dpi = 72;
  TPresetFormat Format = TPresetFormat::Pixel;
  TPresetContent Content = TPresetContent::Color;
  TColorRGB8 ContentValue{0xFF, 0xFF, 0xFF};
  TPresetDynamicValue DynamicValue = TPresetDynamicValue::None;
  TPresetFlags Flags{TPresetFlag::Default};
  TPresetMode Mode = TPresetMode::RGB16;
};

class IDocumentSizePresets {
 public:
  virtual ~IDocumentSizePresets() = default;
  // flags mark the presets read from the file. False when the file is missing;
  // errors of a damaged file propagate. A shipped file with entries replaces the
  // built-in preset.
  virtual bool LoadFromFile(const std::string& FileName, TPresetFlags Flags) = 0;
  // flags select the presets written; false, with the file left as it is, when no
  // preset has them. Errors of the file system propagate.
  virtual bool SaveToFile(const std::string& FileName, TPresetFlags Flags) = 0;
  // The first preset of that stored caption, ignoring case; -1 when none.
  virtual int32_t IndexOf(const std::string& Caption) = 0;
  // The first preset of the same size, resolution, background and mode; dynamic
  // presets take their current size first.
  virtual int32_t IndexOf(const TSizePreset& Preset) = 0;
  virtual int32_t AddPreset(const TSizePreset& Preset) = 0;
  // False for an empty list; an index past either end removes the first or last.
  virtual bool DeletePreset(int32_t Index) = 0;
  // A translated copy with its dynamic size applied; std::out_of_range for a bad index.
  virtual TSizePreset GetPreset(int32_t Index) = 0;
  virtual int32_t PresetCount() = 0;
};

}  // namespace velvorin
