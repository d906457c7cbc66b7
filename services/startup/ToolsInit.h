/*
 * Declares the start-up step for the tools. It is built from the collaborators in its TInject
 * list, in that order: the three base collaborators plus ITools. It identifies itself through
 * Task(), which returns ToolsInit.
 */
#pragma once
// Start-up step 9: every tool; the brush tool becomes the active one.
#include <memory>

#include "services/startup/Task.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

class TStartupShutdownToolsInitTask : public TStartupShutdownTaskBase {
 public:
  using TInject = velvorin::TInject<IMessenger, IErrorHandler, IPreferences, ITools>;
  TStartupShutdownToolsInitTask(
      std::shared_ptr<IMessenger> Messenger,
      std::shared_ptr<IErrorHandler> ErrorHandler,
      std::shared_ptr<IPreferences> Preferences,
      std::shared_ptr<ITools> Tools);

  TStartupShutdownTask Task() override { return TStartupShutdownTask::ToolsInit; }
  void Execute() override;

 private:
  void Run();
  std::shared_ptr<ITools> FTools;
};

}  // namespace velvorin
