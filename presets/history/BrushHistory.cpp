/*
 * Stores the brush history in session values, one id text per key "BrushVariant.History.N"
 * counting from 1, newest first; loading drops ids the library lacks and falls back to the default
 * variant.
 */
#include "presets/history/BrushHistory.h"

#include <stdexcept>
#include <string>

#include "presets/libraries/PresetId.h"
#include "services/Log.h"

namespace velvorin {

namespace {

std::string Key(const char* Prefix, int32_t N) { return std::string(Prefix) + "." + std::to_string(N); }

// The shipped variant a first start offers.
constexpr TGUID DefaultHistoryVariant = DefaultBrushVariantId;

}  // namespace

bool TBrushHistory::LoadSession(const TSessionValues* Values) {
  if (!Values) return false;
  try {
    FItems.Clear();
    // Gaps are skipped, so keys 1 and 3 load as two entries; Append keeps key order and drops any
    // entry past six.
    for (int32_t n = 1; n <= MaxHistorySessionKeys; ++n) {
      const auto found = Values->find(Key(KeyPrefix, n));
      if (found == Values->end()) continue;
      const auto id = StringToId(found->second);
      // Caught below: load returns false, keeping the ids appended before this one.
      if (!id) throw std::invalid_argument("Not an id: " + found->second);
      if (Known(*id)) FItems.Append(*id);
    }
    if (FItems.Count() == 0 && Known(DefaultHistoryVariant)) FItems.Append(DefaultHistoryVariant);
  } catch (const std::exception& e) {
    TLog<TBrushHistory>::Warning(e, "Brush history not read");
    return false;
  }
  return true;
}

bool TBrushHistory::SaveSession(TSessionValues* Values) {
  if (!Values) return false;
  // Higher keys already in Values are left untouched.
  for (int32_t i = 0; i < FItems.Count(); ++i) (*Values)[Key(KeyPrefix, i + 1)] = IdToString(FItems.GetItem(i));
  return true;
}

bool TBrushHistorySession::LoadValues(const TSessionValues* Values) {
  auto* history = dynamic_cast<TBrushHistory*>(FBrushHistory.get());
  return history && history->LoadSession(Values);
}

bool TBrushHistorySession::SaveValues(TSessionValues* Values) {
  auto* history = dynamic_cast<TBrushHistory*>(FBrushHistory.get());
  return history && history->SaveSession(Values);
}

}  // namespace velvorin
