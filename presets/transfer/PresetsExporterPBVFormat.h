#pragma once
// Writes a brush category or one brush variant into a brush package: the category's
// picture, each variant's definition and, for captured-type variants, the captured
// image as BMP and JPEG. Entries of the same name are replaced.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/PresetsExporter.h"
#include "presets/transfer/PBVFile.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

// The package comment's maker address.
inline constexpr const char* PackageMakerAddress = "https://velvorin.org";

class TPresetsExporterPBVFormat : public IPresetsExporterFormat {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ICapturedLibrary, IStandardResources, ILocalization>;
  TPresetsExporterPBVFormat(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                            std::shared_ptr<IStandardResources> Resources, std::shared_ptr<ILocalization> Localization)
      : FBrushLibrary(std::move(BrushLibrary)),
        FCapturedLibrary(std::move(CapturedLibrary)),
        FResources(std::move(Resources)),
        FLocalization(std::move(Localization)) {}

  bool CanExport(TPresetsExporterPreset Preset) override { return Preset == TPresetsExporterPreset::Brush; }
  bool Export(const TGUID& Value, const std::string& FileName) override;

  static std::string PackageComment();

 private:
  std::string Translate(const std::string& Text) const;
  void AddCategoryPicture(const std::string& FolderName, const std::string& PackageFolder);
  void AddVariant(IBrushVariant& Variant, const std::string& PackageFolder);

  TPBVFile FPBVFile;
  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<ILocalization> FLocalization;
};

// The 32-bit picture of a grey tip (blue, green and red the grey value, alpha 255)
// encoded as "BMP" or "JPG".
std::string EncodeCapturedImage(const TPaintCoreBuffer& Data, const char* Format);

}  // namespace velvorin
