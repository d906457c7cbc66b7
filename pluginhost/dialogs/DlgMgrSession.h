#pragma once
// The dialog manager's table of live controls. Plug-ins hold a control as its id
// widened to 8 bytes; ids come from one process-wide counter that starts at 1 and is
// never reused (it stops at the largest 32-bit id: a further control is refused).
// Every release of a control runs on the main thread, and a control whose widget
// went with its form is released without touching that widget again.
//
// Threads: the table is touched on the main thread by the sub-blocks' work, and by
// the plug-in host (Initialize, Clear) between calls; a lock keeps readers from
// other threads (leak counts, the preferences page) safe all the same.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

class IPluginHostSession;

// A failure of one sub-block call: an unknown handle, a control of another kind, a
// call outside a plug-in call or off the main thread.
class EDlgMgrError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPluginDlgMgrSession {
 public:
  TPluginDlgMgrSession();
  ~TPluginDlgMgrSession();
  TPluginDlgMgrSession(const TPluginDlgMgrSession&) = delete;
  TPluginDlgMgrSession& operator=(const TPluginDlgMgrSession&) = delete;

  bool DebugMode() const { return FDebugMode.load(); }
  void SetDebugMode(bool Value) { FDebugMode.store(Value); }
  bool SynchroneMode() const { return FSynchroneMode.load(); }
  void SetSynchroneMode(bool Value) { FSynchroneMode.store(Value); }

  // A plug-in call begins: its host session is kept, work is handed to the main thread.
  void Initialize(const std::shared_ptr<IPluginHostSession>& Session);
  // The call ended: every control not taken over is released (on the main thread),
  // the flags are reset and the host session dropped.
  void Clear();
  // True between Initialize and Clear.
  bool InCall() const { return FInCall.load(); }
  // A plug-in's preferences page is up (counted): its controls may be used between
  // calls, from the main thread.
  void OpenPage() { ++FOpenPages; }
  void ClosePage() { --FOpenPages; }

  int32_t ControlCount() const;
  // -1 for null; throws EDlgMgrError when the ids are used up.
  int32_t AddControl(const std::shared_ptr<IPluginControl>& Ctrl);
  static int32_t GetControlID(const void* DMControl);
  static void* HandleOf(int32_t ID);
  void RemoveControl(int32_t ID);
  void ReleaseControl(int32_t ID);
  // Another part of the program keeps the control across calls: Clear leaves it.
  std::shared_ptr<IPluginControl> TakeOwnership(int32_t ID);
  // While a keeper is set, every control added is taken over at once and its id
  // appended to Keeper: a preferences page keeps whatever its creation call made,
  // also through the sub-blocks' own New functions. Null ends it.
  void SetKeeper(std::vector<int32_t>* Keeper);
  void* GetHostBlock(int32_t ID) const;

  // The control under the id; null when absent.
  std::shared_ptr<IPluginControl> Find(int32_t ID) const;
  // The control as the requested kind; EDlgMgrError for an unknown id or another kind.
  template <class T>
  std::shared_ptr<T> Control(const void* DMControl) const {
    const int32_t id = GetControlID(DMControl);
    auto found = Find(id);
    if (!found) throw EDlgMgrError("Unknown control " + std::to_string(id));
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) throw EDlgMgrError("Control " + std::to_string(id) + " is of another kind");
    return typed;
  }
  // As Control, null when absent or of another kind.
  template <class T>
  std::shared_ptr<T> Lookup(const void* DMControl) const {
    return std::dynamic_pointer_cast<T>(Find(GetControlID(DMControl)));
  }

  // Runs one call's work where the calling rule says: on the main thread (handed over
  // and waited for) while SynchroneMode is on, else on the caller, which must then be
  // the main thread. Outside a plug-in call nothing runs.
  template <class TResult>
  TResult Synchronize(const std::function<TResult()>& Work) {
    CheckCallAllowed();
    if (!SynchroneMode()) return Work();
    TResult result{};
    RunOnMainThread([&] { result = Work(); });
    return result;
  }

  // The id the next control gets (tests start near the end of the range with it).
  static void SetNextControlID(int32_t ID);

 private:
  void CheckCallAllowed() const;
  static void RunOnMainThread(const std::function<void()>& Work);
  static void ReleaseNow(const std::shared_ptr<IPluginControl>& Control);

  std::atomic<bool> FDebugMode{false};
  std::atomic<bool> FSynchroneMode{true};
  std::atomic<bool> FInCall{false};
  std::atomic<int32_t> FOpenPages{0};
  mutable std::mutex FLock;
  std::map<int32_t, std::shared_ptr<IPluginControl>> FControls;
  std::vector<int32_t> FOwned;
  std::vector<int32_t>* FKeeper = nullptr;
  std::shared_ptr<IPluginHostSession> FHostSession;
};

}  // namespace velvorin
