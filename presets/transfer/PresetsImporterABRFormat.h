#pragma once
// Brings the sampled brushes of an ABR file in as captured brushes, each with a brush
// variant of captured type, in a category named after the file.
#include <memory>
#include <string>

#include "platform/Container.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/CapturedLibrary.h"
#include "presets/interfaces/PresetsImporter.h"
#include "presets/transfer/ABRFile.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TPresetsImporterABRFormat : public IPresetsImporterFormat {
 public:
  using TInject = velvorin::TInject<IBrushLibrary, ICapturedLibrary, ILocalization, IStandardResources>;
  TPresetsImporterABRFormat(std::shared_ptr<IBrushLibrary> BrushLibrary, std::shared_ptr<ICapturedLibrary> CapturedLibrary,
                            std::shared_ptr<ILocalization> Localization, std::shared_ptr<IStandardResources> Resources)
      : FBrushLibrary(std::move(BrushLibrary)),
        FCapturedLibrary(std::move(CapturedLibrary)),
        FLocalization(std::move(Localization)),
        FResources(std::move(Resources)) {}

  bool CanImport(const std::string& FileExt) override;
  TPresetsImporterResult Import(const std::string& FileName) override;

  // The category a file's brushes go to: an existing one shown under that name, else
  // the name itself.
  std::string CategoryName(const std::string& FileName);

 private:
  std::string TranslateText(const std::string& Text) const;
  // The variant's name as the library keeps it; empty when it was not added.
  std::string AddVariant(const TABRBrush& Brush, int32_t Version, const std::string& Name, const TGUID& CapturedId,
                         const std::string& Category);

  std::shared_ptr<IBrushLibrary> FBrushLibrary;
  std::shared_ptr<ICapturedLibrary> FCapturedLibrary;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IStandardResources> FResources;
};

}  // namespace velvorin
