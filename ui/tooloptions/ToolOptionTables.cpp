/*
 * Builds the option bar rows of each tool and hands them to a TOptionRows panel.
 * CreateToolOptionRows sends the text and transform tools to their own modules and builds the
 * gradient and crop panels here, filling an owner pointer after construction so their enabled
 * tests can read the panel's Editing flag. Every other tool is looked up in Tables(): its row
 * builder binds each row to the tool through the helper, per-tool extras insert more rows and
 * message actions, and then refresh messages, relays, warnings, shortcuts and message handlers are
 * set on the finished panel. Rows hold no tool, only the helper, and shared state between rows
 * lives in shared_ptr captures.
 */
#include "ui/tooloptions/ToolOptionTables.h"

#include <QClipboard>
#include <QGuiApplication>
#include <algorithm>
#include <cctype>
#include <charconv>

#include "presets/interfaces/CustomShapeLibrary.h"
#include "presets/interfaces/GradientLibrary.h"
#include "tools/interfaces/CropTool.h"
#include "tools/interfaces/DropperTool.h"
#include "tools/interfaces/EraserTool.h"
#include "tools/interfaces/GradientTool.h"
#include "tools/interfaces/LassoTool.h"
#include "tools/interfaces/MagicWandTool.h"
#include "tools/interfaces/MoveTool.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "tools/interfaces/VanishingGridTool.h"
#include "tools/interfaces/SelectionTool.h"
#include "services/Log.h"
#include "services/interfaces/Dialogs.h"
#include "ui/base/Common.h"
#include "tools/interfaces/StampTool.h"
#include "tools/interfaces/ViewTools.h"
#include "workspace/interfaces/Documents.h"
#include "ui/dialogs/interfaces/ColorDialog.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "workspace/interfaces/Colors.h"
#include "ui/tooloptions/CloneHelper.h"
#include "ui/tooloptions/ShapeToolOptions.h"
#include "ui/tooloptions/TextToolOptions.h"
#include "ui/tooloptions/ToolRelays.h"
#include "ui/tooloptions/TransformToolOptions.h"
#include "ui/tooloptions/ToolOptionBindings.h"

