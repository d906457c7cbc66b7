#include "tools/ToolOperation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

#include "platform/Thread.h"
#include "services/Log.h"

namespace velvorin {

namespace {

struct TToolOperation {};
using Log = TLog<TToolOperation>;

// Shared by every copy of the action; whichever path ends first completes.
class TToolOperationState {
 public:
  explicit TToolOperationState(TToolCompletion Completion) : FCompletion(std::move(Completion)) {}
  TToolOperationState(const TToolOperationState&) = delete;
  TToolOperationState& operator=(const TToolOperationState&) = delete;
  // The action never ran, or never got as far as completing: complete now.
  ~TToolOperationState() {
    if (FDone.exchange(true)) return;
    Queue([completion = std::move(FCompletion)] { Call(completion, TToolResult::Invalid, false); });
  }

  // Runs the completion on the main thread and waits for it; once.
  void Complete(TToolResult Result, bool Ran) {
    if (FDone.exchange(true)) return;
    Synchronize([&] { Call(FCompletion, Result, Ran); });
  }

 private:
  // A completion that raises would leave the block half lifted; it is logged, not
  // passed on, so the other paths stay as they are.
  static void Call(const TToolCompletion& Completion, TToolResult Result, bool Ran) {
    if (!Completion) return;
    try {
      Completion(Result, Ran);
    } catch (const std::exception& E) {
      Log::Error("Tool completion failed: %s", E.what());
    } catch (...) {
      Log::Error("Tool completion failed");
    }
  }

  std::atomic<bool> FDone{false};
  TToolCompletion FCompletion;
};

}  // namespace

void RunToolOperation(ICommandFactory& Factory, bool Async, TCommandOptions Options, TToolWork Work,
                      TToolCompletion Completion) {
  auto state = std::make_shared<TToolOperationState>(std::move(Completion));
  TCommandAction action = [state, Work = std::move(Work)] {
    TToolResult result = TToolResult::Invalid;
    try {
      result = Work();
    } catch (...) {
      state->Complete(TToolResult::Invalid, false);
      throw;
    }
    state->Complete(result, true);
  };
  state.reset();
  Factory.Execute(Async, std::move(action), Options);
}

uint8_t ToolOpacityByte(uint8_t Percent) {
  return uint8_t(std::nearbyint(double(std::min<int32_t>(Percent, 100)) * 2.55));
}

TToolProgressScope::TToolProgressScope(IProgress* Progress, ILocalization* Localization, int32_t Steps)
    : FProgress(Progress) {
  if (FProgress)
    FProgress->Show(Localization ? Localization->TranslateText("Processing command") : "Processing command", Steps);
}

TToolProgressScope::~TToolProgressScope() {
  if (FProgress) FProgress->Hide();
}

}  // namespace velvorin
