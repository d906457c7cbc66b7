/*
 * Static helpers shared by the preset libraries, keeping no state of their own. ConvertId derives
 * GUIDs for items that older files numbered. LoadOrder and SaveOrder keep the user's item order as
 * numbered session keys. ApplyOrder replays a loaded order through the caller's lookup and move
 * callbacks. FreeName picks a name that no item uses.
 */
#include "presets/libraries/PresetLibrary.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "presets/libraries/PresetId.h"

namespace velvorin {

TGUID TPresetLibrary::ConvertId(const TGUID& BaseId, uint32_t Id) {
  TGUID result = BaseId;
  // Example: Id 0x01020304 gives D4[4..7] = 04 03 02 01, while the first twelve bytes stay as in
  // BaseId.
  for (int i = 0; i < 4; ++i) result.D4[4 + i] = uint8_t(Id >> (8 * i));
  return result;
}

std::vector<TGUID> TPresetLibrary::LoadOrder(const TSessionValues& Values, const std::string& Prefix) {
  // Only the keys "<Prefix>.<position>" count, positions 1 to MaxOrderPosition written
  // as SaveOrder writes them; they are read from the sorted section in one pass
  // instead of asking for every possible position.
  const std::string head = Prefix + ".";
  std::vector<std::pair<int32_t, const std::string*>> found;
  for (auto it = Values.lower_bound(head); it != Values.end() && it->first.compare(0, head.size(), head) == 0; ++it) {
    const std::string_view digits = std::string_view(it->first).substr(head.size());
    int32_t position = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), position);
    // Skips tails such as "07", "x", "1a", "0" or "100000"; "12" gives position 12. An empty tail
    // fails from_chars before front() is read.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '0' || position < 1 ||
        position > MaxOrderPosition)
      continue;
    found.emplace_back(position, &it->second);
  }
  // Sorting the pairs orders them by number, so position 10 follows 9 even though the key "Key.10"
  // sorts before "Key.9".
  std::sort(found.begin(), found.end());
  std::vector<TGUID> result;
  result.reserve(found.size());
  for (const auto& [position, text] : found) {
    const auto id = StringToId(*text);
    if (!id) throw std::invalid_argument("Not an id: " + *text);
    result.push_back(*id);
  }
  return result;
}

void TPresetLibrary::SaveOrder(TSessionValues& Values, const std::string& Prefix, int32_t Count,
                               const TIdAt& IdAt) {
  for (int32_t i = 1; i <= Count; ++i) Values[Format("%s.%d", Prefix, i)] = IdToString(IdAt(i - 1));
}

void TPresetLibrary::ApplyOrder(const std::vector<TGUID>& Order, int32_t Count, const TIndexOf& IndexOf,
                                const TMove& Move) {
  if (Order.empty() || Count == 0) return;
  int32_t target = 0;
  for (size_t j = 0; j < Order.size() && int64_t(j) < Count; ++j) {
    const int32_t index = IndexOf(Order[j]);
    if (index < 0) continue;
    // Each id found goes to the next front slot. Example: Order {C, A} over items A B C moves C
    // from 2 to 0, giving C A B; A is then already at index 1 and stays.
    if (index != target && index <= Count - 1 && target <= Count) Move(index, target);
    ++target;
  }
}

std::string TPresetLibrary::FreeName(const std::string& Name, const std::vector<std::string>& Names,
                                     const std::function<std::string(const std::string&)>& Translate) {
  const auto clashes = [&](const std::string& Candidate) {
    for (const std::string& name : Names)
      if (SameAsciiText(Candidate, name) || (Translate && SameAsciiText(Candidate, Translate(name)))) return true;
    return false;
  };
  std::string candidate = Name;
  for (int32_t k = 1; clashes(candidate); ++k) {
    candidate = Format("%s (%d)", Name, k);
    // Stops after "Name (99999)" and returns that name even if it still clashes.
    if (k == MaxOrderPosition) break;
  }
  return candidate;
}

}  // namespace velvorin
