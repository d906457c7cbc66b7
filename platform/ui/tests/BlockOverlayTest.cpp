/*
 * Checks the block overlay on a real window. The overlay must cover the parent and follow its
 * resizes, lie over the controls beneath it and switch cursors. A hidden overlay must be freed
 * after a delay while a new one shows at once.
 */
#include "platform/ui/BlockOverlay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

// Keeps the event loop turning for the given time so that timers get to fire; a single
// processEvents call would return before the delay has passed.
void ProcessFor(int Milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < Milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(BlockOverlayTest, CoversTheParentAndSwallowsItsInput) {
  testing::TestApplication();
  QWidget window;
  window.resize(200, 100);
  auto* button = new QPushButton(QStringLiteral("Go"), &window);
  button->setGeometry(10, 10, 80, 30);
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  window.show();

  TBlockOverlay overlay(&window);
  EXPECT_FALSE(overlay.Visible());
  overlay.Show();
  ASSERT_TRUE(overlay.Visible());
  EXPECT_EQ(overlay.Overlay()->geometry(), window.rect());
  EXPECT_EQ(overlay.Overlay()->cursor().shape(), Qt::WaitCursor);
  // What the window system would deliver at the button's place goes to the overlay.
  QWidget* target = window.childAt(QPoint(20, 20));
  // The overlay lies on top of the button, so childAt finds it rather than the button.
  EXPECT_EQ(target, overlay.Overlay());
  window.resize(300, 150);
  // Lets the resize reach the overlay before its geometry is compared.
  QCoreApplication::processEvents();
  EXPECT_EQ(overlay.Overlay()->geometry(), window.rect());
  overlay.SetCursor(Qt::PointingHandCursor);
  EXPECT_EQ(overlay.Overlay()->cursor().shape(), Qt::PointingHandCursor);
  // A cursor of 0 brings back the wait cursor, as the next expectation shows.
  overlay.SetCursor(0);
  EXPECT_EQ(overlay.Overlay()->cursor().shape(), Qt::WaitCursor);

  overlay.Hide();
  EXPECT_FALSE(overlay.Visible());
  // Once hidden, the overlay no longer stands in the way, and the button is again what lies at
  // (20, 20).
  EXPECT_EQ(window.childAt(QPoint(20, 20)), button);
  EXPECT_EQ(clicks, 0);
}

TEST(BlockOverlayTest, AHiddenOverlayIsFreedLaterWhileANewOneShowsAtOnce) {
  testing::TestApplication();
  QWidget window;
  window.resize(100, 100);
  window.show();
  TBlockOverlay overlay(&window);
  overlay.Show();
  QPointer<QWidget> first = overlay.Overlay();
  overlay.Hide();
  overlay.Show();
  QPointer<QWidget> second = overlay.Overlay();
  EXPECT_NE(first, second);
  // Hide does not delete the first overlay at once; it stays, hidden, until FreeDelay has passed.
  EXPECT_TRUE(first);  // still there, hidden
  EXPECT_FALSE(first->isVisible());
  // Waiting FreeDelay plus 200 milliseconds of slack lets the freeing run, after which the
  // QPointer reads null.
  ProcessFor(TBlockOverlay::FreeDelay + 200);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_TRUE(overlay.Visible());
}

}  // namespace
}  // namespace velvorin
