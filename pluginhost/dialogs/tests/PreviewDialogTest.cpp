// A C plug-in (gcc and clang) shows a zoomable filter preview of the active layer,
// clipped to the selection, and asks for files through the file dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <fstream>

#include "pluginhost/dialogs/FileDialogs.h"
#include "pluginhost/dialogs/PreviewPanel.h"
#include "pluginhost/dialogs/tests/DialogTestFixture.h"
#include "pluginhost/dialogs/tests/FakeDocumentBlocks.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"

namespace velvorin {
namespace {

using testing::TDialogManagerFixture;
using testing::TDialogPlugin;
using testing::TFakeDocumentBlocks;

// Each instance loads the plug-in file named by the test parameter, one build per compiler, and
// drives it through the dialog manager fixture against a fake document.
class PreviewDialogTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Clearing the block and initializing it against the fake document's session gives every test
  // the same document; the assert stops the test early when the plug-in's entry point was not
  // found.
  void SetUp() override {
    FFixture.Block->Clear();
    FFixture.Block->Initialize(FDocument.Session);
    ASSERT_NE(FPlugin.Run, nullptr);
  }
  // Answers the plug-in's own code: 0 for a scenario it knows, -1 for any other.
  int32_t Run(int32_t Scenario) { return FPlugin(FFixture.Main(), FReport, Scenario); }

