/*
 * Declares the shut-down task that saves the session. It takes the messenger, error handler and
 * preferences for its base, plus the session store and every section owner, which it keeps. It
 * reports SessionRelease as its step, so the start-up and shut-down sequence can place it.
 */
#pragma once
// Shut-down step 5: a fresh "Session.xml" is built from what every owner says now:
// the palettes, the palettes layout, the tools, the preset libraries and every
// registered session entry.
#include <memory>
#include <vector>

#include "presets/interfaces/Presets.h"
#include "services/Task.h"
#include "services/interfaces/SessionStore.h"
#include "tools/interfaces/Tools.h"
#include "ui/palettes/interfaces/Palettes.h"

namespace velvorin {

class TStartupShutdownSessionReleaseTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ISessionStore,
                                    IPalettes, ITools, IPresets, TArrayOf<ISessionEntry>>;
  // Arguments arrive in TInject's order; the first three go to the base task.
  TStartupShutdownSessionReleaseTask(std::shared_ptr<IMessenger> messenger,
                                     std::shared_ptr<IErrorHandler> errorHandler,
                                     std::shared_ptr<IPreferences> preferences,
                                     std::shared_ptr<ISessionStore> sessionStore,
                                     std::shared_ptr<IPalettes> palettes,
                                     std::shared_ptr<ITools> tools,
                                     std::shared_ptr<IPresets> presets,
                                     std::vector<std::shared_ptr<ISessionEntry>> sessionEntries);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::SessionRelease; }
  void Execute() override;

 private:
  // Does the saving; Execute runs it inside the shut-down error handling.
  void Run();
  std::shared_ptr<ISessionStore> FSessionStore;
  std::shared_ptr<IPalettes> FPalettes;
  std::shared_ptr<ITools> FTools;
  std::shared_ptr<IPresets> FPresets;
  // Each entry is saved into the section it names, after the fixed sections.
  std::vector<std::shared_ptr<ISessionEntry>> FSessionEntries;
};

}  // namespace velvorin
