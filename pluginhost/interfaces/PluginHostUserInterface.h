#pragma once
// What the host block needs of the user interface (current colours, the progress
// window, the colour dialog, the main window, the mouse and the screen), implemented
// by the main window's subsystem. The plug-in host reaches up through it; while no
// implementation is registered, those host block functions answer their failure
// values.
#include <cstdint>
#include <string>

#include "tessel/Types.h"

namespace velvorin {

struct TPluginHostColor {
  uint8_t B = 0;
  uint8_t G = 0;
  uint8_t R = 0;
};

class IPluginHostUserInterface {
 public:
  virtual ~IPluginHostUserInterface() = default;
  virtual TPluginHostColor GetForegroundColor() = 0;
  virtual TPluginHostColor GetBackgroundColor() = 0;
  virtual bool ProgressVisible() = 0;
  virtual void ShowProgress(const std::string& Text, int32_t Steps) = 0;
  virtual void UpdateProgress(int32_t Step) = 0;
  virtual void HideProgress() = 0;
  // True with Color changed when the user confirms.
  virtual bool ShowColorDialog(const std::string& Caption, TPluginHostColor& Color) = 0;
  // The native handle of the main window, 0 when it has none.
  virtual uint64_t MainWindowHandle() = 0;
  virtual TRect MainWindowBounds() = 0;
  // Mouse position in screen coordinates.
  virtual void CursorPos(double& X, double& Y) = 0;
  // The screen's scale factor; 0 when there is no screen service.
  virtual double ScreenScale() = 0;
};

}  // namespace velvorin
