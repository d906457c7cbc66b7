#pragma once
// The update client: one cycle of Initialize, module operations and Finalize, each
// call synchronous on the caller's thread. No failure crosses the library boundary:
// each is returned as a result with the error Fatal.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "update/Catalog.h"
#include "update/Checkers.h"
#include "update/Digests.h"
#include "update/DownloadedFiles.h"
#include "update/Installers.h"
#include "update/Log.h"
#include "update/api/Client.h"

namespace velvorin::update {

inline constexpr const char* ClientVersion = "251010-6.0.0.138";
inline constexpr int64_t MinimumFreeSpace = 5242880;

// Defaults and the field-by-field check of a configuration.
void SetDefaults(TKVRClient4DConfiguration& Configuration);
// Empty when valid, else the name of the first field that fails.
std::string Validate(const TKVRClient4DConfiguration& Configuration);
std::string ConfigurationText(const TKVRClient4DConfiguration& Configuration);
// Bytes available to this user on the folder's volume; -1 when unknown.
int64_t GetDiskFreeBytes(const std::string& Folder);

class TCallback {
 public:
  void SetHandler(const std::shared_ptr<IKVRCallback>& Handler);
  void Clear() { SetHandler(nullptr); }
  template <class TAction>
  TAction* Bind(TAction* Action);

 private:
  std::shared_ptr<IKVRInstallCallback> FInstallCallback;
  std::shared_ptr<IKVRExecuteCallback> FExecuteCallback;
};

class TClient4D : public IKVRClient4D {
 public:
  TClient4D();
  ~TClient4D() override;

  std::string GetVersion() override { return ClientVersion; }
  TKVRResultOrError<bool> Initialize(const TKVRClient4DConfiguration& Configuration) override;
  TKVRResultOrError<bool> HasUpdate(const std::string& Name) override;
  TKVRResultOrError<std::string> GetChangelog(const std::string& Name) override;
  TKVRResultOrError<bool> GetUpdate(const std::string& Name) override;
  TKVRResultOrError<TKVRUpdateResult> InstallUpdate(const std::string& Name) override;
  TKVRResultOrError<bool> Finalize() override;
  TKVRResultOrError<bool> SetCallback(std::shared_ptr<IKVRCallback> Handler) override;

  // Fetches a server-relative name into the temporary folder; MaxSize 0 is the
  // document cap for metadata.
  bool FetchServerFile(const std::string& Name, TFileKind Kind, uint64_t MaxSize = 0);
  bool FetchFile(const std::string& Url, const std::string& LocalName, TFileKind Kind, uint64_t MaxSize = 0);

 private:
  TLogger<TClient4D> FLog;
  bool FInitialized = false;
  std::unique_ptr<TIndex> FIndex;
  std::unique_ptr<TCatalog> FCatalog;
  TDownloadedFiles FDownloadedFiles;
  std::vector<TModule*> FModulesToFinalize;
  TStatistics FStatistics;
  std::unique_ptr<TCache> FCache;
  std::unique_ptr<TCurrentVersion> FCurrentVersion;
  TCallback FCallback;
  TKVRClient4DConfiguration FConfiguration;
  TFileLogger* FFileLogger = nullptr;  // the default logger while a cycle's log is open

  void Reset();
  TIndex* GetIndexFile();
  TCatalog* GetCatalogFile();
  TCurrentVersion* GetCurrentVersion();
  bool HasModuleUpdate(const std::string& Name, const TModule& Module);
  std::vector<TModule*> SelectModules(const std::string& Name);
  std::vector<TModule*> SelectNewestFirst(const std::string& Name);
  std::vector<TModule*> SelectFiltered(const std::string& Name);
  uint64_t GetRequiredSpace(const std::vector<TModule*>& Modules) const;
  void SetSilentLogger();
};

}  // namespace velvorin::update
