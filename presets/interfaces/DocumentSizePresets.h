#pragma once
// The document-size presets ("New Document Presets.xml").
#include <string>

#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TPresetFlag { Default, Custom };
VELVORIN_ENUM_NAMES(TPresetFlag, "Default", "Custom");
using TPresetFlags = TEnumSet<TPresetFlag>;

class IDocumentSizePresets {
 public:
  virtual ~IDocumentSizePresets() = default;
  // flags mark the presets read from the file.
  virtual bool LoadFromFile(const std::string& fileName, TPresetFlags flags) = 0;
  // flags select the presets written.
  virtual bool SaveToFile(const std::string& fileName, TPresetFlags flags) = 0;
};

}  // namespace velvorin
