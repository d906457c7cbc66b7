/*
 * Rejects an empty id or file name; otherwise the first format accepting the kind exports, and
 * none means false.
 */
#include "presets/transfer/PresetsExporter.h"

namespace velvorin {

bool TPresetsExporter::Export(TPresetsExporterPreset Preset, const TGUID& Value, const std::string& FileName) {
  if (Value == TGUID{} || FileName.empty()) return false;
  for (const auto& format : FFormats)
    if (format->CanExport(Preset)) return format->Export(Value, FileName);
  return false;
}

}  // namespace velvorin
