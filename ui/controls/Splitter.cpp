#include "ui/controls/Splitter.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLSplitter::TQDLSplitter(Qt::Orientation orientation, QWidget* parent) : QSplitter(orientation, parent) {
  InitializeFramework();
  setHandleWidth(4);
  UpdateBackground();
}

void TQDLSplitter::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  UpdateBackground();
}

void TQDLSplitter::UpdateBackground() {
  setStyleSheet(FTransparent ? QStringLiteral("QSplitter::handle { background: transparent; }") : QString());
}

}  // namespace velvorin
