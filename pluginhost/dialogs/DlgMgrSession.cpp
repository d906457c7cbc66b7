/*
 * Keeps the id-to-control table for one dialog manager. It also holds the call state that decides
 * where sub-block work may run. Ids come from one atomic counter shared by all sessions; handles
 * are those ids cast to pointers. Initialize opens a call and Clear closes it, releasing every
 * control not taken over. Controls held through TakeOwnership or a keeper are listed in FOwned and
 * survive Clear. Table access takes FLock, but releases run outside it, because ReleaseControl
 * locks again through Find and RemoveControl.
 */
#include "pluginhost/dialogs/DlgMgrSession.h"

#include <algorithm>
#include <limits>

#include "platform/Thread.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/interfaces/PluginHost.h"

namespace velvorin {

namespace {

// The last id handed out; shared by every session of the process.
std::atomic<int32_t>& LastControlID() {
  static std::atomic<int32_t> last{0};
  return last;
}

bool IsForm(const std::shared_ptr<IPluginControl>& Control) {
  // Forms are told apart by a dynamic cast, not by a stored flag.
  return std::dynamic_pointer_cast<IPluginForm>(Control) != nullptr;
}

}  // namespace

TPluginDlgMgrSession::TPluginDlgMgrSession() = default;

TPluginDlgMgrSession::~TPluginDlgMgrSession() {
  // A throw escaping a destructor would terminate the program, so failures while clearing are
  // swallowed here.
  try {
    Clear();
  } catch (...) {
  }
}

void TPluginDlgMgrSession::Initialize(const std::shared_ptr<IPluginHostSession>& Session) {
  std::lock_guard<std::mutex> guard(FLock);
  FHostSession = Session;
  // Every call starts in synchronous mode, whatever the previous call set.
  FSynchroneMode = true;
  FInCall = true;
}

void TPluginDlgMgrSession::Clear() {
  // Cleared first, so CheckCallAllowed refuses calls outside a preferences page while releases
  // run.
  FInCall = false;
  // Controls first, forms last: a form's window takes its controls' widgets along,
  // and those controls must have let go of them by then.
  std::vector<int32_t> controls, forms;
  {
    std::lock_guard<std::mutex> guard(FLock);
    for (const auto& [id, control] : FControls) {
      // Owned ids, whether taken over or kept, are left in the table untouched.
      if (std::find(FOwned.begin(), FOwned.end(), id) != FOwned.end()) continue;
      (IsForm(control) ? forms : controls).push_back(id);
    }
  }
  // Ids are collected under the lock but released after it is let go. ReleaseControl takes FLock
  // itself, and std::mutex cannot be locked twice.
  for (int32_t id : controls) ReleaseControl(id);
  for (int32_t id : forms) ReleaseControl(id);
  FDebugMode = false;
  FSynchroneMode = true;
  std::lock_guard<std::mutex> guard(FLock);
  FHostSession.reset();
}

int32_t TPluginDlgMgrSession::ControlCount() const {
  std::lock_guard<std::mutex> guard(FLock);
  return static_cast<int32_t>(FControls.size());
}

int32_t TPluginDlgMgrSession::AddControl(const std::shared_ptr<IPluginControl>& Ctrl) {
  if (!Ctrl) return -1;
  auto& last = LastControlID();
  int32_t current = last.load();
  do {
    // The maximum is checked before the increment, so ids run from 1 up to INT32_MAX and never
    // wrap. A failed exchange reloads current, and the check runs again.
    if (current == std::numeric_limits<int32_t>::max()) throw EDlgMgrError("No control ids left");
  } while (!last.compare_exchange_weak(current, current + 1));
  // For example, with last at 41 this control gets 42.
  const int32_t id = current + 1;
  std::lock_guard<std::mutex> guard(FLock);
  FControls[id] = Ctrl;
  if (FKeeper) {
    // Listed as owned at once, so Clear skips ids a keeper holds.
    FOwned.push_back(id);
    FKeeper->push_back(id);
  }
  return id;
}

void TPluginDlgMgrSession::SetKeeper(std::vector<int32_t>* Keeper) {
  std::lock_guard<std::mutex> guard(FLock);
  FKeeper = Keeper;
}

int32_t TPluginDlgMgrSession::GetControlID(const void* DMControl) {
  if (!DMControl) return -2;
  // Only the low 32 bits of the handle are kept, as a signed id. A handle from HandleOf(42) gives
  // 42 back; null gives -2, which AddControl never hands out.
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(DMControl)));
}

