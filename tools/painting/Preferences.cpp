/*
 * Load fills the five cached fields from the preferences service in one pass, giving the value
 * helper a default for each entry.
 */
#include "tools/painting/Preferences.h"

#include "services/Preferences.h"

namespace velvorin {

void TPaintingToolPreferences::Load() {
  using E = TPreferencesEntry;
  IPreferences& p = *FPreferences;
  // Load's defaults are not the field initialisers: Precise and outline-while-painting on here,
  // None and off before the first Load.
  FOutlineStyle = TValueHelper::AsEnum(p.GetValue(E::BrushOutlineStyle), TPaintingToolOutlineStyle::Precise);
  FOutlinePainting = TValueHelper::AsBooleanDef(p.GetValue(E::BrushOutlinePainting), true);
  FCursor = TValueHelper::AsEnum(p.GetValue(E::BrushCursor), TPaintingToolCursor::Default);
  FIgnoreFirst = TValueHelper::AsBooleanDef(p.GetValue(E::BrushIgnoreFirst), false);
  FLegacyResize = TValueHelper::AsBooleanDef(p.GetValue(E::BrushLegacyResize), false);
}

}  // namespace velvorin
