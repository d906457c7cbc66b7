#include "update/Installers.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "update/Digests.h"
#include "update/PackedFile.h"
#include "update/Paths.h"

extern char** environ;

namespace velvorin::update {

namespace fs = std::filesystem;

const char* InstallerResultName(TInstallerResult Result) {
  static const char* const names[] = {"Failure", "Success", "SuccessFinalizePending",
                                      "DownloadFailed", "MissingRights", "ExtractFailed"};
  return names[static_cast<int>(Result)];
}

const char* ExecuteModeName(TExecuteMode Mode) { return Mode == TExecuteMode::Elevated ? "Elevated" : "Regular"; }

bool TExecutor::CanExecute(const std::string& FileName) {
  std::error_code ec;
  const bool exists = fs::is_regular_file(FileName, ec);
  FLog.Debug("Can execute \"%s\": %s", FileName, logfacade::BoolText(exists));
  return exists;
}

bool TExecutor::Execute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait) {
  if (FOnCustomExecute) {
    FLog.Debug("Using custom execution for %s", ExecuteModeName(Mode));
    bool handled = false;
    const bool result = FOnCustomExecute(FileName, Args, Mode, Wait, handled);
    if (handled) return result;
  }
  FLog.Debug("Using default execution for %s", ExecuteModeName(Mode));
  return DoExecute(FileName, Args, Mode, Wait);
}

std::vector<std::string> SplitArguments(const std::string& Args) {
  std::vector<std::string> result;
  std::string current;
  bool inQuotes = false, started = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const char c = Args[i];
    if (c == '\\' && i + 1 < Args.size() && Args[i + 1] == '"') {
      current += '"';
      started = true;
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      started = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (started) result.push_back(current);
      current.clear();
      started = false;
    } else {
      current += c;
      started = true;
    }
  }
  if (started) result.push_back(current);
  return result;
}

bool TProcessExecutor::DoExecute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait) {
  std::vector<std::string> arguments = SplitArguments(Args);
  arguments.insert(arguments.begin(), FileName);
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // A session of its own, so the setup program outlives the program it updates.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, FileName.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  int exitCode = -1;
  if (!failed && Wait) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  }
  FLog.Debug("Command: %s %s: %d", FileName, Args, exitCode);
  return failed == 0;
}

TInstallAction::TInstallAction(std::string TempFolder, std::vector<TKVRStringPair> EnvVariables)
    : TAction(std::move(EnvVariables)), FTempFolder(std::move(TempFolder)),
      FExecutor(std::make_unique<TProcessExecutor>()) {}

std::string TInstallAction::GetTempFilePath(const std::string& Name) const { return JoinInside(FTempFolder, Name); }

bool TInstallAction::RunProgram(const std::string& FileName, const std::string& Args, bool Wait) {
  if (!FExecutor->CanExecute(FileName)) return false;
  FLog.Debug("Executing \"%s\" with args \"%s\" (Wait: %s)", FileName, Args, logfacade::BoolText(Wait));
  const bool executed = FExecutor->Execute(FileName, Args, FExecuteMode, Wait);
  FLog.Debug("Executed: %s", logfacade::BoolText(executed));
  return executed;
}

bool TInstallAction::IsValidSource(const TModule& Module, std::string& SourcePath) const {
  if (!IsSafeRelativeName(Module.FSrcName)) return false;
  SourcePath = GetTempFilePath(Module.FSrcName);
  std::error_code ec;
  return fs::is_regular_file(SourcePath, ec) && GetFileHash(SourcePath) == Module.FSrcHash &&
         IsPackedFile(SourcePath);
}

TInstallerResult TSetupInstaller::Report(TInstallerResult Result, const std::string& InstallerPath) {
  FLog.Debug("Extract result: %s", InstallerResultName(Result));
  FLog.Info("Extracting setup \"%s\": %s", InstallerPath, logfacade::ToResult(Result == TInstallerResult::Success));
  return Result;
}

TInstallerResult TSetupInstaller::InstallModule(const TModule& Module) {
  const auto* setup = dynamic_cast<const TSetupModule*>(&Module);
  if (!setup) return TInstallerResult::Failure;
  FLog.Debug("Installing module \"%s\"", Module.FName);
  std::string source = Module.FSrcName;
  const bool valid = IsValidSource(Module, source);
  FLog.Debug("Installer \"%s\" is valid: %s", source, logfacade::BoolText(valid));
  const std::string tmpName = Substitute(setup->FTmpName);
  if (!valid) return Report(TInstallerResult::DownloadFailed, tmpName);
  if (!IsSafeRelativeName(tmpName)) return Report(TInstallerResult::ExtractFailed, tmpName);
  const std::string installer = GetTempFilePath(tmpName);
  const bool extracted = UnpackFile(source, installer) && GetFileHash(installer) == setup->FTmpHash;
  FLog.Debug("Installer \"%s\" extracted: %s", installer, logfacade::BoolText(extracted));
  if (!extracted) return Report(TInstallerResult::ExtractFailed, installer);
  FLog.Debug("Installer result: %s", "SuccessFinalizePending");
  Report(TInstallerResult::Success, installer);
  return TInstallerResult::SuccessFinalizePending;
}

