#pragma once
// Saves a document's event list as a VLE recording, protected when the user asks,
// with the presets it uses embedded when the user asks.
#include <memory>
#include <string>
#include <vector>

#include "files/events/Interfaces.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

class TEventsSaver : public IEventsSaver {
 public:
  using TInject = velvorin::TInject<IProgress, ILocalization, IEventsPresetSource>;
  TEventsSaver(std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
               std::shared_ptr<IEventsPresetSource> Presets)
      : FProgress(std::move(Progress)), FLocalization(std::move(Localization)), FPresets(std::move(Presets)) {}

  // Raises what writing raises; embedded presets are taken out of the list again in
  // every case.
  bool SaveToFile(TEvents* Events, int32_t HistoryCount, const std::string& FileName,
                  TEventsProtectionKind Protection, bool EmbedPresets) override;

  // The distinct non-empty GUIDs of the items' GUID properties, in order of use.
  static std::vector<TGUID> CollectPresetIDs(const TEvents& Events);

 private:
  using Log = TLog<TEventsSaver>;
  void EmbedPresets(TEvents& Events);

  std::string FFileName;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IEventsPresetSource> FPresets;
};

}  // namespace velvorin
