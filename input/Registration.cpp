/*
 * Registers the input types with the type registry. Both back ends are added as IPenTabletDevice
 * under their class names, so TPenTablet's injected device array receives them. Every type except
 * TStylusSession is added as a singleton.
 */
#include "input/Registration.h"

#include "input/Gestures.h"
#include "input/PenCalibration.h"
#include "input/PenTablet.h"
#include "input/Stylus.h"
#include "input/WinTab.h"
#include "input/WindowsInk.h"
#include "services/TypesRegistry.h"

namespace velvorin {

void RegisterInputTypes() {
  TTypesRegistry::Add<IPenTablet, TPenTablet>().AsSingleton();
  TTypesRegistry::Add<IPenTabletDevice, TPenTabletWindowsInkDevice>("TPenTabletWindowsInkDevice").AsSingleton();
  TTypesRegistry::Add<IPenTabletDevice, TPenTabletWinTabDevice>("TPenTabletWinTabDevice").AsSingleton();
  TTypesRegistry::Add<IPenCalibration, TPenCalibration>().AsSingleton();
  TTypesRegistry::Add<IStylus, TStylus>().AsSingleton();
  TTypesRegistry::Add<ISessionEntry, TStylusSession>("TStylusSession");
  TTypesRegistry::Add<IGestures, TGestures>().AsSingleton();
}

}  // namespace velvorin
