#pragma once
// The magic wand's settings as its option panel edits them: how the new mask combines
// with the selection, the colour tolerance (8-bit scale), soft edges, the connected
// region only, sampling all visible layers, and how many pixels around the click are
// reference colours.
#include <cstdint>

#include "tools/interfaces/SelectionTool.h"

namespace velvorin {

// One pixel, the 3 x 3 square, or the 7 x 7 square (offsets -3 .. 3) around the click.
enum class TMagicWandToolSampleSize : uint8_t { One, Three, Five };
VELVORIN_ENUM_NAMES(TMagicWandToolSampleSize, "One", "Three", "Five");

// Setters store only a changed value and send nothing.
class IMagicWandTool {
 public:
  virtual ~IMagicWandTool() = default;
  virtual TTesselSelectionAddMode GetMode() = 0;
  virtual void SetMode(TTesselSelectionAddMode Value) = 0;
  virtual uint8_t GetTolerance() = 0;
  virtual void SetTolerance(uint8_t Value) = 0;
  virtual bool GetAntiAlias() = 0;
  virtual void SetAntiAlias(bool Value) = 0;
  virtual bool GetContiguous() = 0;
  virtual void SetContiguous(bool Value) = 0;
  virtual bool GetAllLayer() = 0;
  virtual void SetAllLayer(bool Value) = 0;
  virtual TMagicWandToolSampleSize GetSampleSize() = 0;
  virtual void SetSampleSize(TMagicWandToolSampleSize Value) = 0;
};

template <>
struct TToolInterface<IMagicWandTool> {
  static constexpr TToolName Name = TToolName::MagicWand;
};

}  // namespace velvorin
