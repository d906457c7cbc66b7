#pragma once
// Start-up step 12: "Session.xml" is read and every section is handed to its owners:
// the preset libraries, the palettes layout, the palettes, the tools and every
// registered session entry. Then the session document is dropped.
#include "services/startup/SessionTask.h"

namespace velvorin {

class TStartupShutdownSessionInitTask : public TStartupShutdownSessionTaskBase {
 public:
  using TStartupShutdownSessionTaskBase::TStartupShutdownSessionTaskBase;

  TStartupShutdownTask Task() override { return TStartupShutdownTask::SessionInit; }
  void Execute() override;

 private:
  void Run();
};

}  // namespace velvorin
