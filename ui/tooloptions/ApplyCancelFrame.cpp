/*
 * Builds the compact apply/cancel box: two transparent speed buttons inside a rounded rectangle
 * drawn in the style's colours, with a toolbar separator to the right of it. Each click calls
 * whichever handler is registered when the click happens. The factory makes one such box inside a
 * parent, fixes the parent's width to the box's and passes the handlers on.
 */
#include "ui/tooloptions/ApplyCancelFrame.h"

#include <QPainter>

#include "platform/ui/SvgImageList.h"
#include "ui/base/Common.h"
#include "ui/base/Styles.h"
#include "ui/controls/Separator.h"
#include "ui/controls/SharedResources.h"
#include "ui/controls/SpeedButton.h"

namespace velvorin {

namespace {

// Indexes into the shared button images.
constexpr int ApplyImage = 37;
constexpr int CancelImage = 38;
// The rounded box that holds the two buttons.
const QRect BoxRect(0, 2, 56, 26);

// Each button is 23 by 22 at y 4; it shows an icon when shared resources exist, and otherwise the
// first letter of its hint.
QAbstractButton* BoxButton(QWidget* Parent, const char* Name, int Image, const char* Hint, int X) {
  auto* button = new TQDLTransparentSpeedButton(Parent);
  button->setObjectName(QString::fromLatin1(Name));
  button->setGeometry(X, 4, 23, 22);
  button->setToolTip(QString::fromStdString(TranslateText(Hint)));
  if (TSharedResources* shared = TSharedResources::Instance()) {
    button->setIcon(shared->ButtonImages->Icon(Image));
    button->setIconSize(QSize(16, 16));
  } else {
    button->setText(QString::fromLatin1(Hint).left(1));
  }
  return button;
}

}  // namespace

TCompactApplyCancelFrame::TCompactApplyCancelFrame(QWidget* Owner) : QFrame(Owner) {
  setObjectName(QStringLiteral("CompactApplyCancelFrame"));
  setFixedSize(FrameWidth, FrameHeight);
  FCancelBtn = BoxButton(this, "CancelBtn", CancelImage, "Cancel", BoxRect.left() + 2);
  // Cancel sits at x 2 (2..24); apply at 2 + 23 + 3 + 3 = 31 (31..53), both inside the 56-wide
  // box.
  FApplyBtn = BoxButton(this, "ApplyBtn", ApplyImage, "Apply", BoxRect.left() + 2 + 23 + 3 + 3);
  auto* separator = new TQDLToolbarSeparator(this);
  separator->setObjectName(QStringLiteral("Separator"));
  // QRect's right() is left + width - 1 = 55, so the separator stands at x 62, inside the 70-wide
  // frame.
  separator->setGeometry(BoxRect.right() + 7, 3, 1, 24);
  // The handler is read at click time, so a handler registered after construction still takes
  // effect, and an empty one does nothing.
  connect(FCancelBtn, &QAbstractButton::clicked, this, [this] {
    GuardFramework("TCompactApplyCancelFrame", [this] {
      if (FOnCancelClick) FOnCancelClick(this);
    });
  });
  connect(FApplyBtn, &QAbstractButton::clicked, this, [this] {
    GuardFramework("TCompactApplyCancelFrame", [this] {
      if (FOnApplyClick) FOnApplyClick(this);
    });
  });
}

void TCompactApplyCancelFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(GetStyleQColor(1), 1));
  painter.setBrush(GetStyleQColor(0));
  // The half-pixel inset puts the 1-pixel pen on pixel centres, which keeps the antialiased border
  // sharp.
  painter.drawRoundedRect(QRectF(BoxRect).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

void TApplyCancelFrameFactory::CreateAndAttachTo(QWidget* Parent, TApplyCancelEvent OnApply, TApplyCancelEvent OnCancel) {
  if (!Parent) return;
  auto* frame = new TCompactApplyCancelFrame(Parent);
  // The parent's width becomes the frame's 70 pixels.
  Parent->setFixedWidth(static_cast<int>(frame->GetSize().width()));
  frame->move(0, 0);
  frame->show();
  frame->RegisterOnApply(std::move(OnApply));
  frame->RegisterOnCancel(std::move(OnCancel));
}

}  // namespace velvorin
