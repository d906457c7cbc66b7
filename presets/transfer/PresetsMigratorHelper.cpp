/*
 * V10 and All80 sit under the product folder, the Studio and Painter releases under their edition
 * folders, each looked up by its distance from the first release of its range.
 */
#include "presets/transfer/PresetsMigratorHelper.h"

#include "platform/Folders.h"

namespace velvorin {

namespace {

constexpr const char* ProductFolder = "Velvorin";
// The two former editions kept their user data in folders of their own.
constexpr const char* FirstEditionFolder = "Velvorin Studio";
constexpr const char* SecondEditionFolder = "Velvorin Painter";

}  // namespace

std::string VersionFolder(TVelvorinVersion Version) {
  static const char* const FirstEdition[] = {"2.0", "3.1", "4.0", "5.0", "6.0", "7.0"};
  static const char* const SecondEdition[] = {"1.0", "2.0", "3.0", "3.1", "4.0", "5.0", "6.0", "7.0"};
  const int value = static_cast<int>(Version);
  if (Version == TVelvorinVersion::None) return {};
  if (Version == TVelvorinVersion::V10) return PathCombine(ProductFolder, "1.0");
  if (Version == TVelvorinVersion::All80) return PathCombine(ProductFolder, "8.0");
  // The tables must match the enum: six Studio and eight Painter entries. Painter31 (11) minus
  // Painter10 (8) is 3, which gives "3.1".
  if (value <= static_cast<int>(TVelvorinVersion::Studio70))
    return PathCombine(FirstEditionFolder, FirstEdition[value - static_cast<int>(TVelvorinVersion::Studio20)]);
  return PathCombine(SecondEditionFolder, SecondEdition[value - static_cast<int>(TVelvorinVersion::Painter10)]);
}

}  // namespace velvorin
