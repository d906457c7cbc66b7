/*
 * Runs named commands and anonymous actions for requesters on any thread. Each request passes
 * CanStart, which may take the application block, and then BeginExecution, which records the name
 * under a token, pauses the active document's selection outline on the main thread, and notes
 * whether this execution owns a block. The run then goes on the caller's thread or as a pool task,
 * and every started execution ends in EndExecution, which unblocks, resumes the outline and drops
 * the name. TDocumentExecutionLocks keeps runs on one document apart, keyed by the document's data
 * pointer and re-entrant per thread. FPending counts the pool tasks still running, so the
 * destructor can wait for them.
 */
#include "commands/CommandFactory.h"

#include <exception>

#include "document/DocumentData.h"
#include "files/events/Events.h"
#include "platform/Thread.h"

namespace velvorin {

// --- TDocumentExecutionLocks ---

TDocumentExecutionLocks::TGuard::~TGuard() {
  // A default or moved-from guard has a null owner and releases nothing.
  if (FOwner) FOwner->Release(FKey);
}

// Re-entry on the owning thread only raises Depth: a thread that acquires twice reaches Depth 2
// and needs two releases. A key that nobody holds gets a fresh entry, which this thread takes.
bool TDocumentExecutionLocks::TryAcquire(const void* Key) {
  std::lock_guard lock(FLock);
  auto& holder = FHolders[Key];
  if (holder.Depth > 0 && holder.Thread != std::this_thread::get_id()) return false;
  holder.Thread = std::this_thread::get_id();
  ++holder.Depth;
  return true;
}

void TDocumentExecutionLocks::Release(const void* Key) {
  {
    std::lock_guard lock(FLock);
    auto found = FHolders.find(Key);
    // An unknown key is ignored, so a release without a matching hold changes nothing.
    if (found == FHolders.end()) return;
    // The entry is erased at zero, so the map holds only keys that are held.
    if (--found->second.Depth <= 0) FHolders.erase(found);
  }
  // Waiters are woken outside FLock so that their retries can take it.
  NotifyWaiters();
}

TDocumentExecutionLocks::TGuard TDocumentExecutionLocks::Acquire(const void* Key) {
  // A null key, meaning no document, returns an empty guard and waits for nothing.
  if (!Key) return TGuard();
  if (!TryAcquire(Key)) {
    // A pool worker that waits here gives the pool another thread meanwhile.
    TThreadPool* pool = TThreadPool::Current();
    if (pool) pool->EnterBlocking();
    // WaitServing keeps retrying TryAcquire until it succeeds.
    WaitServing([&] { return TryAcquire(Key); });
    if (pool) pool->LeaveBlocking();
  }
  return TGuard(this, Key);
}

// --- TCommandFactory ---

struct TCommandFactory::TExecution {
  // The token identifies this execution's entry in FExecuting, because names can repeat.
  uint64_t Token = 0;
  TCommandOptions Options;
  // This execution holds one block of the application.
  bool Blocked = false;
  // The document whose selection outline this execution paused.
  int32_t DocumentID = NoDocumentID;
};

// One request's state, kept by the run and not by the factory.
struct TCommandFactory::TRun {
  std::shared_ptr<IDocument> Document;
  std::shared_ptr<ICommand> Command;
  TCommandParameters Parameters;
  TCommandOptions Options;
  // This is called once per parameter with that parameter's success.
  TCommandResult AResult;
  // This makes EndExecution hide the progress.
  bool HasError = false;
  std::unique_ptr<TExecution> Execution;
};

namespace {

// The exception is rethrown only to recover its message for the log.
std::string DescribeException(std::exception_ptr Error) {
  try {
    std::rethrow_exception(Error);
  } catch (const std::exception& E) {
    return E.what();
  } catch (...) {
    return "unknown exception";
  }
}

// The key is the data pointer, so handles to the same data share one lock; no document means no
// lock.
const void* DocumentKey(const std::shared_ptr<IDocument>& Document) {
  return Document ? static_cast<const void*>(Document->Data()) : nullptr;
}

}  // namespace

TCommandFactory::TCommandFactory(std::shared_ptr<TContainer> Container, std::shared_ptr<IErrorHandler> ErrorHandler,
                                 std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization,
                                 std::shared_ptr<IDocuments> Documents,
                                 std::shared_ptr<IUserInteraction> UserInteraction, std::shared_ptr<IFrames> Frames,
                                 std::shared_ptr<IProgress> Progress)
    : FContainer(std::move(Container)),
      FErrorHandler(std::move(ErrorHandler)),
      FDialogs(std::move(Dialogs)),
      FLocalization(std::move(Localization)),
      FDocuments(std::move(Documents)),
      FUserInteraction(std::move(UserInteraction)),
      FFrames(std::move(Frames)),
      FProgress(std::move(Progress)) {}

TCommandFactory::~TCommandFactory() {
  // A run still on the pool uses this object to its end.
  WaitServing([this] { return FPending.load() == 0; });
}

const char* TCommandFactory::CanExecuteMessage(TCanExecuteResult Result) {
  switch (Result) {
    case TCanExecuteResult::Ok: return "";
    case TCanExecuteResult::OutOfMemory:
      return "Could not complete your request because there is not enough memory available.";
    case TCanExecuteResult::SizeNotSupported:
      return "Could not complete your request because the document size is not supported.";
    case TCanExecuteResult::InvalidParameter:
      return "Could not complete your request because one or more parameters are not valid.";
    case TCanExecuteResult::FileNotSupported:
      return "Could not complete your request because the file format is not supported.";
    case TCanExecuteResult::NotSupported:
      return "Could not complete your request because the command is not supported.";
  }
  // Reached only for a value outside the listed cases.
  return "";
}

std::shared_ptr<IDocument> TCommandFactory::Active() { return FDocuments->GetActive(); }

std::vector<std::string> TCommandFactory::GetExecuting() {
  std::lock_guard lock(FExecutingLock);
  std::vector<std::string> names;
  for (const auto& [token, name] : FExecuting) names.push_back(name);
  return names;
}

bool TCommandFactory::CanStart(TCommandOptions Options, bool& Blocked) {
  Blocked = false;
  // A request that ignores the block starts without taking one; Blocked stays false.
  if (Options.Contains(TCommandOption::IgnoreBlockedUserInteraction)) return true;
  // A non-blocking request starts only while the application is unblocked, and it takes no block
  // itself.
  if (Options.Contains(TCommandOption::DoNotBlockUserInteraction)) {
    if (!FUserInteraction->IsBlocked(TInteraction::Application)) return true;
  } else if (FUserInteraction->TryBlock(TInteraction::Application)) {
    Blocked = true;
    return true;
  }
  Log::Error("Application is already blocked");
  return false;
}

std::shared_ptr<ICommand> TCommandFactory::Resolve(const std::string& CommandName) {
  return FContainer->Resolve<ICommand>(CommandName);
}

std::unique_ptr<TCommandFactory::TExecution> TCommandFactory::BeginExecution(const std::string& CommandName,
                                                                             TCommandOptions Options,
                                                                             bool Blocked) {
  auto execution = std::make_unique<TExecution>();
  execution->Options = Options;
  {
    std::lock_guard lock(FExecutingLock);
    // The token rises under the same lock as the list; the first execution gets 1.
    execution->Token = ++FNextToken;
    FExecuting.emplace_back(execution->Token, CommandName);
  }
  const auto active = Active();
  execution->DocumentID = active ? active->ID() : NoDocumentID;
  Log::Info("BeginExecution (Document: %d)", execution->DocumentID);
  // The outline is paused on the main thread before the run starts; DocumentID lets EndExecution
  // resume the same document later.
  if (active) Synchronize([&] { active->Select(TDocumentSelectOption::Disable); });
  if (!Options.Contains(TCommandOption::DoNotBlockUserInteraction)) {
    // A blocking request always ends up owning a block, taken here if CanStart did not take one.
    if (!Blocked) FUserInteraction->Block(TInteraction::Application);
    execution->Blocked = true;
  } else if (Blocked) {
    // A block passed in is recorded even for a non-blocking request, so that it is released at the
    // end.
    execution->Blocked = true;
  }
  return execution;
}

void TCommandFactory::EndExecution(std::unique_ptr<TExecution> Execution, bool HideProgress) {
  if (!Execution) return;
  Log::Info("EndExecution (Document: %d, Hide Progress: %s)", Execution->DocumentID,
            HideProgress ? "True" : "False");
  // Each step goes on when another fails: a stuck block or a stuck outline would
  // outlive the request.
  auto guarded = [](const char* What, const std::function<void()>& Step) {
    try {
      Step();
    } catch (...) {
      Log::Error("%s failed: %s", What, DescribeException(std::current_exception()));
    }
  };
  // The error paths pass true: Run.HasError, a failed action, or a catch.
  if (HideProgress) guarded("Hiding the progress", [&] { FProgress->Hide(); });
  if (Execution->Blocked)
    guarded("Unblocking", [&] { FUserInteraction->Unblock(TInteraction::Application); });
  if (Execution->DocumentID != NoDocumentID) {
    // The outline paused at the start resumes on that same document, whichever is
    // active now.
    guarded("Resuming the selection outline", [&] {
      Synchronize([&] {
        if (const auto document = FDocuments->Get(Execution->DocumentID))
          document->Select(TDocumentSelectOption::Enable);
      });
    });
  }
  // The name entry is removed last, under its lock, and matched by token.
  std::lock_guard lock(FExecutingLock);
  for (auto it = FExecuting.begin(); it != FExecuting.end(); ++it) {
    if (it->first == Execution->Token) {
      FExecuting.erase(it);
      break;
    }
  }
}

void TCommandFactory::ReleaseParameters(TCommandParameters& Parameters, TCommandOptions Options) {
  if (Options.Contains(TCommandOption::DoNotReleaseParameter))
    for (auto& parameter : Parameters) (void)parameter.release();
  Parameters.clear();
}

void TCommandFactory::Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
                              TCommandOptions Options) {
  TCommandParameters parameters;
  parameters.push_back(std::move(Parameter));
  // This uses the document active now and passes no result callback.
  Execute(Active(), CommandName, std::move(parameters), Options, nullptr);
}

