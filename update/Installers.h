#pragma once
// Installing fetched modules: a binary module replaces its destination file, a setup
// module is unpacked into the temporary folder and its setup program is started by
// the finalizer. Programs start through an executor that first offers the start to
// the caller's execute callback.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "update/Log.h"
#include "update/Modules.h"

namespace velvorin::update {

enum class TInstallerResult { Failure, Success, SuccessFinalizePending, DownloadFailed, MissingRights, ExtractFailed };
enum class TExecuteMode { Regular, Elevated };

using TOnExecuteEvent = std::function<void(void* Sender, std::string& Cmd, std::string& Args)>;
using TOnCopyEvent = std::function<void(void* Sender, std::string& Src, std::string& Dst)>;
using TOnCustomExecuteEvent = std::function<bool(const std::string& FileName, const std::string& Args,
                                                 TExecuteMode Mode, bool Wait, bool& Handled)>;

const char* InstallerResultName(TInstallerResult Result);
const char* ExecuteModeName(TExecuteMode Mode);

class TExecutor {
 public:
  virtual ~TExecutor() = default;
  bool CanExecute(const std::string& FileName);
  // Descriptor, when not -1, is an open, verified copy of FileName: the default start
  // runs exactly those bytes, so nothing can swap the file between check and start.
  bool Execute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait,
               int Descriptor = -1);
  TOnCustomExecuteEvent FOnCustomExecute;

 protected:
  virtual bool DoExecute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait,
                         int Descriptor) = 0;

 private:
  TLogger<TExecutor> FLog;
};

// Starts the program directly (no shell), in a session of its own; there is no
// elevation on this platform.
class TProcessExecutor : public TExecutor {
 protected:
  bool DoExecute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait,
                 int Descriptor) override;

 private:
  TLogger<TProcessExecutor> FLog;
};

// Splits a command line at blanks; double quotes group, a backslash escapes a quote.
std::vector<std::string> SplitArguments(const std::string& Args);

class TInstallAction : public TAction {
 public:
  TInstallAction(std::string TempFolder, std::vector<TKVRStringPair> EnvVariables);
  std::string GetTempFilePath(const std::string& Name) const;
  bool RunProgram(const std::string& FileName, const std::string& Args, bool Wait, int Descriptor = -1);
  TExecutor& Executor() { return *FExecutor; }
  TExecuteMode FExecuteMode = TExecuteMode::Regular;

 protected:
  std::string FTempFolder;
  std::unique_ptr<TExecutor> FExecutor;
  // The module's packed source exists, has its digest and is packed.
  bool IsValidSource(const TModule& Module, std::string& SourcePath) const;

 private:
  TLogger<TInstallAction> FLog;
};

class TInstaller : public TInstallAction {
 public:
  using TInstallAction::TInstallAction;
  virtual TInstallerResult InstallModule(const TModule& Module) = 0;
};

class TSetupInstaller : public TInstaller {
 public:
  using TInstaller::TInstaller;
  TInstallerResult InstallModule(const TModule& Module) override;
  TOnExecuteEvent FOnExecute;

 private:
  TLogger<TSetupInstaller> FLog;
  TInstallerResult Report(TInstallerResult Result, const std::string& InstallerPath);
};

class TBinaryInstaller : public TInstaller {
 public:
  using TInstaller::TInstaller;
  TInstallerResult InstallModule(const TModule& Module) override;
  TOnCopyEvent FOnCopy;

 private:
  TLogger<TBinaryInstaller> FLog;
  // Inside the program or user-data folder named by "{app}" or "{appdata}".
  bool IsAllowedDestination(const std::string& Path) const;
  bool IsInstallable(const std::string& Path) const;
  // Unpacks beside the destination, checks the digest, syncs and renames over it.
  // Size: the unpacked size the catalog states (0: not stated).
  bool Extract(const std::string& Source, const std::string& Destination, const std::string& Hash, uint64_t Size);
};

class TFinalizer : public TInstallAction {
 public:
  using TInstallAction::TInstallAction;
  virtual bool FinalizeModule(const TModule& Module) = 0;
};

class TSetupFinalizer : public TFinalizer {
 public:
  using TFinalizer::TFinalizer;
  bool FinalizeModule(const TModule& Module) override;
  TOnExecuteEvent FOnExecute;

 private:
  TLogger<TSetupFinalizer> FLog;
};

std::unique_ptr<TInstaller> CreateInstaller(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables, TExecuteMode Mode);
std::unique_ptr<TFinalizer> CreateFinalizer(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables);

}  // namespace velvorin::update
