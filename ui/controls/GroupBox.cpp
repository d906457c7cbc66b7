/*
 * Keeps the "captionless" dynamic property in step with the title. Unpolish and polish make the
 * style re-read it, so title changes must go through SetCaption.
 */
#include "ui/controls/GroupBox.h"

#include <QStyle>

#include "ui/base/Common.h"

namespace velvorin {

TQDLGroupBox::TQDLGroupBox(QWidget* Parent) : QGroupBox(Parent) {
  InitializeFramework();
  UpdateCaptionSpace();
}

TQDLGroupBox::TQDLGroupBox(const QString& Title, QWidget* Parent) : QGroupBox(Title, Parent) {
  InitializeFramework();
  UpdateCaptionSpace();
}

void TQDLGroupBox::SetCaption(const QString& Title) {
  setTitle(Title);
  UpdateCaptionSpace();
}

void TQDLGroupBox::UpdateCaptionSpace() {
  GuardFramework("TQDLGroupBox", [this] {
    setProperty("captionless", title().isEmpty());
    style()->unpolish(this);
    style()->polish(this);
  });
}

}  // namespace velvorin
