/*
 * Each frame event is forwarded to its optional std::function handler. Construction runs the
 * framework set-up before OnCreate. An exception from OnDestroy goes to the framework exception
 * hook instead of leaving the destructor.
 */
#include "ui/base/DocumentFrame.h"

#include <QEvent>

#include "ui/base/Common.h"

namespace velvorin {

TQDLDocumentCustomFrame::TQDLDocumentCustomFrame(QWidget* Owner) : QFrame(Owner) {
  InitializeFramework();
  DoCreate();
}

TQDLDocumentCustomFrame::~TQDLDocumentCustomFrame() { DoDestroy(); }

void TQDLDocumentCustomFrame::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TQDLDocumentCustomFrame::DoDestroy() {
  if (!OnDestroy) return;
  GuardFramework("TQDLDocumentFrame", [this] { OnDestroy(this); });
}

void TQDLDocumentCustomFrame::changeEvent(QEvent* Event) {
  QFrame::changeEvent(Event);
  if (Event->type() == QEvent::ParentChange && OnSetParent) OnSetParent(this);
}

QString TQDLDocumentCustomFrame::Title() const {
  // The const_cast lets the const getter pass the frame as the handler's sender.
  if (OnGetTitle) return OnGetTitle(const_cast<TQDLDocumentCustomFrame*>(this));
  return QString::fromStdString(TranslateText("???"));
}

void TQDLDocumentCustomFrame::Activated() {
  if (OnActivate) OnActivate(this);
}

void TQDLDocumentCustomFrame::Deactivated() {
  if (OnDeactivate) OnDeactivate(this);
}

// The handler may set canClose to false; without a handler the frame can always close.
bool TQDLDocumentCustomFrame::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(this, canClose);
  return canClose;
}

}  // namespace velvorin
