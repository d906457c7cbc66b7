#pragma once
// Shut-down step 5: a fresh "Session.xml" is built from what every owner says now:
// the palettes, the palettes layout, the tools, the preset libraries and every
// registered session entry.
#include "services/startup/SessionTask.h"

namespace velvorin {

class TStartupShutdownSessionReleaseTask : public TStartupShutdownSessionTaskBase {
 public:
  using TStartupShutdownSessionTaskBase::TStartupShutdownSessionTaskBase;

  TStartupShutdownTask Task() override { return TStartupShutdownTask::SessionRelease; }
  void Execute() override;

 private:
  void Run();
};

}  // namespace velvorin