void TCommandFactory::Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                              TCommandParameters Parameters, TCommandOptions Options, TCommandResult AResult) {
  Log::Info("Executing (%s) [2]", CommandName);
  bool blocked = false;
  try {
    if (!CanStart(Options, blocked)) {
      // A refused request only drops its parameters; CanStart has already logged the reason.
      ReleaseParameters(Parameters, Options);
      return;
    }
    std::shared_ptr<ICommand> command;
    try {
      command = Resolve(CommandName);
    } catch (...) {
      // No execution exists yet to end the block, so a block taken by CanStart is given back here.
      if (blocked) FUserInteraction->Unblock(TInteraction::Application);
      throw;
    }
    ExecuteInternal(Document, CommandName, std::move(command), std::move(Parameters), Options, std::move(AResult),
                    blocked);
  } catch (...) {
    Log::Error("Cannot execute %s: %s", CommandName, DescribeException(std::current_exception()));
    ReleaseParameters(Parameters, Options);
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
  }
}

void TCommandFactory::ExecuteInternal(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                                      std::shared_ptr<ICommand> Command, TCommandParameters Parameters,
                                      TCommandOptions Options, TCommandResult AResult, bool Blocked) {
  // The run is shared so that the pool task keeps it alive after this method returns.
  auto run = std::make_shared<TRun>();
  run->Document = Document;
  run->Command = std::move(Command);
  run->Parameters = std::move(Parameters);
  run->Options = Options;
  run->AResult = std::move(AResult);
  run->Execution = BeginExecution(CommandName, Options, Blocked);
  if (Options.Contains(TCommandOption::ExecuteSynchronous)) {
    // A synchronous run stays on the caller's thread and does not touch FPending.
    ExecuteInternalSync(*run);
    return;
  }
  // The count rises before scheduling, so the destructor cannot finish before the task runs; the
  // task lowers it only after ExecuteInternalSync.
  ++FPending;
  try {
    RunTask([this, run] {
      ExecuteInternalSync(*run);
      --FPending;
      NotifyWaiters();
    });
  } catch (...) {
    // If the task cannot be scheduled, the count is restored, the parameters are freed and the
    // execution is ended with progress hidden, before Execute's catch reports the error.
    --FPending;
    ReleaseParameters(run->Parameters, Options);
    EndExecution(std::move(run->Execution), true);
    throw;
  }
}

