/*
 * Each export format is bound to one preset kind: CanExport answers only that kind, and Export
 * checks the id and file name before handing over to the subclass's Write. The four subclasses
 * differ in the library they read from and, for gradients, the preferences that shape the icon.
 * The shared base keeps the kind and the optional localization used for the written name, so a
 * caller picks a format by kind and the subclass does the file work.
 */
#pragma once
// Export of one paper, image stamp, captured tip or gradient: appended under a new id
// and its translated name to a library file of its kind, made when missing. A file
// of another kind is left unchanged.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "presets/interfaces/ImagestampLibrary.h"
#include "presets/interfaces/PaperLibrary.h"
#include "presets/interfaces/PresetsExporter.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Preferences.h"

namespace velvorin {

class TPresetsExporterLibraryFormat : public IPresetsExporterFormat {
 public:
  // Localization may be null, and names are then written as stored.
  TPresetsExporterLibraryFormat(TPresetsExporterPreset Kind, std::shared_ptr<ILocalization> Localization)
      : FKind(Kind), FLocalization(std::move(Localization)) {}
  // Matching is exact, so each subclass answers just the kind its constructor passes in.
  bool CanExport(TPresetsExporterPreset Preset) override { return Preset == FKind; }
  // Returns false without calling Write for an empty id or an empty file name.
  bool Export(const TGUID& Value, const std::string& FileName) override;

 protected:
  // The name the user sees: shipped names translated.
  std::string ShownName(const std::string& Name) const;
  // False when the library has no such item or the file refused it.
  virtual bool Write(const TGUID& Value, const std::string& FileName) = 0;

  // Set by each subclass's constructor to the kind that subclass exports.
  TPresetsExporterPreset FKind;
  std::shared_ptr<ILocalization> FLocalization;
};

class TPresetsExporterPAPFormat : public TPresetsExporterLibraryFormat {
 public:
  using TInject = velvorin::TInject<IPaperLibrary, ILocalization>;
  TPresetsExporterPAPFormat(std::shared_ptr<IPaperLibrary> Library, std::shared_ptr<ILocalization> Localization)
      : TPresetsExporterLibraryFormat(TPresetsExporterPreset::Paper, std::move(Localization)),
        FPaperLibrary(std::move(Library)) {}

 protected:
  bool Write(const TGUID& Value, const std::string& FileName) override;
  // The source of papers; Write returns false when it has no item for the id.
  std::shared_ptr<IPaperLibrary> FPaperLibrary;
};

class TPresetsExporterIMSFormat : public TPresetsExporterLibraryFormat {
 public:
  using TInject = velvorin::TInject<IImagestampLibrary, ILocalization>;
  TPresetsExporterIMSFormat(std::shared_ptr<IImagestampLibrary> Library, std::shared_ptr<ILocalization> Localization)
      : TPresetsExporterLibraryFormat(TPresetsExporterPreset::Imagestamp, std::move(Localization)),
        FImagestampLibrary(std::move(Library)) {}

 protected:
  bool Write(const TGUID& Value, const std::string& FileName) override;
  // The source of image stamps, looked up by id in Write.
  std::shared_ptr<IImagestampLibrary> FImagestampLibrary;
};

class TPresetsExporterCBRFormat : public TPresetsExporterLibraryFormat {
 public:
  using TInject = velvorin::TInject<ICapturedLibrary, ILocalization>;
  TPresetsExporterCBRFormat(std::shared_ptr<ICapturedLibrary> Library, std::shared_ptr<ILocalization> Localization)
      : TPresetsExporterLibraryFormat(TPresetsExporterPreset::Captured, std::move(Localization)),
        FCapturedLibrary(std::move(Library)) {}

 protected:
  bool Write(const TGUID& Value, const std::string& FileName) override;
  // The source of captured tips, looked up by id in Write.
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
};

class TPresetsExporterGRDFormat : public TPresetsExporterLibraryFormat {
 public:
  using TInject = velvorin::TInject<IGradientLibrary, IPreferences, ILocalization>;
  // The only format that needs preferences, which feed the icon drawn for the gradient.
  TPresetsExporterGRDFormat(std::shared_ptr<IGradientLibrary> Library, std::shared_ptr<IPreferences> Preferences,
                            std::shared_ptr<ILocalization> Localization)
      : TPresetsExporterLibraryFormat(TPresetsExporterPreset::Gradient, std::move(Localization)),
        FGradientLibrary(std::move(Library)),
        FPreferences(std::move(Preferences)) {}

 protected:
  bool Write(const TGUID& Value, const std::string& FileName) override;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
  std::shared_ptr<IPreferences> FPreferences;
};

}  // namespace velvorin
