#pragma once
// Installs a brush package: its definitions go into the user's brush categories
// (folders below the user "Brushes" folder), its captured images into the captured
// brush library. Every entry's name is checked before anything is written: both "/"
// and "\" separate folders, names that would leave the brushes folder are refused,
// links and devices are passed over, and the package's size and entry count are
// capped; each refusal is reported with its reason.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/PresetsImporter.h"
#include "presets/transfer/PBVFile.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

// Package folder names to brush category names: a folder that the user's language
// shows like an existing category lands in that category.
class TCategoryNameMapping {
 public:
  TCategoryNameMapping(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ILocalization> Localization)
      : FBrushLibrary(std::move(BrushLibrary)), FLocalization(std::move(Localization)) {}
  // Folder: the parts of an entry name before its file name.
  void Load(const std::vector<std::vector<std::string>>& Folders);
  // The category of a folder; empty for the top level.
  std::string Apply(const std::vector<std::string>& Folder) const;
  // The category name a folder gives before any mapping: the parts joined with "_",
  // characters file names forbid and "." turned into "_".
  static std::string FolderName(const std::vector<std::string>& Folder);

 private:
  std::map<std::string, std::string> FData;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ILocalization> FLocalization;
};

class TPresetsImporterPBVFormat : public IPresetsImporterFormat {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ICapturedLibrary, IStandardResources, ILocalization>;
  TPresetsImporterPBVFormat(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                            std::shared_ptr<IStandardResources> Resources, std::shared_ptr<ILocalization> Localization)
      : FBrushLibrary(std::move(BrushLibrary)),
        FCapturedLibrary(std::move(CapturedLibrary)),
        FResources(std::move(Resources)),
        FLocalization(std::move(Localization)) {}

  bool CanImport(const std::string& FileExt) override;
  // EPresetsImportError, with nothing installed, for a package over the caps.
  TPresetsImporterResult Import(const std::string& FileName) override;

 private:
  struct TItem {
    std::string Name;
    std::string XmlFileName;
    int64_t CapturedEntry = -1;  // the package entry of the captured image; -1 for none
  };
  std::string Translate(const std::string& Text) const;
  // The captured image of an item as a new grey buffer; empty, with Reason, when the
  // image cannot be used.
  TPaintCoreBuffer DecodeCaptured(int64_t Entry, std::string& Reason);
  void InstallItem(const std::string& Category, const TItem& Item, TPresetsImporterResult& Result);

  TPBVFile FPBVFile;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