void TCommandFactory::ExecuteInternalSync(TRun& Run) {
  {
    // The guard is declared outside the try, so it covers every parameter and is released at the
    // end of this block, before EndExecution.
    TDocumentExecutionLocks::TGuard hold;
    try {
      // Only commands that report HoldsDocument take the lock; after a failed acquire the run is
      // marked as an error and the parameters still run.
      if (Run.Command->HoldsDocument()) hold = FDocumentLocks.Acquire(DocumentKey(Run.Document));
    } catch (...) {
      Run.HasError = true;
    }
    for (auto& parameter : Run.Parameters) {
      const bool success = RunOne(Run, parameter);
      if (Run.AResult) {
        try {
          Run.AResult(success);
        } catch (...) {
          // A throwing callback is only logged, so the remaining parameters still run.
          Log::Error("Result callback failed: %s", DescribeException(std::current_exception()));
        }
      }
    }
  }
  // Parameters already handed to the event list or freed by RunOne are null by now.
  ReleaseParameters(Run.Parameters, Run.Options);
  EndExecution(std::move(Run.Execution), Run.HasError);
}

bool TCommandFactory::RunOne(TRun& Run, std::unique_ptr<TCommandParameter>& Parameter) {
  bool release = true;
  bool success = false;
  try {
    // CanExecute is asked again for each parameter; a refusal leaves success false.
    const TCanExecuteResult result = Run.Command->CanExecute(Run.Document, Parameter.get());
    if (result == TCanExecuteResult::Ok) {
      success = Run.Command->Execute(Run.Document, Parameter.get());
      if (success) {
        // Update and the document refresh run on the main thread, and only after Execute returns
        // true.
        Synchronize([&] {
          Run.Command->Update(Run.Document);
          if (Run.Document) FDocuments->Update(Run.Document->ID());
        });
        // A parameter moved into the event list is not freed below.
        release = !AddToDocumentEvents(Run.Document, Parameter);
      }
    } else if (!Run.Options.Contains(TCommandOption::Silent)) {
      ShowCanExecuteError(result);
    }
  } catch (...) {
    Run.HasError = true;
    Log::Error("Command failed: %s", DescribeException(std::current_exception()));
    FErrorHandler->ShowError(TErrorCode::ExecuteCommandInternal);
    // The catch flags the error, shows it and refreshes the frames, because what the failed
    // command changed is unknown.
    FailbackUpdate(Run.Document);
  }
  if (release && Parameter) {
    // Either way the slot becomes null, so the later ReleaseParameters does nothing more with it.
    if (Run.Options.Contains(TCommandOption::DoNotReleaseParameter))
      (void)Parameter.release();
    else
      Parameter.reset();
  }
  return success;
}

