/*
 * Checks TModalMonitor through a fixture that records every shown or hidden callback as a pair of
 * kind and form address in FEvents. Each test then compares the recorded sequence against the one
 * it expects.
 */
#include "platform/ui/QtModalMonitor.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTimer>
#include <vector>

#include "platform/ui/ModalPolicy.h"
#include "platform/ui/tests/TestApplication.h"

namespace velvorin {
namespace {

class ModalMonitorTest : public ::testing::Test {
 protected:
  ModalMonitorTest() {
    // Makes sure the one offscreen application object exists before any widget is built.
    testing::TestApplication();
    FMonitor.SetOnModalShown([this](const void* Form) { FEvents.push_back({"shown", Form}); });
    FMonitor.SetOnModalHidden([this](const void* Form) { FEvents.push_back({"hidden", Form}); });
  }
  struct TEvent {
    std::string What;
    const void* Form;
    // The defaulted comparison lets whole event vectors be checked with a single EXPECT_EQ.
    bool operator==(const TEvent&) const = default;
  };
  TModalMonitor FMonitor;
  std::vector<TEvent> FEvents;
};

TEST_F(ModalMonitorTest, ReportsAModalDialogOnceWhileItIsShown) {
  EXPECT_TRUE(FMonitor.Start());
  // While the monitor is already running, a second Start answers false.
  EXPECT_FALSE(FMonitor.Start());
  QDialog dialog;
  bool shownWhileOpen = false;
  // The timer fires inside the loop that exec runs, so these checks happen while the dialog is
  // open and modal.
  QTimer::singleShot(0, &dialog, [&] {
    dialog.show();  // shown again while tracked: counted once
    shownWhileOpen = FEvents == std::vector<TEvent>{{"shown", &dialog}};
    dialog.accept();
  });
  dialog.exec();
  EXPECT_TRUE(shownWhileOpen);
  EXPECT_EQ(FEvents, (std::vector<TEvent>{{"shown", &dialog}, {"hidden", &dialog}}));

  // Modeless windows are no concern of the monitor.
  QWidget window;
  window.show();
  window.hide();
  EXPECT_EQ(FEvents.size(), 2u);
}

TEST_F(ModalMonitorTest, ADialogDestroyedWhileShownCountsAsHidden) {
  FMonitor.Start();
  auto* dialog = new QDialog;
  dialog->setModal(true);
  dialog->show();
  // The address is kept as a plain value because the pointer dangles after delete, and the hidden
  // report must carry this same address.
  const void* address = dialog;
  ASSERT_EQ(FEvents.size(), 1u);
  delete dialog;
  EXPECT_EQ(FEvents.back(), (TEvent{"hidden", address}));
  EXPECT_EQ(FEvents.size(), 2u);
}

TEST_F(ModalMonitorTest, StoppedMonitorReportsNothing) {
  FMonitor.Start();
  EXPECT_TRUE(FMonitor.Stop());
  // As with Start, a second Stop answers false.
  EXPECT_FALSE(FMonitor.Stop());
  QDialog dialog;
  ExecModal(dialog);  // closes itself on the test platform
  EXPECT_TRUE(FEvents.empty());
}

}  // namespace
}  // namespace velvorin