void* TPluginDlgMgrSession::HandleOf(int32_t ID) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(ID));
}

void TPluginDlgMgrSession::RemoveControl(int32_t ID) {
  std::lock_guard<std::mutex> guard(FLock);
  FControls.erase(ID);
  // Drops the id from the table and the owned list without calling Release on the control.
  FOwned.erase(std::remove(FOwned.begin(), FOwned.end(), ID), FOwned.end());
}

void TPluginDlgMgrSession::ReleaseControl(int32_t ID) {
  auto control = Find(ID);
  // Removed under the lock first, then released outside it on the main thread.
  RemoveControl(ID);
  if (control) ReleaseNow(control);
}

std::shared_ptr<IPluginControl> TPluginDlgMgrSession::TakeOwnership(int32_t ID) {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FControls.find(ID);
  // An unknown id gives null, and so does an already-owned one, so only the first taker gets the
  // control.
  if (it == FControls.end() || std::find(FOwned.begin(), FOwned.end(), ID) != FOwned.end()) return nullptr;
  FOwned.push_back(ID);
  return it->second;
}

void* TPluginDlgMgrSession::GetHostBlock(int32_t ID) const {
  std::lock_guard<std::mutex> guard(FLock);
  if (!FHostSession) return nullptr;
  TPluginInterface* pluginInterface = FHostSession->GetInterface();
  // Null when no call's host session is kept, or when that session has no interface.
  return pluginInterface ? pluginInterface->Blocks().GetBlockPtr(ID) : nullptr;
}

std::shared_ptr<IPluginControl> TPluginDlgMgrSession::Find(int32_t ID) const {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FControls.find(ID);
  return it == FControls.end() ? nullptr : it->second;
}

// Stores ID − 1, so the next AddControl hands out exactly ID.
void TPluginDlgMgrSession::SetNextControlID(int32_t ID) { LastControlID().store(ID - 1); }

void TPluginDlgMgrSession::CheckCallAllowed() const {
  // While the preferences dialog shows plug-in pages, their controls call the
  // plug-ins' handlers on the main thread between calls, and those handlers work the
  // page's controls.
  const bool fromPage = FOpenPages.load() > 0 && (!HasMainThread() || IsMainThread());
  // Outside a call, only a preferences page's work on the main thread passes. If no main thread is
  // known, that condition alone does not refuse the page's work.
  if (!InCall() && !fromPage) throw EDlgMgrError("No plug-in call in progress");
  // With synchronous mode off the work runs on the caller, which then must be the main thread when
  // there is one.
  if (!SynchroneMode() && HasMainThread() && !IsMainThread())
    throw EDlgMgrError("Dialog controls are used on the main thread only");
}

void TPluginDlgMgrSession::RunOnMainThread(const std::function<void()>& Work) { velvorin::Synchronize(Work); }

void TPluginDlgMgrSession::ReleaseNow(const std::shared_ptr<IPluginControl>& Control) {
  // The last reference is dropped on the main thread too, so no widget state is torn
  // down elsewhere.
  auto keep = Control;
  // keep is captured by reference, which holds only because RunOnMainThread waits for the work to
  // finish.
  RunOnMainThread([&keep] {
    keep->Release();
    keep.reset();
  });
}

}  // namespace velvorin
