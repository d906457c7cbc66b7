#pragma once
// One check or one installation through a bound update library: brings the welcome
// messages up to date silently, then checks, confirms, downloads and installs the
// program's own module.
#include <functional>
#include <memory>
#include <string>

#include "services/update/KVRLibrary.h"

namespace velvorin {

enum class TProgressStep { Checking, Downloading, Installing };

using TConfirmationFunc = std::function<bool(const std::string& Changelog)>;
using TProgressProc = std::function<void(TProgressStep Step, bool Starting)>;

// Guards an installation while the external installer takes over; nothing to watch
// on this platform.
class TProductUpdaterWatchdog {
 public:
  virtual ~TProductUpdaterWatchdog() = default;
  virtual bool Start() { return true; }
  virtual bool Cancel() { return true; }
};

// The callback the client registers: it answers that it did not handle a start, so
// the library starts every program itself.
class TProductUpdaterCallback : public update::IKVRCallback,
                                public update::IKVRExecuteCallback,
                                public std::enable_shared_from_this<TProductUpdaterCallback> {
 public:
  std::shared_ptr<update::IKVRExecuteCallback> QueryExecuteCallback() override { return shared_from_this(); }
  bool Execute(const std::string&, const std::string&, update::TKVRExecutionMode, bool, bool& Handled) override {
    Handled = false;
    return false;
  }
};

class TProductUpdaterClient {
 public:
  // Library may be given by tests; by default a new binding of Update.so.
  explicit TProductUpdaterClient(update::TKVRClient4DConfiguration Configuration,
                                 std::shared_ptr<IKVRClient4D> Library = nullptr);
  ~TProductUpdaterClient();
  TProductUpdaterClient(const TProductUpdaterClient&) = delete;
  TProductUpdaterClient& operator=(const TProductUpdaterClient&) = delete;

  TKVRResultOrError<bool> UpdateAvailable();
  TKVRResultOrError<TKVRUpdateResult> PerformUpdate(const TConfirmationFunc& ConfirmationFunc,
                                                    const TProgressProc& ProgressProc);

 private:
  update::TKVRClient4DConfiguration FConfiguration;
  std::shared_ptr<IKVRClient4D> FLibrary;
  bool FInitialized = false;
  TProductUpdaterWatchdog FWatchdog;

  void EnsureInitialized();
  void UpdateWelcomeMessages();
  TKVRResultOrError<bool> HasUpdate(const std::string& Name);
  TKVRResultOrError<std::string> GetChangelog(const std::string& Name);
  TKVRResultOrError<bool> GetUpdate(const std::string& Name);
  TKVRResultOrError<TKVRUpdateResult> InstallUpdate(const std::string& Name);
  template <class TOperation>
  auto RunStep(TOperation Operation, TProgressStep Step, const TProgressProc& ProgressProc);
};

}  // namespace velvorin
