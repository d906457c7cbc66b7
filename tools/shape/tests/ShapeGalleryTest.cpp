// Pictures of the shape tool's preview, every kind of figure dragged over a real view,
// on a dark and on a light document (the two styles a painter works in), kept in
// build/artifacts/ to be looked at. The preview inverts the view's pixels, so it must
// stand out on both grounds and on the mid-grey and coloured bands between them.
#include <QDir>
#include <algorithm>
#include <cstdlib>
#include <QPainter>

#include "document/history/History.h"
#include "tessel/BitmapHelper.h"
#include "tools/shape/ShapeTool.h"
#include "tools/tests/OneShotTestSupport.h"

namespace velvorin::tool_testing {
namespace {

using S = TShapeToolShape;

struct TStyle {
  const char* Name;
  TColorRGB8 Ground;  // B, G, R
  uint32_t Backdrop;  // the view around the document, ARGB
};

constexpr TStyle Styles[] = {{"dark", {40, 40, 40}, 0xFF2B2B2B}, {"light", {245, 245, 245}, 0xFFE8E8E8}};

struct TKind {
  S Shape;
  const char* Name;
};

constexpr TKind Kinds[] = {{S::Line, "line"},         {S::Rect, "rectangle"}, {S::RoundRect, "rounded"},
                           {S::Ellipse, "ellipse"},   {S::Polygon, "polygon"}, {S::Custom, "custom"}};

// A star of lines and an ellipse in the unit square, as a custom shape holds them.
TVectorFigureGroup StarFigure() {
  TVectorFigure figure;
  const TFloatPoint p[5] = {{0, -1}, {0.6f, 0.8f}, {-0.95f, -0.3f}, {0.95f, -0.3f}, {-0.6f, 0.8f}};
  for (int i = 0; i < 5; ++i) figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Line, p[i], p[(i + 1) % 5]));
  figure.AddPath(TVectorFigurePath::Create(TVectorFigurePathKind::Ellipse, {-0.3f, -0.3f}, {0.3f, 0.3f}));
  TVectorFigureGroup group;
  group.AddFigure(figure);
  return group;
}

class ShapeGalleryTest : public OneShotToolTest {
 protected:
  // The document of one style: its ground with a mid-grey and a coloured band.
  void Open(const TStyle& Style) {
    // The documents' windows stay open until the fixture ends, so each stays alive too.
    if (Doc) Kept.push_back(std::move(Doc));
    Doc = NewDocument(200, 140);
    Doc->Layer()->NewBackground("Background", Style.Ground, TLayerColor::Default());
    TTesselBitmap& ground = *Doc->Layer()->Active()->Pixel();
    TTesselBitmapHelper::FillRectNoClipRGB8(ground, 0, 60, 200, 80, TColorRGB8{128, 128, 128});
    TTesselBitmapHelper::FillRectNoClipRGB8(ground, 0, 80, 200, 100, TColorRGB8{200, 120, 30});
    Doc->History()->Start("New");
    Window = OpenWindow(Doc.get());
    Window->Viewer->SetBackgroundColor(Style.Backdrop);
    Window->Viewer->resize(240, 180);
    Window->Viewer->show();
    Window->Viewer->CenterViewport();
    Tool = std::make_shared<TShapeTool>(Documents, Messenger, Preferences, nullptr, Localization, Interaction, nullptr,
                                        nullptr, Factory, Check, Progress, Frames);
    Tool->Initialize();
  }
  void TearDown() override {
    Tool.reset();
    OneShotToolTest::TearDown();
  }
  TToolMouseEventData At(TPoint P) {
    return TToolMouseEventData::Create(TToolMouseEventSource::Mouse, TMouseButton::mbLeft, {},
                                       Window->Convert(P, TDocumentConvertOption::DocumentToViewport), P);
  }
  QImage Grab() {
    Window->Viewer->repaint();
    return Window->Viewer->grab().toImage();
  }

  // The rectangle's left edge, a column of the view, differs clearly from the pixels
  // beside it on the ground, the mid-grey band and the coloured band.
  void ExpectEdgeStandsOut(const QImage& View, int32_t EdgeX, const char* Style) {
    for (int32_t y : {40, 70, 90}) {
      const TPoint edge = Window->Convert(TPoint{EdgeX, y}, TDocumentConvertOption::DocumentToViewport);
      const QColor on = View.pixelColor(edge.X, edge.Y), beside = View.pixelColor(edge.X + 4, edge.Y);
      const int contrast = std::max({std::abs(on.red() - beside.red()), std::abs(on.green() - beside.green()),
                                     std::abs(on.blue() - beside.blue())});
      EXPECT_GE(contrast, 64) << Style << " at document row " << y;
    }
  }

  std::shared_ptr<TViewerWindow> Window;
  std::shared_ptr<TShapeTool> Tool;
  std::vector<std::unique_ptr<TDocumentData>> Kept;
};

TEST_F(ShapeGalleryTest, EveryKindPreviewedInBothStyles) {
  QDir().mkpath(VELVORIN_ARTIFACT_DIR);
  const TVectorFigureGroup star = StarFigure();
  const TPoint from{30, 20}, to{170, 120};
  for (const TStyle& style : Styles) {
    Open(style);
    const QImage empty = Grab();
    QImage sheet(3 * empty.width(), 2 * empty.height(), QImage::Format_ARGB32);
    sheet.fill(Qt::black);
    QPainter painter(&sheet);
    for (size_t i = 0; i < std::size(Kinds); ++i) {
      Tool->SetShape(Kinds[i].Shape);
      Tool->SetPolygonPoints(5);
      Tool->MouseDown(Window->ID(), At(from));
      Tool->MouseMove(Window->ID(), At(to));
      TShapeToolOverlay* overlay = Tool->EventHandler().Overlay();
      ASSERT_NE(overlay, nullptr) << Kinds[i].Name;
      // Without a shape library the custom preview is empty: lay the figure one
      // would hand over.
      if (Kinds[i].Shape == S::Custom) {
        overlay->AddShape(S::Custom, TRect{from.X, from.Y, to.X, to.Y}, 0, 0, &star);
        overlay->Repaint();
      }
      const QImage view = Grab();
      EXPECT_NE(view, empty) << style.Name << " " << Kinds[i].Name << ": the preview shows";
      if (Kinds[i].Shape == S::Rect) ExpectEdgeStandsOut(view, from.X, style.Name);
      painter.drawImage(int(i % 3) * empty.width(), int(i / 3) * empty.height(), view);
      painter.setPen(style.Name[0] == 'd' ? Qt::white : Qt::black);
      painter.drawText(int(i % 3) * empty.width() + 6, int(i / 3) * empty.height() + 14, Kinds[i].Name);
      // Back to the start: a figure without size is not drawn, the preview goes.
      Tool->MouseMove(Window->ID(), At(from));
      Tool->MouseUp(Window->ID(), At(from));
      ASSERT_TRUE(WaitIdle());
    }
    painter.end();
    EXPECT_TRUE(sheet.save(QString(VELVORIN_ARTIFACT_DIR) + "/shape-preview-" + style.Name + ".png"));
    EXPECT_EQ(Grab(), empty) << style.Name << ": no preview and no figure left behind";
    Tool.reset();
  }
}

}  // namespace
}  // namespace velvorin::tool_testing
