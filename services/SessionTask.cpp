/*
 * Builds the shared base of the session steps: the first three dependencies go to
 * TStartupShutdownTaskBase, and the store, palettes, tools, presets and session entries are moved
 * into the protected fields the derived steps use.
 */
#include "services/SessionTask.h"

namespace velvorin {

TStartupShutdownSessionTaskBase::TStartupShutdownSessionTaskBase(
    std::shared_ptr<IMessenger> messenger, std::shared_ptr<IErrorHandler> errorHandler,
    std::shared_ptr<IPreferences> preferences, std::shared_ptr<ISessionStore> sessionStore,
    std::shared_ptr<IPalettes> palettes, std::shared_ptr<ITools> tools,
    std::shared_ptr<IPresets> presets, std::vector<std::shared_ptr<ISessionEntry>> sessionEntries)
    : TStartupShutdownTaskBase(std::move(messenger), std::move(errorHandler), std::move(preferences)),
      FSessionStore(std::move(sessionStore)),
      FPalettes(std::move(palettes)),
      FTools(std::move(tools)),
      FPresets(std::move(presets)),
      FSessionEntries(std::move(sessionEntries)) {}

}  // namespace velvorin
