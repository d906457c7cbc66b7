#pragma once
// Remembers a plug-in module that crashed the program, so one damaged module in a
// plug-in folder does not crash every start. A crash is laid at a module's door when
// it happens inside a call into the module (loading, registration, any selector, the
// unloading) or, outside every call, on a stack that runs through the module's code (a
// thread of its own, a callback it left behind). The next start turns the marker the
// crash left into a blocked module, which is skipped with a log line naming it until
// its file changes (another size or time, as the plug-in cache tells modules apart).
//
// Calls made while the guard is durable (start-up: loading, registration, the start
// selectors) write their marker before the call, so even a module that ends the
// process without a signal is caught; other calls cost no disk access: the marker is
// written by the crash handler, so killing the program during a long plug-in dialog
// blames nobody.
//
// Threads: Begin and End by the thread that calls the module; the crash handler on
// whichever thread crashed.
#include <cstdint>
#include <string>

namespace velvorin {

class TModuleLoadGuard {
 public:
  // Folder: where the marker and the list live (the plug-in cache's folder).
  explicit TModuleLoadGuard(std::string Folder);
  ~TModuleLoadGuard();
  TModuleLoadGuard(const TModuleLoadGuard&) = delete;
  TModuleLoadGuard& operator=(const TModuleLoadGuard&) = delete;

  // Turns a marker left by a crash into a blocked module; true when one was found.
  bool Recover();
  // True (logged) when the module crashed the program and has not changed since.
  bool IsBlocked(const std::string& Path) const;

  // Marks a call into the module; What says which ("while loading", "in a call").
  // Durable: the marker is on disk before the call runs. Calls nest: End returns to
  // the outer one.
  void Begin(const std::string& Path, const char* What, bool Durable);
  void End();
  // While durable (start-up), every call's marker is on disk before the call runs.
  void SetDurable(bool Value) { FDurable = Value; }
  bool Durable() const { return FDurable; }
  // A loaded module: a crash outside every call whose stack runs through the code at
  // Handle names it. Unwatch when it is unloaded: its range is still asked after the
  // loaded ones, as a thread it left running crashes there.
  void Watch(const std::string& Path, void* Handle);
  void Unwatch(void* Handle);

  std::string MarkerFile() const;
  std::string BlockedFile() const;

 private:
  std::string FFolder;
  bool FDurable = false;
};

// Opens (Begin) and closes (End) the guard's mark of one call, durable while the guard
// is or when AlwaysDurable; a null guard marks nothing.
class TModuleCallScope {
 public:
  TModuleCallScope(TModuleLoadGuard* Guard, const std::string& Path, const char* What, bool AlwaysDurable = false)
      : FGuard(Guard) {
    if (FGuard) FGuard->Begin(Path, What, AlwaysDurable || FGuard->Durable());
  }
  ~TModuleCallScope() {
    if (FGuard) FGuard->End();
  }
  TModuleCallScope(const TModuleCallScope&) = delete;
  TModuleCallScope& operator=(const TModuleCallScope&) = delete;

 private:
  TModuleLoadGuard* FGuard;
};

// Keeps the guard durable for a scope (the calls of start-up); a null guard: nothing.
class TModuleDurableScope {
 public:
  explicit TModuleDurableScope(TModuleLoadGuard* Guard) : FGuard(Guard), FWas(Guard && Guard->Durable()) {
    if (FGuard) FGuard->SetDurable(true);
  }
  ~TModuleDurableScope() {
    if (FGuard) FGuard->SetDurable(FWas);
  }
  TModuleDurableScope(const TModuleDurableScope&) = delete;
  TModuleDurableScope& operator=(const TModuleDurableScope&) = delete;

 private:
  TModuleLoadGuard* FGuard;
  bool FWas;
};

}  // namespace velvorin
