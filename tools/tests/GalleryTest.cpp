// Pictures of what the tool model shows: the quick-info popup and the shape overlays
// over a document view, kept in build/artifacts/ to be looked at.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "tessel/BitmapHelper.h"
#include "tools/Overlay.h"
#include "tools/QuickInfoFrame.h"
#include "tools/tests/ToolTestSupport.h"

namespace velvorin {
namespace {

using namespace tool_testing;

class ToolsGalleryTest : public ToolTest {};

TEST_F(ToolsGalleryTest, QuickInfoAndShapeOverlays) {
  QDir().mkpath(VELVORIN_ARTIFACT_DIR);
  Doc = NewDocument(240, 160);
  Doc->Layer()->NewBackground("Background", TColorRGB8{200, 150, 90}, TLayerColor::Default());
  auto window = OpenWindow(Doc.get());
  auto* overlay = static_cast<TBaseToolShapeOverlay*>(
      window->Overlay(TDocumentOverlayOption::Add, &OverlayClass<TBaseToolShapeOverlay>));
  overlay->AddRectangle(20, 20, 120, 90);
  overlay->AddRectangle(140, 20, 220, 90, 12, 12);
  overlay->AddEllipse(30, 110, 110, 150);
  overlay->AddBezier(140, 150, 160, 100, 200, 100, 220, 150);
  overlay->AddPolygon({{250, 40}, {300, 20}, {310, 80}});
  overlay->Repaint();
  const QImage view = window->Viewer->grab().toImage();
  ASSERT_FALSE(view.isNull());
  EXPECT_TRUE(view.save(QString(VELVORIN_ARTIFACT_DIR) + "/tools-overlays.png"));

  TQuickInfoFrame frame;
  frame.SetSize("Size: 120\nAngle: 45°");
  frame.SetContent("Size: 120\nAngle: 45°");
  QImage popup(frame.size(), QImage::Format_ARGB32);
  popup.fill(Qt::gray);
  QPainter painter(&popup);
  frame.render(&painter);
  painter.end();
  EXPECT_EQ(popup.pixel(frame.width() / 2, 2) & 0xFFFFFF, 0u);  // black ground under the text's margin
  EXPECT_TRUE(popup.save(QString(VELVORIN_ARTIFACT_DIR) + "/tools-quickinfo.png"));
}

}  // namespace
}  // namespace velvorin
