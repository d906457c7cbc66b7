/*
 * Builds the shape tool's option rows in bar order, each reading from and writing to the current
 * IShapeTool through ToolReader and ToolWriter. Some rows and their separators get a Visible test
 * that is checked against the tool: corner radius shows only for a rounded rectangle, points only
 * for a polygon, the custom shape box only for a custom shape, and line width only while the shape
 * is outlined. Fill stays visible but is disabled for a line.
 */
#include "ui/tooloptions/ShapeToolOptions.h"

#include "tools/interfaces/ShapeTool.h"
#include "ui/tooloptions/ToolOptionBindings.h"

namespace velvorin {

namespace {

using I = IShapeTool;
using S = TShapeToolShape;

// Whether the chosen shape is drawn as an outline of some width: a line always, the
// other shapes while they are not filled.
bool Outlined(I& T) { return T.GetShape() == S::Line || !T.GetFill(); }

// Shows Row only while the tool's shape is Shape.
TOptionRow OnlyFor(TOptionRow Row, const std::shared_ptr<TToolsHelper>& H, S Shape) {
  // This replaces any Visible test the row already had; Shape is captured by value.
  Row.Visible = ToolTest<I>(H, [Shape](I& T) { return T.GetShape() == Shape; });
  return Row;
}

TOptionRow OnlyOutlined(TOptionRow Row, const std::shared_ptr<TToolsHelper>& H) {
  // A filled rectangle hides the width row, while a line shows it even with Fill on.
  Row.Visible = ToolTest<I>(H, Outlined);
  return Row;
}

}  // namespace

std::vector<TOptionRow> ShapeToolOptionRows(const std::shared_ptr<TToolsHelper>& H) {
  // Value 1 means the shape is drawn on a new layer and 0 on the current one.
  TOptionRow mode = ModesRow("Mode", {"Operate on current layer", "Operate on new layer"},
                             ToolReader<I>(H, [](I& T) { return T.GetNewLayer() ? 1 : 0; }),
                             ToolWriter<I>(H, [](I& T, int32_t V) { T.SetNewLayer(V != 0); }));
  mode.Caption = "Mode:";
  mode.As<TOptionModes>().Images = {39, 40};

  // Mode button ids are indices and the writer casts them straight to TShapeToolShape, so the hint
  // order must follow the enum's order.
  TOptionRow shape = ModesRow("Shape", {"Line", "Rectangle", "Rounded rectangle", "Ellipse", "Polygon", "Custom shape"},
                              ToolReader<I>(H, [](I& T) { return T.GetShape(); }),
                              ToolWriter<I>(H, [](I& T, int32_t V) { T.SetShape(static_cast<S>(V)); }));
  shape.Caption = "Shape:";
  shape.As<TOptionModes>().Images = {41, 42, 43, 44, 45, 46};
  shape.InMenu = true;

  // A line cannot be filled: the box keeps its check mark but takes no input.
  TOptionRow fill = CheckRow("Fill", "Fill", ToolReader<I>(H, [](I& T) { return T.GetFill(); }),
                             ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFill(V != 0); }));
  // The test is taken again on each refresh, so changing the shape from a line back to another
  // shape re-enables Fill.
  fill.Enabled = ToolTest<I>(H, [](I& T) { return T.GetShape() != S::Line; });

  // Each number row's range fits the uint8_t its writer casts to: 1 to 100 for opacity, radius and
  // width, and 3 to 20 for polygon points.
  return {mode,
          SeparatorRow("ModeSeparator"),
          shape,
          SeparatorRow("ShapeSeparator"),
          NumberRow("Opacity", "Opacity:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetOpacity(static_cast<uint8_t>(V)); })),
          SeparatorRow("OpacitySeparator"),
          CheckRow("AntiAlias", "Anti-aliased", ToolReader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); })),
          fill,
          SeparatorRow("FillSeparator"),
          OnlyFor(NumberRow("CornerRadius", "Radius:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetCornerRadius(); }),
                            ToolWriter<I>(H, [](I& T, int32_t V) { T.SetCornerRadius(static_cast<uint8_t>(V)); })),
                  H, S::RoundRect),
          OnlyFor(SeparatorRow("CornerRadiusSeparator"), H, S::RoundRect),
          OnlyFor(NumberRow("PolygonPoints", "Points:", 3, 20,
                            ToolReader<I>(H, [](I& T) { return T.GetPolygonPoints(); }),
                            ToolWriter<I>(H, [](I& T, int32_t V) { T.SetPolygonPoints(static_cast<uint8_t>(V)); })),
                  H, S::Polygon),
          OnlyFor(SeparatorRow("PolygonPointsSeparator"), H, S::Polygon),
          OnlyOutlined(NumberRow("LineWidth", "Width:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetLineWidth(); }),
                                 ToolWriter<I>(H, [](I& T, int32_t V) { T.SetLineWidth(static_cast<uint8_t>(V)); })),
                       H),
          OnlyOutlined(SeparatorRow("LineWidthSeparator"), H),
          OnlyFor(CustomRow("CustomShapeBox"), H, S::Custom),
          OnlyFor(SeparatorRow("CustomShapeSeparator"), H, S::Custom)};
}

}  // namespace velvorin
