#pragma once
// The start-up and shut-down driver: runs the fixed lists of steps, each found by
// its identifier, and announces every step that has run.
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StartupShutdown.h"

namespace velvorin {

// A step (or another component) that the program does not have.
class ENotImplemented : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class TStartupShutdown : public IStartupShutdown {
 public:
  using TInject = velvorin::TInject<IErrorHandler, IMessenger, TArrayOf<IStartupShutdownTask>>;

  static constexpr std::array<TStartupShutdownTask, 13> StartupTasks = {
      TStartupShutdownTask::PreInit,         TStartupShutdownTask::EnvironmentInit,
      TStartupShutdownTask::DefaultInit,     TStartupShutdownTask::TesselInit,
      TStartupShutdownTask::PaintCoreInit,   TStartupShutdownTask::FontsInit,
      TStartupShutdownTask::PluginInit,      TStartupShutdownTask::PresetsInit,
      TStartupShutdownTask::ToolsInit,       TStartupShutdownTask::DevicesInit,
      TStartupShutdownTask::UserInterfaceInit, TStartupShutdownTask::SessionInit,
      TStartupShutdownTask::PostInit};
  static constexpr std::array<TStartupShutdownTask, 8> ShutdownTasks = {
      TStartupShutdownTask::PreRelease,      TStartupShutdownTask::PluginRelease,
      TStartupShutdownTask::PresetsRelease,  TStartupShutdownTask::DefaultRelease,
      TStartupShutdownTask::SessionRelease,  TStartupShutdownTask::UserInterfaceRelease,
      TStartupShutdownTask::DevicesRelease,  TStartupShutdownTask::PostRelease};

  TStartupShutdown(std::shared_ptr<IErrorHandler> ErrorHandler,
                   std::shared_ptr<IMessenger> Messenger,
                   std::vector<std::shared_ptr<IStartupShutdownTask>> Tasks);

  // A failure ends the process through the error handler (code Startup).
  void Startup() override;
  // A failure is shown (code Shutdown); the later steps are skipped.
  void Shutdown() override;

  template <size_t N>
  void ExecuteTasks(const std::array<TStartupShutdownTask, N>& Ids) {
    for (const TStartupShutdownTask id : Ids) ExecuteTask(id);
  }
  // Runs the first registered step that answers id; throws ENotImplemented
  // ("Task %s is not implemented") when none does.
  void ExecuteTask(TStartupShutdownTask Id);

 private:
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IMessenger> FMessenger;
  std::vector<std::shared_ptr<IStartupShutdownTask>> FTasks;
};

}  // namespace velvorin
