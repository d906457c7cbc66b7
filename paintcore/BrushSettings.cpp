/*
 * Makes, copies, sanitises and loads the packed settings record, handling each field through the
 * shared field table. Loading applies the defaults, then the stored bytes, then Limited for each
 * field.
 */
#include "paintcore/BrushSettings.h"

#include <algorithm>
#include <cstring>

#include "paintcore/BrushSettingFields.h"

namespace velvorin {

TPaintCoreBrushSettings DefaultBrushSettings() {
  TPaintCoreBrushSettings s;
  std::memset(&s, 0, sizeof(s));
  for (const TBrushSettingField& f : BrushSettingFields()) f.Set(s, f.Default);
  return s;
}

void AssignBrushSettings(TPaintCoreBrushSettings& Dest, const TPaintCoreBrushSettings& Source) {
  std::memcpy(&Dest, &Source, sizeof(Dest));
}

void SanitizeBrushSettings(TPaintCoreBrushSettings& S) {
  for (const TBrushSettingField& f : BrushSettingFields()) f.Set(S, f.Limited(f.Get(S)));
}

TPaintCoreBrushSettings LoadBrushSettings(const void* Data, std::size_t Size) {
  TPaintCoreBrushSettings s = DefaultBrushSettings();
  // A null Data yields the defaults, and bytes past 98 are ignored.
  if (Data) std::memcpy(&s, Data, std::min(Size, sizeof(s)));
  SanitizeBrushSettings(s);
  return s;
}

}  // namespace velvorin
