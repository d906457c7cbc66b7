// Frameless windows: the border zones, the move the program drives from pointer
// events, resizing from the border, and deferred deletion.
#include "ui/base/FireForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

// Counts the DragMoved calls that StartDrag's tracking makes and keeps the last pointer, so the
// test can tell which events moved the form.
class TMovedForm : public TFireForm {
 public:
  TMovedForm() : TFireForm(nullptr, true) {}
  int Moves = 0;
  QPoint LastPointer;

 protected:
  void DragMoved(const QPoint& Pointer, Qt::KeyboardModifiers) override {
    ++Moves;
    LastPointer = Pointer;
  }
};

// Maps the global point into the window and delivers the event to the window handle, the path real
// input takes. Moves report NoButton as the changing button, presses and releases report
// LeftButton, and Buttons is the held state.
void SendPointer(QWidget* Window, QEvent::Type Type, QPoint Global, Qt::MouseButtons Buttons) {
  const QPointF local = Window->mapFromGlobal(QPointF(Global));
  const Qt::MouseButton button = Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(Type, local, local, QPointF(Global), button, Buttons, Qt::NoModifier);
  QApplication::sendEvent(Window->windowHandle(), &event);
}

// Points 2 px inside an edge hit the border zone. Corners are tested before edges, so (2, 2) is
// TopLeft rather than Left or Top. (250, 50) lies past the 200 px width and gives None. With a 16
// px title bar, y = 10 is TitleBar, but y = 2 is still Top: the border wins over the title bar.
TEST(FireFormTest, BorderZonesHitTestCornersFirst) {
  testing::TestApplication();
  TFireForm form(nullptr, true);
  form.setGeometry(300, 200, 200, 100);
  const QPoint origin(300, 200);
  EXPECT_EQ(form.HitTest(origin + QPoint(2, 50)), TFireFormHitArea::Left);
  EXPECT_EQ(form.HitTest(origin + QPoint(2, 2)), TFireFormHitArea::TopLeft);
  EXPECT_EQ(form.HitTest(origin + QPoint(100, 2)), TFireFormHitArea::Top);
  EXPECT_EQ(form.HitTest(origin + QPoint(197, 97)), TFireFormHitArea::BottomRight);
  EXPECT_EQ(form.HitTest(origin + QPoint(197, 50)), TFireFormHitArea::Right);
  EXPECT_EQ(form.HitTest(origin + QPoint(100, 50)), TFireFormHitArea::None);
  EXPECT_EQ(form.HitTest(origin + QPoint(250, 50)), TFireFormHitArea::None);
  form.SetTitleBarHeight(16);
  EXPECT_EQ(form.HitTest(origin + QPoint(100, 10)), TFireFormHitArea::TitleBar);
  EXPECT_EQ(form.HitTest(origin + QPoint(100, 2)), TFireFormHitArea::Top);
}

// The form is at (100, 100) and the drag starts at (150, 110), an offset of (50, 10). A move to
// (170, 140) puts the form at (120, 130), and a move to (140, 100) puts it at (90, 90).
TEST(FireFormTest, TheProgramMovesTheFormWithThePointerUntilRelease) {
  testing::TestApplication();
  TMovedForm form;
  form.setGeometry(100, 100, 200, 120);
  form.show();
  QApplication::processEvents();
  bool finished = false;
  // StartDrag and IsTracking are called on the class, not on the form.
  TFireCustomForm::StartDrag(&form, QPoint(150, 110), [&] { finished = true; });
  EXPECT_TRUE(TFireCustomForm::IsTracking());
  SendPointer(&form, QEvent::MouseMove, QPoint(170, 140), Qt::LeftButton);
  EXPECT_EQ(form.pos(), QPoint(120, 130));
  EXPECT_EQ(form.Moves, 1);
  EXPECT_EQ(form.LastPointer, QPoint(170, 140));
  SendPointer(&form, QEvent::MouseMove, QPoint(140, 100), Qt::LeftButton);
  EXPECT_EQ(form.pos(), QPoint(90, 90));
  SendPointer(&form, QEvent::MouseButtonRelease, QPoint(140, 100), Qt::NoButton);
  EXPECT_TRUE(finished);
  EXPECT_FALSE(TFireCustomForm::IsTracking());
  // After the release the form no longer follows.
  SendPointer(&form, QEvent::MouseMove, QPoint(300, 300), Qt::NoButton);
  EXPECT_EQ(form.pos(), QPoint(90, 90));
  // Still 2 after the release and the later move: neither of them reached DragMoved.
  EXPECT_EQ(form.Moves, 2);
}

// A move with no button held ends the tracking and calls the finish callback without moving the
// form.
TEST(FireFormTest, AMoveWithoutTheButtonEndsTheDrag) {
  testing::TestApplication();
  TMovedForm form;
  form.setGeometry(100, 100, 200, 120);
  form.show();
  bool finished = false;
  TFireCustomForm::StartDrag(&form, QPoint(150, 110), [&] { finished = true; });
  SendPointer(&form, QEvent::MouseMove, QPoint(160, 120), Qt::NoButton);
  EXPECT_TRUE(finished);
  EXPECT_EQ(form.pos(), QPoint(100, 100));
}

// The form spans x 100..299, so a press at 298 grabs the right border. A move of +40 gives a width
// of 240. A move back to 200 would give 100, but the minimum width clamps it to 150.
TEST(FireFormTest, TheBorderResizesWithinTheSizeLimits) {
  testing::TestApplication();
  TFireForm form(nullptr, true);
  form.setGeometry(100, 100, 200, 120);
  form.setMinimumSize(150, 80);
  form.show();
  QApplication::processEvents();
  SendPointer(&form, QEvent::MouseButtonPress, QPoint(298, 160), Qt::LeftButton);
  SendPointer(&form, QEvent::MouseMove, QPoint(338, 160), Qt::LeftButton);
  EXPECT_EQ(form.geometry(), QRect(100, 100, 240, 120));
  SendPointer(&form, QEvent::MouseMove, QPoint(200, 160), Qt::LeftButton);
  EXPECT_EQ(form.width(), 150);
  SendPointer(&form, QEvent::MouseButtonRelease, QPoint(200, 160), Qt::NoButton);
  // From the left edge the right edge stays.
  SendPointer(&form, QEvent::MouseButtonPress, QPoint(101, 160), Qt::LeftButton);
  SendPointer(&form, QEvent::MouseMove, QPoint(81, 160), Qt::LeftButton);
  SendPointer(&form, QEvent::MouseButtonRelease, QPoint(81, 160), Qt::NoButton);
  EXPECT_EQ(form.geometry(), QRect(80, 100, 170, 120));
}

// Queuing the same object twice must not free it twice. It stays alive until DeferredDelete events
// are dispatched. DeleteLater(nullptr) must do nothing.
TEST(DeleteLaterTest, AnObjectQueuedTwiceIsFreedOnce) {
  testing::TestApplication();
  QPointer<QObject> object = new QObject();
  DeleteLater(object);
  DeleteLater(object);
  EXPECT_FALSE(object.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(object.isNull());
  DeleteLater(nullptr);
}

}  // namespace
}  // namespace velvorin
