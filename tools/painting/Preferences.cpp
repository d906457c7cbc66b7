#include "tools/painting/Preferences.h"

#include "services/interfaces/Preferences.h"

namespace velvorin {

void TPaintingToolPreferences::Load() {
  using E = TPreferencesEntry;
  IPreferences& p = *FPreferences;
  FOutlineStyle = p.GetValueAs<TPaintingToolOutlineStyle>(E::BrushOutlineStyle, TPaintingToolOutlineStyle::Precise);
  FOutlinePainting = p.GetValueAs<bool>(E::BrushOutlinePainting, true);
  FCursor = p.GetValueAs<TPaintingToolCursor>(E::BrushCursor, TPaintingToolCursor::Default);
  FIgnoreFirst = p.GetValueAs<bool>(E::BrushIgnoreFirst, false);
  FLegacyResize = p.GetValueAs<bool>(E::BrushLegacyResize, false);
}

}  // namespace velvorin
