#pragma once
// One named palettes layout: its file, with id and name read when the item is made.
// The arrangement itself is read from the file on each request.
#include <memory>
#include <string>

#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TPalettesLayoutItem : public IPalettesLayoutItem {
 public:
  TPalettesLayoutItem(std::string FileName, std::shared_ptr<IStandardResources> Resources);

  TGUID Id() override { return FId; }
  std::string GetName() override { return FName; }
  bool IsReadOnly() override;
  std::optional<TPalettesLayoutData> GetData() override;
  bool DeleteData() override;

 private:
  std::string FFileName;
  std::shared_ptr<IStandardResources> FResources;
  TGUID FId{};
  std::string FName;
};

}  // namespace velvorin
