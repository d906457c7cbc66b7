#pragma once
// The user-interface framework's standard message-box vocabulary: dialog types,
// buttons and modal results, as non-visual code passes them to the dialogs service.
#include <cstdint>

#include "platform/EnumSet.h"

namespace velvorin {

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class TMsgDlgBtn {
  Yes,
  No,
  OK,
  Cancel,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Help,
  Close
};
using TMsgDlgButtons = TEnumSet<TMsgDlgBtn>;

// Result of a modal window: 0 none, 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes,
// 7 No, 8 Close, 9 Help, 10 Try again, 11 Continue, 12 All, 13 No to all, 14 Yes to all.
using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

}  // namespace velvorin
