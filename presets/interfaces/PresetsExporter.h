#pragma once
// Export of one preset into a file the user chose: brushes (a variant or a whole
// category) into a brush package, the other kinds appended under a new id to a
// library file of their kind.
#include <string>

#include "platform/GUID.h"

namespace velvorin {

enum class TPresetsExporterPreset { Brush, Paper, Imagestamp, Captured, Gradient };

class IPresetsExporterFormat {
 public:
  virtual ~IPresetsExporterFormat() = default;
  virtual bool CanExport(TPresetsExporterPreset Preset) = 0;
  virtual bool Export(const TGUID& Value, const std::string& FileName) = 0;
};

class IPresetsExporter {
 public:
  virtual ~IPresetsExporter() = default;
  // False, with nothing written, for an empty id or file name or an unknown preset.
  virtual bool Export(TPresetsExporterPreset Preset, const TGUID& Value, const std::string& FileName) = 0;
};

}  // namespace velvorin
