#pragma once
// Import of the five library file kinds (captured tips, papers, image stamps,
// gradients, custom shapes): the file is copied into the kind's user folder under a
// name that never replaces one there, converted to the current version and handed to
// the library. The copy is made under a temporary name and read through completely
// with the library's own reader first; only a file that reads cleanly is renamed into
// the folder the library loads at every start, so a broken file is refused now
// instead of breaking a later start.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetsImporter.h"

namespace velvorin {

// What tells the five kinds apart.
struct TLibraryImportSettings {
  std::string Extension;           // ".CBR"
  std::vector<uint8_t> Versions;   // accepted file versions
  std::string (*TargetFolder)();   // the kind's user folder
  std::string ReservedFileName;    // the user's own library file; empty for none
  void (TPresetsImporterResult::*AddName)(const std::string&);
};

class TPresetsImporterLibraryFormat : public IPresetsImporterFormat {
 public:
  explicit TPresetsImporterLibraryFormat(TLibraryImportSettings Settings) : FSettings(std::move(Settings)) {}

  bool CanImport(const std::string& FileExt) override;
  TPresetsImporterResult Import(const std::string& FileName) override;
  // The name the file gets in the target folder.
  std::string TargetName(const std::string& FileName) const;

 protected:
  virtual bool IsValid(const std::string& FileName) = 0;
  virtual void Migrate(const std::string& FileName) = 0;
  // Reads every item and its data; false (or an exception) for a file that does not
  // read cleanly or holds no item.
  virtual bool ReadsCleanly(const std::string& FileName) = 0;
  virtual std::vector<TGUID> AddItems(const std::string& FileName) = 0;
  virtual std::string NameOf(const TGUID& Id) = 0;

  TLibraryImportSettings FSettings;
};

// The hooks for one library kind.
template <class TKind, class TLibrary>
class TPresetsImporterKindFormat : public TPresetsImporterLibraryFormat {
 public:
  TPresetsImporterKindFormat(std::shared_ptr<TLibrary> Library, TLibraryImportSettings Settings)
      : TPresetsImporterLibraryFormat(std::move(Settings)), FLibrary(std::move(Library)) {}

 protected:
  bool IsValid(const std::string& FileName) override;
  void Migrate(const std::string& FileName) override;
  bool ReadsCleanly(const std::string& FileName) override;
  std::vector<TGUID> AddItems(const std::string& FileName) override { return FLibrary->AddItems(FileName); }
  std::string NameOf(const TGUID& Id) override {
    const auto item = FLibrary->GetItem(Id);
    return item ? item->GetName() : std::string();
  }

  std::shared_ptr<TLibrary> FLibrary;
};

struct TCapturedLibraryKind;
struct TPaperLibraryKind;
struct TImagestampLibraryKind;
struct TGradientLibraryKind;
struct TCustomShapeLibraryKind;

class TPresetsImporterCBRFormat : public TPresetsImporterKindFormat<TCapturedLibraryKind, ICapturedLibrary> {
 public:
  using TInject = velvorin::TInject<ICapturedLibrary>;
  explicit TPresetsImporterCBRFormat(std::shared_ptr<ICapturedLibrary> Library);
};

class TPresetsImporterPAPFormat : public TPresetsImporterKindFormat<TPaperLibraryKind, IPaperLibrary> {
 public:
  using TInject = velvorin::TInject<IPaperLibrary>;
  explicit TPresetsImporterPAPFormat(std::shared_ptr<IPaperLibrary> Library);
};

class TPresetsImporterIMSFormat : public TPresetsImporterKindFormat<TImagestampLibraryKind, IImagestampLibrary> {
 public:
  using TInject = velvorin::TInject<IImagestampLibrary>;
  explicit TPresetsImporterIMSFormat(std::shared_ptr<IImagestampLibrary> Library);
};

class TPresetsImporterGRDFormat : public TPresetsImporterKindFormat<TGradientLibraryKind, IGradientLibrary> {
 public:
  using TInject = velvorin::TInject<IGradientLibrary>;
  explicit TPresetsImporterGRDFormat(std::shared_ptr<IGradientLibrary> Library);
};

class TPresetsImporterVSHFormat : public TPresetsImporterKindFormat<TCustomShapeLibraryKind, ICustomShapeLibrary> {
 public:
  using TInject = velvorin::TInject<ICustomShapeLibrary>;
  explicit TPresetsImporterVSHFormat(std::shared_ptr<ICustomShapeLibrary> Library);
};

}  // namespace velvorin
