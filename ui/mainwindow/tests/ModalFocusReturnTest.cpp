// A modal window that closes gives the keyboard back to the main window and its view,
// also where no window manager does it.
#include "ui/mainwindow/ModalFocusReturn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

class ModalFocusReturnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::TestApplication();
    Window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(Window.get());
    View = new QLineEdit(Window.get());
    layout->addWidget(View);
    Window->show();
    Window->activateWindow();
    QApplication::processEvents();
  }
  std::unique_ptr<QWidget> Window;
  QLineEdit* View = nullptr;
};

TEST_F(ModalFocusReturnTest, TheMainWindowAndItsViewGetTheKeyboardBack) {
  TModalFocusReturn focusReturn(Window.get(), [this] { return View; });
  QDialog dialog(Window.get());
  dialog.setModal(true);
  dialog.show();
  dialog.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &dialog);
  dialog.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), Window.get());
  EXPECT_EQ(QApplication::focusWidget(), View);
}

// With two modal windows open, closing the upper one gives the keyboard to the other.
TEST_F(ModalFocusReturnTest, AnotherModalWindowStillOpenGetsItFirst) {
  TModalFocusReturn focusReturn(Window.get(), [this] { return View; });
  QDialog lower(Window.get());
  lower.setModal(true);
  lower.show();
  QDialog upper(&lower);
  upper.setModal(true);
  upper.show();
  upper.activateWindow();
  QApplication::processEvents();
  upper.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &lower);
}

// A window that holds the keyboard when the modal one closes (a window manager's
// choice) keeps it.
TEST_F(ModalFocusReturnTest, AWindowHoldingTheKeyboardKeepsIt) {
  TModalFocusReturn focusReturn(Window.get(), [this] { return View; });
  QDialog dialog(Window.get());
  dialog.setModal(true);
  dialog.show();
  QWidget other;
  other.show();
  other.activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), &other);
  dialog.hide();
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &other);
}

}  // namespace
}  // namespace velvorin
