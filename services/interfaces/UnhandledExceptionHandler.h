#pragma once
// Takes over the places where exceptions escape every other handler.
#include "platform/EnumNames.h"
#include "platform/EnumSet.h"

namespace velvorin {

enum class TExceptionSource { Application, PaintCore, UIFramework };
VELVORIN_ENUM_NAMES(TExceptionSource, "Application", "PaintCore", "UIFramework");
using TExceptionSources = TEnumSet<TExceptionSource>;

class IUnhandledExceptionHandler {
 public:
  virtual ~IUnhandledExceptionHandler() = default;
  virtual bool Enable(TExceptionSources Sources) = 0;
  virtual bool Disable(TExceptionSources Sources) = 0;
};

}  // namespace velvorin
