#pragma once
// The common base of the two session steps: the session store and every owner of a
// section, which both steps serve in their own order.
#include <memory>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "services/interfaces/SessionStore.h"
#include "services/startup/Task.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownSessionTaskBase : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ISessionStore,
                                    IPalettes, ITools, IPresets, TArrayOf<ISessionEntry>>;
  TStartupShutdownSessionTaskBase(std::shared_ptr<IMessenger> Messenger,
                                  std::shared_ptr<IErrorHandler> ErrorHandler,
                                  std::shared_ptr<IPreferences> Preferences,
                                  std::shared_ptr<ISessionStore> SessionStore,
                                  std::shared_ptr<IPalettes> Palettes,
                                  std::shared_ptr<ITools> Tools, std::shared_ptr<IPresets> Presets,
                                  std::vector<std::shared_ptr<ISessionEntry>> SessionEntries);

 protected:
  std::shared_ptr<ISessionStore> FSessionStore;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPresets> FPresets;
  std::vector<std::shared_ptr<ISessionEntry>> FSessionEntries;
};

}  // namespace velvorin
