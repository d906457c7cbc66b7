// Writes the shipped "New Document Presets.xml" of the program folder's "Standard"
// folder from the table below: common screen and paper sizes, and the two presets
// that take the clipboard's and the desktop's size.
// Usage: velvorin_make_standard_document_sizes <standard folder>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/Folders.h"
#include "presets/libraries/DocumentSizePresets.h"

using namespace velvorin;

namespace {

// One shipped preset; main copies each field into a TSizePreset of the same name.
struct TShipped {
  const char* Caption;
  int32_t Width, Height, Dpi;
  TPresetFormat Format;
  TPresetDynamicValue Dynamic;
};

// Rows are written in this order. Width and Height are pixels at Dpi, and Format picks the unit
// the preset is shown in. For example, A4 is 2480 / 300 ≈ 8.27 in ≈ 210 mm wide. The first two
// rows carry a dynamic value (Clipboard, Desktop) and the Default format. Every other row has no
// dynamic value.
constexpr TShipped Shipped[] = {
    {"!Clipboard!", 300, 300, 72, TPresetFormat::Default, TPresetDynamicValue::Clipboard},
    {"!Desktop!", 1920, 1080, 96, TPresetFormat::Default, TPresetDynamicValue::Desktop},
    {"!Default!", 1200, 900, 150, TPresetFormat::Pixel, TPresetDynamicValue::None},
    {"!HD 1280 x 720!", 1280, 720, 72, TPresetFormat::Pixel, TPresetDynamicValue::None},
    {"!Full HD 1920 x 1080!", 1920, 1080, 72, TPresetFormat::Pixel, TPresetDynamicValue::None},
    {"!4K UHD 3840 x 2160!", 3840, 2160, 72, TPresetFormat::Pixel, TPresetDynamicValue::None},
    {"!A5 (300 dpi)!", 1748, 2480, 300, TPresetFormat::Millimeter, TPresetDynamicValue::None},
    {"!A4 (300 dpi)!", 2480, 3508, 300, TPresetFormat::Millimeter, TPresetDynamicValue::None},
    {"!A3 (300 dpi)!", 3508, 4961, 300, TPresetFormat::Millimeter, TPresetDynamicValue::None},
    {"!Letter (300 dpi)!", 2550, 3300, 300, TPresetFormat::Inch, TPresetDynamicValue::None},
    {"!Legal (300 dpi)!", 2550, 4200, 300, TPresetFormat::Inch, TPresetDynamicValue::None},
    {"!Postcard 15 x 10 cm (300 dpi)!", 1772, 1181, 300, TPresetFormat::Centimeter, TPresetDynamicValue::None},
};

}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 2) {
    std::fprintf(stderr, "usage: %s <standard folder>\n", Argv[0]);
    return 2;
  }
  try {
    // Makes sure the standard folder exists before the parser is pointed at a file inside it.
    std::filesystem::create_directories(Argv[1]);
    TPresetFileXMLParser parser(PathCombine(Argv[1], "New Document Presets.xml"), false);
    // Each preset goes through WritePreset, and the file is only updated once, by UpdateFile after
    // the loop. An exception from any step skips UpdateFile and returns 1.
    for (const auto& s : Shipped) {
      TSizePreset preset;
      preset.Caption = s.Caption;
      preset.Width = s.Width;
      preset.Height = s.Height;
      preset.Dpi = s.Dpi;
      preset.Format = s.Format;
      preset.DynamicValue = s.Dynamic;
      parser.WritePreset(preset);
    }
    parser.UpdateFile();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
