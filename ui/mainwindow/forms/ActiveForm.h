#pragma once
// The active top-level window's object name, read on the main thread.
#include "services/interfaces/ActiveForm.h"

namespace velvorin {

class TActiveForm : public IActiveForm {
 public:
  std::string Name() override;
};

}  // namespace velvorin
