#pragma once
// Chooses the format object for a picked file by its extension.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/PresetsImporter.h"

namespace velvorin {

class TPresetsImporter : public IPresetsImporter {
 public:
  using TInject = velvorin::TInject<TArrayOf<IPresetsImporterFormat>>;
  explicit TPresetsImporter(std::vector<std::shared_ptr<IPresetsImporterFormat>> Formats)
      : FFormats(std::move(Formats)) {}

  TPresetsImporterResult Import(const std::string& FileName) override;

 private:
  std::vector<std::shared_ptr<IPresetsImporterFormat>> FFormats;
};

}  // namespace velvorin
