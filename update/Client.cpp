/*
 * Runs one update session of the client. Initialize validates the configuration, installs a file
 * logger and checks disk space; HasUpdate, GetChangelog, GetUpdate and InstallUpdate each require
 * it, load the index and catalog on demand and select matching modules; Finalize completes pending
 * installs, deletes downloaded files per the retention policy and returns the client to its
 * uninitialized state. Index, catalog and installed versions stay cached in members until Reset,
 * so later calls reuse them. Server-supplied names pass IsSafeRelativeName and land under
 * TempFolder through FetchFile, which records each fetched file. The entry points catch
 * std::exception and report TKVRError::Fatal.
 */
#include "update/Client.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <filesystem>

#include "update/Changelog.h"
#include "update/Downloader.h"
#include "update/Paths.h"

namespace velvorin::update {

namespace fs = std::filesystem;

namespace {

// Names are indexed by the policy's integer value in the order None, KeepMetaData, KeepAll.
const char* PolicyName(TKVRRetentionPolicy Policy) {
  static const char* const names[] = {"None", "KeepMetaData", "KeepAll"};
  return names[static_cast<int>(Policy)];
}

std::string PairsText(const std::vector<TKVRStringPair>& Pairs) {
  std::string text;
  // Each pair adds " (key=value)" and the leading space is trimmed: pairs a=1 and b=2 give "(a=1)
  // (b=2)", no pairs give an empty string.
  for (const auto& [key, value] : Pairs) text += Format(" (%s=%s)", key, value);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

bool IsFolder(const std::string& Path) {
  std::error_code ec;
  // An empty path or any filesystem error counts as no folder.
  return !Path.empty() && fs::is_directory(Path, ec);
}

// Compares the first six characters without case; shorter URLs fail the match.
bool StartsWithFileScheme(const std::string& Url) { return AsciiLowerCase(Url.substr(0, 6)) == "file:/"; }

// Folds one installer's result into the running result of InstallUpdate.
void FoldInstallerResult(TKVRResultOrError<TKVRUpdateResult>& Running, TInstallerResult Result) {
  // A Fatal error is never replaced; any other error is overwritten by the next, so the last
  // failure wins.
  auto setError = [&](TKVRError Error) {
    if (Running.Error != TKVRError::Fatal) Running.Error = Error;
  };
  switch (Result) {
    case TInstallerResult::Failure: setError(TKVRError::ExecuteFailed); break;
    case TInstallerResult::Success:
      // Once set, SuccessFinalizePending outlasts later plain successes: pending then success
      // stays pending. Failures leave Result untouched.
      if (Running.Result != TKVRUpdateResult::SuccessFinalizePending) Running.Result = TKVRUpdateResult::Success;
      break;
    case TInstallerResult::SuccessFinalizePending: Running.Result = TKVRUpdateResult::SuccessFinalizePending; break;
    case TInstallerResult::DownloadFailed: setError(TKVRError::DownloadFailed); break;
    case TInstallerResult::MissingRights: setError(TKVRError::NoRights); break;
    case TInstallerResult::ExtractFailed: setError(TKVRError::ExtractFailed); break;
  }
}

}  // namespace

void SetDefaults(TKVRClient4DConfiguration& Configuration) {
  if (Configuration.HttpUserAgentString.empty()) Configuration.HttpUserAgentString = "KVR/Client";
  // Only the index file's name has a default; the server's address is always the caller's.
  if (Configuration.IndexFile.empty()) Configuration.IndexFile = "index.dat";
}

std::string Validate(const TKVRClient4DConfiguration& C) {
  TVersion version;
  // Checks run in this order and the first failing field's name is returned; an empty string means
  // all passed.
  if (C.UpdateUrl.empty()) return "UpdateUrl";
  if (C.IndexFile.empty()) return "IndexFile";
  if (C.UpdateChannel.empty()) return "UpdateChannel";
  if (C.CurrentVersion.empty() || !TryParseVersion(C.CurrentVersion, version)) return "CurrentVersion";
  if (C.TempFolder.empty() || !IsFolder(C.TempFolder)) return "TempFolder";
  // The log file's parent folder must already exist; a bare name such as log.txt has an empty
  // parent and fails.
  if (C.LogFile.empty() || !IsFolder(fs::path(C.LogFile).parent_path().string())) return "LogFile";
  return std::string();
}

std::string ConfigurationText(const TKVRClient4DConfiguration& C) {
  return Format(
      "UpdateUrl=\"%s\", IndexFile=\"%s\", UpdateChannel=\"%s\", CurrentVersion=\"%s\", TempFolder=\"%s\", "
      "EnvVariables=\"%s\", RetentionPolicy=\"%s\", ExecutionMode=\"%s\", LogFile=\"%s\", "
      "HttpUserAgentString=\"%s\", HttpHeader=\"%s\"",
      C.UpdateUrl, C.IndexFile, C.UpdateChannel, C.CurrentVersion, C.TempFolder, PairsText(C.EnvVariables),
      PolicyName(C.RetentionPolicy), C.ExecutionMode == TKVRExecutionMode::Elevated ? "Elevated" : "Regular",
      C.LogFile, C.HttpUserAgentString, PairsText(C.HttpHeader));
}

int64_t GetDiskFreeBytes(const std::string& Folder) {
  struct statvfs info {};
  if (statvfs(Folder.c_str(), &info) != 0) return -1;
  // Space open to unprivileged users: free blocks times fragment size, so 1000 blocks of 4096
  // bytes give 4096000; -1 above means statvfs failed.
  return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

void TCallback::SetHandler(const std::shared_ptr<IKVRCallback>& Handler) {
  // Both callbacks are cleared first, so a null handler leaves none set.
  FInstallCallback.reset();
  FExecuteCallback.reset();
  if (!Handler) return;
  FInstallCallback = Handler->QueryInstallCallback();
  FExecuteCallback = Handler->QueryExecuteCallback();
}

template <class TAction>
TAction* TCallback::Bind(TAction* Action) {
  if (!Action) return Action;
  // Callbacks are captured by value as they are now, so a later SetHandler does not change an
  // action already bound.
  auto install = FInstallCallback;
  if (auto* binary = dynamic_cast<TBinaryInstaller*>(Action))
    binary->FOnCopy = [install](void*, std::string& Src, std::string& Dst) {
      if (install) install->BinaryProgress(Src, Dst);
    };
  auto setup = [install](void*, std::string& Cmd, std::string& Args) {
    if (install) install->SetupProgress(Cmd, Args);
  };
  if (auto* installer = dynamic_cast<TSetupInstaller*>(Action)) installer->FOnExecute = setup;
  if (auto* finalizer = dynamic_cast<TSetupFinalizer*>(Action)) finalizer->FOnExecute = setup;
  auto execute = FExecuteCallback;
  Action->Executor().FOnCustomExecute = [execute](const std::string& File, const std::string& Args,
                                                  TExecuteMode Mode, bool Wait, bool& Handled) {
    // Without an execute callback the call reports itself unhandled and returns false.
    if (!execute) {
      Handled = false;
      return false;
    }
    return execute->Execute(File, Args,
                            Mode == TExecuteMode::Elevated ? TKVRExecutionMode::Elevated : TKVRExecutionMode::Regular,
                            Wait, Handled);
  };
  return Action;
}

TClient4D::TClient4D() : FCache(std::make_unique<TCache>()) { SetSilentLogger(); }

TClient4D::~TClient4D() {
  // Reset runs while FCache still exists, since it clears the cache too.
  Reset();
  FCache.reset();
  SetSilentLogger();
}

void TClient4D::SetSilentLogger() {
  logfacade::SetDefault();
  // FFileLogger only borrows the logger owned by the default; once the default is replaced the
  // pointer must be dropped.
  FFileLogger = nullptr;
}

void TClient4D::Reset() {
  // The current-version object and the finalize list point into the catalog, so they go before the
  // catalog itself.
  FCurrentVersion.reset();
  FModulesToFinalize.clear();  // the catalog owns the modules
  FCatalog.reset();
  FIndex.reset();
  FDownloadedFiles.Clear();
  FStatistics.Clear();
  if (FCache) FCache->Clear();
  FCallback.Clear();
}

TKVRResultOrError<bool> TClient4D::Initialize(const TKVRClient4DConfiguration& Configuration) {
  if (FInitialized) return {false, TKVRError::Unsupported};
  TKVRResultOrError<bool> result{false, TKVRError::NoError};
  try {
    FLog.Debug("Initialize");
    Reset();
    FConfiguration = Configuration;
    SetDefaults(FConfiguration);
    if (const std::string invalid = Validate(FConfiguration); !invalid.empty()) {
      // An invalid configuration yields false with NoError and installs no file logger, so logging
      // stays silent.
      FLog.Debug("Invalid configuration: %s", invalid);
    } else {
      auto fileLogger = std::make_unique<TFileLogger>(FConfiguration);
      // The raw pointer is taken before ownership moves to the default logger.
      FFileLogger = fileLogger.get();
      logfacade::SetDefault(std::move(fileLogger));
      FFileLogger->WriteHeader(FConfiguration);
      FLog.Info("Updater started");
      FLog.Debug("Configuration: %s", ConfigurationText(FConfiguration));
      FLog.Debug("Checking free disk space");
      // A failed statvfs returns -1 and so counts as too little space.
      if (GetDiskFreeBytes(FConfiguration.TempFolder) < MinimumFreeSpace) {
        FLog.Info("Failed to initialize because not enough disk space available");
        result = {false, TKVRError::DiskFull};
      } else {
        FInitialized = true;
        result = {true, TKVRError::NoError};
      }
    }
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {false, TKVRError::Fatal};
  }
  FLog.Info("System requirements: %s", result.Result ? "OK" : "Failure");
  return result;
}

TIndex* TClient4D::GetIndexFile() {
  // Only a successful load is cached; after a failed fetch or parse the next call tries again.
  if (!FIndex) {
    const std::string local = JoinInside(FConfiguration.TempFolder, FConfiguration.IndexFile);
    if (FetchFile(JoinUrl(FConfiguration.UpdateUrl, FConfiguration.IndexFile), local, TFileKind::MetaData)) {
      try {
        FIndex = LoadIndexFile(local);
      } catch (const std::exception& e) {
        FLog.Exception(e.what());
      }
    }
  }
  return FIndex.get();
}

TCatalog* TClient4D::GetCatalogFile() {
  if (FCatalog) return FCatalog.get();
  TIndex* index = GetIndexFile();
  if (!index) return nullptr;
  // The first channel whose name matches UpdateChannel, ignoring case, decides the catalog file.
  auto channels = index->Query().Where(
      [&](const TChannel& C) { return SameAsciiText(C.FName, FConfiguration.UpdateChannel); });
  if (channels.Empty()) return nullptr;
  const std::string catalog = channels.First()->FCatalog;
  // The catalog name comes from the server, so it is checked before being joined into a local path
  // or URL.
  if (!IsSafeRelativeName(catalog)) {
    FLog.Info("Refused catalog name from the server: %s", catalog);
    return nullptr;
  }
  const std::string local = JoinInside(FConfiguration.TempFolder, catalog);
  if (FetchFile(JoinUrl(FConfiguration.UpdateUrl, catalog), local, TFileKind::MetaData)) {
    try {
      FCatalog = LoadCatalogFile(local);
    } catch (const std::exception& e) {
      FLog.Exception(e.what());
    }
  }
  return FCatalog.get();
}

TCurrentVersion* TClient4D::GetCurrentVersion() {
  if (!FCurrentVersion) {
    try {
      // Built with the catalog as it is now; callers reach this only after GetCatalogFile
      // succeeded, so FCatalog is set.
      FCurrentVersion = std::make_unique<TCurrentVersion>(FCatalog.get(), FConfiguration);
    } catch (const std::exception& e) {
      FLog.Exception(e.what());
    }
  }
  return FCurrentVersion.get();
}

bool TClient4D::HasModuleUpdate(const std::string& Name, const TModule& Module) {
  // The name test runs first, so modules of other names never build a checker or hash a file.
  if (!SameAsciiText(Module.FName, Name)) return false;
  bool hasUpdate = false;
  if (auto checker = CreateChecker(&Module, FConfiguration.EnvVariables)) {
    TCurrentVersion* current = GetCurrentVersion();
    hasUpdate = checker->IsNewModule(Module, current ? current->GetVersion(&Module) : std::string());
  }
  FLog.Debug("Module %s (%s) has update for %s: %s", Module.FName, Module.FVersion, Name,
             logfacade::BoolText(hasUpdate));
  return hasUpdate;
}

std::vector<TModule*> TClient4D::SelectModules(const std::string& Name) {
  // Requires FCatalog to be loaded; matches keep catalog order.
  return FCatalog->Query().Where([&](const TModule& M) { return HasModuleUpdate(Name, M); }).ToArray();
}

std::vector<TModule*> TClient4D::SelectNewestFirst(const std::string& Name) {
  std::vector<TModule*> modules = SelectModules(Name);
  // A comes before B when CompareVersions is negative; a pair where either version fails to parse
  // is treated as equal.
  std::stable_sort(modules.begin(), modules.end(), [](const TModule* A, const TModule* B) {
    TVersion va, vb;
    if (!TryParseVersion(A->FVersion, va) || !TryParseVersion(B->FVersion, vb)) return false;
    return CompareVersions(va, vb) < 0;
  });
  return modules;
}

std::vector<TModule*> TClient4D::SelectFiltered(const std::string& Name) {
  std::vector<TModule*> modules = SelectModules(Name);
  // Filters run in order of each kind's first appearance, each removing and re-appending only its
  // own kind.
  for (auto& filter : CreateFilters(modules)) filter->Apply(modules);
  return modules;
}

uint64_t TClient4D::GetRequiredSpace(const std::vector<TModule*>& Modules) const {
  uint64_t required = 0;
  for (const TModule* m : Modules) required += static_cast<uint32_t>(m->FSize + m->FSrcSize);
  return required;
}

TKVRResultOrError<bool> TClient4D::HasUpdate(const std::string& Name) {
  if (!FInitialized) return {false, TKVRError::Unsupported};
  TKVRResultOrError<bool> result{false, TKVRError::NoError};
  std::string newest;
  try {
    FLog.Info("Checking for new update...");
    // A missing index, channel or catalog all report DownloadFailed.
    if (!GetCatalogFile()) return {false, TKVRError::DownloadFailed};
    const auto modules = SelectNewestFirst(Name);
    result.Result = !modules.empty();
    // The logged version is that of the first module in the sorted list.
    if (result.Result) newest = ": " + modules.front()->FVersion;
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {false, TKVRError::Fatal};
  }
  FLog.Info("%s update available for \"%s\"%s", result.Result ? "New" : "No", Name, newest);
  return result;
}

TKVRResultOrError<std::string> TClient4D::GetChangelog(const std::string& Name) {
  if (!FInitialized) return {std::string(), TKVRError::Unsupported};
  TKVRResultOrError<std::string> result{std::string(), TKVRError::NoError};
  try {
    FLog.Debug("Getting changelog...");
    if (!GetCatalogFile()) return {std::string(), TKVRError::DownloadFailed};
    const auto modules = SelectNewestFirst(Name);
    // No module with an update means Unsupported, not an empty changelog.
    if (modules.empty()) return {std::string(), TKVRError::Unsupported};
    // Changelog files are fetched into TempFolder under their own names, where TChangelog::Create
    // then reads them; any failed fetch aborts the whole changelog.
    for (const TModule* module : modules)
      if (!module->FChangelogName.empty() && !FetchServerFile(module->FChangelogName, TFileKind::MetaData))
        return {std::string(), TKVRError::DownloadFailed};
    result.Result = TChangelog::Create(modules, FConfiguration.TempFolder);
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {std::string(), TKVRError::Fatal};
  }
  FLog.Debug("Changelog: \"%s\"", result.Result);
  return result;
}

TKVRResultOrError<bool> TClient4D::GetUpdate(const std::string& Name) {
  if (!FInitialized) return {false, TKVRError::Unsupported};
  TKVRResultOrError<bool> result{false, TKVRError::NoError};
  try {
    FLog.Info("Downloading update...");
    if (!GetCatalogFile()) return {false, TKVRError::DownloadFailed};
    const auto modules = SelectFiltered(Name);
    const uint64_t required = GetRequiredSpace(modules);
    const int64_t free = GetDiskFreeBytes(FConfiguration.TempFolder);
    // The temp folder must hold the modules plus MinimumFreeSpace; a failed free-space query also
    // counts as full.
    if (free < 0 || static_cast<uint64_t>(free) < required + MinimumFreeSpace) {
      FLog.Debug("Not enough disk space available (required %llu)", static_cast<unsigned long long>(required));
      return {false, TKVRError::DiskFull};
    }
    // Each download is capped at the entry's FSrcSize, raised to 1 so a zero size does not fall
    // back to the MaxMetaDataSize default in FetchFile.
    for (const TModule* module : modules)
      if (!FetchServerFile(module->FSrcName, TFileKind::Data, std::max<uint64_t>(module->FSrcSize, 1)))
        return {false, TKVRError::DownloadFailed};
    result = {true, TKVRError::NoError};
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {false, TKVRError::Fatal};
  }
  FLog.Info("%s for \"%s\"", result.Result ? "Update successfully downloaded" : "Failed to download update", Name);
  return result;
}

TKVRResultOrError<TKVRUpdateResult> TClient4D::InstallUpdate(const std::string& Name) {
  if (!FInitialized) return {TKVRUpdateResult::NothingToDo, TKVRError::Unsupported};
  TKVRResultOrError<TKVRUpdateResult> result{TKVRUpdateResult::NothingToDo, TKVRError::NoError};
  try {
    FLog.Info("Installing update...");
    if (!GetCatalogFile()) return {TKVRUpdateResult::NothingToDo, TKVRError::DownloadFailed};
    const TExecuteMode mode = FConfiguration.ExecutionMode == TKVRExecutionMode::Elevated ? TExecuteMode::Elevated
                                                                                          : TExecuteMode::Regular;
    for (TModule* module : SelectFiltered(Name)) {
      auto installer = CreateInstaller(module, FConfiguration.TempFolder, FConfiguration.EnvVariables, mode);
      // Modules for which CreateInstaller gives none are skipped.
      if (!installer) continue;
      FCallback.Bind(installer.get());
      const TInstallerResult installed = installer->InstallModule(*module);
      FoldInstallerResult(result, installed);
      // Pending modules are kept for Finalize; the pointers stay valid while the catalog is
      // loaded, which lasts until Reset.
      if (installed == TInstallerResult::SuccessFinalizePending) FModulesToFinalize.push_back(module);
    }
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {TKVRUpdateResult::NothingToDo, TKVRError::Fatal};
  }
  // Success is judged by Error alone, so NothingToDo with NoError still logs as installed.
  FLog.Info("%s for \"%s\"",
            result.Error == TKVRError::NoError ? "Update successfully installed" : "Failed to install update", Name);
  return result;
}

TKVRResultOrError<bool> TClient4D::Finalize() {
  if (!FInitialized) return {false, TKVRError::Unsupported};
  TKVRResultOrError<bool> result{true, TKVRError::NoError};
  try {
    FLog.Debug("Finalizing %d modules", static_cast<int>(FModulesToFinalize.size()));
    if (!FModulesToFinalize.empty()) {
      FLog.Info("Finalizing updates...");
      for (const TModule* module : FModulesToFinalize) {
        auto finalizer = CreateFinalizer(module, FConfiguration.TempFolder, FConfiguration.EnvVariables);
        if (!finalizer) continue;
        FCallback.Bind(finalizer.get());
        // A failing finalizer makes the result false but the rest still run.
        if (!finalizer->FinalizeModule(*module)) result.Result = false;
      }
      FLog.Info("%s", result.Result ? "Updates successfully finalized" : "Failed to finalize updates");
    }
    // Downloaded files are deleted by the retention policy even when no module needed finalizing.
    FDownloadedFiles.Delete(FConfiguration.RetentionPolicy);
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    result = {false, TKVRError::Fatal};
  }
  FLog.Info("Updater stopped");
  // The footer is written only while the file logger is still the default one.
  if (FFileLogger && &logfacade::Default() == FFileLogger) FFileLogger->WriteFooter(FStatistics);
  SetSilentLogger();
  Reset();
  // After Reset the client is uninitialized and Initialize can run again.
  FInitialized = false;
  return result;
}

TKVRResultOrError<bool> TClient4D::SetCallback(std::shared_ptr<IKVRCallback> Handler) {
  try {
    FCallback.SetHandler(Handler);
    return {true, TKVRError::NoError};
  } catch (const std::exception& e) {
    FLog.Exception(e.what());
    return {false, TKVRError::Fatal};
  }
}

bool TClient4D::FetchServerFile(const std::string& Name, TFileKind Kind, uint64_t MaxSize) {
  // The local copy keeps the same relative name under TempFolder.
  if (!IsSafeRelativeName(Name)) {
    FLog.Info("Refused file name from the server: %s", Name);
    return false;
  }
  return FetchFile(JoinUrl(FConfiguration.UpdateUrl, Name), JoinInside(FConfiguration.TempFolder, Name), Kind,
                   MaxSize);
}

bool TClient4D::FetchFile(const std::string& Url, const std::string& LocalName, TFileKind Kind, uint64_t MaxSize) {
  bool fetched;
  if (StartsWithFileScheme(Url)) {
    // File URLs are refused unless the AllowFilePathAsUrl option is set.
    if (!FConfiguration.HttpOptions.Contains(TKVRHttpOption::AllowFilePathAsUrl)) return false;
    std::string source = Url.substr(5);
    source.erase(0, source.find_first_not_of('/'));
    source = "/" + source;  // an absolute path on this platform
    // A missing source throws rather than returning false, so the public call reports Fatal.
    if (!fs::is_regular_file(source)) throw std::runtime_error("File not found: " + source);
    fs::copy_file(source, LocalName, fs::copy_options::overwrite_existing);
    fetched = fs::exists(source) && fs::exists(LocalName);
    FLog.Info("Copying file \"%s\": %s", source, logfacade::ToResult(fetched));
  } else {
    TDownloader downloader(FConfiguration.HttpUserAgentString,
                           FConfiguration.HttpOptions.Contains(TKVRHttpOption::FollowRedirect));
    // Parent folders are created so names with subfolders can be saved under TempFolder.
    fs::create_directories(fs::path(LocalName).parent_path());
    // A MaxSize of 0 means the metadata limit.
    fetched = downloader.GetFile(Url, LocalName, FConfiguration.HttpHeader, MaxSize ? MaxSize : MaxMetaDataSize);
  }
  if (fetched) {
    // Only fetched files are recorded, for the statistics footer and for deletion by the retention
    // policy in Finalize.
    FDownloadedFiles.Add(LocalName, Kind);
    FStatistics.IncFile(LocalName);
  }
  return fetched;
}

}  // namespace velvorin::update
