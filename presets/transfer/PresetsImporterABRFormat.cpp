/*
 * Import reads the ABR file and turns each sampled brush into a grey captured tip plus a brush
 * variant file in the user brushes folder, registering both with their libraries. The category
 * comes from the file name, matched against the shown names of existing categories. Reader
 * refusals are passed on, and each added variant is reported by the name the library gives it.
 */
#include "presets/transfer/PresetsImporterABRFormat.h"

#include <filesystem>

#include "paintcore/BrushSettings.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"

namespace velvorin {

namespace {

constexpr const char* DefaultBrushName = "ABR Brush";
constexpr const char* BrushLine = "\"%s\" in category \"%s\"";
// File names stay well below the file system's 255 bytes.
constexpr size_t MaxFileStemBytes = 120;

bool IsBlankName(const std::string& Name) {
  // Every byte at or below 32, spaces and control characters, counts as blank, so an empty name is
  // blank too.
  for (unsigned char c : Name)
    if (c > 32) return false;
  return true;
}

std::string CutUtf8(std::string Text, size_t Bytes) {
  if (Text.size() <= Bytes) return Text;
  // Steps back over UTF-8 continuation bytes so the cut never splits a character: with Bytes 120
  // and a two-byte character at 119 and 120, 119 bytes remain.
  size_t end = Bytes;
  while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80) --end;
  Text.resize(end);
  return Text;
}

}  // namespace

bool TPresetsImporterABRFormat::CanImport(const std::string& FileExt) { return SameAsciiText(FileExt, ".ABR"); }

std::string TPresetsImporterABRFormat::TranslateText(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslateText(Text) : Text;
}

std::string TPresetsImporterABRFormat::CategoryName(const std::string& FileName) {
  // For example my_soft_brushes.abr becomes my soft brushes.
  std::string name = ReplaceInvalidFileNameChars(std::filesystem::path(FileName).stem().string(), ".");
  for (char& c : name)
    if (c == '_') c = ' ';
  for (const auto& category : FBrushLibrary->Categories()) {
    const std::string shown = FLocalization ? FLocalization->TranslatePreset(category->GetName()) : category->GetName();
    // The stored name, not the shown one, is returned so the brushes join that existing category.
    if (SameAsciiText(shown, name)) return category->GetName();
  }
  return name;
}

TPresetsImporterResult TPresetsImporterABRFormat::Import(const std::string& FileName) {
  TPresetsImporterResult result;
  if (!FileExists(FileName) || !TABRFile::IsValid(FileName)) return result;
  const TABRContents contents = TABRFile::Read(FileName);
  if (contents.Version == 0) return result;
  for (const std::string& reason : contents.Refused) result.AddRefused(reason);
  const std::string category = CategoryName(FileName);
  for (const TABRBrush& brush : contents.Brushes) {
    // Only version 2 files keep a brush's own name, and only when it is not blank; every other
    // brush gets the translated default.
    const std::string name =
        contents.Version == 2 && !IsBlankName(brush.Name) ? brush.Name : TranslateText(DefaultBrushName);
    TPaintCoreBuffer buffer = CreatePaintCoreBufferFromData(brush.Pixels.data(), brush.Width, brush.Height,
                                                            TTesselColorFormat::Gray8);
    TPaintCoreBufferHolder holder(buffer);
    // The tip is added before the variant and stays in the captured library even when the variant
    // is not added.
    const TGUID capturedId = FCapturedLibrary->AddItem(CreateId(), name, buffer);
    const std::string variantName = AddVariant(brush, contents.Version, name, capturedId, category);
    if (variantName.empty()) continue;
    result.AddBrush(FormatTranslated(TranslateText(BrushLine), BrushLine, variantName, category));
  }
  return result;
}

std::string TPresetsImporterABRFormat::AddVariant(const TABRBrush& Brush, int32_t Version, const std::string& Name,
                                                  const TGUID& CapturedId, const std::string& Category) {
  TPaintCoreBrushSettings settings = DefaultBrushSettings();
  // Size is the mean of the sides, so 40 by 60 gives 50; spacing is 100 for version 6 and
  // otherwise the low byte of the brush's spacing.
  settings.Size_Size = uint16_t((Brush.Width + Brush.Height) / 2);
  settings.Spacing_Spacing = uint8_t(Version == 6 ? 100 : Brush.Spacing & 0xFF);
  settings.General_BrushType = PaintCoreTypeID::Captured;
  settings.General_BrushMethod = PaintCoreMethodID::MildCover;
  settings.General_BrushCategory = 1;  // "Soft Mild-Cover"
  TBrushVariantPresets presets = DefaultBrushVariantPresets();
  presets.CapturedId = CapturedId;

  const std::string folder = PathCombine(GetUserBrushesFolder(), ReplaceInvalidFileNameChars(Category, "."));
  std::filesystem::create_directories(folder);
  // The category picture sits beside the folder under the folder's name, and the stock image is
  // copied there only when none exists.
  const std::string picture = ExcludeTrailingPathDelimiter(folder) + ".jpg";
  if (!FileExists(picture) && FResources) FResources->Copy(GetNewABRBrushCategoryImageFileName(), picture);
  // The name's extension, if it has one, gives way to ".xml".
  std::string stem = MakeValidFileName(Name);
  // A dot at position 0 is kept, so .hidden stays whole while Soft.Round becomes Soft.
  if (const size_t dot = stem.find_last_of('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  const std::string file = GetUniqueFileName(PathCombine(folder, CutUtf8(stem, MaxFileStemBytes) + ".xml"), false);
  TBrushVariantXMLWriter(file).WriteFile(CreateId(), Name, DefaultBrushVariantInput(), presets, settings);
  const TGUID id = FBrushLibrary->AddVariant(file, Category);
  if (id == TGUID{}) return {};
  const auto variant = FBrushLibrary->GetVariant(id);
  // The library may name the variant differently from Name, so its own name is what gets reported.
  return variant ? variant->GetName() : std::string();
}

}  // namespace velvorin
