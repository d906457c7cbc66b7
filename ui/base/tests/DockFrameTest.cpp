// The frame bases of palettes and documents: the size a style fixes, titles, the
// close question and the events.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/tests/TestApplication.h"
#include "ui/base/Common.h"
#include "ui/base/DockFrame.h"
#include "ui/base/DocumentFrame.h"

namespace velvorin {
namespace {

// ToolBar pins the width to 36 and PropertyBar pins the height to 30, whatever size is asked for.
// Palette leaves both free. Setting ToolBar after a resize applies the fixed width at once.
TEST(DockFrameTest, TheStyleFixesOneDimension) {
  testing::TestApplication();
  TQDLDockFrame tools;
  tools.SetStyle(TQDLDockFrameStyle::ToolBar);
  tools.resize(200, 300);
  EXPECT_EQ(tools.size(), QSize(36, 300));
  TQDLDockFrame options;
  options.SetStyle(TQDLDockFrameStyle::PropertyBar);
  options.resize(400, 50);
  EXPECT_EQ(options.size(), QSize(400, 30));
  TQDLDockFrame palette;
  palette.resize(180, 220);
  palette.SetStyle(TQDLDockFrameStyle::ToolBar);
  EXPECT_EQ(palette.width(), 36);
  palette.SetStyle(TQDLDockFrameStyle::Palette);
  // The resize comes again after switching back to Palette, so the check does not depend on what
  // leaving ToolBar does to the width.
  palette.resize(180, 220);
  EXPECT_EQ(palette.size(), QSize(180, 220));
}

// The frame is destroyed together with its host when the block ends. The exception thrown by
// OnDestroy must reach FrameworkExceptionHook, tagged with the class name, and must not escape the
// destructor.
TEST(DockFrameTest, AnExceptionOfTheDestroyHandlerIsReportedAndTheFrameStillGoes) {
  testing::TestApplication();
  std::string reported;
  FrameworkExceptionHook() = [&](const std::string& ClassName, const std::exception& E) { reported = ClassName + ": " + E.what(); };
  bool parentSet = false;
  {
    // Plain new is used because the host takes ownership through setParent and deletes the frame
    // at the end of the block.
    auto* frame = new TQDLDockFrame();
    frame->OnDestroy = [](QObject*) { throw std::runtime_error("palette gone"); };
    frame->OnSetParent = [&](QObject*) { parentSet = true; };
    QWidget host;
    frame->setParent(&host);
    EXPECT_TRUE(parentSet);
  }
  EXPECT_EQ(reported, "TQDLDockFrame: palette gone");
  // Clear the hook, since its lambda captures a local that dies with this test.
  FrameworkExceptionHook() = nullptr;
}

TEST(DocumentFrameTest, TitleAndCloseQuestion) {
  testing::TestApplication();
  TQDLDocumentFrame frame;
  EXPECT_EQ(frame.Title(), QStringLiteral("???"));
  EXPECT_TRUE(frame.CloseQuery());
  EXPECT_TRUE(frame.FreeOnRemove());
  frame.OnGetTitle = [](QObject*) { return QStringLiteral("Untitled-1"); };
  frame.OnCloseQuery = [](QObject*, bool& CanClose) { CanClose = false; };
  int activations = 0;
  frame.OnActivate = [&](QObject*) { ++activations; };
  frame.OnDeactivate = [&](QObject*) { --activations; };
  EXPECT_EQ(frame.Title(), QStringLiteral("Untitled-1"));
  EXPECT_FALSE(frame.CloseQuery());
  // Activated and Deactivated call their handlers, so the counter goes 0 to 1 and back to 0.
  frame.Activated();
  EXPECT_EQ(activations, 1);
  frame.Deactivated();
  EXPECT_EQ(activations, 0);
}

}  // namespace
}  // namespace velvorin
