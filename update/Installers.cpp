/*
 * Installs downloaded modules and starts setup programs. CreateInstaller picks a setup or binary
 * installer by the module's kind, and both first check the packed source in the temporary folder
 * by safe name, SHA-256 and packed format. A binary installer unpacks into a temporary file beside
 * the destination, checks its hash and renames it over the destination. A setup installer only
 * unpacks the program and answers SuccessFinalizePending. A TSetupFinalizer later copies the
 * program into a private folder, checks it again through an open descriptor and starts it
 * detached. TExecutor lets a custom handler take over before the default posix_spawn or fork and
 * fexecve start.
 */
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

// The process environment, passed unchanged to every started program.
extern char** environ;

namespace velvorin::update {

namespace fs = std::filesystem;

const char* InstallerResultName(TInstallerResult Result) {
  static const char* const names[] = {"Failure", "Success", "SuccessFinalizePending",
                                      "DownloadFailed", "MissingRights", "ExtractFailed"};
  // Indexed by the enumerator's value, so the names must stay in the enumeration's order.
  return names[static_cast<int>(Result)];
}

const char* ExecuteModeName(TExecuteMode Mode) { return Mode == TExecuteMode::Elevated ? "Elevated" : "Regular"; }

bool TExecutor::CanExecute(const std::string& FileName) {
  std::error_code ec;
  // Only checks that a regular file exists; permission bits are not examined.
  const bool exists = fs::is_regular_file(FileName, ec);
  FLog.Debug("Can execute \"%s\": %s", FileName, logfacade::BoolText(exists));
  return exists;
}

bool TExecutor::Execute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait,
                        int Descriptor) {
  if (FOnCustomExecute) {
    FLog.Debug("Using custom execution for %s", ExecuteModeName(Mode));
    bool handled = false;
    const bool result = FOnCustomExecute(FileName, Args, Mode, Wait, handled);
    // The handler's result counts only when it sets handled. Otherwise default execution runs as
    // if there were no handler.
    if (handled) return result;
  }
  FLog.Debug("Using default execution for %s", ExecuteModeName(Mode));
  return DoExecute(FileName, Args, Mode, Wait, Descriptor);
}

