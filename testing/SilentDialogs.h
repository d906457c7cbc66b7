#pragma once
// A dialogs service that shows nothing: every box answers mrNone, every query is
// declined. Test fakes derive from it and override the boxes they watch.
#include <string>

#include "services/interfaces/Dialogs.h"

namespace velvorin::testing {

class TSilentDialogs : public IDialogs {
 public:
  TModalResult MessageBox(const std::string&, TMsgDlgType, TMsgDlgButtons) override { return mrNone; }
  TModalResult MessageBox(const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons) override { return mrNone; }
  TModalResult MessageBox(const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons, TPreferencesEntry) override {
    return mrNone;
  }
  TModalResult NotificationBox(const std::string&, const std::string&, TMsgDlgType, TMsgDlgButtons) override {
    return mrNone;
  }
  TModalResult NotificationBox(const std::string&, const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons) override {
    return mrNone;
  }
  TModalResult NotificationBox(const std::string&, const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons,
                               TPreferencesEntry) override {
    return mrNone;
  }
  TModalResult NotificationBox(const std::string&, const std::string&, TQDLMsgDlgType, TQDLMsgDlgButtons,
                               bool&) override {
    return mrNone;
  }
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  bool SelectDirectory(const std::string&, std::string&) override { return false; }
};

}  // namespace velvorin::testing