void TCommandFactory::ShowCanExecuteError(TCanExecuteResult Result) {
  if (Result == TCanExecuteResult::Ok) return;
  FDialogs->MessageBox(FLocalization->TranslateText(CanExecuteMessage(Result)), TQDLMsgDlgType::Error,
                       TQDLMsgDlgButtons{TQDLMsgDlgBtn::OK});
}

bool TCommandFactory::AddToDocumentEvents(const std::shared_ptr<IDocument>& Document,
                                          std::unique_ptr<TCommandParameter>& Parameter) {
  // Only a TEventsItem parameter, on a document with an event list, is recorded; anything else is
  // freed by the caller.
  if (!Document || !Parameter) return false;
  TDocumentData* data = Document->Data();
  if (!data || !data->Events()) return false;
  auto* item = dynamic_cast<TEventsItem*>(Parameter.get());
  if (!item) return false;
  (void)Parameter.release();
  // Ownership moves from the parameter slot into the event list.
  data->Events()->Add(std::unique_ptr<TEventsItem>(item));
  return true;
}

void TCommandFactory::FailbackUpdate(const std::shared_ptr<IDocument>& Document) {
  Log::Warning("FailbackUpdate (Document: %d)", Document ? Document->ID() : NoDocumentID);
  try {
    Synchronize([&] {
      // Every layer item and preview and the whole history are refreshed, not only what the
      // command touched.
      FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
      FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
      // The selection outline resumes at the end of the execution, on the document it
      // was paused on.
      if (Document) FDocuments->Update(Document->ID());
    });
  } catch (...) {
    // This is swallowed with a warning because it already runs inside RunOne's catch.
    Log::Warning("Failed to update user interface");
  }
}

