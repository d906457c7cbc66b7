/*
 * Passes session values to and from an IMostRecentlyUsed; with no object behind it both calls
 * return false.
 */
#include "services/Session.h"

#include <utility>

namespace velvorin {

TMostRecentlyUsedSession::TMostRecentlyUsedSession(std::shared_ptr<IMostRecentlyUsed> MostRecentlyUsed)
    : FMostRecentlyUsed(std::move(MostRecentlyUsed)) {}

bool TMostRecentlyUsedSession::LoadValues(const TSessionValues* values) {
  return FMostRecentlyUsed && FMostRecentlyUsed->LoadSession(values);
}

bool TMostRecentlyUsedSession::SaveValues(TSessionValues* values) {
  return FMostRecentlyUsed && FMostRecentlyUsed->SaveSession(values);
}

}  // namespace velvorin
