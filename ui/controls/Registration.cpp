#include "ui/controls/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/controls/CustomCursor.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/QuickInfo.h"

namespace velvorin {

void RegisterControlsTypes() {
  TTypesRegistry::Add<IGlyphImages, TGlyphImages>();
  TTypesRegistry::Add<ICustomCursor, TCustomCursorStore>().AsSingleton();
  TTypesRegistry::Add<IQuickInfo, TQuickInfo>().AsSingleton();
}

}  // namespace velvorin