namespace velvorin {

namespace {

using THelper = std::shared_ptr<TToolsHelper>;

// The four selection modes, as buttons (shared button images 28 to 31).
template <class I>
TOptionRow SelectionModes(const THelper& H) {
  // The button index is cast straight to TTesselSelectionAddMode, so the four captions must stay
  // in the enum's order.
  TOptionRow row = ModesRow(
      "Mode", {"New selection", "Add to selection", "Subtract from selection", "Intersect with selection"},
      ToolReader<I>(H, [](I& T) { return T.GetMode(); }),
      ToolWriter<I>(H, [](I& T, int32_t V) { T.SetMode(static_cast<TTesselSelectionAddMode>(V)); }));
  row.As<TOptionModes>().Images = {28, 29, 30, 31};
  return row;
}

// Built once on first call and shared by the dropper and the magic wand; each casts the index to
// its own enum, so this order has to suit both TDropperToolMode and TMagicWandToolSampleSize.
const std::vector<std::string>& SampleSizeItems() {
  static const std::vector<std::string> items{"Point sample", "3 by 3 average", "5 by 5 average"};
  return items;
}

// The three view actions run on IZoomTool even though these are the hand's rows; when the zoom
// tool cannot be had from the helper, a click does nothing. Only Center Document goes to
// IHandTool.
std::vector<TOptionRow> HandRows(const THelper& H) {
  // H is captured by reference only for the calls made inside this function; each ToolRunner
  // copies the shared pointer into its own closure, so the returned rows don't depend on H.
  auto zoom = [&H](auto Run) { return ToolRunner<IZoomTool>(H, Run); };
  return {ActionRow("ActualPixels", "Actual Pixels", zoom([](IZoomTool& T) { T.ActualPixels(); })),
          ActionRow("FitOnScreen", "Fit on Screen", zoom([](IZoomTool& T) { T.FitOnScreen(); })),
          ActionRow("PrintSize", "Print Size", zoom([](IZoomTool& T) { T.PrintSize(); })),
          ActionRow("CenterDocument", "Center Document",
                    ToolRunner<IHandTool>(H, [](IHandTool& T) { T.CenterDocument(); }))};
}

// One zoom step in the tool's menu only.
TOptionRow MenuStep(std::string Name, std::string Caption, std::function<void()> Run, bool Separator) {
  // MenuOnly keeps the step out of the bar, so it can only be reached from the tool's menu.
  TOptionRow row = ActionRow(std::move(Name), std::move(Caption), std::move(Run));
  row.As<TOptionAction>().MenuOnly = true;
  row.As<TOptionAction>().MenuSeparator = Separator;
  return row;
}

// The direction buttons cast their index to TZoomToolDirection, so "Zoom in" and "Zoom out" must
// keep the enum's order. The menu steps come last and are hidden from the bar.
std::vector<TOptionRow> ZoomRows(const THelper& H) {
  TOptionRow direction = ModesRow("Zoom", {"Zoom in", "Zoom out"},
                                  ToolReader<IZoomTool>(H, [](IZoomTool& T) { return T.GetDirection(); }),
                                  ToolWriter<IZoomTool>(H, [](IZoomTool& T, int32_t V) {
                                    T.SetDirection(static_cast<TZoomToolDirection>(V));
                                  }));
  direction.As<TOptionModes>().Images = {14, 15};
  auto zoom = [&H](auto Run) { return ToolRunner<IZoomTool>(H, Run); };
  return {direction, SeparatorRow("ZoomSeparator"),
          ActionRow("ActualPixels", "Actual Pixels", zoom([](IZoomTool& T) { T.ActualPixels(); })),
          ActionRow("FitOnScreen", "Fit on Screen", zoom([](IZoomTool& T) { T.FitOnScreen(); })),
          ActionRow("PrintSize", "Print Size", zoom([](IZoomTool& T) { T.PrintSize(); })),
          MenuStep("ZoomInStep", "Zoom In", zoom([](IZoomTool& T) { T.ZoomIn(); }), true),
          MenuStep("ZoomOutStep", "Zoom Out", zoom([](IZoomTool& T) { T.ZoomOut(); }), false)};
}

std::vector<TOptionRow> DropperRows(const THelper& H) {
  using I = IDropperTool;
  // The source box lists "All layers" first: item 0 is all layers.
  TOptionRow size = ChoiceRow("SampleSize", "Sample size:", SampleSizeItems(),
                              ToolReader<I>(H, [](I& T) { return T.GetMode(); }),
                              ToolWriter<I>(H, [](I& T, int32_t V) { T.SetMode(static_cast<TDropperToolMode>(V)); }));
  // MenuItems gives the menu its own captions for the same three entries, and the index is shared,
  // so both lists must keep the same order.
  size.InMenu = true;
  size.MenuItems = {"Point Sample", "3 by 3 Average", "5 by 5 Average"};
  // The reader turns the bool into an index and the writer turns it back. For example, choosing
  // "Active layer" writes 1, SetAllLayer(false) is called, and the next read gives 1 again.
  return {size,
          ChoiceRow("SampleSrc", "Sample:", {"All layers", "Active layer"},
                    ToolReader<I>(H, [](I& T) { return T.GetAllLayer() ? 0 : 1; }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAllLayer(V == 0); }))};
}

// Reset is the only row built here. AddRotateViewExtras later puts the dial and the preset angles
// in front of it.
std::vector<TOptionRow> RotateViewRows(const THelper& H) {
  using I = IRotateViewTool;
  // The angle dial and the preset angles are added with the panel's services.
  TOptionRow reset = ActionRow("Reset", "Reset", ToolRunner<I>(H, [](I& T) { T.Reset(); }));
  reset.As<TOptionAction>().MenuSeparator = true;
  return {reset};
}

// The check box and the list share one tool setting with three states. The check box reads "on"
// for anything but None, and the list reads 1 only for Group.
std::vector<TOptionRow> MoveRows(const THelper& H) {
  using I = IMoveTool;
  // The check box turns the automatic selection on (with the layer as the first
  // choice) or off; the list says what is selected while it is on.
  return {CheckRow("AutoSelectEnabled", "Auto select:",
                   ToolReader<I>(H, [](I& T) { return T.GetAutoSelect() != TMoveToolAutoSelect::None; }),
                   ToolWriter<I>(H, [](I& T, int32_t V) {
                     // Turning the box on always picks Layer, so switching off and on again drops
                     // an earlier Group choice.
                     T.SetAutoSelect(V ? TMoveToolAutoSelect::Layer : TMoveToolAutoSelect::None);
                   })),
          ChoiceRow("AutoSelect", "", {"Layer", "Group"},
                    ToolReader<I>(H, [](I& T) { return T.GetAutoSelect() == TMoveToolAutoSelect::Group ? 1 : 0; }),
                    ToolWriter<I>(H, [](I& T, int32_t V) {
                      // While auto select is off, picking from the list changes nothing, and the
                      // reader shows Layer (0) because None is not Group.
                      if (T.GetAutoSelect() != TMoveToolAutoSelect::None)
                        T.SetAutoSelect(V ? TMoveToolAutoSelect::Group : TMoveToolAutoSelect::Layer);
                    })),
          SeparatorRow("AutoSelectSeparator"),
          CheckRow("ShowTransform", "Show transform controls",
                   ToolReader<I>(H, [](I& T) { return T.GetShowTransform(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetShowTransform(V != 0); }))};
}

// How a panel shows the two boxes of a TSize option.
struct TSizeRowsLook {
  // Both captions and both suffixes may be empty. The crop panel, for example, shows only the
  // suffixes.
  std::string XCaption, YCaption;  // the labels in front of the boxes
  std::string XSuffix, YSuffix;    // the labels after them
  // The unit after both boxes, read at every refresh (replaces the suffixes).
  std::function<std::string()> Unit;
  // When the boxes take input.
  std::function<bool()> Enabled;
  // A button between the boxes swaps width and height.
  bool Swap = false;
};

// Width and height of a TSize option as two boxes.
template <class I, class G, class S>
std::vector<TOptionRow> SizeRows(const THelper& H, G Get, S Set, const TSizeRowsLook& Look) {
  // Get is called again on every read, so each box always shows the tool's current size and not a
  // copy.
  auto width = ToolReader<I>(H, [Get](I& T) { return Get(T).Width; });
  auto height = ToolReader<I>(H, [Get](I& T) { return Get(T).Height; });
  // Each writer reads the whole size and replaces one axis. For example, with 100 by 50, typing 80
  // in the width box calls Set with {80, 50}.
  TOptionRow x = NumberRow("SizeX", Look.XCaption, 1, 999, width, ToolWriter<I>(H, [Get, Set](I& T, int32_t V) {
                             TSize size = Get(T);
                             size.Width = V;
                             Set(T, size);
                           }));
  TOptionRow y = NumberRow("SizeY", Look.YCaption, 1, 999, height, ToolWriter<I>(H, [Get, Set](I& T, int32_t V) {
                             TSize size = Get(T);
                             size.Height = V;
                             Set(T, size);
                           }));
  // These are two assignments joined by the comma operator, one suffix per box.
  x.As<TOptionNumber>().Suffix = Look.XSuffix, y.As<TOptionNumber>().Suffix = Look.YSuffix;
  // Both boxes share the same Unit function; a null one leaves only the fixed suffixes.
  x.As<TOptionNumber>().SuffixSource = y.As<TOptionNumber>().SuffixSource = Look.Unit;
  x.Enabled = y.Enabled = Look.Enabled;
  // The row order is width, then the optional swap button, then height, so the button sits between
  // the boxes.
  std::vector<TOptionRow> rows{x};
  if (Look.Swap) {
    // A setting of the tool, not a change of the document: no command around it.
    TOptionRow swap = ActionRow("SizeSwap", "", ToolRunner<I>(H, [Get, Set](I& T) {
                                  // The swap reads the size once and writes it back crossed. For
                                  // example, 100 by 50 becomes 50 by 100.
                                  const TSize size = Get(T);
                                  Set(T, TSize{size.Height, size.Width});
                                }));
    swap.As<TOptionAction>().Image = 34;
    swap.As<TOptionAction>().ThroughFactory = false;
    swap.Enabled = Look.Enabled;
    rows.push_back(swap);
  }
  rows.push_back(y);
  return rows;
}

std::vector<TOptionRow> SelectionRows(const THelper& H) {
  using I = ISelectionTool;
  // Shape and style both cast their index to the tool's enum, so the caption lists must follow the
  // enum order.
  TOptionRow shape = ModesRow("Shape", {"Rectangle", "Ellipse"}, ToolReader<I>(H, [](I& T) { return T.GetShape(); }),
                              ToolWriter<I>(H, [](I& T, int32_t V) { T.SetShape(static_cast<TSelectionToolShape>(V)); }));
  shape.As<TOptionModes>().Images = {32, 33};
  std::vector<TOptionRow> rows{
      SelectionModes<I>(H),
      SeparatorRow("ModeSeparator"),
      shape,
      SeparatorRow("ShapeSeparator"),
      NumberRow("Feather", "Feather:", 0, 50, ToolReader<I>(H, [](I& T) { return T.GetFeather(); }),
                ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFeather(static_cast<uint8_t>(V)); })),
      CheckRow("AntiAlias", "Anti-aliased", ToolReader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
               ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); })),
      SeparatorRow("AntiAliasSeparator"),
      ChoiceRow("SizeStyle", "Style:", {"Normal", "Fixed Ratio", "Fixed Size"},
                ToolReader<I>(H, [](I& T) { return T.GetStyle(); }),
                ToolWriter<I>(H, [](I& T, int32_t V) { T.SetStyle(static_cast<TSelectionToolStyle>(V)); }))};
  // The size counts only for a fixed ratio or size: a ratio in percent, a size in pixels.
  TSizeRowsLook look{"W:", "H:", "", "", nullptr, nullptr, true};
  // One reader serves both the unit and the enabled test, so they always agree on the style they
  // see.
  const auto style = ToolReader<I>(H, [](I& T) { return T.GetStyle(); });
  look.Unit = [style]() -> std::string { return style() == int32_t(TSelectionToolStyle::FixedRatio) ? "%" : "pixels"; };
  look.Enabled = [style] { return style() != int32_t(TSelectionToolStyle::Normal); };
  // The width and height rows (and no swap, since the look turns it on here) are appended after
  // the style box.
  for (TOptionRow& row : SizeRows<I>(
           H, [](I& T) { return T.GetSize(); }, [](I& T, TSize V) { T.SetSize(V); }, look))
    rows.push_back(std::move(row));
  return rows;
}

