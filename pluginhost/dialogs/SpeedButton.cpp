#include "pluginhost/dialogs/SpeedButton.h"

#include <QPixmap>

namespace velvorin {

namespace {

const char* const GroupProperty = "PluginGroupIndex";

}  // namespace

TPluginSpeedButton::TPluginSpeedButton() : TPluginWidgetControl(new TQDLSpeedButton()) {
  Widget()->resize(23, 22);
  Widget()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Widget()->setProperty(GroupProperty, 0);
  QObject::connect(Widget(), &QToolButton::clicked, Widget(), [this] {
    if (GetGroupIndex() != 0) {
      // A grouped button stays pressed when clicked again.
      Widget()->SetIsPressed(true);
      ReleaseOthersInGroup();
    }
    if (FClickHandler) {
      auto handler = FClickHandler;
      handler();
    }
  });
}

void TPluginSpeedButton::SetGroupIndex(int32_t Value) {
  W()->setProperty(GroupProperty, Value);
  W()->setCheckable(Value != 0);
}

int32_t TPluginSpeedButton::GetGroupIndex() { return W()->property(GroupProperty).toInt(); }

void TPluginSpeedButton::SetPressed(bool Value) {
  W()->setCheckable(true);
  W()->SetIsPressed(Value);
  if (Value) ReleaseOthersInGroup();
}

void TPluginSpeedButton::ReleaseOthersInGroup() {
  const int group = GetGroupIndex();
  QWidget* parent = W()->parentWidget();
  if (group == 0 || !parent) return;
  for (auto* other : parent->findChildren<TQDLSpeedButton*>(QString(), Qt::FindDirectChildrenOnly))
    if (other != Widget() && other->property(GroupProperty).toInt() == group) other->SetIsPressed(false);
}

void TPluginSpeedButton::SetGlyph(const QImage& Bitmap) {
  if (Bitmap.isNull()) throw EDlgMgrError("The glyph is empty");
  W()->setIcon(QIcon(QPixmap::fromImage(Bitmap)));
}

}  // namespace velvorin
