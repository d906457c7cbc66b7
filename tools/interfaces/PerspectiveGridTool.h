#pragma once
// The perspective-grid tool's settings, which its option panel reads and writes.
#include <cstdint>

#include "tessel/ColorTypes.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

class IPerspectiveGridTool {
 public:
  virtual ~IPerspectiveGridTool() = default;
  // Whether the active document shows its perspective grid (false without document);
  // showing or hiding it marks the document modified but is no undo step.
  virtual bool GetVisible() = 0;
  virtual void SetVisible(bool Value) = 0;
  virtual bool GetHorzVisible() = 0;
  virtual void SetHorzVisible(bool Value) = 0;
  virtual TColorRGB8 GetHorzColor() = 0;
  virtual void SetHorzColor(const TColorRGB8& Value) = 0;
  virtual bool GetVertVisible() = 0;
  virtual void SetVertVisible(bool Value) = 0;
  virtual TColorRGB8 GetVertColor() = 0;
  virtual void SetVertColor(const TColorRGB8& Value) = 0;
  virtual uint16_t GetSpacing() = 0;
  virtual void SetSpacing(uint16_t Value) = 0;
};

template <>
struct TToolInterface<IPerspectiveGridTool> {
  static constexpr TToolName Name = TToolName::PerspectiveGrid;
};

}  // namespace velvorin
