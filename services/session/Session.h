/*
 * Links the recent-files list into the session as an ISessionEntry. The entry only names its
 * section and passes the section's values through to IMostRecentlyUsed. The container builds it
 * from the single dependency listed in TInject.
 */
#pragma once
// Keeps the recent-files list in the session section MRU.
#include <memory>

#include "platform/Container.h"
#include "services/interfaces/MostRecentlyUsed.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

class TMostRecentlyUsedSession : public ISessionEntry {
 public:
  using TInject = velvorin::TInject<IMostRecentlyUsed>;

  explicit TMostRecentlyUsedSession(std::shared_ptr<IMostRecentlyUsed> MostRecentlyUsed);

  // The section is fixed, so one entry always reads and writes the same section.
  TSessionSection GetSection() override { return TSessionSection::MRU; }
  bool LoadValues(const TSessionValues* Values) override;
  bool SaveValues(TSessionValues* Values) override;

 private:
  std::shared_ptr<IMostRecentlyUsed> FMostRecentlyUsed;
};

}  // namespace velvorin
