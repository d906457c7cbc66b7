#pragma once
// Asking the user for the name and options of a preset about to be saved: a brush
// variant, a captured brush, an image stamp. Each call runs its dialog modally on the
// main thread (from any thread) and returns True when the user confirmed; the
// arguments carry the initial values in and the user's choices out (trimmed names).
#include <cstdint>
#include <string>

#include "paintcore/Buffer.h"
#include "platform/GUID.h"

namespace velvorin {

class IPresetDialogs {
 public:
  virtual ~IPresetDialogs() = default;
  // CategoryId empty on return: a new category named CategoryName.
  virtual bool SaveBrush(const std::string& Caption, const std::string& Prompt, std::string& Name, TGUID& CategoryId,
                         std::string& CategoryName) = 0;
  // UpdateBrush: give the active variant the new tip; CreateBrush: in a new variant BrushName.
  virtual bool SaveCaptured(const std::string& Caption, const std::string& Prompt, std::string& Name, bool& UpdateBrush,
                            bool& CreateBrush, std::string& BrushName) = 0;
  // SegmentCount elements of SegmentWidth x SegmentHeight (0 x 0 for a single element).
  virtual bool SaveImagestamp(std::string& Name, int32_t& SegmentWidth, int32_t& SegmentHeight,
                              int32_t& SegmentCount) = 0;
  // A generated grey tip in Data (the caller then owns it; the old Data is freed).
  virtual bool GenerateCaptured(const std::string& Caption, std::string& Name, TPaintCoreBuffer& Data) = 0;
};

}  // namespace velvorin