std::vector<std::string> SplitArguments(const std::string& Args) {
  std::vector<std::string> result;
  std::string current;
  bool inQuotes = false, started = false;
  for (size_t i = 0; i < Args.size(); ++i) {
    const char c = Args[i];
    // A backslash before a quote gives a literal quote, a bare quote toggles quoting and is
    // dropped, and a blank outside quotes ends an argument. Example: a "b c" \"d gives a, b c and
    // "d.
    if (c == '\\' && i + 1 < Args.size() && Args[i + 1] == '"') {
      current += '"';
      started = true;
      ++i;
    } else if (c == '"') {
      inQuotes = !inQuotes;
      // Marking started on a quote makes "" produce an empty argument.
      started = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      // Runs of blanks produce no empty arguments.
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

namespace {

// fork + fexecve of the verified descriptor; a close-on-exec pipe carries the child's
// errno back when the start fails, so a failed start is not reported as success.
pid_t StartDescriptor(int Descriptor, std::vector<char*>& Argv) {
  int report[2];
  // Close-on-exec on both ends means a successful exec closes the child's write end, so the
  // parent's read sees end of file.
  if (pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    setsid();  // a session of its own, so the setup program outlives the program it updates
    fexecve(Descriptor, Argv.data(), environ);
    const int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  // The parent must close its own write end, or its read would never see end of file.
  close(report[1]);
  int childError = 0;
  ssize_t got = -1;
  if (pid > 0)
    do got = read(report[0], &childError, sizeof childError);
    while (got < 0 && errno == EINTR);
  close(report[0]);
  // A reported errno means the start failed: the child is reaped so no zombie remains, and -1 is
  // returned. A failed fork returns its -1 unchanged.
  if (pid > 0 && got > 0) {
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    return -1;
  }
  return pid;
}

pid_t StartFile(const std::string& FileName, std::vector<char*>& Argv) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // POSIX_SPAWN_SETSID gives the child its own session, as setsid does on the descriptor path.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, FileName.c_str(), nullptr, &attributes, Argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return failed ? -1 : pid;
}

}  // namespace

bool TProcessExecutor::DoExecute(const std::string& FileName, const std::string& Args, TExecuteMode Mode, bool Wait,
                                 int Descriptor) {
  std::vector<std::string> arguments = SplitArguments(Args);
  // argv[0] is FileName, followed by the split arguments. argv points into arguments, so that
  // vector must outlive the start.
  arguments.insert(arguments.begin(), FileName);
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // A descriptor of 0 or more runs exactly that open file; otherwise the start goes by path.
  const pid_t pid = Descriptor >= 0 ? StartDescriptor(Descriptor, argv) : StartFile(FileName, argv);
  int exitCode = -1;
  // Without Wait the child is not reaped here, and the logged exit code stays -1.
  if (pid > 0 && Wait) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) exitCode = WEXITSTATUS(status);
  }
  FLog.Debug("Command: %s %s: %d", FileName, Args, exitCode);
  // Success means the program started; its exit code does not affect the result.
  return pid > 0;
}

TInstallAction::TInstallAction(std::string TempFolder, std::vector<TKVRStringPair> EnvVariables)
    : TAction(std::move(EnvVariables)), FTempFolder(std::move(TempFolder)),
      FExecutor(std::make_unique<TProcessExecutor>()) {}

std::string TInstallAction::GetTempFilePath(const std::string& Name) const { return JoinInside(FTempFolder, Name); }

bool TInstallAction::RunProgram(const std::string& FileName, const std::string& Args, bool Wait, int Descriptor) {
  // The existence check runs before any custom handler, so a handler only sees programs whose file
  // exists.
  if (!FExecutor->CanExecute(FileName)) return false;
  FLog.Debug("Executing \"%s\" with args \"%s\" (Wait: %s)", FileName, Args, logfacade::BoolText(Wait));
  const bool executed = FExecutor->Execute(FileName, Args, FExecuteMode, Wait, Descriptor);
  FLog.Debug("Executed: %s", logfacade::BoolText(executed));
  return executed;
}

bool TInstallAction::IsValidSource(const TModule& Module, std::string& SourcePath) const {
  // The name is checked before any path is built. && then skips hashing for a missing file and
  // skips the format check on a hash mismatch.
  if (!IsSafeRelativeName(Module.FSrcName)) return false;
  SourcePath = GetTempFilePath(Module.FSrcName);
  std::error_code ec;
  return fs::is_regular_file(SourcePath, ec) && GetFileHash(SourcePath) == Module.FSrcHash &&
         IsPackedFile(SourcePath);
}

// Result is returned unchanged; the Info line reports success only for Success.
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
  // An invalid source counts as DownloadFailed.
  if (!valid) return Report(TInstallerResult::DownloadFailed, tmpName);
  if (!IsSafeRelativeName(tmpName)) return Report(TInstallerResult::ExtractFailed, tmpName);
  const std::string installer = GetTempFilePath(tmpName);
  // The unpacked program must match FTmpHash as well as unpack without error.
  const bool extracted = UnpackFile(source, installer, Module.FSize) && GetFileHash(installer) == setup->FTmpHash;
  FLog.Debug("Installer \"%s\" extracted: %s", installer, logfacade::BoolText(extracted));
  if (!extracted) return Report(TInstallerResult::ExtractFailed, installer);
  FLog.Debug("Installer result: %s", "SuccessFinalizePending");
  Report(TInstallerResult::Success, installer);
  // Success is logged, but the caller gets SuccessFinalizePending because the program still has to
  // be started by a finalizer.
  return TInstallerResult::SuccessFinalizePending;
}

