/*
 * Shows the quick-info label inside a frameless tool-tip window that takes neither focus nor mouse
 * input. Show builds a new label in the popup and shows the popup. Update measures the text, sizes
 * the label and then the popup to match, and moves the popup to PlacementRect. For the pointer
 * positions, a 15 ms timer repeats the placement so the popup trails the cursor. Hide stops that
 * timer and deletes the label but keeps the popup window for the next Show.
 */
#include "tools/QuickInfoFrame.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <climits>
#include <cmath>

namespace velvorin {

TQuickInfoFrame::TQuickInfoFrame(QWidget* Parent)
    : QWidget(Parent), FFontSize(static_cast<int>(std::lround(QApplication::font().pointSizeF() * 0.83))) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(100, 50);
}

QFont TQuickInfoFrame::LabelFont() const {
  QFont font = QApplication::font();
  // The rounded size can be 0 or less (a font set in pixels reports a point size of -1), so it is
  // kept at no less than 1.
  font.setPointSize(std::max(FFontSize, 1));
  return font;
}

void TQuickInfoFrame::SetSize(const std::string& Text) {
  const QFontMetrics metrics(LabelFont());
  // Measured in a large rectangle with no wrap flags, so each line keeps its full width and every
  // line break in Text adds height.
  const QRect measured = metrics.boundingRect(QRect(0, 0, 10000, 10000), 0, QString::fromStdString(Text));
  // Text measuring 40 by 30 gives a label of 52 by 42: Margin on each of the four sides.
  resize(2 * Margin + measured.width(), 2 * Margin + measured.height());
}

void TQuickInfoFrame::SetContent(const std::string& Text) {
  FContent = QString::fromStdString(Text);
  update();
}

void TQuickInfoFrame::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawRoundedRect(rect(), 2, 2);
  painter.setPen(Qt::white);
  painter.setFont(LabelFont());
  // The text is inset by the same Margin that SetSize added, so it fills the label exactly.
  painter.drawText(rect().adjusted(Margin, Margin, -Margin, -Margin), Qt::AlignLeft | Qt::AlignTop, FContent);
}

TQuickInfoFrameAccess::TQuickInfoFrameAccess(std::shared_ptr<IDocuments> Documents) : FDocuments(std::move(Documents)) {
  FUpdatePositionTimer.setInterval(15);
  QObject::connect(&FUpdatePositionTimer, &QTimer::timeout, [this] {
    // The timer may still fire after the popup was hidden, so placement only runs while the popup
    // is visible.
    if (FPopup && FPopup->isVisible()) ApplyPlacement();
  });
}

TQuickInfoFrameAccess::~TQuickInfoFrameAccess() { Hide(); }

void TQuickInfoFrameAccess::Show(TQuickInfoPosition Position, const std::string& Text) {
  // Deletes any earlier label and stops the timer, so each Show starts with one fresh label.
  Hide();
  FPosition = Position;
  // The popup window is created only once and is reused by every later Show.
  if (!FPopup) {
    FPopup = std::make_unique<QWidget>(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    FPopup->setAttribute(Qt::WA_TransparentForMouseEvents);
    FPopup->setAttribute(Qt::WA_ShowWithoutActivating);
    FPopup->setAttribute(Qt::WA_TranslucentBackground);
  }
  // Shrunk to nothing so that show() below does not display the previous label's size before
  // Update sets the new one.
  FPopup->resize(0, 0);
  FFrame = new TQuickInfoFrame(FPopup.get());
  // TFinish runs in its destructor, after FPopup->show(). Update returns early unless the popup is
  // visible, so it must follow the show. Positions from MouseTopLeft onward also start the
  // pointer-following timer.
  struct TFinish {
    TQuickInfoFrameAccess& Access;
    const std::string& Text;
    ~TFinish() {
      Access.Update(Text);
      if (Access.FPosition >= TQuickInfoPosition::MouseTopLeft) Access.FUpdatePositionTimer.start();
    }
  } finish{*this, Text};
  FPopup->show();
}

void TQuickInfoFrameAccess::Update(const std::string& Text) {
  // Nothing happens unless Show has made the popup visible with a label in it.
  if (!FPopup || !FPopup->isVisible() || !FFrame) return;
  FFrame->SetSize(Text);
  FFrame->SetContent(Text);
  FFrame->show();
  // The popup window takes the label's measured size before it is placed, because PlacementRect
  // uses the popup's width and height.
  FPopup->resize(FFrame->size());
  ApplyPlacement();
}

void TQuickInfoFrameAccess::Hide() {
  FUpdatePositionTimer.stop();
  if (FPopup) FPopup->hide();
  // Deleting the child label takes it out of the popup; the popup itself stays, only hidden.
  delete FFrame;
  FFrame = nullptr;
}

QRect TQuickInfoFrameAccess::PlacementRect() const {
  const int w = FPopup ? FPopup->width() : 0, h = FPopup ? FPopup->height() : 0;
  using P = TQuickInfoPosition;
  TPoint anchor, offset;
  if (FPosition <= P::DocumentBottomRight) {
    const std::shared_ptr<IDocument> document = FDocuments ? FDocuments->GetActive() : nullptr;
    // With no active document the rectangle is empty, and ApplyPlacement then moves the popup to
    // the origin.
    if (!document) return QRect();
    const bool right = FPosition == P::DocumentTopRight || FPosition == P::DocumentBottomRight;
    const bool bottom = FPosition == P::DocumentBottomLeft || FPosition == P::DocumentBottomRight;
    anchor =
        document->Convert(TPoint{right ? INT_MAX : 0, bottom ? INT_MAX : 0}, TDocumentConvertOption::ViewportToScreen);
    // The popup sits 6 pixels inside the chosen corner; for example, a 80 by 30 popup at
    // DocumentTopRight gets an offset of (-86, 6).
    offset = TPoint{right ? -(w + 6) : 6, bottom ? -(h + 6) : 6};
  } else {
    const QPoint pointer = QCursor::pos();
    anchor = TPoint{pointer.x(), pointer.y()};
    const bool left = FPosition == P::MouseTopLeft || FPosition == P::MouseBottomLeft;
    const bool top = FPosition == P::MouseTopLeft || FPosition == P::MouseTopRight;
    // The popup sits 15 pixels from the pointer on the chosen side; for example, a 60 by 40 popup
    // at MouseTopLeft with the pointer at (200, 100) lands at (125, 45).
    offset = TPoint{left ? -(w + 15) : 15, top ? -(h + 15) : 15};
  }
  return QRect(anchor.X + offset.X, anchor.Y + offset.Y, w, h);
}

void TQuickInfoFrameAccess::ApplyPlacement() {
  const QRect r = PlacementRect();
  FPopup->move(r.topLeft());
}

}  // namespace velvorin
