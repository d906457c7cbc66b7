/*
 * Registers the palette services with the types registry. Colours, the palettes guard and the
 * palette manager are single instances; the colour session entry is registered under a name. Most
 * palettes follow one pattern: a frame factory named after the frame class, a single access object
 * for the frame, and a named single blockable-palette object through which the palettes can be
 * blocked. The text, tools and event log frames depart from that pattern in the ways noted below.
 */
#include "ui/palettes/Registration.h"

#include "services/TypesRegistry.h"
#include "ui/palettes/ButtonsPalette.h"
#include "ui/palettes/Colors.h"
#include "ui/palettes/colorset/ColorSetPalette.h"
#include "ui/palettes/colors/ColorsPalette.h"
#include "ui/palettes/EventLogPalette.h"
#include "ui/palettes/history/HistoryPalette.h"
#include "ui/palettes/info/InfoPalette.h"
#include "ui/palettes/layers/LayersPalette.h"
#include "ui/palettes/navigator/NavigatorPalette.h"
#include "ui/palettes/selections/SelectionsPalette.h"
#include "ui/palettes/text/TextPalette.h"
#include "ui/palettes/ToolsPalette.h"
#include "ui/palettes/ColorsSession.h"
#include "ui/palettes/Palettes.h"
#include "ui/palettes/PalettesGuard.h"

namespace velvorin {

void RegisterPalettesTypes() {
  // AsSingleton makes the registry hand out one shared instance of these services.
  TTypesRegistry::Add<IColors, TColors>().AsSingleton();
  // Registered under a name and without AsSingleton, unlike the services around it.
  TTypesRegistry::Add<ISessionEntry, TColorsSession>("TColorsSession");
  TTypesRegistry::Add<IPalettesGuard, TPalettesGuard>().AsSingleton();
  TTypesRegistry::Add<IPalettes, TPalettes>().AsSingleton();

  // The buttons frame shows the pattern the other frames repeat: the factory is registered under
  // the frame's class name, the access object as a single instance, and the blockable object under
  // its own name as a single instance.
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TButtonsFrame>>("TButtonsFrame");
  TTypesRegistry::Add<IButtonsFrame, TButtonsFrameAccess>().AsSingleton();
  // Every blockable object is registered under the same IBlockablePalette interface, so the names
  // tell the entries apart.
  TTypesRegistry::Add<IBlockablePalette, TButtonsFrameBlockablePalette>("TButtonsFrameBlockablePalette").AsSingleton();
  // The feedback quick-access frame shows at the strip's right end while the tool
  // options leave room for it.
  TTypesRegistry::Add<IQuickAccessPaletteFactory, TFeedbackQuickAccessFactory>();
  // Access and blockable objects of the quick-access frame follow the frame pattern, but it has a
  // quick-access factory instead of a palette frame factory.
  TTypesRegistry::Add<IQuickAccessFrame, TFeedbackQuickAccessFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TFeedbackQuickAccessFrameBlockablePalette>(
      "TFeedbackQuickAccessFrameBlockablePalette")
      .AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TColorsFrame>>("TColorsFrame");
  TTypesRegistry::Add<IColorsFrame, TColorsFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TColorsFrameBlockablePalette>("TColorsFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TColorSetFrame>>("TColorSetFrame");
  TTypesRegistry::Add<IColorSetFrame, TColorSetFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TColorSetFrameBlockablePalette>("TColorSetFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TLayersFrame>>("TLayersFrame");
  TTypesRegistry::Add<ILayersFrame, TLayersFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TLayersFrameBlockablePalette>("TLayersFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TNavigatorFrame>>("TNavigatorFrame");
  TTypesRegistry::Add<INavigatorFrame, TNavigatorFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TNavigatorFrameBlockablePalette>("TNavigatorFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TInfoFrame>>("TInfoFrame");
  TTypesRegistry::Add<IInfoFrame, TInfoFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TInfoFrameBlockablePalette>("TInfoFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TSelectionsFrame>>("TSelectionsFrame");
  TTypesRegistry::Add<ISelectionsFrame, TSelectionsFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TSelectionsFrameBlockablePalette>("TSelectionsFrameBlockablePalette").AsSingleton();
  // The text frame gets a factory and a blockable object but no access object.
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TTextFrame>>("TTextFrame");
  TTypesRegistry::Add<IBlockablePalette, TTextFrameBlockablePalette>("TTextFrameBlockablePalette").AsSingleton();
  // The tools frame's access and blockable objects come after the event log factory.
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TToolsFrame>>("TToolsFrame");
  // The event log stays usable while the palettes are blocked: it has no blockable object.
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<TEventLogFrame>>("TEventLogFrame");
  TTypesRegistry::Add<IToolsFrame, TToolsFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, TToolsFrameBlockablePalette>("TToolsFrameBlockablePalette").AsSingleton();
  TTypesRegistry::Add<IPaletteFrameFactory, TPaletteFrameFactory<THistoryFrame>>("THistoryFrame");
  TTypesRegistry::Add<IHistoryFrame, THistoryFrameAccess>().AsSingleton();
  TTypesRegistry::Add<IBlockablePalette, THistoryFrameBlockablePalette>("THistoryFrameBlockablePalette").AsSingleton();
}

}  // namespace velvorin