bool TBinaryInstaller::IsAllowedDestination(const std::string& Path) const {
  return update::IsAllowedDestination(Path, FEnvVariables);
}

bool TBinaryInstaller::IsInstallable(const std::string& Path) const {
  if (!IsAllowedDestination(Path)) return false;
  std::error_code ec;
  // An existing file is opened for writing without O_TRUNC, which proves the right to write and
  // leaves its content untouched.
  if (fs::exists(Path, ec)) {
    const int fd = open(Path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  // For a new file, O_EXCL creates a probe file, which is removed again so the check leaves
  // nothing behind.
  const int fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  close(fd);
  fs::remove(Path, ec);
  return true;
}

bool TBinaryInstaller::Extract(const std::string& Source, const std::string& Destination, const std::string& Hash,
                               uint64_t Size) {
  if (!IsAllowedDestination(Destination)) return false;
  // The temporary sits beside the destination so the final rename stays within one file system.
  // mkstemp replaces the X characters with unique ones and creates the file.
  std::string temporary = Destination + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  close(fd);
  std::error_code ec;
  bool ok = false;
  try {
    ok = UnpackFile(Source, temporary, Size) && GetFileHash(temporary) == Hash;
  } catch (...) {
    fs::remove(temporary, ec);
    throw;
  }
  if (ok) {
    // Keep the old file's permissions, make the bytes durable, then swap in one step.
    struct stat old {};
    // The old file's mode bits, including set-id bits, carry over. A new destination keeps the
    // mode mkstemp gave it.
    if (stat(Destination.c_str(), &old) == 0) chmod(temporary.c_str(), old.st_mode & 07777);
    const int sync = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    // The new bytes are flushed to disk before the rename makes them visible.
    ok = sync >= 0 && fsync(sync) == 0;
    if (sync >= 0) close(sync);
    // rename replaces the destination in one step. If it fails, the old file stays and the
    // temporary is removed below.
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
      // FOnCopy may rewrite both paths. Extract then checks the rewritten destination against the
      // allowed destinations again.
      if (FOnCopy) FOnCopy(this, src, dst);
      const bool extracted = Extract(src, dst, binary->FDstHash, Module.FSize);
      FLog.Debug("Binary \"%s\" extracted: %s", dst, logfacade::BoolText(extracted));
      result = extracted ? TInstallerResult::Success : TInstallerResult::ExtractFailed;
    }
  }
  FLog.Debug("Installer result: %d", static_cast<int>(result));
  FLog.Info("Updating file \"%s\": %s", destination, logfacade::ToResult(result == TInstallerResult::Success));
  return result;
}

namespace {

// The setup program copied into a new folder only this user can enter (mkdtemp makes
// it 0700), opened for the start and checked through that same descriptor: the bytes
// that run are the bytes that were checked. Descriptor -1 when anything fails.
struct TVerifiedProgram {
  std::string FileName;
  int Descriptor = -1;
  ~TVerifiedProgram() {
    if (Descriptor >= 0) close(Descriptor);
  }
};

// Copies until end of file, retrying interrupted calls and finishing short writes. It returns
// false on any read or write error.
bool CopyDescriptor(int From, int To) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(From, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = write(To, buffer + done, static_cast<size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      // A write that puts nothing counts as failure instead of looping forever.
      if (put <= 0) return false;
      done += put;
    }
  }
}

void VerifyIntoPrivateFolder(const std::string& Source, const std::string& TempFolder, const std::string& Hash,
                             TVerifiedProgram& Program) {
  // O_NOFOLLOW refuses a symbolic link as the last path component. fstat on the opened descriptor
  // checks that this very file is regular.
  const int source = open(Source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (source < 0) return;
  struct stat info {};
  std::string folder = (fs::path(TempFolder) / "setup-XXXXXX").string();
  const bool regular = fstat(source, &info) == 0 && S_ISREG(info.st_mode);
  if (!regular || !mkdtemp(folder.data())) {
    close(source);
    return;
  }
  Program.FileName = (fs::path(folder) / fs::path(Source).filename()).string();
  // O_EXCL with O_NOFOLLOW only creates a fresh file. Mode 0700 lets the owner run it.
  const int copy = open(Program.FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
  // The copy counts only if every byte is written and both fsync and close succeed.
  bool copied = copy >= 0 && CopyDescriptor(source, copy) && fsync(copy) == 0;
  close(source);
  if (copy >= 0) copied = close(copy) == 0 && copied;
  // Read-only (a file open for writing cannot run) and not close-on-exec (a script's
  // interpreter reads the program through /dev/fd).
  const int program = copied ? open(Program.FileName.c_str(), O_RDONLY | O_NOFOLLOW) : -1;
  // The hash is taken from the descriptor that will be run. On a mismatch the whole private folder
  // is removed and Descriptor stays -1.
  if (program < 0 || GetDescriptorHash(program) != Hash) {
    if (program >= 0) close(program);
    std::error_code ec;
    fs::remove_all(folder, ec);
    return;
  }
  Program.Descriptor = program;
}

}  // namespace

bool TSetupFinalizer::FinalizeModule(const TModule& Module) {
  const auto* setup = dynamic_cast<const TSetupModule*>(&Module);
  if (!setup) return false;
  FLog.Debug("Finalizing setup module \"%s\"", Module.FName);
  const std::string tmpName = Substitute(setup->FTmpName);
  // The same name check as at install time.
  if (!IsSafeRelativeName(tmpName)) return false;
  const std::string installer = GetTempFilePath(tmpName);
  // The file may have changed since it was unpacked: it is checked again on the copy
  // that runs.
  TVerifiedProgram program;
  VerifyIntoPrivateFolder(installer, FTempFolder, setup->FTmpHash, program);
  const bool genuine = program.Descriptor >= 0;
  std::error_code ec;
  // The unpacked file in the temporary folder is removed whether or not verification passed; only
  // the private copy remains.
  fs::remove(installer, ec);
  // Without a verified copy the command names the original path only for the callback and the log.
  // Nothing is started, because genuine is false.
  std::string command = genuine ? program.FileName : installer, arguments = Substitute(setup->FArgs);
  if (FOnExecute) FOnExecute(this, command, arguments);
  // A callback that names another program gets the file-name start, as it asked.
  const int descriptor = command == program.FileName ? program.Descriptor : -1;
  // Wait is false, so the setup runs detached and this returns as soon as it has started.
  const bool started = genuine && RunProgram(command, arguments, false, descriptor);
  FLog.Info("Starting setup \"%s\": %s", command, logfacade::ToResult(started));
  // A failed start removes the private folder. After a successful start the folder is left for the
  // running program.
  if (!started && genuine) fs::remove_all(fs::path(program.FileName).parent_path(), ec);
  return started;
}

std::unique_ptr<TInstaller> CreateInstaller(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables, TExecuteMode Mode) {
  // A null module, an empty kind or an unknown kind gives no installer.
  if (!Module || Module->FKind.empty()) return nullptr;
  std::unique_ptr<TInstaller> installer;
  if (Module->FKind == SetupKind) installer = std::make_unique<TSetupInstaller>(TempFolder, EnvVariables);
  else if (Module->FKind == BinaryKind) installer = std::make_unique<TBinaryInstaller>(TempFolder, EnvVariables);
  else return nullptr;
  // Only installers receive the execution mode here; CreateFinalizer sets none.
  installer->FExecuteMode = Mode;
  return installer;
}

std::unique_ptr<TFinalizer> CreateFinalizer(const TModule* Module, const std::string& TempFolder,
                                            const std::vector<TKVRStringPair>& EnvVariables) {
  // Only setup modules get a finalizer. Binary modules are complete after InstallModule.
  if (!Module || Module->FKind != SetupKind) return nullptr;
  return std::make_unique<TSetupFinalizer>(TempFolder, EnvVariables);
}

}  // namespace velvorin::update
