/*
 * A QSplitter with 4-pixel handles that can make its handle background transparent through a style
 * sheet. The flag is the only state, and each change of it rebuilds the style sheet.
 */
#include "ui/controls/Splitter.h"

#include "ui/base/Common.h"

namespace velvorin {

TQDLSplitter::TQDLSplitter(Qt::Orientation Orientation, QWidget* Parent) : QSplitter(Orientation, Parent) {
  InitializeFramework();
  setHandleWidth(4);
  UpdateBackground();
}

void TQDLSplitter::SetTransparent(bool Value) {
  if (Value == FTransparent) return;
  FTransparent = Value;
  UpdateBackground();
}

void TQDLSplitter::UpdateBackground() {
  // The empty string removes the style sheet, so the handles fall back to the normal style.
  setStyleSheet(FTransparent ? QStringLiteral("QSplitter::handle { background: transparent; }") : QString());
}

}  // namespace velvorin
