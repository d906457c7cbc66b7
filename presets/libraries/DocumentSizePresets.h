#pragma once
// The document-size presets: a built-in default, the shipped file's presets
// (Default) and the user's (Custom). Clipboard and desktop presets take their size
// when they are read. Used on the main thread only.
#include <memory>
#include <vector>

#include "commands/interfaces/Clipboard.h"
#include "platform/Container.h"
#include "platform/DisplayInformation.h"
#include "presets/interfaces/DocumentSizePresets.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/StandardResources.h"
#include "services/xml/ExtendedXMLParser.h"

namespace velvorin {

// "New Document Presets.xml": one entry per preset, named by its caption.
class TPresetFileXMLParser : public TXMLDocument<TCustomExtendedXMLParser, TPresetFileXMLParser> {
 public:
  using TXMLDocument::TXMLDocument;
  static TXMLDefinition GetDefinition();

  // Adds (or overwrites) the preset's entry.
  void WritePreset(const TSizePreset& Preset);
  // The entry's preset; attributes missing or unreadable take their defaults.
  TSizePreset ReadPreset(const TXMLEntry& Entry, TPresetFlags Flags) const;
};

class TDocumentSizePresets : public IDocumentSizePresets {
 public:
  using TInject = velvorin::TInject<ILocalization, IStandardResources, IClipboard, IDisplayInformation>;
  TDocumentSizePresets(std::shared_ptr<ILocalization> Localization, std::shared_ptr<IStandardResources> Resources,
                       std::shared_ptr<IClipboard> Clipboard, std::shared_ptr<IDisplayInformation> Display);

  static TSizePreset BuiltInPreset();

  bool LoadFromFile(const std::string& FileName, TPresetFlags Flags) override;
  bool SaveToFile(const std::string& FileName, TPresetFlags Flags) override;
  int32_t IndexOf(const std::string& Caption) override;
  int32_t IndexOf(const TSizePreset& Preset) override;
  int32_t AddPreset(const TSizePreset& Preset) override;
  bool DeletePreset(int32_t Index) override;
  TSizePreset GetPreset(int32_t Index) override;
  int32_t PresetCount() override { return static_cast<int32_t>(FPresets.size()); }

 private:
  bool ReadFile(const std::string& FileName, TPresetFlags Flags);
  void ApplyDynamicValue(TSizePreset& Preset);
  void ApplyClipboard(TSizePreset& Preset);
  void ApplyDesktop(TSizePreset& Preset);

  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IClipboard> FClipboard;
  std::shared_ptr<IDisplayInformation> FDisplay;
  std::vector<TSizePreset> FPresets;
};

}  // namespace velvorin
