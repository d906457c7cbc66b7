/*
 * Keeps an ordered list of document-size presets that starts with one built-in entry, fills it
 * from XML preset files and writes back the presets of one flag set. Each preset is one XML entry
 * named by its caption, and reading falls back to defaults for missing or unreadable values.
 * Clipboard and desktop presets keep whatever size they last had. They take their current size
 * from the clipboard bitmap or the display only when GetPreset or IndexOf(TSizePreset) asks for
 * them.
 */
#include "presets/libraries/DocumentSizePresets.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "commands/ClipboardData.h"
#include "platform/DisplayInformation.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "tessel/Bitmap.h"

namespace velvorin {

namespace {

constexpr TColorRGB8 White{0xFF, 0xFF, 0xFF};

// Missing, out of range or no number: the default.
int32_t ReadNumber(const TXMLEntry& Entry, std::string_view Name, int32_t Default) {
  const TXMLItem* item = Entry.FindItem(Name);
  int64_t value = 0;
  // Parsed as 64-bit so that an out-of-range value is rejected instead of truncated: "3000000000"
  // gives the default.
  if (!item || !xml::TryStrToInt64(item->FValue, value)) return Default;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return Default;
  return static_cast<int32_t>(value);
}

template <class T>
T ReadEnum(const TXMLEntry& Entry, std::string_view Name, T Default) {
  const TXMLItem* item = Entry.FindItem(Name);
  // A missing item gives Default; a present one is converted by EnumFromNameDef with the same
  // Default.
  return item ? EnumFromNameDef<T>(item->FValue, Default) : Default;
}

bool SameColor(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

// Sizes of a dynamic preset before it knows its source.
void ResetDynamic(TSizePreset& Preset) {
  Preset.Format = TPresetFormat::Default;
  Preset.Content = TPresetContent::Color;
  Preset.ContentValue = White;
  Preset.Mode = TPresetMode::RGB8;
}

}  // namespace

TXMLDefinition TPresetFileXMLParser::GetDefinition() {
  return {Format("<!-- Velvorin %s New Document Presets -->", GetMajorMinorVersion()),
          "Velvorin-NewDocument-Presets"};
}

void TPresetFileXMLParser::WritePreset(const TSizePreset& Preset) {
  const std::string& entry = Preset.Caption;
  WriteInteger(entry, "Width", Preset.Width);
  WriteInteger(entry, "Height", Preset.Height);
  WriteInteger(entry, "DPI", Preset.Dpi);
  // Enums are stored by name, which ReadPreset turns back through ReadEnum.
  WriteString(entry, "Format", EnumName(Preset.Format));
  WriteString(entry, "Content", EnumName(Preset.Content));
  WriteColor(entry, "ContentValue", Preset.ContentValue);
  WriteString(entry, "DynamicValue", EnumName(Preset.DynamicValue));
  WriteString(entry, "Mode", EnumName(Preset.Mode));
}

TSizePreset TPresetFileXMLParser::ReadPreset(const TXMLEntry& Entry, TPresetFlags Flags) const {
  TSizePreset preset;
  preset.Caption = Entry.FName;
  // The defaults of 300 x 300 pixels at 72 DPI match the size ApplyClipboard starts from.
  preset.Width = ReadNumber(Entry, "Width", 300);
  preset.Height = ReadNumber(Entry, "Height", 300);
  preset.Dpi = ReadNumber(Entry, "DPI", 72);
  preset.Format = ReadEnum(Entry, "Format", TPresetFormat::Default);
  preset.Content = ReadEnum(Entry, "Content", TPresetContent::Color);
  // Read from this entry's own item: captions need not be unique in a file.
  const TXMLItem* color = Entry.FindItem("ContentValue");
  if (color) {
    // A throwaway one-entry document: the raw text is put in as if written and read back through
    // ReadColor, which parses it. When the item is missing, the preset keeps its own ContentValue.
    TPresetFileXMLParser single;
    single.WriteString("Color", "Value", color->FValue);
    preset.ContentValue = single.ReadColor("Color", "Value", White);
  }
  preset.DynamicValue = ReadEnum(Entry, "DynamicValue", TPresetDynamicValue::None);
  preset.Mode = ReadEnum(Entry, "Mode", TPresetMode::RGB16);
  // Flags come from the caller, not the file, so SaveToFile can later pick out the presets loaded
  // with the same flags.
  preset.Flags = Flags;
  return preset;
}

// The list starts with the built-in preset, so it is not empty before any file is read.
TDocumentSizePresets::TDocumentSizePresets(std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IStandardResources> Resources,
                                           std::shared_ptr<IClipboard> Clipboard,
                                           std::shared_ptr<IDisplayInformation> Display)
    : FLocalization(std::move(Localization)),
      FResources(std::move(Resources)),
      FClipboard(std::move(Clipboard)),
      FDisplay(std::move(Display)),
      FPresets{BuiltInPreset()} {}

TSizePreset TDocumentSizePresets::BuiltInPreset() {
  TSizePreset preset;
  preset.Caption = "Default";
  return preset;
}

bool TDocumentSizePresets::LoadFromFile(const std::string& FileName, TPresetFlags Flags) {
  // The user's own file may be damaged (or far too large): it is reported and left as
  // it is, and the program starts with the shipped presets instead of not at all.
  if (Flags.Contains(TPresetFlag::Custom)) {
    try {
      return ReadFile(FileName, Flags);
    } catch (const std::exception& e) {
      TLog<TDocumentSizePresets>::Error(e, Format("Cannot read the document size presets %s", FileName));
      return false;
    }
  }
  // Files without the Custom flag are read outside the try, so their exceptions reach the caller.
  return ReadFile(FileName, Flags);
}

bool TDocumentSizePresets::ReadFile(const std::string& FileName, TPresetFlags Flags) {
  if (!FResources->Exists(FileName)) return false;
  const auto stream = FResources->Load(FileName);
  if (!stream) return false;
  // Replacement needs flags exactly Default, at least one entry and a one-preset list. After a
  // Custom load, or with Default combined with another flag, the built-in stays and the entries go
  // after it.
  const TPresetFileXMLParser parser(*stream, true);
  // The shipped file replaces the built-in preset.
  if (Flags == TPresetFlags{TPresetFlag::Default} && !parser.Entries().empty() && FPresets.size() == 1)
    FPresets.clear();
  // Entries are appended in file order; loading the same file twice adds them twice, since no
  // caption is checked here.
  for (const auto& entry : parser.Entries()) FPresets.push_back(parser.ReadPreset(*entry, Flags));
  return true;
}

bool TDocumentSizePresets::SaveToFile(const std::string& FileName, TPresetFlags Flags) {
  // UpdateFile runs only when at least one preset carries exactly these flags; a preset whose
  // flags hold Default and Custom together matches neither alone.
  if (FPresets.empty()) return false;
  TPresetFileXMLParser parser(FileName, false);
  for (const auto& preset : FPresets)
    if (preset.Flags == Flags) parser.WritePreset(preset);
  if (parser.Entries().empty()) return false;
  parser.UpdateFile();
  return true;
}

int32_t TDocumentSizePresets::IndexOf(const std::string& Caption) {
  for (size_t i = 0; i < FPresets.size(); ++i)
    if (xml::SameText(FPresets[i].Caption, Caption)) return static_cast<int32_t>(i);
  return -1;
}

int32_t TDocumentSizePresets::IndexOf(const TSizePreset& Preset) {
  // Stored dynamic presets are refreshed in place first, so a clipboard or desktop preset is
  // compared at the current clipboard or screen size, and the refreshed size stays in the stored
  // preset.
  for (auto& stored : FPresets) ApplyDynamicValue(stored);
  for (size_t i = 0; i < FPresets.size(); ++i) {
    const TSizePreset& p = FPresets[i];
    // Caption, Flags, Format and DynamicValue take no part, so two presets that differ only there
    // count as the same.
    if (p.Width == Preset.Width && p.Height == Preset.Height && p.Dpi == Preset.Dpi && p.Content == Preset.Content &&
        SameColor(p.ContentValue, Preset.ContentValue) && p.Mode == Preset.Mode)
      return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t TDocumentSizePresets::AddPreset(const TSizePreset& Preset) {
  FPresets.push_back(Preset);
  // The new preset is last, so its index is the new count minus one.
  return PresetCount() - 1;
}

bool TDocumentSizePresets::DeletePreset(int32_t Index) {
  if (FPresets.empty()) return false;
  // An out-of-range index is clamped, not refused: with 3 presets, -1 deletes the first and 10
  // deletes the last.
  FPresets.erase(FPresets.begin() + std::clamp(Index, 0, PresetCount() - 1));
  return true;
}

TSizePreset TDocumentSizePresets::GetPreset(int32_t Index) {
  // Unlike DeletePreset, a bad index throws here.
  if (Index < 0 || Index >= PresetCount()) throw std::out_of_range(Format("Preset index %d out of range", Index));
  TSizePreset preset = FPresets[static_cast<size_t>(Index)];
  // Only the returned copy is translated and refreshed; the stored preset keeps its caption from
  // the file.
  preset.Caption = FLocalization->TranslatePreset(preset.Caption);
  ApplyDynamicValue(preset);
  return preset;
}

void TDocumentSizePresets::ApplyDynamicValue(TSizePreset& Preset) {
  switch (Preset.DynamicValue) {
    case TPresetDynamicValue::None: return;
    case TPresetDynamicValue::Clipboard: return ApplyClipboard(Preset);
    case TPresetDynamicValue::Desktop: return ApplyDesktop(Preset);
  }
  // Reached only when DynamicValue holds none of the three handled values.
  throw std::logic_error(Format("Unknown dynamic preset %s", EnumName(Preset.DynamicValue)));
}

void TDocumentSizePresets::ApplyClipboard(TSizePreset& Preset) {
  // Starts from 300 x 300 at 72 DPI with white RGB8 content, so a clipboard without a usable
  // bitmap still gives a complete preset.
  Preset.Width = 300;
  Preset.Height = 300;
  Preset.Dpi = 72;
  ResetDynamic(Preset);
  if (FClipboard->GetContent() != TClipboardContent::Bitmap) return;
  // The cast yields null when the clipboard data is not bitmap data; that case keeps the defaults,
  // as an empty bitmap does.
  const auto data = std::dynamic_pointer_cast<TClipboardBitmapData>(FClipboard->GetData());
  const TTesselBitmap* bitmap = data ? data->Bitmap().get() : nullptr;
  if (!bitmap || bitmap->Empty()) return;
  Preset.Width = bitmap->Width();
  Preset.Height = bitmap->Height();
  // Only an RGB16 bitmap changes the mode; any other colour mode keeps the RGB8 set by
  // ResetDynamic.
  if (bitmap->ColorMode() == TTesselColorMode::RGB16) Preset.Mode = TPresetMode::RGB16;
}

// A screen of unknown size leaves the desktop the clipboard's default size: a preset
// of 0 x 0 pixels would make no document.
void TDocumentSizePresets::ApplyDesktop(TSizePreset& Preset) {
  const TDisplayMode mode = FDisplay->GetDisplayMode();
  // A display reporting 1920 x 0 gives a 1920 x 300 preset.
  Preset.Width = mode.Width > 0 ? mode.Width : 300;
  Preset.Height = mode.Height > 0 ? mode.Height : 300;
  // The DPI fallback here is 96, not the 72 used for the clipboard.
  Preset.Dpi = mode.Dpi > 0 ? mode.Dpi : 96;
  ResetDynamic(Preset);
}

}  // namespace velvorin
