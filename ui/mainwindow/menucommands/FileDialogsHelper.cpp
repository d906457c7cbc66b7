/*
 * Builds the open and save dialogs' filter text from the plug-in registry and reads that same
 * "Description|patterns" layout back. BuildFilter joins each plug-in's description with its
 * "*.ext" patterns. GetBestFilterIndex scans the result for a document's extension.
 * TryGetUnsupportedFormatFeatures finds a save plug-in by extension and subtracts its features
 * from those the document uses. A missing plug-in host yields an empty filter and no format match.
 */
#include "ui/mainwindow/menucommands/FileDialogsHelper.h"

#include <exception>
#include <vector>

#include "document/DocumentData.h"
#include "document/GridAccess.h"
#include "document/LayerAccess.h"
#include "document/Selections.h"
#include "platform/AsciiText.h"
#include "platform/Folders.h"
#include "services/Common.h"
#include "services/Preferences.h"

namespace velvorin {

namespace {

// Empty pieces are kept: "a,,b" gives three parts and "" gives one empty part, so the result is
// never empty.
std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t at = Text.find(Separator, start);
    parts.push_back(Text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

std::string Join(const std::vector<std::string>& Parts, const std::string& Separator) {
  std::string text;
  for (size_t i = 0; i < Parts.size(); ++i) text += (i ? Separator : std::string()) + Parts[i];
  return text;
}

// Only spaces are stripped: "  *.png " gives "*.png", and a text of spaces gives "".
std::string Trimmed(const std::string& Text) {
  const size_t first = Text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return Text.substr(first, Text.find_last_not_of(' ') - first + 1);
}

// The document's features, in the members plug-ins declare.
TPluginFeatures DocumentFeatures(const TDocumentData& Document) {
  // Each feature is set from one fact of the document; subtracting a save plug-in's declared
  // features later leaves what that format would lose.
  TPluginFeatures features;
  const TLayerAccess& layers = *Document.Layer();
  if (layers.Count() > 1) features.Include(TPluginFeature::PixelLayers);
  if (Document.Selections()->Count() > 0) features.Include(TPluginFeature::Channels);
  if (layers.Count(TLayerCountType::TextLayer) > 0) features.Include(TPluginFeature::TextLayers);
  if (layers.HasImpasto()) features.Include(TPluginFeature::Impasto);
  if (Document.Mode() == TTesselColorMode::RGB16) features.Include(TPluginFeature::Mode16Bit);
  if (layers.Count(TLayerCountType::GroupLayer) > 0) features.Include(TPluginFeature::GroupLayers);
  if (Document.Grid()->GuidesCount() > 0 || Document.Grid()->PerspectiveVisible())
    features.Include(TPluginFeature::Metadata);
  return features;
}

}  // namespace

// The dot is sought only in what ExtractFileName returns, and the last one wins: "photo.tar.gz"
// gives ".gz", "README" gives "".
std::string FileExtensionOf(const std::string& FileName) {
  const std::string name = ExtractFileName(FileName);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot);
}

TFileDialogsHelper::TFileDialogsHelper(std::shared_ptr<IPluginHost> PluginHost,
                                       std::shared_ptr<ILocalization> Localization,
                                       std::shared_ptr<IPreferences> Preferences)
    : FPluginHost(std::move(PluginHost)),
      FLocalization(std::move(Localization)),
      FPreferences(std::move(Preferences)) {}

std::string TFileDialogsHelper::BuildFilter(TPluginKind Kind, const std::string* AllFormatsText) {
  std::vector<std::string> entries, allPatterns;
  const TPluginRegistry* registry = FPluginHost ? FPluginHost->GetRegistry() : nullptr;
  // Without a host or registry the loop runs over an empty list and the filter is empty text.
  for (const TPluginRegistryItem* item : registry ? registry->GetAll() : std::vector<TPluginRegistryItem*>()) {
    if (item->Kind != Kind) continue;
    std::vector<std::string> patterns;
    // A comma list "png,PNG" becomes "*.png; *.PNG"; an empty entry in the list yields the pattern
    // "*.".
    for (const std::string& part : Split(item->Entry(TPluginEntry::FileExtension), ','))
      patterns.push_back("*." + part);
    entries.push_back(item->Entry(TPluginEntry::FileDescription) + "|" + Join(patterns, "; "));
    allPatterns.insert(allPatterns.end(), patterns.begin(), patterns.end());
  }
  // The all-formats entry collects every pattern of the kind in registry order, duplicates
  // included, and goes first so that it is filter 1.
  if (AllFormatsText) entries.insert(entries.begin(), *AllFormatsText + "|" + Join(allPatterns, "; "));
  return Join(entries, "|");
}

std::string TFileDialogsHelper::GetOpenDialogFilter(const std::string& AllFormatsText) {
  return BuildFilter(TPluginKind::FileOpen, &AllFormatsText);
}

std::string TFileDialogsHelper::GetSaveDialogFilter() { return BuildFilter(TPluginKind::FileSave, nullptr); }

int TFileDialogsHelper::GetBestFilterIndex(IDocument* Document, const std::string& Filter) {
  int fallback = 1;
  try {
    if (!Document || Filter.empty()) return 1;
    const TDocumentData* data = Document->Data();
    // A file name without extension makes wanted "*", which matches only a literal "*" pattern.
    const std::string wanted = "*" + (data ? FileExtensionOf(data->FileName()) : std::string());
    const std::vector<std::string> parts = Split(Filter, '|');
    // Patterns sit at parts[1], parts[3] and so on, so position/2 is their 1-based filter index.
    // In "All|*.png|PNG|*.png" both position 2 and position 4 hold "*.png", and the first match
    // wins, so a ".png" document gets 1. fallback is the last "*.vld" filter seen before a match
    // or the end.
    for (size_t position = 2; position <= parts.size(); position += 2) {
      const int index = static_cast<int>(position / 2);
      for (const std::string& pattern : Split(parts[position - 1], ';')) {
        const std::string p = Trimmed(pattern);
        if (SameAsciiText(p, "*.vld")) fallback = index;
        if (SameAsciiText(p, wanted)) return index;
      }
    }
  } catch (const std::exception& e) {
    // Any std::exception is only logged, and the fallback found so far is returned.
    Log::Error(e, "Failed to get best filter index");
  }
  return fallback;
}

bool TFileDialogsHelper::TryGetUnsupportedFormatFeatures(const std::string& Format, const TDocumentData* Document,
                                                         TPluginFeatures& Features) {
  // Format only needs a dot before its extension: "*.png" and ".png" both give "png", while a bare
  // "png" has no extension and yields false.
  std::string extension = FileExtensionOf(Format);
  while (!extension.empty() && extension.front() == '.') extension.erase(0, 1);
  while (!extension.empty() && extension.back() == '.') extension.pop_back();
  const TPluginRegistry* registry = FPluginHost ? FPluginHost->GetRegistry() : nullptr;
  if (extension.empty() || !registry || !Document) return false;
  // The first save plug-in whose list holds the extension decides; later ones are not consulted.
  for (const TPluginRegistryItem* item : registry->GetAll()) {
    if (item->Kind != TPluginKind::FileSave) continue;
    for (const std::string& part : Split(item->Entry(TPluginEntry::FileExtension), ',')) {
      if (!SameAsciiText(part, extension)) continue;
      Features = DocumentFeatures(*Document) - item->Features;
      return true;
    }
  }
  return false;
}

bool TFileDialogsHelper::FormatSupportsDocument(const std::string& Format, const TDocumentData* Document) {
  TPluginFeatures features;
  // False both when the format would drop a feature and when no save plug-in, registry or document
  // is there.
  return TryGetUnsupportedFormatFeatures(Format, Document, features) && features.Empty();
}

std::string TFileDialogsHelper::GetIterativeFileName(const std::string& FileName) {
  return GetUniqueFileName(FileName, true);
}

std::string TFileDialogsHelper::GetOpenDialogInitialDir() {
  // Both initial folders are the stored preference values read as text.
  return TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::DefaultOpenDir));
}

std::string TFileDialogsHelper::GetSaveDialogInitialDir() {
  return TValueHelper::AsText(FPreferences->GetValue(TPreferencesEntry::DefaultSaveDir));
}

}  // namespace velvorin