// The magic wand shares the four mode buttons and the sample size list with the other selection
// tools but has no shape or feather.
std::vector<TOptionRow> MagicWandRows(const THelper& H) {
  using I = IMagicWandTool;
  return {SelectionModes<I>(H),
          SeparatorRow("ModeSeparator"),
          ChoiceRow("SampleSize", "Sample size:", SampleSizeItems(),
                    ToolReader<I>(H, [](I& T) { return T.GetSampleSize(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetSampleSize(static_cast<TMagicWandToolSampleSize>(V)); })),
          NumberRow("Tolerance", "Tolerance:", 0, 100, ToolReader<I>(H, [](I& T) { return T.GetTolerance(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetTolerance(static_cast<uint8_t>(V)); })),
          CheckRow("AntiAlias", "Anti-aliased", ToolReader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); })),
          CheckRow("Contiguous", "Contiguous", ToolReader<I>(H, [](I& T) { return T.GetContiguous(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetContiguous(V != 0); })),
          CheckRow("AllLayer", "Use all layers", ToolReader<I>(H, [](I& T) { return T.GetAllLayer(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAllLayer(V != 0); }))};
}

// This is the same layout as the rectangle selection, minus the style and size rows, with lasso
// and polygon as the two shapes.
std::vector<TOptionRow> LassoRows(const THelper& H) {
  using I = ILassoTool;
  TOptionRow shape = ModesRow("Shape", {"Lasso", "Polygon"}, ToolReader<I>(H, [](I& T) { return T.GetShape(); }),
                              ToolWriter<I>(H, [](I& T, int32_t V) { T.SetShape(static_cast<TLassoToolShape>(V)); }));
  shape.As<TOptionModes>().Images = {35, 36};
  return {SelectionModes<I>(H),
          SeparatorRow("ModeSeparator"),
          shape,
          SeparatorRow("ShapeSeparator"),
          NumberRow("Feather", "Feather:", 0, 50, ToolReader<I>(H, [](I& T) { return T.GetFeather(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetFeather(static_cast<uint8_t>(V)); })),
          CheckRow("AntiAlias", "Anti-aliased", ToolReader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); }))};
}

// While a crop rectangle is being edited its options are locked (Apply or Cancel ends
// the edit), and the apply/cancel box shows after the last control.
std::vector<TOptionRow> CropRows(const THelper& H, const std::shared_ptr<TOptionRows*>& Owner) {
  using I = ICropTool;
  // The owner pointer is null until CreateToolOptionRows stores the built panel in it, so while it
  // is null the rows count as idle and stay enabled.
  const auto idle = [Owner] { return !*Owner || !(*Owner)->Editing; };
  TOptionRow ratio = CheckRow("Ratio", "Ratio:", ToolReader<I>(H, [](I& T) { return T.GetRatio(); }),
                              ToolWriter<I>(H, [](I& T, int32_t V) { T.SetRatio(V != 0); }));
  ratio.Enabled = idle;
  std::vector<TOptionRow> rows{ratio};
  // The proportions in percent, asked for only with Ratio on.
  TSizeRowsLook look{"", "", "% Width,", "% Height", nullptr, nullptr, false};
  // ratioOn is a copy of the Ratio check's own reader, so the proportion boxes follow the same
  // tool value that the check box shows.
  look.Enabled = [idle, ratioOn = ratio.Get] { return idle() && ratioOn() != 0; };
  for (TOptionRow& row : SizeRows<I>(
           H, [](I& T) { return T.GetSize(); }, [](I& T, TSize V) { T.SetSize(V); }, look))
    rows.push_back(std::move(row));
  rows.push_back(SeparatorRow("SizeSeparator"));
  // The crop shield toggle is locked during an edit, like the ratio.
  TOptionRow shield = CheckRow("Shield", "Crop shield", ToolReader<I>(H, [](I& T) { return T.GetShield(); }),
                               ToolWriter<I>(H, [](I& T, int32_t V) { T.SetShield(V != 0); }));
  shield.Enabled = idle;
  rows.push_back(shield);
  TOptionRow separator = SeparatorRow("ShieldSeparator");
  // The separator is visible exactly when the rows are not idle, that is, only while a crop is
  // being edited.
  separator.Visible = [idle] { return !idle(); };
  rows.push_back(separator);
  // Apply and cancel come last, after the separator, so they sit after every other control.
  rows.push_back(ApplyCancelRow(ToolRunner<I>(H, [](I& T) { T.Apply(); }), ToolRunner<I>(H, [](I& T) { T.Cancel(); })));
  return rows;
}

