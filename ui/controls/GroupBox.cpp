#include "ui/controls/GroupBox.h"

#include <QStyle>

#include "ui/base/Common.h"

namespace velvorin {

TQDLGroupBox::TQDLGroupBox(QWidget* parent) : QGroupBox(parent) {
  InitializeFramework();
  UpdateCaptionSpace();
}

TQDLGroupBox::TQDLGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {
  InitializeFramework();
  UpdateCaptionSpace();
}

void TQDLGroupBox::SetCaption(const QString& title) {
  setTitle(title);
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
