#pragma once
// Hands an export to the one format that takes the preset's kind.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/PresetsExporter.h"

namespace velvorin {

class TPresetsExporter : public IPresetsExporter {
 public:
  using TInject = velvorin::TInject<TArrayOf<IPresetsExporterFormat>>;
  explicit TPresetsExporter(std::vector<std::shared_ptr<IPresetsExporterFormat>> Formats)
      : FFormats(std::move(Formats)) {}

  bool Export(TPresetsExporterPreset Preset, const TGUID& Value, const std::string& FileName) override;

 private:
  std::vector<std::shared_ptr<IPresetsExporterFormat>> FFormats;
};

}  // namespace velvorin
