#pragma once
// The one interface between the program and Update.so. Both sides are built from
// this header with the same compiler and standard library, so strings, vectors and
// shared pointers cross the boundary as they are; texts are UTF-8.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velvorin::update {

enum class TKVRLogLevel : uint8_t { Default, Debug };
enum class TKVRRetentionPolicy : uint8_t { None, KeepMetaData, KeepAll };
enum class TKVRExecutionMode : uint8_t { Regular, Elevated };
enum class TKVRHttpOption : uint8_t { FollowRedirect, AllowFilePathAsUrl };
enum class TKVRError : uint8_t {
  NoError,
  Fatal,
  DownloadFailed,
  NoRights,
  ExtractFailed,
  Unsupported,
  DiskFull,
  ExecuteFailed
};
enum class TKVRUpdateResult : uint8_t { Success, NothingToDo, SuccessFinalizePending, Cancelled };

// A set of TKVRHttpOption in one byte: bit n for the option of ordinal n.
struct TKVRHttpOptions {
  uint8_t Bits = 0;
  bool Contains(TKVRHttpOption Option) const { return (Bits >> static_cast<int>(Option)) & 1; }
  TKVRHttpOptions& Include(TKVRHttpOption Option) {
    Bits = static_cast<uint8_t>(Bits | (1u << static_cast<int>(Option)));
    return *this;
  }
};

template <class T>
struct TKVRResultOrError {
  T Result{};
  TKVRError Error = TKVRError::NoError;
};

using TKVRStringPair = std::pair<std::string, std::string>;

struct TKVRClient4DConfiguration {
  std::string UpdateUrl;
  std::string IndexFile;
  std::string UpdateChannel;
  std::string CurrentVersion;
  std::string TempFolder;
  std::vector<TKVRStringPair> EnvVariables;
  TKVRRetentionPolicy RetentionPolicy = TKVRRetentionPolicy::None;
  TKVRExecutionMode ExecutionMode = TKVRExecutionMode::Regular;
  TKVRLogLevel LogLevel = TKVRLogLevel::Default;
  std::string LogFile;
  TKVRHttpOptions HttpOptions;
  std::string HttpUserAgentString;
  std::vector<TKVRStringPair> HttpHeader;
};

class IKVRInstallCallback {
 public:
  virtual ~IKVRInstallCallback() = default;
  virtual void BinaryProgress(std::string& Src, std::string& Dst) = 0;
  virtual void SetupProgress(std::string& Cmd, std::string& Args) = 0;
};

class IKVRExecuteCallback {
 public:
  virtual ~IKVRExecuteCallback() = default;
  virtual bool Execute(const std::string& FileName, const std::string& Args,
                       TKVRExecutionMode Mode, bool Wait, bool& Handled) = 0;
};

// The handler given to SetCallback; the library asks it for the two interfaces above
// and keeps whichever it supports.
class IKVRCallback {
 public:
  virtual ~IKVRCallback() = default;
  virtual std::shared_ptr<IKVRInstallCallback> QueryInstallCallback() { return nullptr; }
  virtual std::shared_ptr<IKVRExecuteCallback> QueryExecuteCallback() { return nullptr; }
};

class IKVRClient4D {
 public:
  virtual ~IKVRClient4D() = default;
  virtual std::string GetVersion() = 0;
  virtual TKVRResultOrError<bool> Initialize(const TKVRClient4DConfiguration& Configuration) = 0;
  virtual TKVRResultOrError<bool> HasUpdate(const std::string& Name) = 0;
  virtual TKVRResultOrError<std::string> GetChangelog(const std::string& Name) = 0;
  virtual TKVRResultOrError<bool> GetUpdate(const std::string& Name) = 0;
  virtual TKVRResultOrError<TKVRUpdateResult> InstallUpdate(const std::string& Name) = 0;
  virtual TKVRResultOrError<bool> Finalize() = 0;
  virtual TKVRResultOrError<bool> SetCallback(std::shared_ptr<IKVRCallback> Handler) = 0;
};

using IKVRClient4DRef = std::shared_ptr<IKVRClient4D>;

// The library's export: stores a new client in *Client (releasing what it held) and
// returns Client.
using TCreateClientFunc = IKVRClient4DRef* (*)(IKVRClient4DRef* Client);
inline constexpr const char* CreateClientExportName = "CreateClient";

}  // namespace velvorin::update
