/*
 * Checks that TActiveForm reports the object name of the active top-level window both on the main
 * thread and from a std::async worker, and reports an empty name once that window is hidden.
 */
#include "ui/mainwindow/forms/ActiveForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <future>

#include "platform/Thread.h"
#include "ui/mainwindow/forms/tests/FormsApplication.h"

namespace velvorin {
namespace {

TEST(ActiveFormTest, NamesTheActiveWindowFromAnyThread) {
  testing::FormsApplication();
  QWidget form;
  form.setObjectName("LayerPropertiesForm");
  form.setGeometry(50, 50, 120, 80);
  form.show();
  form.activateWindow();
  // Events are processed repeatedly so the activation takes effect before the assertion.
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &form);
  EXPECT_EQ(TActiveForm().Name(), "LayerPropertiesForm");
  auto fromWorker = std::async(std::launch::async, [] { return TActiveForm().Name(); });
  // The main thread waits through WaitServing instead of blocking in get() directly.
  WaitServing(fromWorker);
  EXPECT_EQ(fromWorker.get(), "LayerPropertiesForm");
  form.hide();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_EQ(TActiveForm().Name(), "");
}

}  // namespace
}  // namespace velvorin
