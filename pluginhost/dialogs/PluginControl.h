#pragma once
// What every plug-in control shares: the one widget it owns (watched, so a widget
// that went with its form is never touched or destroyed again), placement, enabled
// and visible. Main thread only.
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "pluginhost/dialogs/DlgMgrSession.h"
#include "pluginhost/dialogs/interfaces/PluginForm.h"

namespace velvorin {

// Destroys a control's widget once the events being delivered to it are done: a
// plug-in may free a control from inside that control's own click handler.
void DisposeWidget(QWidget* Widget);

// Shows the popup menu's widget at the pointer when the user asks for a context menu
// on Target.
void AttachPopupMenu(QWidget* Target, const std::shared_ptr<IPluginPopupMenu>& PopupMenu);

template <class TInterface, class TWidget>
class TPluginWidgetControl : public TInterface {
 public:
  explicit TPluginWidgetControl(TWidget* Widget) : FWidget(Widget) {}
  ~TPluginWidgetControl() override { DisposeWidget(FWidget.data()); }

  QWidget* AsObject() override { return FWidget.data(); }
  void Release() override {
    DisposeWidget(FWidget.data());
    FWidget.clear();
  }
  void SetLocation(TPoint Value) override { W()->move(Value.X, Value.Y); }
  TPoint GetLocation() override {
    const QPoint p = W()->pos();
    return {p.x(), p.y()};
  }
  void SetSize(TSize Value) override { W()->resize(std::max(0, Value.Width), std::max(0, Value.Height)); }
  TSize GetSize() override { return {W()->width(), W()->height()}; }
  void SetEnabled(bool Value) override { W()->setEnabled(Value); }
  bool GetEnabled() override { return W()->isEnabled(); }
  // Visible is the control's own flag, not whether its window is on the screen.
  void SetVisible(bool Value) override { W()->setHidden(!Value); }
  bool GetVisible() override { return !W()->isHidden(); }

  TWidget* Widget() const { return FWidget.data(); }

 protected:
  TWidget* W() const {
    if (!FWidget) throw EDlgMgrError("The control has been released");
    return FWidget.data();
  }

 private:
  QPointer<TWidget> FWidget;
};

}  // namespace velvorin
