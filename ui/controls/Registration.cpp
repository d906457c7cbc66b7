/*
 * Registers the control set's services with TTypesRegistry. The glyph and shared image services
 * are added without AsSingleton, and every other one is added as a singleton.
 */
#include "ui/controls/Registration.h"

#include "services/TypesRegistry.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"
#include "ui/controls/ControlSet.h"
#include "ui/controls/CustomCursor.h"
#include "ui/controls/DialogHelpers.h"
#include "ui/controls/GlyphImages.h"
#include "ui/controls/QuickInfo.h"
#include "ui/controls/SharedImages.h"

namespace velvorin {

void RegisterControlsTypes() {
  // Added without AsSingleton, unlike the services below.
  TTypesRegistry::Add<IGlyphImages, TGlyphImages>();
  TTypesRegistry::Add<ISharedImages, TSharedImages>();
  TTypesRegistry::Add<ICustomCursor, TCustomCursorStore>().AsSingleton();
  TTypesRegistry::Add<IQuickInfo, TQuickInfo>().AsSingleton();
  TTypesRegistry::Add<IControlSet, TControlSet>().AsSingleton();
  // The palettes' and the Layer menu's confirmation questions.
  TTypesRegistry::Add<TLayersDialogHelper, TLayersDialogHelper>().AsSingleton();
  TTypesRegistry::Add<TSelectionsDialogHelper, TSelectionsDialogHelper>().AsSingleton();
}

}  // namespace velvorin
