#pragma once
// The one road by which document commands run: a request names a command, hands over
// its parameter objects and options; the factory refuses to start while the program
// is blocked, resolves a fresh command by name, blocks the program, runs CanExecute
// and Execute on a pool thread (or on the requester's thread), hands Update to the
// main thread, records each successful recordable parameter in the document's event
// list, frees the others, reports failures and unblocks.
//
// Threads: requests come from any thread. The test-and-block of the start is one
// atomic step, and the runs of commands on one document never overlap, also when a
// request ignores the block (a replay beside a tool's action): each run holds its
// document's execution lock. The name stack is guarded by a lock of its own.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "commands/interfaces/Command.h"
#include "platform/Container.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/UserInteraction.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TDocumentData;

// Serialises the runs on one document: a run holds its document from CanExecute to
// the end of its refresh. Recursive per thread, so a command may request another one
// on its own document synchronously.
class TDocumentExecutionLocks {
 public:
  class TGuard {
   public:
    TGuard() = default;
    TGuard(TGuard&& Other) noexcept : FOwner(Other.FOwner), FKey(Other.FKey) { Other.FOwner = nullptr; }
    TGuard& operator=(TGuard&& Other) noexcept {
      std::swap(FOwner, Other.FOwner);
      std::swap(FKey, Other.FKey);
      return *this;
    }
    ~TGuard();

   private:
    friend class TDocumentExecutionLocks;
    TGuard(TDocumentExecutionLocks* Owner, const void* Key) : FOwner(Owner), FKey(Key) {}
    TDocumentExecutionLocks* FOwner = nullptr;
    const void* FKey = nullptr;
  };

  // Waits until no other thread holds Key (serving hand-overs on the main thread);
  // a null key holds nothing.
  TGuard Acquire(const void* Key);

 private:
  struct THolder {
    std::thread::id Thread;
    int32_t Depth = 0;
  };
  bool TryAcquire(const void* Key);
  void Release(const void* Key);

  std::mutex FLock;
  std::map<const void*, THolder> FHolders;
};

class TCommandFactory : public ICommandFactory {
 public:
  using TInject = velvorin::TInject<TContainer, IErrorHandler, IDialogs, ILocalization, IDocuments, IUserInteraction,
                                    IFrames, IProgress>;
  TCommandFactory(std::shared_ptr<TContainer> Container, std::shared_ptr<IErrorHandler> ErrorHandler,
                  std::shared_ptr<IDialogs> Dialogs, std::shared_ptr<ILocalization> Localization,
                  std::shared_ptr<IDocuments> Documents, std::shared_ptr<IUserInteraction> UserInteraction,
                  std::shared_ptr<IFrames> Frames, std::shared_ptr<IProgress> Progress);
  // Waits for the runs still on the pool.
  ~TCommandFactory() override;

  using ICommandFactory::Execute;
  void Execute(const std::string& CommandName, std::unique_ptr<TCommandParameter> Parameter,
               TCommandOptions Options) override;
  void Execute(bool Async, TCommandAction Action, TCommandOptions Options) override;
  void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
               TCommandParameters Parameters, TCommandOptions Options, TCommandResult AResult) override;
  void Execute(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
               const TCommandDialogClass& DialogClass, TCommandOptions Options) override;
  void Execute(const std::string& CommandName, const TCommandDialogClass& DialogClass,
               TCommandOptions Options) override;
  std::vector<std::string> GetExecuting() override;

  // The fixed message of a refusal (untranslated); empty for Ok.
  static const char* CanExecuteMessage(TCanExecuteResult Result);

 private:
  using Log = TLog<TCommandFactory>;
  struct TExecution;
  struct TRun;

  std::shared_ptr<IDocument> Active();
  // The block of the start: test and block in one step unless the options say
  // otherwise. False: the request is dropped.
  bool CanStart(TCommandOptions Options, bool& Blocked);
  std::shared_ptr<ICommand> Resolve(const std::string& CommandName);
  std::unique_ptr<TExecution> BeginExecution(const std::string& CommandName, TCommandOptions Options, bool Blocked);
  void EndExecution(std::unique_ptr<TExecution> Execution, bool HideProgress);
  void ExecuteInternal(const std::shared_ptr<IDocument>& Document, const std::string& CommandName,
                       std::shared_ptr<ICommand> Command, TCommandParameters Parameters, TCommandOptions Options,
                       TCommandResult AResult, bool Blocked);
  void ExecuteInternalSync(TRun& Run);
  bool RunOne(TRun& Run, std::unique_ptr<TCommandParameter>& Parameter);
  void ShowCanExecuteError(TCanExecuteResult Result);
  static bool AddToDocumentEvents(const std::shared_ptr<IDocument>& Document,
                                  std::unique_ptr<TCommandParameter>& Parameter);
  void FailbackUpdate(const std::shared_ptr<IDocument>& Document);
  // Frees the parameters unless the requester keeps them.
  static void ReleaseParameters(TCommandParameters& Parameters, TCommandOptions Options);

  std::shared_ptr<TContainer> FContainer;
  std::shared_ptr<IErrorHandler> FErrorHandler;
  std::shared_ptr<IDialogs> FDialogs;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<IUserInteraction> FUserInteraction;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IProgress> FProgress;

  std::mutex FExecutingLock;
  // Names of the executions under way with the token of each, oldest first.
  std::vector<std::pair<uint64_t, std::string>> FExecuting;
  uint64_t FNextToken = 0;
  std::atomic<int32_t> FPending{0};
  TDocumentExecutionLocks FDocumentLocks;
};

}  // namespace velvorin
