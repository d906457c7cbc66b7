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

bool TPalettesLayoutItem::DeleteData() {
  if (IsReadOnly() || FFileName.empty()) return false;
  std::error_code error;
  if (!std::filesystem::remove(FFileName, error)) return false;
  FFileName.clear();
  return true;
}

}  // namespace velvorin
