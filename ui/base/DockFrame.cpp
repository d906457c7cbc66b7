#include "ui/base/DockFrame.h"

#include <QEvent>
#include <stdexcept>

#include "ui/base/Common.h"

namespace velvorin {

TQDLDockCustomFrame::TQDLDockCustomFrame(QWidget* Owner) : QFrame(Owner) {
  InitializeFramework();
  DoCreate();
}

TQDLDockCustomFrame::~TQDLDockCustomFrame() { DoDestroy(); }

void TQDLDockCustomFrame::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TQDLDockCustomFrame::DoDestroy() {
  if (!OnDestroy) return;
  GuardFramework("TQDLDockFrame", [this] { OnDestroy(this); });
}

void TQDLDockCustomFrame::changeEvent(QEvent* Event) {
  QFrame::changeEvent(Event);
  if (Event->type() == QEvent::ParentChange && OnSetParent) OnSetParent(this);
}

void TQDLDockCustomFrame::SetStyle(TQDLDockFrameStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  ApplyStyleSize();
}

void TQDLDockCustomFrame::ApplyStyleSize() {
  // Every size the frame is given passes through these limits, which is how the
  // style's fixed dimension holds for the width, height and size setters alike.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (FStyle == TQDLDockFrameStyle::PropertyBar) setFixedHeight(PropertyBarHeight);
  if (FStyle == TQDLDockFrameStyle::ToolBar) setFixedWidth(ToolBarWidth);
}

}  // namespace velvorin
