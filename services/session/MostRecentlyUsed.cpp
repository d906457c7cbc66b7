/*
 * Keeps the recent-files list in memory and moves it to and from a session section.
 * TMostRecentlyUsed reads its size limit once from the preferences, guards FFileNames with FLock
 * for every read and change, and announces each change made by AddFileName, RemoveFileName and
 * Clear through SendChanged. SaveSession writes the list under keys "1", "2" and on; LoadSession
 * rebuilds it by sorting those keys as numbers. Loading sends no change message.
 */
#include "services/session/MostRecentlyUsed.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <utility>

namespace velvorin {

namespace {

// A missing preferences object, a value that is no int32_t, or a throwing GetValue each give
// DefaultMaxCount; a negative count becomes 0, which leaves the list always empty.
int32_t ReadMaxCount(const std::shared_ptr<IPreferences>& Preferences) {
  if (!Preferences) return TMostRecentlyUsed::DefaultMaxCount;
  try {
    const TValue value = Preferences->GetValue(TPreferencesEntry::MRUCount);
    if (const auto* count = std::get_if<int32_t>(&value)) return std::max(*count, 0);
  } catch (const std::exception&) {
    // Fall back to the default below.
  }
  return TMostRecentlyUsed::DefaultMaxCount;
}

// Accepts an optional leading '+' and requires digits that fill the whole key: "10" gives 10 and
// "+3" gives 3, while "", "+", "2x" and "two" throw invalid_argument, which LoadSession turns into
// false.
int32_t KeyToInteger(const std::string& Key) {
  int32_t value = 0;
  const char* first = Key.data();
  const char* last = Key.data() + Key.size();
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last || first == last) {
    throw std::invalid_argument("'" + Key + "' is not a valid integer value");
  }
  return value;
}

}  // namespace

TMostRecentlyUsed::TMostRecentlyUsed(std::shared_ptr<IPreferences> Preferences,
                                     std::shared_ptr<IMessenger> Messenger)
    : FMaxCount(ReadMaxCount(Preferences)), FMessenger(std::move(Messenger)) {}

// Callers send only after FLock is released, so the lock is never held while the messenger runs.
void TMostRecentlyUsed::SendChanged() {
  if (FMessenger) FMessenger->Send<TMostRecentlyUsedChangedMessage>(this);
}

// A null pointer returns false before anything changes. Once past it the list is cleared first, so
// a bad key leaves the list empty and does not restore the old names.
bool TMostRecentlyUsed::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  std::lock_guard<std::mutex> lock(FLock);
  try {
    FFileNames.clear();
    std::vector<std::pair<int32_t, const std::string*>> ordered;
    ordered.reserve(Values->size());
    if (Values->size() == 1) {
      // A single key is never compared, so it need not be a number.
      ordered.emplace_back(0, &Values->begin()->second);
    } else {
      // Keys must be numbers here because the list order comes from their numeric value. A plain
      // string order would put "10" before "2".
      for (const auto& [key, value] : *Values) ordered.emplace_back(KeyToInteger(key), &value);
    }
    // Stable sort keeps the section's own order for keys of equal value, such as "1" and "+1".
    // Example: keys 1, 10 and 2 holding /a, /j and /b load as /a, /b, /j.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& A, const auto& B) { return A.first < B.first; });
    for (const auto& [position, name] : ordered) {
      // The limit counts kept names, not keys read, so repeated names do not use up places.
      if (static_cast<int32_t>(FFileNames.size()) >= FMaxCount) break;
      // A hand-edited section may repeat a name; the list keeps each name once.
      if (std::find(FFileNames.begin(), FFileNames.end(), *name) == FFileNames.end()) {
        FFileNames.push_back(*name);
      }
    }
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TMostRecentlyUsed::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  std::lock_guard<std::mutex> lock(FLock);
  try {
    // Clearing first drops keys the dictionary already held. Key i + 1 holds FFileNames[i], so "1"
    // is the newest name.
    Values->clear();
    for (size_t i = 0; i < FFileNames.size(); ++i) (*Values)[std::to_string(i + 1)] = FFileNames[i];
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TMostRecentlyUsed::AddFileName(const std::string& FileName) {
  try {
    std::lock_guard<std::mutex> lock(FLock);
    const auto found = std::find(FFileNames.begin(), FFileNames.end(), FileName);
    if (found != FFileNames.end()) {
      // Rotating moves the known name to the front and keeps the others in order. Example: [c, b,
      // a] plus a gives [a, c, b].
      std::rotate(FFileNames.begin(), found, found + 1);
    } else {
      FFileNames.insert(FFileNames.begin(), FileName);
    }
    // At most one name is added per call, so one pop keeps the size within FMaxCount. With
    // FMaxCount 0 the new name is dropped at once.
    if (static_cast<int32_t>(FFileNames.size()) > FMaxCount) FFileNames.pop_back();
  } catch (...) {
    // The menu may show a stale list otherwise.
    SendChanged();
    // The lock_guard was already destroyed with the try block, so the message goes out unlocked
    // before the exception propagates.
    throw;
  }
  SendChanged();
}

void TMostRecentlyUsed::RemoveFileName(const std::string& FileName) {
  {
    std::lock_guard<std::mutex> lock(FLock);
    const auto found = std::find(FFileNames.begin(), FFileNames.end(), FileName);
    if (found != FFileNames.end()) FFileNames.erase(found);
  }
  // Sent even when the name was not in the list.
  SendChanged();
}

std::vector<std::string> TMostRecentlyUsed::GetFileNames() {
  std::lock_guard<std::mutex> lock(FLock);
  // Returns a copy, so callers can iterate it while other threads change the list.
  return FFileNames;
}

int32_t TMostRecentlyUsed::Count() {
  std::lock_guard<std::mutex> lock(FLock);
  return static_cast<int32_t>(FFileNames.size());
}

void TMostRecentlyUsed::Clear() {
  {
    std::lock_guard<std::mutex> lock(FLock);
    FFileNames.clear();
  }
  SendChanged();
}

}  // namespace velvorin
