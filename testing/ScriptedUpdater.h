#pragma once
// An updater a test scripts: never busy unless told, finds an update only when told,
// and answers an install with the result it is given; it counts what was asked.
#include "services/interfaces/ProductUpdater.h"

namespace velvorin::testing {

class TScriptedUpdater : public IProductUpdater {
 public:
  void Initialize() override { Initialized = true; }
  bool LoadSession(const TSessionValues*) override { return true; }
  bool SaveSession(TSessionValues*) override { return true; }
  void CheckScheduled() override {}
  TProductUpdaterInstallResult Install() override {
    ++Installs;
    return Result;
  }
  bool IsBusy() override { return Busy; }
  bool HasUpdate() override { return Available; }

  bool Busy = false;
  bool Available = false;
  TProductUpdaterInstallResult Result = TProductUpdaterInstallResult::NoUpdate;
  bool Initialized = false;
  int Installs = 0;
};

}  // namespace velvorin::testing
