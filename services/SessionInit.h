#pragma once
// Start-up step 12: "Session.xml" is read and every section is handed to its owners:
// the preset libraries, the palettes layout, the palettes, the tools and every
// registered session entry. Then the session document is dropped.
#include <memory>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "services/Task.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownSessionInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ISessionStore,
                                    IPalettes, ITools, IPresets, TArrayOf<ISessionEntry>>;
  TStartupShutdownSessionInitTask(std::shared_ptr<IMessenger> messenger,
                                  std::shared_ptr<IErrorHandler> errorHandler,
                                  std::shared_ptr<IPreferences> preferences,
                                  std::shared_ptr<ISessionStore> sessionStore,
                                  std::shared_ptr<IPalettes> palettes,
                                  std::shared_ptr<ITools> tools, std::shared_ptr<IPresets> presets,
                                  std::vector<std::shared_ptr<ISessionEntry>> sessionEntries);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::SessionInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<ISessionStore> FSessionStore;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPresets> FPresets;
  std::vector<std::shared_ptr<ISessionEntry>> FSessionEntries;
};

}  // namespace velvorin
