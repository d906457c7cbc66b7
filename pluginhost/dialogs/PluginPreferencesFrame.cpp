#include "pluginhost/dialogs/PluginPreferencesFrame.h"

#include <cmath>

#include "pluginhost/api/PluginApi.h"
#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/interfaces/PluginHost.h"
#include "services/Log.h"

namespace velvorin {

void TPreferencesPluginForm::AddControl(const std::shared_ptr<IPluginControl>& Control) {
  if (!Control || !FPreferencesFrame) return;
  if (QWidget* widget = Control->AsObject()) {
    widget->setParent(FPreferencesFrame);
    widget->show();
  }
}

TPluginPreferencesFrame::TPluginPreferencesFrame(std::string Name, std::string Title,
                                                 std::shared_ptr<IPluginHost> PluginHost,
                                                 TPluginDlgMgrSession& Session)
    : FName(std::move(Name)),
      FTitle(std::move(Title)),
      FPluginHost(std::move(PluginHost)),
      FSession(Session),
      FFrame(new QWidget) {
  FFrame->setObjectName(QStringLiteral("PluginPreferencesFrame"));
  FFrame->resize(DesignWidth, DesignHeight);
}

TPluginPreferencesFrame::~TPluginPreferencesFrame() {
  ReleaseControls();
  delete FFrame.data();
}

void TPluginPreferencesFrame::Initialize(std::function<void()> RestartNeeded) {
  FRestartNeeded = std::move(RestartNeeded);
  ReleaseControls();
  // The page keeps its form: the session's end of call must not take it away.
  FDlgMgrForm = FSession.AddControl(std::make_shared<TPreferencesPluginForm>(
      FFrame.data(), [this](int32_t ID) { AddControl(TPluginDlgMgrSession::HandleOf(ID)); }));
  FSession.TakeOwnership(FDlgMgrForm);
  if (FPluginHost) FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_CREATE);
}

void TPluginPreferencesFrame::Finalize(bool Apply) {
  if (FDlgMgrForm < 0) return;
  if (FPluginHost) {
    if (Apply) FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_APPLY);
    FPluginHost->SendSelector(FName, PLG_SELECTOR_PREFERENCES_FREE);
  }
  ReleaseControls();
}

void TPluginPreferencesFrame::ReleaseControls() {
  for (const auto& [id, control] : FPluginControls) FSession.ReleaseControl(id);
  FPluginControls.clear();
  if (FDlgMgrForm >= 0) FSession.ReleaseControl(FDlgMgrForm);
  FDlgMgrForm = -1;
}

void* TPluginPreferencesFrame::GetDlgMgrForm() { return TPluginDlgMgrSession::HandleOf(FDlgMgrForm); }

TRect TPluginPreferencesFrame::GetClientRect() {
  if (!FFrame) return {};
  const QRect r = FFrame->geometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void TPluginPreferencesFrame::AddControl(void* Control) {
  const int32_t id = TPluginDlgMgrSession::GetControlID(Control);
  if (FPluginControls.contains(id)) return;
  auto control = FSession.TakeOwnership(id);
  if (!control) throw EDlgMgrError("No control " + std::to_string(id) + " to put on the page");
  FPluginControls.emplace(id, std::move(control));
}

void TPluginPreferencesFrame::ShowRestartHint() {
  if (FRestartNeeded) FRestartNeeded();
}

}  // namespace velvorin
