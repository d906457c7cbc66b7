#pragma once
// How services outside the palettes reach a palette that may not exist: each palette
// registers one access object that forwards to its live frame, or does nothing while
// there is none. The main window's refresh entry (IFrames) goes through these.
#include <cstdint>

#include "tessel/ColorTypes.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// A list palette (layers, history, selections): SelectedItem is the item to refresh,
// -1 for none.
class ILayersFrame {
 public:
  virtual ~ILayersFrame() = default;
  virtual void Update(int32_t SelectedItem, TFrameUpdateOptions Options) = 0;
};

class IHistoryFrame {
 public:
  virtual ~IHistoryFrame() = default;
  virtual void Update(int32_t SelectedItem, TFrameUpdateOptions Options) = 0;
};

class ISelectionsFrame {
 public:
  virtual ~ISelectionsFrame() = default;
  virtual void Update(int32_t SelectedItem, TFrameUpdateOptions Options) = 0;
};

class IInfoFrame {
 public:
  virtual ~IInfoFrame() = default;
  virtual void UpdatePosition(bool Show, int32_t X, int32_t Y) = 0;
  virtual void UpdateColor(bool Show, int32_t X, int32_t Y) = 0;
  virtual void UpdateColor(bool Show, const TColorRGB8& Color) = 0;
  virtual void UpdateSelection(bool Show, int32_t X, int32_t Y) = 0;
  virtual void UpdateSize() = 0;
};

class INavigatorFrame {
 public:
  virtual ~INavigatorFrame() = default;
  virtual void UpdatePreview(int32_t DocumentID) = 0;
  virtual void UpdateViewBox(int32_t DocumentID) = 0;
  virtual void Reset(int32_t DocumentID) = 0;
  virtual void Enable(bool Value) = 0;
};

// Palettes without forwarded calls: the interface only marks the palette as present.
class IColorsFrame {
 public:
  virtual ~IColorsFrame() = default;
};
class IToolsFrame {
 public:
  virtual ~IToolsFrame() = default;
};
class IColorSetFrame {
 public:
  virtual ~IColorSetFrame() = default;
};
class IButtonsFrame {
 public:
  virtual ~IButtonsFrame() = default;
};
class IQuickAccessFrame {
 public:
  virtual ~IQuickAccessFrame() = default;
};

}  // namespace velvorin
