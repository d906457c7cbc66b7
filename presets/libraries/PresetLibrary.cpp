#include "presets/libraries/PresetLibrary.h"

#include <stdexcept>

#include "platform/AsciiText.h"
#include "platform/Format.h"
#include "presets/libraries/PresetId.h"

namespace velvorin {

TGUID TPresetLibrary::ConvertId(const TGUID& BaseId, uint32_t Id) {
  TGUID result = BaseId;
  for (int i = 0; i < 4; ++i) result.D4[4 + i] = uint8_t(Id >> (8 * i));
  return result;
}

std::vector<TGUID> TPresetLibrary::LoadOrder(const TSessionValues& Values, const std::string& Prefix) {
  std::vector<TGUID> result;
  for (int32_t i = 1; i <= MaxOrderPosition; ++i) {
    const auto found = Values.find(Format("%s.%d", Prefix, i));
    if (found == Values.end()) continue;
    const auto id = StringToId(found->second);
    if (!id) throw std::invalid_argument("Not an id: " + found->second);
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
    if (k == MaxOrderPosition) break;
  }
  return candidate;
}

}  // namespace velvorin
