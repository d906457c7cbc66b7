#pragma once
// The shared image lists of the control set.
#include "platform/EnumNames.h"

namespace velvorin {

enum class TIconSet { Filled, Colored };
VELVORIN_ENUM_NAMES(TIconSet, "Filled", "Colored");

// An image list of the control set (defined in the platform's UI helpers).
class TSvgImageList;

class ISharedResources {
 public:
  virtual ~ISharedResources() = default;
  // Prepares the image lists with a fill colour of the current style.
  virtual void Initialize() = 0;
  // The message-box icons.
  virtual TSvgImageList* MessageImageList() = 0;
};

}  // namespace velvorin
