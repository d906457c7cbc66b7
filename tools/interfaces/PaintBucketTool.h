#pragma once
// The paint bucket tool's settings, which its option panel reads and writes.
#include <cstdint>

#include "platform/EnumNames.h"
#include "tools/interfaces/Tools.h"

namespace velvorin {

// What a click fills with: a flat colour or the active gradient from the foreground
// to the background colour.
enum class TPaintBucketToolContent : uint8_t { ForegroundColor, BackgroundColor, Gradient };
VELVORIN_ENUM_NAMES(TPaintBucketToolContent, "ForegroundColor", "BackgroundColor", "Gradient");

class IPaintBucketTool {
 public:
  virtual ~IPaintBucketTool() = default;
  virtual TPaintBucketToolContent GetContent() = 0;
  virtual void SetContent(TPaintBucketToolContent Value) = 0;
  // Percent.
  virtual uint8_t GetOpacity() = 0;
  virtual void SetOpacity(uint8_t Value) = 0;
  // 0 .. 255: the largest channel difference to the clicked pixel that is filled.
  virtual uint8_t GetTolerance() = 0;
  virtual void SetTolerance(uint8_t Value) = 0;
  // True: only the region connected to the clicked pixel.
  virtual bool GetContiguous() = 0;
  virtual void SetContiguous(bool Value) = 0;
};

template <>
struct TToolInterface<IPaintBucketTool> {
  static constexpr TToolName Name = TToolName::PaintBucket;
};

}  // namespace velvorin
