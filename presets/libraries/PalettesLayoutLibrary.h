#pragma once
// The named palettes layouts of the standard and user "Palettes Layouts" folders and
// the current arrangement, kept in the session section PalettesLayout. Used on the
// main thread only, so it takes no lock.
#include <memory>
#include <vector>

#include "platform/Container.h"
#include "presets/interfaces/PalettesLayoutLibrary.h"
#include "presets/libraries/PresetLibrary.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

class TPalettesLayoutLibrary : public TPresetLibrary, public IPalettesLayoutLibrary {
 public:
  using TInject = velvorin::TInject<IStandardResources, IMessenger>;
  TPalettesLayoutLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger);

  bool LoadPresets(const std::string& FolderName) override;
  bool LoadSession(const TSessionValues* Values) override;
  bool SaveSession(TSessionValues* Values) override;
  TPalettesLayoutData GetActiveData() override { return FActiveData; }
  void SetActiveData(const TPalettesLayoutData* Data) override;
  std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() override { return FItems; }
  int32_t IndexOf(const std::string& Name) override;
  std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID& Value) override;
  bool DeleteItem(const TGUID& Value) override;
  bool AddItem(const std::string& Name, const TPalettesLayoutData& Data) override;

 private:
  void Changed();

  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::shared_ptr<IPalettesLayoutItem>> FItems;
  TPalettesLayoutData FActiveData;
};

}  // namespace velvorin