void TCommandFactory::Execute(bool Async, TCommandAction Action, TCommandOptions Options) {
  Log::Info("Executing [3]");
  bool blocked = false;
  std::unique_ptr<TExecution> execution;
  try {
    if (!CanStart(Options, blocked)) return;
    execution = BeginExecution("AnonymousAction", Options, blocked);
    // The action captures the document active at request time and always locks it, with no
    // HoldsDocument check.
    auto run = [this, Action = std::move(Action), document = Active()](std::unique_ptr<TExecution> Execution) {
      bool hasError = false;
      try {
        // The hold ends with the try, before EndExecution.
        const auto hold = FDocumentLocks.Acquire(DocumentKey(document));
        Action();
      } catch (...) {
        hasError = true;
        Log::Error("Action failed: %s", DescribeException(std::current_exception()));
        FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
      }
      EndExecution(std::move(Execution), hasError);
    };
    if (!Async) {
      run(std::move(execution));
      return;
    }
    ++FPending;
    // The execution is kept in a shared slot, so that a failed RunTask can take it back at the
    // catch below.
    auto shared = std::make_shared<std::unique_ptr<TExecution>>(std::move(execution));
    try {
      RunTask([this, run = std::move(run), shared]() mutable {
        run(std::move(*shared));
        --FPending;
        NotifyWaiters();
      });
    } catch (...) {
      --FPending;
      // Taking the execution back here lets the outer catch end it.
      execution = std::move(*shared);
      throw;
    }
  } catch (...) {
    Log::Error("Cannot execute the action: %s", DescribeException(std::current_exception()));
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
    // The execution is non-null only if it was never handed to the run.
    if (execution) EndExecution(std::move(execution), true);
  }
}

void TCommandFactory::Execute(const std::string& CommandName, const TCommandDialogClass& DialogClass,
                              TCommandOptions Options) {
  Execute(Active(), CommandName, DialogClass, Options);
}

void TCommandFactory::Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                              const TCommandDialogClass& DialogClass, TCommandOptions Options) {
  Log::Info("Executing (%s) [1]", CommandName);
  std::unique_ptr<TExecution> execution;
  try {
    // A null dialog class gives no window: the execution begins and ends without running anything;
    // CanStart is not consulted here.
    std::unique_ptr<ICommandDialog> window = DialogClass ? DialogClass() : nullptr;
    execution = BeginExecution(CommandName, Options, false);
    // A cancelled dialog runs nothing.
    if (window && window->ShowModal()) {
      TCommandParameters parameters;
      parameters.push_back(window->GetParameter());
      // The dialog made the parameter: the factory owns it whatever the options say.
      auto command = Resolve(CommandName);
      // The dialog's execution keeps its own block while the run begun in ExecuteInternal takes
      // another, since Blocked is false; each EndExecution releases its own.
      ExecuteInternal(Document, CommandName, std::move(command), std::move(parameters),
                      Options - TCommandOptions{TCommandOption::DoNotReleaseParameter}, nullptr, false);
    }
    // The window is destroyed before the execution ends and unblocks.
    window.reset();
    EndExecution(std::move(execution), false);
  } catch (...) {
    Log::Error("Cannot execute %s: %s", CommandName, DescribeException(std::current_exception()));
    FErrorHandler->ShowError(TErrorCode::ExecuteCommand);
    if (execution) EndExecution(std::move(execution), true);
  }
}

}  // namespace velvorin
