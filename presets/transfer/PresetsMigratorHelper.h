#pragma once
// The releases whose user folders the presets migrator knows, newest last.
#include <string>

#include "platform/EnumNames.h"

namespace velvorin {

enum class TVelvorinVersion {
  None,
  V10,
  Studio20,
  Studio31,
  Studio40,
  Studio50,
  Studio60,
  Studio70,
  Painter10,
  Painter20,
  Painter30,
  Painter31,
  Painter40,
  Painter50,
  Painter60,
  Painter70,
  All80,
};
VELVORIN_ENUM_NAMES(TVelvorinVersion, "None", "V10", "Studio20", "Studio31", "Studio40", "Studio50",
                    "Studio60", "Studio70", "Painter10", "Painter20", "Painter30", "Painter31",
                    "Painter40", "Painter50", "Painter60", "Painter70", "All80");

// The version's folder relative to the application-data folders ("" for None).
std::string VersionFolder(TVelvorinVersion Version);

}  // namespace velvorin