bool TBinaryInstaller::IsAllowedDestination(const std::string& Path) const {
  for (const auto& [name, value] : FEnvVariables)
    if ((SameAsciiText(name, "{app}") || SameAsciiText(name, "{appdata}")) && !value.empty() &&
        IsInsideFolder(Path, value))
      return true;
  return false;
}

bool TBinaryInstaller::IsInstallable(const std::string& Path) const {
  if (!IsAllowedDestination(Path)) return false;
  std::error_code ec;
  if (fs::exists(Path, ec)) {
    const int fd = open(Path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  fs::remove(Path, ec);
  return true;
}

bool TBinaryInstaller::Extract(const std::string& Source, const std::string& Destination, const std::string& Hash) {
  if (!IsAllowedDestination(Destination)) return false;
  std::string temporary = Destination + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  close(fd);
  std::error_code ec;
  bool ok = false;
  try {
    ok = UnpackFile(Source, temporary) && GetFileHash(temporary) == Hash;
  } catch (...) {
    fs::remove(temporary, ec);
    throw;
  }
  if (ok) {
    // Keep the old file's permissions, make the bytes durable, then swap in one step.
    struct stat old {};
    if (stat(Destination.c_str(), &old) == 0) chmod(temporary.c_str(), old.st_mode & 07777);
    const int sync = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    ok = sync >= 0 && fsync(sync) == 0;
    if (sync >= 0) close(sync);
    ok = ok && std::rename(temporary.c_str(), Destination.c_str()) == 0;
  }
  if (!ok) fs::remove(temporary, ec);
  return ok;
}

TInstallerResult TBinaryInstaller::InstallModule(const TModule& Module) {
  const auto* binary = dynamic_cast<const TBinaryModule*>(&Module);
  if (!binary) return TInstallerResult::Failure;
  FLog.Debug("Installing module \"%s\"", Module.FName);
  std::string source = Module.FSrcName;
  const bool valid = IsValidSource(Module, source);
  FLog.Debug("Binary \"%s\" is valid: %s", source, logfacade::BoolText(valid));
  const std::string destination = Substitute(binary->FDstName);
  TInstallerResult result;
  if (!valid) {
    result = TInstallerResult::DownloadFailed;
  } else {
    const bool installable = IsInstallable(destination);
    FLog.Debug("Binary \"%s\" is installable: %s", destination, logfacade::BoolText(installable));
    if (!installable) {
      result = TInstallerResult::MissingRights;
    } else {
      std::string src = source, dst = destination;
      if (FOnCopy) FOnCopy(this, src, dst);
      const bool extracted = Extract(src, dst, binary->FDstHash);
      FLog.Debug("Binary \"%s\" extracted: %s", dst, logfacade::BoolText(extracted));
      result = extracted ? TInstallerResult::Success : TInstallerResult::ExtractFailed;
    }
  }
  FLog.Debug("Installer result: %d", static_cast<int>(result));
  FLog.Info("Updating file \"%s\": %s", destination, logfacade::ToResult(result == TInstallerResult::Success));
  return result;
}

bool TSetupFinalizer::FinalizeModule(const TModule& Module) {
  const auto* setup = dynamic_cast<const TSetupModule*>(&Module);
  if (!setup) return false;
  FLog.Debug("Finalizing setup module \"%s\"", Module.FName);
  const std::string tmpName = Substitute(setup->FTmpName);
  if (!IsSafeRelativeName(tmpName)) return false;
  const std::string installer = GetTempFilePath(tmpName);
  std::string command = installer, arguments = Substitute(setup->FArgs);
  if (FOnExecute) FOnExecute(this, command, arguments);
  // The file may have changed since it was unpacked: check it again right before it runs.
  std::error_code ec;
  const bool genuine = fs::is_regular_file(installer, ec) && GetFileHash(installer) == setup->FTmpHash;
  if (genuine) chmod(installer.c_str(), 0700);
  const bool started = genuine && RunProgram(command, arguments, false);
  FLog.Info("Starting setup \"%s\": %s", command, logfacade::ToResult(started));
  if (!started) fs::remove(installer, ec);
  return started;
}

std::unique_ptr<TInstaller> CreateInstaller(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables, TExecuteMode Mode) {
  if (!Module || Module->FKind.empty()) return nullptr;
  std::unique_ptr<TInstaller> installer;
  if (Module->FKind == SetupKind) installer = std::make_unique<TSetupInstaller>(TempFolder, EnvVariables);
  else if (Module->FKind == BinaryKind) installer = std::make_unique<TBinaryInstaller>(TempFolder, EnvVariables);
  else return nullptr;
  installer->FExecuteMode = Mode;
  return installer;
}

std::unique_ptr<TFinalizer> CreateFinalizer(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables) {
  if (!Module || Module->FKind != SetupKind) return nullptr;
  return std::make_unique<TSetupFinalizer>(TempFolder, EnvVariables);
}

}  // namespace velvorin::update