std::vector<TOptionRow> PaintBucketRows(const THelper& H) {
  using I = IPaintBucketTool;
  // The gradient a gradient fill uses; its box shows only for gradient fills.
  TOptionRow gradient = CustomRow("GradientBox");
  // The box shows only while the fill is Gradient; with no tool, ToolTest gives false and the box
  // stays hidden.
  gradient.Visible =
      ToolTest<I>(H, [](I& T) { return T.GetContent() == TPaintBucketToolContent::Gradient; });
  // The Fill index is cast to TPaintBucketToolContent, so the three captions follow the enum
  // order, with Gradient matching the test above.
  return {ChoiceRow("Fill", "Fill:", {"Foreground color", "Background color", "Gradient"},
                    ToolReader<I>(H, [](I& T) { return T.GetContent(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetContent(static_cast<TPaintBucketToolContent>(V)); })),
          gradient,
          SeparatorRow("FillSeparator"),
          NumberRow("Opacity", "Opacity:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetOpacity(static_cast<uint8_t>(V)); })),
          NumberRow("Tolerance", "Tolerance:", 0, 100, ToolReader<I>(H, [](I& T) { return T.GetTolerance(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetTolerance(static_cast<uint8_t>(V)); })),
          CheckRow("Contiguous", "Contiguous", ToolReader<I>(H, [](I& T) { return T.GetContiguous(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetContiguous(V != 0); }))};
}

std::vector<TOptionRow> PerspectiveGridRows(const THelper& H) {
  using I = IPerspectiveGridTool;
  // The spacing's first change after the box gains or loses the focus starts an undo
  // step; the rest of a drag joins it.
  auto undoNeeded = std::make_shared<bool>(true);
  // The range 10 to 400 fits the uint16_t that SetSpacing takes.
  TOptionRow spacing = NumberRow("Spacing", "Spacing:", 10, 400, ToolReader<I>(H, [](I& T) { return T.GetSpacing(); }),
                                 ToolWriter<I>(H, [undoNeeded](I& T, int32_t V) {
                                   // For example, focus enters the box and sets the flag to true.
                                   // The first value then goes in with merge false and opens an
                                   // undo step, and every later value of the same drag goes in
                                   // with merge true and joins that step.
                                   const bool merge = !*undoNeeded;
                                   *undoNeeded = false;
                                   T.SetSpacing(static_cast<uint16_t>(V), merge);
                                 }));
  // The flag is shared by the writer and the focus handler through a shared_ptr, so it lives as
  // long as either closure does.
  spacing.As<TOptionNumber>().OnFocusChange = [undoNeeded] { *undoNeeded = true; };
  // The line colours (with their dialog) are added with the panel's services.
  return {CheckRow("HorzVisible", "Horizontal:", ToolReader<I>(H, [](I& T) { return T.GetHorzVisible(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetHorzVisible(V != 0); })),
          CheckRow("VertVisible", "Vertical:", ToolReader<I>(H, [](I& T) { return T.GetVertVisible(); }),
                   ToolWriter<I>(H, [](I& T, int32_t V) { T.SetVertVisible(V != 0); })),
          SeparatorRow("VisibleSeparator"), spacing, SeparatorRow("SpacingSeparator")};
}

// The six type buttons and the types they set; a spiral or conical preset of the
// other turn shows under its button too.
constexpr TGradientType GradientButtonTypes[] = {TGradientType::Linear,   TGradientType::Radial,
                                                 TGradientType::Square,   TGradientType::Bilinear,
                                                 TGradientType::SpiralCCW, TGradientType::ConicalAsym};

// Maps a gradient type to its button. SpiralCW folds onto the spiral button (index 4) and
// ConicalSym onto the conical one (index 5); a type with no button gives 0.
int32_t GradientButtonOf(TGradientType Type) {
  if (Type == TGradientType::SpiralCW) Type = TGradientType::SpiralCCW;
  if (Type == TGradientType::ConicalSym) Type = TGradientType::ConicalAsym;
  for (size_t i = 0; i < std::size(GradientButtonTypes); ++i)
    if (GradientButtonTypes[i] == Type) return int32_t(i);
  return 0;
}

// The rows start with apply/cancel and the gradient box. Then come the type buttons (only with a
// library), opacity, reverse and interactive.
std::vector<TOptionRow> GradientRows(const THelper& H, const std::shared_ptr<IGradientLibrary>& Library,
                                     const std::shared_ptr<TOptionRows*>& Owner) {
  using I = IGradientTool;
  // A setting changed while a gradient is being placed shows in its preview at once.
  auto update = [](I& T) { T.Update(); };
  std::vector<TOptionRow> rows{
      ApplyCancelRow(ToolRunner<I>(H, [](I& T) { T.Apply(); }), ToolRunner<I>(H, [](I& T) { T.Cancel(); })),
      CustomRow("GradientBox"), SeparatorRow("GradientSeparator")};
  // The type row reads and writes the library's active preset, not the tool, so it is left out
  // without a library.
  if (Library) {
    // The type is the active preset's own: a button changes the preset.
    TOptionRow type = ModesRow(
        "Type",
        {"Linear gradient", "Radial gradient", "Square gradient", "Bi-linear gradient", "Spiral gradient",
         "Conical gradient"},
        [Library] {
          // With no active preset data the first button (0) is shown.
          const auto data = Library->GetActiveItemData(false);
          return data ? GradientButtonOf(data->Typ) : 0;
        },
        [Library, H, update](int32_t V) {
          // A button writes the type from GradientButtonTypes. Picking the spiral button on a
          // SpiralCW preset therefore sets SpiralCCW. With no active item, nothing is written.
          if (const auto item = Library->GetItem(Library->GetActiveItem()))
            item->SetType(GradientButtonTypes[size_t(V)]);
          // The preview is redrawn only while the gradient tool is in use, that is, while one is
          // being placed.
          if (const auto tool = H->GetTool<I>(); tool && H->IsActiveToolInUse()) update(*tool);
        });
    type.As<TOptionModes>().Images = {47, 48, 49, 50, 51, 52};
    rows.push_back(type);
    rows.push_back(SeparatorRow("TypeSeparator"));
  }
  // Interactive is built here but pushed last, after Reverse.
  TOptionRow interactive = CheckRow("Interactive", "Interactive", ToolReader<I>(H, [](I& T) { return T.GetInteractive(); }),
                                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetInteractive(V != 0); }));
  // The way a gradient is placed cannot change while one is being placed.
  interactive.Enabled = [Owner] { return !*Owner || !(*Owner)->Editing; };
  // Opacity and reverse call Update after each write, so a gradient being placed shows the new
  // value at once.
  rows.push_back(NumberRow("Opacity", "Opacity:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetOpacity(); }),
                           ToolWriter<I>(H, [update](I& T, int32_t V) {
                             T.SetOpacity(static_cast<uint8_t>(V));
                             update(T);
                           })));
  // back() is the opacity row just pushed.
  rows.back().As<TOptionNumber>().ChangeOnClose = true;
  rows.push_back(SeparatorRow("OpacitySeparator"));
  rows.push_back(CheckRow("Reverse", "Reverse", ToolReader<I>(H, [](I& T) { return T.GetReverse(); }),
                          ToolWriter<I>(H, [update](I& T, int32_t V) {
                            T.SetReverse(V != 0);
                            update(T);
                          })));
  rows.push_back(interactive);
  return rows;
}

// The eraser and the clone stamp share the profile, size and opacity controls.
template <class I, class TProfile>
std::vector<TOptionRow> PaintingToolRows(const THelper& H) {
  // The profile index is cast to the tool's own profile type, so Soft, Hard and Square must follow
  // that enum's order.
  TOptionRow profile = ModesRow("Profile", {"Soft", "Hard", "Square"}, ToolReader<I>(H, [](I& T) { return T.GetProfile(); }),
                                ToolWriter<I>(H, [](I& T, int32_t V) { T.SetProfile(static_cast<TProfile>(V)); }));
  profile.As<TOptionModes>().Images = {56, 57, 58};
  // Both pressure checks have no caption, only an image and a hint, and each sits right after the
  // box it affects.
  TOptionRow sizePressure = CheckRow("SizePressure", "", ToolReader<I>(H, [](I& T) { return T.GetSizePressure(); }),
                                     ToolWriter<I>(H, [](I& T, int32_t V) { T.SetSizePressure(V != 0); }));
  sizePressure.As<TOptionCheck>().Image = 59;
  sizePressure.Hint = "Use pen pressure";
  TOptionRow opacityPressure = CheckRow("OpacityPressure", "", ToolReader<I>(H, [](I& T) { return T.GetOpacityPressure(); }),
                                        ToolWriter<I>(H, [](I& T, int32_t V) { T.SetOpacityPressure(V != 0); }));
  opacityPressure.As<TOptionCheck>().Image = 59;
  opacityPressure.Hint = "Use pen pressure";
  // Profile, size and opacity come in this order; each tool's own rows are appended after the last
  // separator.
  return {profile,
          SeparatorRow("ProfileSeparator"),
          NumberRow("Size", "Size:", 1, 999, ToolReader<I>(H, [](I& T) { return T.GetSize(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetSize(static_cast<uint16_t>(V)); })),
          sizePressure,
          SeparatorRow("SizeSeparator"),
          NumberRow("Opacity", "Opacity:", 1, 100, ToolReader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    ToolWriter<I>(H, [](I& T, int32_t V) { T.SetOpacity(static_cast<uint8_t>(V)); })),
          opacityPressure,
          SeparatorRow("OpacitySeparator")};
}

std::vector<TOptionRow> EraserRows(const THelper& H) {
  using I = IEraserTool;
  std::vector<TOptionRow> rows = PaintingToolRows<I, TEraserToolProfile>(H);
  rows.push_back(CheckRow("Impasto", "Impasto", ToolReader<I>(H, [](I& T) { return T.GetImpasto(); }),
                          ToolWriter<I>(H, [](I& T, int32_t V) { T.SetImpasto(V != 0); })));
  return rows;
}

std::vector<TOptionRow> StampRows(const THelper& H) {
  using I = IStampTool;
  std::vector<TOptionRow> rows = PaintingToolRows<I, TStampToolProfile>(H);
  // The jitter range 0 to 200 fits the uint8_t that SetJitter takes.
  rows.push_back(NumberRow("Jitter", "Jitter:", 0, 200, ToolReader<I>(H, [](I& T) { return T.GetJitter(); }),
                           ToolWriter<I>(H, [](I& T, int32_t V) { T.SetJitter(static_cast<uint8_t>(V)); })));
  rows.push_back(SeparatorRow("JitterSeparator"));
  // The mode box index is not the tool's mode value: TBrushCloneHelper converts both ways, so the
  // list order comes from ModeItems alone.
  rows.push_back(ChoiceRow("Mode", "Mode:", TBrushCloneHelper::ModeItems(),
                           ToolReader<I>(H, [](I& T) { return TBrushCloneHelper::ModeToIndex(T.GetMode()); }),
                           ToolWriter<I>(H, [](I& T, int32_t V) { T.SetMode(TBrushCloneHelper::IndexToMode(V)); })));
  return rows;
}

// A tool's entry in the lookup table. Plain function pointers let the table be a static constant;
// the capture-less lambdas in Tables() convert to them.
struct TToolTable {
  TToolName Tool;
  std::vector<TOptionRow> (*Rows)(const THelper&);
  // Returns the message classes that make the panel refresh its rows.
  std::vector<TMessageClass> (*RefreshMessages)();
};

// For tools whose rows need no extra refresh messages.
std::vector<TMessageClass> None() { return {}; }
// The gradient box follows the library and shows the current colours.
std::vector<TMessageClass> GradientBoxMessages() {
  // Changing the active gradient, editing a gradient item or changing the colours all redraw the
  // gradient box.
  return {MessageClassOf<TGradientLibraryActiveChangedMessage>(), MessageClassOf<TGradientItemChangedMessage>(),
          MessageClassOf<TColorsColorChanged>()};
}
std::vector<TMessageClass> CustomShapeBoxMessages() {
  return {MessageClassOf<TCustomShapeLibraryActiveChangedMessage>()};
}

// The dropper's swatch of the colour under it while the user drags, and the menu's
// copies of the active colour.
void AddDropperExtras(std::vector<TOptionRow>& Rows, std::vector<TOptionRows::TMessageAction>& Actions,
                      const TToolOptionServices& Services) {
  // State shared by the swatch's reader, its visibility and the message action. It holds the
  // colour as 0xRRGGBB and starts hidden and black.
  struct TDrop {
    bool Visible = false;
    int32_t Color = 0;
  };
  auto drop = std::make_shared<TDrop>();
  // The swatch only displays: its writer ignores every value and it gets no dialog function.
  TOptionRow swatch = ColorRow("DropColor", "Color:", [drop] { return drop->Color; }, [](int32_t) {}, nullptr);
  // The separator reuses the same visibility function, so the swatch and its line always show and
  // hide together.
  swatch.Visible = [drop] { return drop->Visible; };
  TOptionRow line = SeparatorRow("DropColorSeparator");
  line.Visible = swatch.Visible;
  Rows.push_back(SeparatorRow("SampleSrcSeparator"));
  Rows.push_back(swatch);
  Rows.push_back(line);
  // Each dropped-colour message replaces the swatch colour and sets whether it shows. The rows
  // re-read it through the drop state.
  Actions.push_back({MessageClassOf<TDropperToolDropColorMessage>(), [drop](const TMessage& Message) {
                       const auto& dropped = static_cast<const TDropperToolDropColorMessage&>(Message);
                       // 16-bit channels run to 32768; the swatch is always opaque.
                       const TColorRGBA16 c = dropped.ValueA();
                       // The function clamps to 32768 and scales to 0..255 with rounding. For
                       // example, 16384 becomes (16384*255+16384)/32768 = 128, 32768 becomes 255,
                       // and 65535 is clamped first and also gives 255.
                       auto eight = [](uint16_t V) { return int32_t((std::min<uint32_t>(V, 32768) * 255 + 16384) / 32768); };
                       drop->Color = (eight(c.R) << 16) | (eight(c.G) << 8) | eight(c.B);
                       drop->Visible = dropped.ValueB();
                     }});
  const std::shared_ptr<IColors> colors = Services.Colors;
  // Returns one closure per format. Each closure reads the active colour only when clicked, so it
  // copies the colour of that moment.
  auto copy = [colors](bool Html) {
    return [colors, Html] {
      // Without a colours service, or without a clipboard, the click copies nothing; the missing
      // clipboard is logged as a warning.
      if (!colors) return;
      QClipboard* clipboard = QGuiApplication::clipboard();
      if (!clipboard) {
        TLog<TToolOptionServices>::Warning("Clipboard service is not supported");
        return;
      }
      clipboard->setText(QString::fromStdString(ColorCodeText(colors->GetActiveColor(), Html)));
    };
  };
  TOptionRow html = ActionRow("CopyHtml", "Copy Color as HTML", copy(true));
  // A chained assignment sets both flags. Only the HTML entry gets the menu separator, and the hex
  // entry follows it.
  html.As<TOptionAction>().MenuOnly = html.As<TOptionAction>().MenuSeparator = true;
  TOptionRow hex = ActionRow("CopyHex", "Copy Color as Hex Code", copy(false));
  hex.As<TOptionAction>().MenuOnly = true;
  Rows.push_back(html);
  Rows.push_back(hex);
}

// The view angle on a dial, shown as the tool reports it, and the preset angles of the
// menu; every turn goes through the command factory.
void AddRotateViewExtras(const THelper& H, std::vector<TOptionRow>& Rows,
                         std::vector<TOptionRows::TMessageAction>& Actions, const TToolOptionServices& Services) {
  using I = IRotateViewTool;
  // The shown angle is kept here and changed only by the tool's angle messages, so the dial reads
  // 0 until the first message.
  auto angle = std::make_shared<int32_t>(0);
  const std::shared_ptr<ICommandFactory> factory = Services.CommandFactory;
  // A turn runs inside the command factory when there is one and runs directly otherwise. Either
  // way the tool is fetched again at that moment.
  auto rotate = [H, factory](int32_t Angle) {
    auto run = [H, Angle] {
      if (const auto tool = H->GetTool<I>()) tool->RotateTo(Angle);
    };
    if (factory)
      factory->Execute(false, run);
    else
      run();
  };
  // The dial's value comes from the shared angle, not from the tool, so it changes only when the
  // tool reports back.
  TOptionRow dial = NumberRow("Angle", "Angle:", -360, 360, [angle] { return *angle; }, rotate);
  dial.As<TOptionNumber>().Dial = true;
  std::vector<TOptionRow> front{dial, SeparatorRow("AngleSeparator")};
  // Each preset is a menu-only entry named after its angle, for example "Rotate90" with the
  // caption "90" and a degree sign.
  for (int32_t preset : {45, 90, 135, 180, 225, 270, 315}) {
    TOptionRow item = ActionRow("Rotate" + std::to_string(preset), std::to_string(preset) + "\u00B0", [H, preset] {
      if (const auto tool = H->GetTool<I>()) tool->RotateTo(preset);
    });
    item.As<TOptionAction>().MenuOnly = true;
    front.push_back(item);
  }
  // The dial, its separator and the presets go in front of Reset, so the dial comes first on the
  // bar.
  Rows.insert(Rows.begin(), front.begin(), front.end());
  // The handler stores the angle that the message reports.
  Actions.push_back({MessageClassOf<TRotateViewToolAngleChangedMessage>(), [angle](const TMessage& Message) {
                       *angle = static_cast<const TRotateViewToolAngleChangedMessage&>(Message).Value();
                     }});
}

// The grid's line colours beside their switches, chosen in the colour dialog; the Show
// button while the active document's grid is hidden; Show and Reset in the menu.
void AddPerspectiveGridExtras(const THelper& H, std::vector<TOptionRow>& Rows, const TToolOptionServices& Services) {
  using I = IPerspectiveGridTool;
  const std::shared_ptr<IColorDialog> dialog = Services.ColorDialog;
  // This gives the new packed colour, or nullopt when there is no dialog or the dialog is closed
  // without a choice.
  auto ask = [dialog](int32_t Current) -> std::optional<int32_t> {
    if (!dialog) return std::nullopt;
    TColorRGB8 color = UnpackColor(Current);
    if (!dialog->Show("", color)) return std::nullopt;
    return PackColor(color);
  };
  TOptionRow horz = ColorRow("HorzColor", "", ToolReader<I>(H, [](I& T) { return PackColor(T.GetHorzColor()); }),
                             ToolWriter<I>(H, [](I& T, int32_t V) { T.SetHorzColor(UnpackColor(V)); }), ask);
  TOptionRow vert = ColorRow("VertColor", "", ToolReader<I>(H, [](I& T) { return PackColor(T.GetVertColor()); }),
                             ToolWriter<I>(H, [](I& T, int32_t V) { T.SetVertColor(UnpackColor(V)); }), ask);
  // The order of the two inserts matters. The rows start as HorzVisible, VertVisible and so on;
  // putting horz at 1 moves VertVisible to 2, so vert at 3 lands right after it, leaving each
  // colour beside its switch.
  Rows.insert(Rows.begin() + 1, horz);
  Rows.insert(Rows.begin() + 3, vert);
  // With no tool, hidden gives false, so Show stays hidden and Reset stays enabled (its runner
  // then does nothing).
  const auto hidden = ToolTest<I>(H, [](I& T) { return !T.GetVisible(); });
  const std::shared_ptr<IDocuments> documents = Services.Documents;
  TOptionRow show = ActionRow("Show", "Show", ToolRunner<I>(H, [](I& T) { T.SetVisible(true); }));
  // Show needs a documents service, an active document and a hidden grid, and its separator
  // follows the same test.
  show.Visible = [hidden, documents] { return documents && documents->GetActive() && hidden(); };
  show.Enabled = hidden;
  TOptionRow line = SeparatorRow("ShowSeparator");
  line.Visible = show.Visible;
  TOptionRow reset = ActionRow("Reset", "Reset", ToolRunner<I>(H, [](I& T) { T.Reset(); }));
  reset.As<TOptionAction>().MenuOnly = true;
  // Reset is offered only while the grid is shown; Show covers the hidden case.
  reset.Enabled = [hidden] { return !hidden(); };
  Rows.push_back(show);
  Rows.push_back(line);
  Rows.push_back(reset);
}

// The table is built once. Crop, Gradient, Text and the transform tools are missing on purpose
// because CreateToolOptionRows handles them before it looks anything up.
const std::vector<TToolTable>& Tables() {
  static const std::vector<TToolTable> tables{
      {TToolName::Hand, HandRows, None},
      {TToolName::Zoom, ZoomRows, None},
      {TToolName::Dropper, DropperRows, None},
      {TToolName::RotateView, RotateViewRows, None},
      {TToolName::Move, MoveRows, None},
      {TToolName::Selection, SelectionRows, None},
      {TToolName::MagicWand, MagicWandRows, None},
      {TToolName::Lasso, LassoRows, None},
      {TToolName::PaintBucket, PaintBucketRows, GradientBoxMessages},
      {TToolName::PerspectiveGrid, PerspectiveGridRows,
       [] {
         // The grid panel also refreshes when the active document or the active tool changes,
         // because the Show row depends on both.
         return std::vector<TMessageClass>{MessageClassOf<TPerspectiveGridToolChangedMessage>(),
                                           MessageClassOf<TDocumentsActiveChangedMessage>(),
                                           MessageClassOf<TToolsActiveChangedMessage>()};
       }},
      {TToolName::Shape, ShapeToolOptionRows, CustomShapeBoxMessages},
      {TToolName::Eraser, EraserRows, [] { return std::vector<TMessageClass>{MessageClassOf<TEraserToolSettingsChangedMessage>()}; }},
      {TToolName::Stamp, StampRows, [] { return std::vector<TMessageClass>{MessageClassOf<TStampToolSettingsChangedMessage>()}; }},
  };
  return tables;
}

}  // namespace

// True only with a helper and an active tool that is Tool itself and not in use; any other tool
// being active gives false.
std::function<bool()> ActiveAndIdle(std::shared_ptr<TToolsHelper> Tools, TToolName Tool) {
  return [Tools, Tool] {
    const auto active = Tools ? Tools->Tools().GetActive() : nullptr;
    return active && active->Name() == Tool && !active->GetInUse();
  };
}

// Formats a colour as six uppercase hex digits, RRGGBB. For example, R=0, G=0x1A, B=0xFF gives
// value 0x1AFF, which becomes "1aff", then "1AFF", then "001AFF", or color="#001AFF" when Html is
// set.
std::string ColorCodeText(const TColorRGB8& Color, bool Html) {
  const uint32_t value = uint32_t(Color.B) + 256u * Color.G + 65536u * Color.R;
  char digits[8];
  // Six hex digits fit in the eight-byte buffer. If to_chars fails the text falls back to "0",
  // which the padding turns into "000000".
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, 16);
  std::string text(error == std::errc{} ? std::string(digits, end) : std::string("0"));
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Left zero-padding up to six characters; text that is already six long gets none.
  text.insert(0, 6 - std::min<size_t>(6, text.size()), '0');
  return Html ? "color=\"#" + text + "\"" : text;
}

// This list also names tools whose panels are made in other modules (Crop, Gradient, Text, the
// transforms), so it covers every tool that CreateToolOptionRows can build.
const std::vector<TToolName>& ToolsWithOptionRows() {
  // The tables above, with the panels made in their own modules, in the bar's order.
  using N = TToolName;
  static const std::vector<TToolName> tools{N::Hand,       N::Zoom,           N::Dropper,
                                            N::RotateView, N::Move,           N::Selection,
                                            N::MagicWand,  N::Lasso,          N::Crop,
                                            N::PaintBucket, N::PerspectiveGrid, N::Shape,
                                            N::Gradient,   N::Text,           N::LayerTransform,
                                            N::SelectionTransform, N::Eraser, N::Stamp};
  return tools;
}

// Only the command factory is set here. Parts that need other services are then left out or do
// nothing, such as the gradient type row, the clipboard copies and the dialogs.
std::unique_ptr<TOptionRows> CreateToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                  std::shared_ptr<ICommandFactory> CommandFactory) {
  TToolOptionServices services;
  services.CommandFactory = std::move(CommandFactory);
  return CreateToolOptionRows(Tool, std::move(Tools), services);
}

std::unique_ptr<TOptionRows> CreateToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                  const TToolOptionServices& Services) {
  // Without a helper no panel is built for any tool.
  if (!Tools) return nullptr;
  if (Tool == TToolName::Text) return CreateTextToolOptionRows(std::move(Tools), Services);
  if (Tool == TToolName::LayerTransform || Tool == TToolName::SelectionTransform)
    return CreateTransformToolOptionRows(Tool, std::move(Tools), Services.CommandFactory);
  if (Tool == TToolName::Gradient) {
    // The rows are built before the panel that owns them exists, so the shared pointer starts null
    // and is filled just after construction. The enabled tests treat null as idle.
    auto owner = std::make_shared<TOptionRows*>(nullptr);
    auto rows = std::make_unique<TOptionRows>(Tool, GradientRows(Tools, Services.GradientLibrary, owner),
                                              Services.CommandFactory);
    *owner = rows.get();
    rows->RefreshMessages = GradientBoxMessages();
    rows->EditingMessage = MessageClassOf<TGradientToolStateChangedMessage>();
    return rows;
  }
  if (Tool == TToolName::Crop) {
    auto owner = std::make_shared<TOptionRows*>(nullptr);
    auto rows = std::make_unique<TOptionRows>(Tool, CropRows(Tools, owner), Services.CommandFactory);
    *owner = rows.get();
    rows->EditingMessage = MessageClassOf<TCropToolStateChangedMessage>();
    AddCropToolWarning(*rows, Services);
    return rows;
  }
  const auto& tables = Tables();
  // This is a linear search by tool name; a tool with no table entry gets no panel.
  const auto table = std::find_if(tables.begin(), tables.end(), [Tool](const TToolTable& T) { return T.Tool == Tool; });
  if (table == tables.end()) return nullptr;
  std::vector<TOptionRow> list = table->Rows(Tools);
  std::vector<TOptionRows::TMessageAction> actions;
  // The selection menu rows are appended after the tool's own rows and before any panel-level
  // setup.
  if (Tool == TToolName::Selection || Tool == TToolName::MagicWand || Tool == TToolName::Lasso)
    for (TOptionRow& row : SelectionMenuRows(Services)) list.push_back(std::move(row));
  // Extras are added before the panel is built because they change the row list itself, and two of
  // them also add message actions.
  if (Tool == TToolName::Dropper) AddDropperExtras(list, actions, Services);
  if (Tool == TToolName::RotateView) AddRotateViewExtras(Tools, list, actions, Services);
  if (Tool == TToolName::PerspectiveGrid) AddPerspectiveGridExtras(Tools, list, Services);
  auto rows = std::make_unique<TOptionRows>(Tool, std::move(list), Services.CommandFactory);
  rows->MessageActions = std::move(actions);
  // Only the dropper lists its menu options first.
  rows->MenuOptionsFirst = Tool == TToolName::Dropper;
  rows->RefreshMessages = table->RefreshMessages();
  // Relays and warnings are attached after construction because they work on the finished panel.
  if (Tool == TToolName::Move) AddMoveToolRelays(*rows, Tools, Services);
  if (Tool == TToolName::Selection) AddSelectionToolWarnings(*rows, Services);
  // The painting tools' size and opacity follow the brush shortcuts while they are active.
  if (Tool == TToolName::Eraser || Tool == TToolName::Stamp) {
    using C = TKeyboardShortcutsCustom;
    // Each entry names a shortcut, the row it steps and the step, so the size and opacity boxes go
    // up or down by one.
    rows->Shortcuts = {{GetCustomShortcutId(C::IncBrushSize), "Size", 1},
                       {GetCustomShortcutId(C::DecBrushSize), "Size", -1},
                       {GetCustomShortcutId(C::IncBrushOpacity), "Opacity", 1},
                       {GetCustomShortcutId(C::DecBrushOpacity), "Opacity", -1}};
    // Only while this painting tool is the active tool and not in the middle of a stroke.
    rows->ShortcutsAllowed = ActiveAndIdle(Tools, Tool);
  }
  if (Tool == TToolName::RotateView) {
    // Like centring, resetting the view's rotation works with any idle tool.
    rows->Shortcuts = {{GetCustomShortcutId(TKeyboardShortcutsCustom::ResetViewRotation), "Reset", 0}};
    // Tools cannot be null here because of the check at the top. With no active tool, the shortcut
    // is allowed.
    rows->ShortcutsAllowed = [Tools] {
      const auto active = Tools->Tools().GetActive();
      return !active || !active->GetInUse();
    };
  }
  if (Tool == TToolName::Hand) {
    // The hand's panel is subscribed while any tool is active: the shortcut centres the
    // document whatever the tool, unless that tool is in the middle of its work.
    rows->Shortcuts = {{GetCustomShortcutId(TKeyboardShortcutsCustom::CenterView), "CenterDocument", 0}};
    rows->ShortcutsAllowed = [Tools] {
      const auto active = Tools->Tools().GetActive();
      return !active || !active->GetInUse();
    };
  }
  // The stamp reports a missing clone source by a message; the panel answers with an error box, or
  // does nothing without a dialogs service.
  if (Tool == TToolName::Stamp)
    rows->MessageActions.push_back(
        {MessageClassOf<TStampToolCloneSourceInvalidMessage>(), [Dialogs = Services.Dialogs](const TMessage&) {
           if (Dialogs)
             Dialogs->MessageBox(TranslateText("Could not use the clone stamp because the area to clone has not been "
                                               "defined (Alt-click to define a source point)."),
                                 TMsgDlgType::Error, TMsgDlgButtons{TMsgDlgBtn::OK});
         }});
  return rows;
}

}  // namespace velvorin
