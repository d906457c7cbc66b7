#pragma once
// What the system information reads beyond the services folder, for tests: a program
// before its main window, a computer without a pen tablet, screens of unknown size and
// the light style.
#include <memory>
#include <string>

#include "input/interfaces/PenTablet.h"
#include "platform/Container.h"
#include "platform/DisplayInformation.h"
#include "ui/controls/interfaces/ControlSet.h"
#include "ui/mainwindow/interfaces/MainForm.h"

namespace velvorin::testing {

// Before the main window exists: no handle, so no scale line.
class TNoMainWindow : public IMainForm {
 public:
  void* GetHandle() override { return nullptr; }
  double GetScale() override { return 1.0; }
  void Close() override {}
};

// A computer without a pen tablet.
class TNoTablet : public IPenTablet {
 public:
  void Initialize() override {}
  void Release() override {}
  bool IsPresent() override { return false; }
  std::string GetDescription() override { return {}; }
};

class TNoScreens : public IDisplayInformation {
 public:
  TDisplayMode GetDisplayMode() override { return {}; }
};

class TLightControlSet : public IControlSet {
 public:
  TQDLFMXStyleType GetStyleTypeForColorScheme(TColorScheme) override { return TQDLFMXStyleType::Light; }
  void SetStyleType(TQDLFMXStyleType) override {}
  void SetScrubbingEnabled(bool) override {}
  void SetScrubCursor(TCursor) override {}
  void SetMessageDialogImages(TSvgImageList*) override {}
};

inline void RegisterSystemInformationFakes(TContainer& Container) {
  Container.RegisterInstance<IMainForm>(std::make_shared<TNoMainWindow>());
  Container.RegisterInstance<IPenTablet>(std::make_shared<TNoTablet>());
  Container.RegisterInstance<IDisplayInformation>(std::make_shared<TNoScreens>());
  Container.RegisterInstance<IControlSet>(std::make_shared<TLightControlSet>());
}

}  // namespace velvorin::testing
