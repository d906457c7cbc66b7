#pragma once
// The common base of the two session steps: the session store and every owner of a
// section, which both steps serve in their own order.
#include <memory>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "services/Task.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownSessionTaskBase : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ISessionStore,
                                    IPalettes, ITools, IPresets, TArrayOf<ISessionEntry>>;
  TStartupShutdownSessionTaskBase(std::shared_ptr<IMessenger> messenger,
                                  std::shared_ptr<IErrorHandler> errorHandler,
                                  std::shared_ptr<IPreferences> preferences,
                                  std::shared_ptr<ISessionStore> sessionStore,
                                  std::shared_ptr<IPalettes> palettes,
                                  std::shared_ptr<ITools> tools, std::shared_ptr<IPresets> presets,
                                  std::vector<std::shared_ptr<ISessionEntry>> sessionEntries);

 protected:
  std::shared_ptr<ISessionStore> FSessionStore;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPresets> FPresets;
  std::vector<std::shared_ptr<ISessionEntry>> FSessionEntries;
};

}  // namespace velvorin
