#pragma once
// The one way failures reach the user: a fixed message per error code, translated,
// logged and shown; optionally the process ends afterwards.
#include <memory>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "services/interfaces/ErrorHandler.h"
#include "services/interfaces/Value.h"

namespace velvorin {

// Shows one error message and returns once the user has closed it: the surface for
// errors while no dialogs service is registered, so that a failure is never silent.
// Its window lives in the user-interface folders.
class IErrorBox {
 public:
  virtual ~IErrorBox() = default;
  virtual void ShowErrorMessage(const std::string& Message) = 0;
};

// The English message template of a code, as the language files know it.
const std::string& ErrorCodeTemplate(TErrorCode Code);

// Fills "%d" and "%s" of a template from typed arguments ("%%" gives "%").
// Placeholders without a fitting argument still produce text (the argument's own
// text, or nothing when it is missing), so a message is always shown; `fitted`
// tells whether every placeholder found an argument of its kind.
std::string FormatErrorMessage(const std::string& Templ, const TErrorArgs& Args,
                               bool* Fitted = nullptr);

class TErrorHandler : public IErrorHandler {
 public:
  using TInject = velvorin::TInject<TContainer>;
  explicit TErrorHandler(std::shared_ptr<TContainer> Container);

  void ShowError(TErrorCode ErrorCode) override;
  void ShowError(TErrorCode ErrorCode, bool CloseApplication) override;
  void ShowError(TErrorCode ErrorCode, const TErrorArgs& Args) override;
  void ShowError(TErrorCode ErrorCode, bool CloseApplication, const std::string& Detail) override;
  // Unhandled exceptions always, other errors when the preference asks for it (or
  // when there are no preferences): the error window with a report.
  bool UsesExtendedPath(TErrorCode ErrorCode);

 private:
  void ShowMessage(TErrorCode ErrorCode, const TErrorArgs& Args, const std::string& Detail);
  void Show(const std::string& Message);
  void ShowWithReport(const std::string& Message, const std::string& ReportMessage);

  std::shared_ptr<TContainer> FContainer;
};

}  // namespace velvorin
