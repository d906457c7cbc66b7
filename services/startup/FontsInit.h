/*
 * Declares the fonts step; its TInject lists the four services the constructor takes, in the same
 * order, and Task names the step FontsInit.
 */
#pragma once
// Start-up step 6: the font engine and the list of installed fonts.
#include <memory>

#include "document/fonts/interfaces/FontsManager.h"
#include "services/startup/Task.h"

namespace velvorin {

class TStartupShutdownFontsInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, IFontsManager>;
  TStartupShutdownFontsInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<IFontsManager> FontsManager);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::FontsInit; }
  void Execute() override;

 private:
  void Run();
  // Set once in the constructor; Run's only work is to call Initialize on it.
  std::shared_ptr<IFontsManager> FFontsManager;
};

}  // namespace velvorin
