#pragma once
// The perspective-grid tool's settings, which its option panel reads and writes.
#include <cstdint>

#include "services/interfaces/Messenger.h"
#include "tessel/ColorTypes.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// The tool's option values or the active document's perspective grid changed.
class TPerspectiveGridToolChangedMessage : public TNotifyMessage {};

class IPerspectiveGridTool {
 public:
  virtual ~IPerspectiveGridTool() = default;
  // The active document's grid back to its start (one undo step), colours from the
  // preferences; the option values follow it.
  virtual void Reset() {}
  // Whether the active document shows its perspective grid (false without document);
  // showing or hiding it marks the document modified but is no undo step. Setting an
  // option stores it and, while the active document shows its grid, applies it there
  // as one undo step.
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
  // MergeUndo: the change joins the undo step of the previous one (typing a number).
  virtual void SetSpacing(uint16_t Value, bool MergeUndo) {
    (void)MergeUndo;
    SetSpacing(Value);
  }
};

template <>
struct TToolInterface<IPerspectiveGridTool> {
  static constexpr TToolName Name = TToolName::PerspectiveGrid;
};

}  // namespace velvorin
