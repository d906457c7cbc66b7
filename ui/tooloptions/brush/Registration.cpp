/*
 * Registers the brush panels' types with the type registry. The settings, type and method helpers
 * are added as named singletons. The property bar's frame factory goes under the key "Brush", and
 * the Brush palette's frame factory and its blockable palette go under their class names. The
 * brush popup access is added as a singleton bound to IBrushPopup.
 */
#include "ui/tooloptions/brush/Registration.h"

#include "presets/interfaces/BrushHistory.h"
#include "presets/interfaces/BrushLibrary.h"
#include "presets/interfaces/ColorsHistory.h"
#include "presets/interfaces/PresetPreview.h"
#include "services/TypesRegistry.h"
#include "ui/tooloptions/brush/BrushNames.h"
#include "ui/tooloptions/brush/BrushPalette.h"
#include "ui/tooloptions/brush/BrushPopup.h"
#include "ui/tooloptions/brush/BrushSettingsHelper.h"
#include "ui/tooloptions/brush/BrushToolOptions.h"

namespace velvorin {

void RegisterToolOptionsBrushTypes() {
  TTypesRegistry::AddNamed<TBrushSettingsHelper>().AsSingleton();
  TTypesRegistry::AddNamed<TBrushTypeHelper>().AsSingleton();
  TTypesRegistry::AddNamed<TBrushMethodHelper>().AsSingleton();
  TTypesRegistry::Add<IToolOptionsFrameFactory, TBrushToolOptionsFrameFactory>("Brush");
  TTypesRegistry::Add<IPaletteFrameFactory, TBrushFrameFactory>("TBrushFrame");
  TTypesRegistry::Add<IBlockablePalette, TBrushFrameBlockablePalette>("TBrushFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IBrushPopup, TBrushPopupFrameAccess>().AsSingleton();
}

}  // namespace velvorin
