#pragma once
// The one road by which a one-shot tool (fill, gradient, selection, crop) runs its
// work: as an action of the command factory on a pool thread, with a completion that
// always reaches the main thread once. The completion is where the tool resumes the
// marching ants and lifts the block it set at the press, so it must run whatever
// becomes of the work:
//   - the work returned: the completion runs on the main thread, synchronously, before
//     the action ends (the factory's own bookkeeping follows it);
//   - the work raised: the completion runs (Ran False) before the exception goes on to
//     the factory, which reports it;
//   - the factory refused the action (the application was blocked) or dropped it
//     unrun: the completion runs, Ran False, when the last copy of the action goes;
//     on the main thread at once, elsewhere queued for it.
// Threads: call from the main thread or the events player's thread.
#include <functional>

#include "commands/interfaces/Command.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"

namespace velvorin {

using TToolWork = std::function<TToolResult()>;
// Result: what the work returned (Invalid when it never returned); Ran: it returned.
using TToolCompletion = std::function<void(TToolResult Result, bool Ran)>;

// Work runs on a pool thread when Async, else on the calling thread; Completion on the
// main thread, exactly once.
void RunToolOperation(ICommandFactory& Factory, bool Async, TCommandOptions Options, TToolWork Work,
                      TToolCompletion Completion);

// What the one-shot workers share.

// Percent to a byte (halves to even: 50 gives 127, 100 gives 255); a session may hold
// more than 100, which counts as 100.
uint8_t ToolOpacityByte(uint8_t Percent);

// The progress window with the translated "Processing command" from construction
// until the scope ends, also when a step raises. Either service may be absent.
class TToolProgressScope {
 public:
  TToolProgressScope(IProgress* Progress, ILocalization* Localization, int32_t Steps);
  ~TToolProgressScope();
  TToolProgressScope(const TToolProgressScope&) = delete;
  TToolProgressScope& operator=(const TToolProgressScope&) = delete;

 private:
  IProgress* FProgress;
};

}  // namespace velvorin
