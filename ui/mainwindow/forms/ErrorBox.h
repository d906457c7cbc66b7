#pragma once
// The plain error box behind IErrorBox: a modal message box with one OK button,
// run on the main thread whatever thread asks; closes itself in unattended runs
// (see platform/ui/ModalPolicy.h).
#include "services/errors/ErrorHandler.h"

namespace velvorin {

class TErrorBox : public IErrorBox {
 public:
  void ShowErrorMessage(const std::string& Message) override;
};

}  // namespace velvorin
