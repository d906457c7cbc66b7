/*
 * Forwards the session entry's load and save to the shared recent-files list. Each call is false
 * when no list was injected.
 */
#include "services/session/Session.h"

#include <utility>

namespace velvorin {

TMostRecentlyUsedSession::TMostRecentlyUsedSession(std::shared_ptr<IMostRecentlyUsed> MostRecentlyUsed)
    : FMostRecentlyUsed(std::move(MostRecentlyUsed)) {}

bool TMostRecentlyUsedSession::LoadValues(const TSessionValues* Values) {
  // A null Values pointer reaches LoadSession, which returns false and leaves the list untouched.
  return FMostRecentlyUsed && FMostRecentlyUsed->LoadSession(Values);
}

bool TMostRecentlyUsedSession::SaveValues(TSessionValues* Values) {
  return FMostRecentlyUsed && FMostRecentlyUsed->SaveSession(Values);
}

}  // namespace velvorin