  TFakeDocumentBlocks FDocument;
  TDialogManagerFixture FFixture;
  // The parameter is the path of one compiled plug-in, so every test here runs once per build.
  TDialogPlugin FPlugin{GetParam()};
  TDialogReport FReport{};
};

TEST_P(PreviewDialogTest, TheFilterPreviewFollowsZoomAndDragging) {
  // A zero-delay timer fires from the event loop that the plug-in's modal Show runs, so this
  // lambda inspects the open dialog; a failed ASSERT inside it leaves only the lambda, not the
  // test.
  QTimer::singleShot(0, [this] {
    TPluginFormWindow* window = TPluginFormWindow::CurrentWindow();
    ASSERT_NE(window, nullptr);
    auto* panel = window->findChild<TQDLPreviewPanel*>();
    ASSERT_NE(panel, nullptr);
    // The selection's part of the layer: (50 - 5, 40 - 5) to (145, 115), at 100 %.
    EXPECT_EQ(panel->RealSize(), (TSize{100, 80}));
    EXPECT_EQ(panel->Zoom(), 100);
    // Pixels are read through the panel pixel struct's B, G and R fields from row 0, the
    // selection's top-left corner.
    const auto* buffer = reinterpret_cast<const TQDLPreviewPanelPixel*>(panel->Buffer().constScanLine(0));
    EXPECT_EQ(buffer[0].B, 45);
    EXPECT_EQ(buffer[0].G, 35);
    EXPECT_EQ(buffer[0].R, 200);
    // The preview shows the inverted buffer: the plug-in's handler ran in the redraw.
    const auto* preview = reinterpret_cast<const TQDLPreviewPanelPixel*>(panel->Preview().constScanLine(0));
    // 255 - 45 = 210: OnPreviewChanged in the plug-in writes the inverse of each colour byte.
    EXPECT_EQ(preview[0].B, 255 - 45);
    const int before = FReport.PreviewChanges;
    QPushButton* plus = nullptr;
    // Every child button captioned "+" is scanned and the last one found is kept.
    for (auto* b : window->findChildren<TQDLButton*>())
      if (b->text() == QStringLiteral("+")) plus = b;
    ASSERT_NE(plus, nullptr);
    EXPECT_TRUE(plus->isVisible());
    // One zoom step up from 100 gives 200, and the zoom change calls the changed handler once.
    plus->click();
    EXPECT_EQ(panel->Zoom(), 200);
    EXPECT_EQ(FReport.PreviewChanges, before + 1);
    // Dragging shows the unfiltered buffer and calls the handler once, at the release.
    auto send = [panel](QEvent::Type Type, QPoint P) {
      QMouseEvent e(Type, QPointF(P), panel->mapToGlobal(QPointF(P)), Qt::LeftButton,
                    Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(panel, &e);
    };
    const int beforeDrag = FReport.PreviewChanges;
    // A drag from (100, 100) to (80, 90), a move of (-20, -10).
    send(QEvent::MouseButtonPress, {100, 100});
    send(QEvent::MouseMove, {80, 90});
    EXPECT_EQ(FReport.PreviewChanges, beforeDrag);
    send(QEvent::MouseButtonRelease, {80, 90});
    EXPECT_EQ(FReport.PreviewChanges, beforeDrag + 1);
    // These counters come from the OnMouseDown and OnMouseUp handlers the plug-in set on the
    // preview: one press and one release.
    EXPECT_EQ(FReport.MouseDowns, 1);
    EXPECT_EQ(FReport.MouseUps, 1);
    // Clicking OK ends the modal Show, which lets Run below return.
    for (auto* b : window->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("OK")) b->click();
  });
  // Run blocks until the dialog closes, so the timer above must already be queued.
  ASSERT_EQ(Run(DIALOG_SCENARIO_PREVIEW), 0);
  EXPECT_EQ(FReport.Failures, 0) << FReport.FirstFailure;
  // The OK button's modal result of 0 makes Show answer PLG_TRUE; the zoom is read after the
  // dialog closed and still holds the 200 set by the click.
  EXPECT_EQ(FReport.ShowResult, PLG_TRUE);
  // These are the sizes RunPreview read after PreviewInitEx, the same 100 by 80 as RealSize.
  EXPECT_EQ(FReport.PreviewWidth, 100);
  EXPECT_EQ(FReport.PreviewHeight, 80);
  EXPECT_EQ(FReport.ZoomAfterShow, 200);
}

// Runs the preview once in each style, zooms in and saves a screenshot per style and platform; the
// style in force before the test is put back at the end.
TEST_P(PreviewDialogTest, KeepsAPictureInBothStyles) {
  const TQDLFMXStyleType before = GetStyleType();
  for (TQDLFMXStyleType style : {TQDLFMXStyleType::Dark, TQDLFMXStyleType::Light}) {
    SetStyleType(style);
    // A fresh report per style keeps each run's Failures apart.
    FReport = TDialogReport{};
    QTimer::singleShot(0, [style] {
      TPluginFormWindow* window = TPluginFormWindow::CurrentWindow();
      ASSERT_NE(window, nullptr);
      for (auto* b : window->findChildren<TQDLButton*>())
        if (b->text() == QStringLiteral("+")) b->click();
      // Processing events lets the zoomed panel repaint before the grab.
      QCoreApplication::processEvents();
      const QString folder = QStringLiteral(VELVORIN_ARTIFACT_DIR);
      QDir().mkpath(folder);
      // The save must succeed; the file name joins the lowercased style name and the Qt platform
      // name.
      EXPECT_TRUE(window->grab().toImage().save(
          folder + QStringLiteral("/plugin-preview-%1-%2.png")
                       .arg(QString::fromStdString(GetStyleName(style)).toLower(), QGuiApplication::platformName())));
      for (auto* b : window->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("OK")) b->click();
    });
    ASSERT_EQ(Run(DIALOG_SCENARIO_PREVIEW), 0);
    EXPECT_EQ(FReport.Failures, 0) << FReport.FirstFailure;
    // The block is reset between styles so the second run starts from the same document as the
    // first.
    FFixture.Block->Clear();
    FFixture.Block->Initialize(FDocument.Session);
  }
  SetStyleType(before);
}

// The open dialog is answered in the first timer; the inner timer is queued from inside it and
// fires in the save dialog's loop, which the plug-in opens only after the open dialog returns.
TEST_P(PreviewDialogTest, FileDialogsAnswerTheChosenFileAndCancel) {
  const std::string file = std::string(VELVORIN_TEST_HOME) + "/tmp/settings.cfg";
  // Writing the file first gives the dialog a real file to select.
  std::ofstream(file) << "x";
  QTimer::singleShot(0, [file] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Load Settings"));
    // Each AddExt pair becomes one filter: ("Settings", "cfg") gives "Settings (*.cfg)" and ("All
    // files", "*") gives "All files (*.*)".
    EXPECT_EQ(dialog->nameFilters(), (QStringList{QStringLiteral("Settings (*.cfg)"), QStringLiteral("All files (*.*)")}));
    dialog->selectFile(QString::fromStdString(file));
    QMetaObject::invokeMethod(dialog, "accept");
    QTimer::singleShot(0, [] {
      auto* save = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(save, nullptr);
      save->reject();
    });
  });
  ASSERT_EQ(Run(DIALOG_SCENARIO_FILES), 0);
  EXPECT_EQ(FReport.Failures, 0) << FReport.FirstFailure;
  EXPECT_EQ(FReport.OpenResult, PLG_TRUE);
  // The plug-in copies the name into a 260-unit buffer, so the path must be shorter than that.
  EXPECT_EQ(QString::fromUtf16(FReport.OpenFileName).toStdString(), file);
  EXPECT_EQ(FReport.SaveResult, PLG_FALSE);
}

// Zoom steps go in hundreds above 100, up to 500, and through 66, 50, 33, 25 and 13 below it; a
// zoom between steps moves to the next step in the asked direction, as 150 shows.
TEST(PluginPreviewZoomTest, ZoomStepsOfTheZoomBar) {
  int32_t z = 100;
  std::vector<int32_t> up;
  for (int i = 0; i < 4; ++i) up.push_back(z = PreviewZoomIn(z));
  EXPECT_EQ(up, (std::vector<int32_t>{200, 300, 400, 500}));
  std::vector<int32_t> down;
  for (int i = 0; i < 9; ++i) down.push_back(z = PreviewZoomOut(z));
  EXPECT_EQ(down, (std::vector<int32_t>{400, 300, 200, 100, 66, 50, 33, 25, 13}));
  EXPECT_EQ(PreviewZoomOut(150), 100);
  EXPECT_EQ(PreviewZoomIn(150), 200);
  // Name and pattern alternate between bars; semicolons inside a pattern become spaces inside the
  // parentheses.
  EXPECT_EQ(FileDialogNameFilters("Images|*.png;*.jpg|All|*.*"),
            (QStringList{QStringLiteral("Images (*.png *.jpg)"), QStringLiteral("All (*.*)")}));
}

// One instance per plug-in build; a path containing "Clang" names the instance Clang, and any
// other path names it Gcc.
INSTANTIATE_TEST_SUITE_P(Compilers, PreviewDialogTest, ::testing::ValuesIn(testing::DialogPluginFiles()),
                         [](const ::testing::TestParamInfo<std::string>& Info) {
                           return Info.param.find("Clang") != std::string::npos ? std::string("Clang")
                                                                                : std::string("Gcc");
                         });

}  // namespace
}  // namespace velvorin
