#include "presets/libraries/PalettesLayoutItem.h"

#include <filesystem>

#include "presets/libraries/PalettesLayoutXMLReader.h"
#include "presets/libraries/PresetLocation.h"

namespace velvorin {

TPalettesLayoutItem::TPalettesLayoutItem(std::string FileName, std::shared_ptr<IStandardResources> Resources)
    : FFileName(std::move(FileName)), FResources(std::move(Resources)) {
  const auto stream = FResources->Load(FFileName);
  TPalettesLayoutXMLReader reader(stream.get());
  if (!reader.ReadFile()) return;
  FId = reader.Id();
  FName = reader.Name();
}

// Shipped layouts lie in the program's standard folder.
bool TPalettesLayoutItem::IsReadOnly() { return IsShippedPresetFile(FFileName); }

std::optional<TPalettesLayoutData> TPalettesLayoutItem::GetData() {
  const auto stream = FFileName.empty() ? nullptr : FResources->Load(FFileName);
  TPalettesLayoutXMLReader reader(stream.get());
  if (!reader.ReadFile()) return TPalettesLayoutData{};
  return reader.Data();
}

// A file that is already gone counts as deleted: the layout no longer exists. A file
// the system refuses to remove keeps the item.
bool TPalettesLayoutItem::DeleteData() {
  if (IsReadOnly()) return false;
  if (!FFileName.empty()) {
    std::error_code error;
    std::filesystem::remove(FFileName, error);
    if (error) return false;
  }
  FFileName.clear();
  return true;
}

}  // namespace velvorin
