/*
 * Installs a brush package in two passes: every file entry's name is checked and split into folder
 * parts and a file name before any file is written, then the surviving entries are written into
 * the user brushes folder and installed. TCategoryNameMapping turns each entry's folder into a
 * brush category; TConfinedFolder does the writing and refuses unsafe targets. Written definitions
 * are gathered per category, each paired with a .bmp or .jpg entry of the same name as its
 * captured image. Items are then installed category by category in the order the categories were
 * first seen. Each refusal goes into the result with the entry name and a reason.
 */
#include "presets/transfer/PresetsImporterPBVFormat.h"

#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "platform/Format.h"
#include "presets/brushes/BrushVariantXML.h"
#include "presets/libraries/PresetId.h"
#include "presets/previews/ImageReader.h"
#include "presets/transfer/ConfinedFolder.h"
#include "services/ApplicationFolders.h"
#include "services/Common.h"
#include "services/Log.h"

namespace velvorin {

namespace {

// The untranslated report line, with the brush name and the category filling the two %s; it goes
// both to TranslateText and, next to the translation, to FormatTranslated.
constexpr const char* BrushLine = "\"%s\" in category \"%s\"";

// The extension with its dot, lower-cased, so "Round.XML" gives ".xml" for the tests below; empty
// when there is none.
std::string LowerExtension(const std::string& Name) {
  return AsciiLowerCase(std::filesystem::path(Name).extension().string());
}

// Swaps the extension only when the last dot is in the last name part: "Oils/Round.xml" gives
// "Oils/Round.bmp", while "Oils/Wet.v2/Round" gives "Oils/Wet.v2/Round.bmp".
std::string WithExtension(const std::string& Name, const std::string& Extension) {
  const size_t dot = Name.find_last_of('.');
  const size_t separator = Name.find_last_of("/\\");
  if (dot == std::string::npos || (separator != std::string::npos && dot < separator)) return Name + Extension;
  return Name.substr(0, dot) + Extension;
}

// The file name an entry gets: its name without extension made valid, and the
// extension as it stands.
std::string TargetFileName(const std::string& Name) {
  const std::filesystem::path path(Name);
  return MakeValidFileName(path.stem().string()) + path.extension().string();
}

// An entry whose name passed the checks: Folder holds the name's parts before the file name,
// FileName the last part.
struct TSafeEntry {
  const TPackageEntry* Entry = nullptr;
  std::vector<std::string> Folder;
  std::string FileName;
};

}  // namespace

// Folders are named with FolderName and looked up once each. A name that matches, ignoring ASCII
// case, a library category as the user's language shows it is mapped to that category's stored
// name. Any other name maps to itself.
void TCategoryNameMapping::Load(const std::vector<std::vector<std::string>>& Folders) {
  FData.clear();
  for (const auto& folder : Folders) {
    // Top-level entries get no mapping, so Apply gives "" for them.
    if (folder.empty()) continue;
    const std::string name = FolderName(folder);
    if (FData.count(name)) continue;
    std::string value = name;
    for (const auto& category : FBrushLibrary->Categories()) {
      const std::string shown = FLocalization ? FLocalization->TranslatePreset(category->GetName()) : category->GetName();
      // The first matching category wins.
      if (SameAsciiText(shown, name)) {
        value = category->GetName();
        break;
      }
    }
    FData.emplace(name, value);
  }
}

// A folder that Load never saw falls back to its FolderName.
std::string TCategoryNameMapping::Apply(const std::vector<std::string>& Folder) const {
  if (Folder.empty()) return {};
  const std::string name = FolderName(Folder);
  const auto found = FData.find(name);
  return found == FData.end() ? name : found->second;
}

std::string TCategoryNameMapping::FolderName(const std::vector<std::string>& Folder) {
  std::string joined;
  // {"Oils", "Wet"} gives "Oils_Wet".
  for (const std::string& part : Folder) joined += (joined.empty() ? "" : "_") + part;
  return ReplaceInvalidFileNameChars(joined, ".\\:");
}

bool TPresetsImporterPBVFormat::CanImport(const std::string& FileExt) { return SameAsciiText(FileExt, ".PBV"); }

std::string TPresetsImporterPBVFormat::Translate(const std::string& Text) const {
  return FLocalization ? FLocalization->TranslatePreset(Text) : Text;
}

// A missing file or one that will not open gives an empty result with nothing refused.
TPresetsImporterResult TPresetsImporterPBVFormat::Import(const std::string& FileName) {
  TPresetsImporterResult result;
  if (!FileExists(FileName)) return result;
  // Discards the opened package on every way out of Import, exceptions included.
  struct TCloser {
    TPBVFile& File;
    ~TCloser() { File.Discard(); }
  };
  if (!FPBVFile.OpenForReading(FileName)) return result;
  TCloser closer{FPBVFile};

  // Every name is judged before anything is written.
  std::vector<TSafeEntry> entries;
  std::vector<std::vector<std::string>> folders;
  for (const TPackageEntry& entry : FPBVFile.Entries()) {
    // Folder entries are skipped; the folders come back from the file entries' names.
    if (entry.Folder) continue;
    if (entry.Special) {
      result.AddRefused(entry.Name + ": a link or device is not installed");
      continue;
    }
    std::string reason;
    auto parts = SplitEntryName(entry.Name, reason);
    if (!parts) {
      result.AddRefused(entry.Name + ": " + reason);
      continue;
    }
    TSafeEntry safe{&entry, {}, parts->back()};
    parts->pop_back();
    safe.Folder = std::move(*parts);
    // All folders are gathered first so the mapping queries the brush library once per distinct
    // folder.
    folders.push_back(safe.Folder);
    entries.push_back(std::move(safe));
  }

  TCategoryNameMapping mapping(FBrushLibrary, FLocalization);
  mapping.Load(folders);
  TConfinedFolder brushes(GetUserBrushesFolder());
  std::map<std::string, std::vector<TItem>> categories;
  std::vector<std::string> order;
  for (const TSafeEntry& safe : entries) {
    const std::string extension = LowerExtension(safe.FileName);
    const std::string category = mapping.Apply(safe.Folder);
    if (category.empty() ? extension != ".jpg" : extension != ".xml") continue;
    std::string path, reason;
    try {
      // A category taken from the library is unfiltered and may hold ".", which FolderName would
      // have replaced, so the folder name is filtered again.
      const TConfinedWrite written = brushes.Write(ReplaceInvalidFileNameChars(category, "."), TargetFileName(safe.FileName),
                                                   FPBVFile.Read(safe.Entry->Index), !category.empty(), path, reason);
      if (written == TConfinedWrite::Refused) result.AddRefused(safe.Entry->Name + ": " + reason);
      // Any result other than Written, and every top-level .jpg, goes no further.
      if (written != TConfinedWrite::Written || category.empty()) continue;
    } catch (const EPresetsImportError& e) {
      result.AddRefused(safe.Entry->Name + ": " + e.what());
      continue;
    }
    TItem item;
    item.XmlFileName = path;
    // The name is read back from the written file; an empty one means it is no brush.
    item.Name = TBrushVariantXMLReader::ReadIdAndName(path).second;
    if (item.Name.empty()) {
      result.AddRefused(safe.Entry->Name + ": not a brush definition");
      continue;
    }
    // .bmp is tried before .jpg, and the first one found is used.
    for (const char* imageExtension : {".bmp", ".jpg"}) {
      if (const auto image = FPBVFile.Find(WithExtension(safe.Entry->Name, imageExtension))) {
        item.CapturedEntry = *image;
        break;
      }
    }
    // A std::map would sort categories by name, so the order of first sight is kept separately.
    if (!categories.count(category)) order.push_back(category);
    categories[category].push_back(std::move(item));
  }
  // Nothing reaches a library until every entry has been written or refused.
  for (const std::string& category : order)
    for (const TItem& item : categories[category]) InstallItem(category, item, result);
  return result;
}

// Read and decode errors both give an empty buffer with Reason, which InstallItem reports as a
// refusal.
TPaintCoreBuffer TPresetsImporterPBVFormat::DecodeCaptured(int64_t Entry, std::string& Reason) {
  std::string bytes;
  try {
    bytes = FPBVFile.Read(Entry);
  } catch (const EPresetsImportError& e) {
    Reason = e.what();
    return {};
  }
  TPresetImageResult decoded = ReadPresetImage(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
  if (!decoded.Error.empty()) {
    Reason = decoded.Error;
    return {};
  }
  // The exporter writes the grey value into blue, green and red; the third byte of
  // each 32-bit pixel (red) is taken.
  const QImage image = decoded.Image.convertToFormat(QImage::Format_RGB32);
  TPaintCoreBuffer buffer = CreatePaintCoreBuffer(image.width(), image.height(), TTesselColorFormat::Gray8);
  for (int32_t y = 0; y < image.height(); ++y) {
    const uint8_t* source = image.constScanLine(y);
    uint8_t* target = buffer.Row(y);
    for (int32_t x = 0; x < image.width(); ++x) target[x] = source[4 * x + 2];
  }
  return buffer;
}

void TPresetsImporterPBVFormat::InstallItem(const std::string& Category, const TItem& Item,
                                            TPresetsImporterResult& Result) {
  // With no captured image (-1) only the variant is added.
  if (Item.CapturedEntry >= 0) {
    std::string reason;
    TPaintCoreBuffer buffer = DecodeCaptured(Item.CapturedEntry, reason);
    TPaintCoreBufferHolder holder(buffer);
    if (IsPaintCoreBufferEmpty(buffer)) {
      // An unusable image is refused under the image entry's name, but the brush itself is still
      // added below, without it.
      Result.AddRefused(FPBVFile.Entries()[size_t(Item.CapturedEntry)].Name + ": " + reason);
    } else {
      const TGUID id = FCapturedLibrary->AddItem(CreateId(), Item.Name, buffer);
      // A zero id means the image was not added, and the XML is left as it is. Otherwise the file
      // is rewritten with the new id before AddVariant reads it, so the variant refers to the
      // library item.
      if (!(id == TGUID{})) {
        TBrushVariantXMLUpdater updater(Item.XmlFileName);
        updater.SetCapturedId(id);
        updater.SetCaptured("");
        updater.WriteFile();
      }
    }
  }
  const TGUID variantId = FBrushLibrary->AddVariant(Item.XmlFileName, Category);
  // A variant that was not added is neither reported nor refused.
  if (variantId == TGUID{}) return;
  const auto variant = FBrushLibrary->GetVariant(variantId);
  const std::string source = BrushLine;
  const std::string translated = FLocalization ? FLocalization->TranslateText(source) : source;
  // The variant's own name is preferred to the one read from the XML; the brush name and the
  // category are both shown translated.
  Result.AddBrush(FormatTranslated(translated, BrushLine, Translate(variant ? variant->GetName() : Item.Name),
                                   Translate(Category)));
}

}  // namespace velvorin
