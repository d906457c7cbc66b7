/*
 * Builds the shared base of the two session steps. The first three collaborators go to
 * TStartupShutdownTaskBase, and the session store, palettes, tools, presets and entries are kept
 * for the derived steps.
 */
#include "services/startup/SessionTask.h"

namespace velvorin {

// The parameters follow the order of the TInject list.
TStartupShutdownSessionTaskBase::TStartupShutdownSessionTaskBase(
    std::shared_ptr<IMessenger> Messenger, std::shared_ptr<IErrorHandler> ErrorHandler,
    std::shared_ptr<IPreferences> Preferences, std::shared_ptr<ISessionStore> SessionStore,
    std::shared_ptr<IPalettes> Palettes, std::shared_ptr<ITools> Tools,
    std::shared_ptr<IPresets> Presets, std::vector<std::shared_ptr<ISessionEntry>> SessionEntries)
    : TStartupShutdownTaskBase(std::move(Messenger), std::move(ErrorHandler), std::move(Preferences)),
      FSessionStore(std::move(SessionStore)),
      FPalettes(std::move(Palettes)),
      FTools(std::move(Tools)),
      FPresets(std::move(Presets)),
      FSessionEntries(std::move(SessionEntries)) {}

}  // namespace velvorin
