#include "ui/tooloptions/ToolOptionTables.h"

#include <algorithm>

#include "tools/interfaces/CropTool.h"
#include "tools/interfaces/DropperTool.h"
#include "tools/interfaces/EraserTool.h"
#include "tools/interfaces/GradientTool.h"
#include "tools/interfaces/LassoTool.h"
#include "tools/interfaces/MagicWandTool.h"
#include "tools/interfaces/MoveTool.h"
#include "tools/interfaces/PaintBucketTool.h"
#include "tools/interfaces/PerspectiveGridTool.h"
#include "tools/interfaces/SelectionTool.h"
#include "tools/interfaces/StampTool.h"
#include "tools/interfaces/ViewTools.h"
#include "ui/mainwindow/shortcuts/IdHelper.h"
#include "ui/tooloptions/CloneHelper.h"

namespace velvorin {

namespace {

using THelper = std::shared_ptr<TToolsHelper>;

// A reader and a writer of one option of the tool behind interface I; without the tool
// the reader gives 0 and the writer does nothing.
template <class I, class G>
std::function<int32_t()> Reader(const THelper& H, G Get) {
  return [H, Get] {
    const auto tool = H->template GetTool<I>();
    return tool ? static_cast<int32_t>(Get(*tool)) : 0;
  };
}
template <class I, class S>
std::function<void(int32_t)> Writer(const THelper& H, S Set) {
  return [H, Set](int32_t Value) {
    if (const auto tool = H->template GetTool<I>()) Set(*tool, Value);
  };
}
template <class I, class R>
std::function<void()> Runner(const THelper& H, R Run) {
  return [H, Run] {
    if (const auto tool = H->template GetTool<I>()) Run(*tool);
  };
}

// The four selection modes, as buttons (shared button images 28 to 31).
template <class I>
TOptionRow SelectionModes(const THelper& H) {
  TOptionRow row = ModesRow(
      "Mode", {"New selection", "Add to selection", "Subtract from selection", "Intersect with selection"},
      Reader<I>(H, [](I& T) { return T.GetMode(); }),
      Writer<I>(H, [](I& T, int32_t V) { T.SetMode(static_cast<TTesselSelectionAddMode>(V)); }));
  row.Images = {28, 29, 30, 31};
  return row;
}

const std::vector<std::string>& SampleSizeItems() {
  static const std::vector<std::string> items{"Point sample", "3 by 3 average", "5 by 5 average"};
  return items;
}

std::vector<TOptionRow> HandRows(const THelper& H) {
  auto zoom = [&H](auto Run) { return Runner<IZoomTool>(H, Run); };
  return {ActionRow("ActualPixels", "Actual Pixels", zoom([](IZoomTool& T) { T.ActualPixels(); })),
          ActionRow("FitOnScreen", "Fit on Screen", zoom([](IZoomTool& T) { T.FitOnScreen(); })),
          ActionRow("PrintSize", "Print Size", zoom([](IZoomTool& T) { T.PrintSize(); })),
          ActionRow("CenterDocument", "Center Document",
                    Runner<IHandTool>(H, [](IHandTool& T) { T.CenterDocument(); }))};
}

std::vector<TOptionRow> ZoomRows(const THelper& H) {
  TOptionRow direction = ModesRow("Zoom", {"Zoom in", "Zoom out"},
                                  Reader<IZoomTool>(H, [](IZoomTool& T) { return T.GetDirection(); }),
                                  Writer<IZoomTool>(H, [](IZoomTool& T, int32_t V) {
                                    T.SetDirection(static_cast<TZoomToolDirection>(V));
                                  }));
  direction.Images = {14, 15};
  auto zoom = [&H](auto Run) { return Runner<IZoomTool>(H, Run); };
  return {direction, SeparatorRow("ZoomSeparator"),
          ActionRow("ActualPixels", "Actual Pixels", zoom([](IZoomTool& T) { T.ActualPixels(); })),
          ActionRow("FitOnScreen", "Fit on Screen", zoom([](IZoomTool& T) { T.FitOnScreen(); })),
          ActionRow("PrintSize", "Print Size", zoom([](IZoomTool& T) { T.PrintSize(); }))};
}

std::vector<TOptionRow> DropperRows(const THelper& H) {
  using I = IDropperTool;
  // The source box lists "All layers" first: item 0 is all layers.
  return {ChoiceRow("SampleSize", "Sample size:", SampleSizeItems(), Reader<I>(H, [](I& T) { return T.GetMode(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetMode(static_cast<TDropperToolMode>(V)); })),
          ChoiceRow("SampleSrc", "Sample:", {"All layers", "Active layer"},
                    Reader<I>(H, [](I& T) { return T.GetAllLayer() ? 0 : 1; }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetAllLayer(V == 0); }))};
}

std::vector<TOptionRow> RotateViewRows(const THelper& H) {
  using I = IRotateViewTool;
  return {ActionRow("Reset", "Reset", Runner<I>(H, [](I& T) { T.Reset(); }))};
}

std::vector<TOptionRow> MoveRows(const THelper& H) {
  using I = IMoveTool;
  // The check box turns the automatic selection on (with the layer as the first
  // choice) or off; the list says what is selected while it is on.
  return {CheckRow("AutoSelectEnabled", "Auto select:",
                   Reader<I>(H, [](I& T) { return T.GetAutoSelect() != TMoveToolAutoSelect::None; }),
                   Writer<I>(H, [](I& T, int32_t V) {
                     T.SetAutoSelect(V ? TMoveToolAutoSelect::Layer : TMoveToolAutoSelect::None);
                   })),
          ChoiceRow("AutoSelect", "", {"Layer", "Group"},
                    Reader<I>(H, [](I& T) { return T.GetAutoSelect() == TMoveToolAutoSelect::Group ? 1 : 0; }),
                    Writer<I>(H, [](I& T, int32_t V) {
                      if (T.GetAutoSelect() != TMoveToolAutoSelect::None)
                        T.SetAutoSelect(V ? TMoveToolAutoSelect::Group : TMoveToolAutoSelect::Layer);
                    })),
          SeparatorRow("AutoSelectSeparator"),
          CheckRow("ShowTransform", "Show transform controls",
                   Reader<I>(H, [](I& T) { return T.GetShowTransform(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetShowTransform(V != 0); }))};
}

// Width and height of a TSize option as two boxes.
template <class I, class G, class S>
std::vector<TOptionRow> SizeRows(const THelper& H, G Get, S Set) {
  auto width = Reader<I>(H, [Get](I& T) { return Get(T).Width; });
  auto height = Reader<I>(H, [Get](I& T) { return Get(T).Height; });
  return {NumberRow("SizeX", "W:", 1, 999, width, Writer<I>(H, [Get, Set](I& T, int32_t V) {
                      TSize size = Get(T);
                      size.Width = V;
                      Set(T, size);
                    })),
          NumberRow("SizeY", "H:", 1, 999, height, Writer<I>(H, [Get, Set](I& T, int32_t V) {
                      TSize size = Get(T);
                      size.Height = V;
                      Set(T, size);
                    }))};
}

std::vector<TOptionRow> SelectionRows(const THelper& H) {
  using I = ISelectionTool;
  TOptionRow shape = ModesRow("Shape", {"Rectangle", "Ellipse"}, Reader<I>(H, [](I& T) { return T.GetShape(); }),
                              Writer<I>(H, [](I& T, int32_t V) { T.SetShape(static_cast<TSelectionToolShape>(V)); }));
  shape.Images = {32, 33};
  std::vector<TOptionRow> rows{
      SelectionModes<I>(H),
      SeparatorRow("ModeSeparator"),
      shape,
      SeparatorRow("ShapeSeparator"),
      NumberRow("Feather", "Feather:", 0, 50, Reader<I>(H, [](I& T) { return T.GetFeather(); }),
                Writer<I>(H, [](I& T, int32_t V) { T.SetFeather(static_cast<uint8_t>(V)); })),
      CheckRow("AntiAlias", "Anti-aliased", Reader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
               Writer<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); })),
      SeparatorRow("AntiAliasSeparator"),
      ChoiceRow("SizeStyle", "Style:", {"Normal", "Fixed Ratio", "Fixed Size"},
                Reader<I>(H, [](I& T) { return T.GetStyle(); }),
                Writer<I>(H, [](I& T, int32_t V) { T.SetStyle(static_cast<TSelectionToolStyle>(V)); }))};
  for (TOptionRow& row : SizeRows<I>(
           H, [](I& T) { return T.GetSize(); }, [](I& T, TSize V) { T.SetSize(V); }))
    rows.push_back(std::move(row));
  return rows;
}

std::vector<TOptionRow> MagicWandRows(const THelper& H) {
  using I = IMagicWandTool;
  return {SelectionModes<I>(H),
          SeparatorRow("ModeSeparator"),
          ChoiceRow("SampleSize", "Sample size:", SampleSizeItems(),
                    Reader<I>(H, [](I& T) { return T.GetSampleSize(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetSampleSize(static_cast<TMagicWandToolSampleSize>(V)); })),
          NumberRow("Tolerance", "Tolerance:", 0, 100, Reader<I>(H, [](I& T) { return T.GetTolerance(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetTolerance(static_cast<uint8_t>(V)); })),
          CheckRow("AntiAlias", "Anti-aliased", Reader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); })),
          CheckRow("Contiguous", "Contiguous", Reader<I>(H, [](I& T) { return T.GetContiguous(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetContiguous(V != 0); })),
          CheckRow("AllLayer", "Use all layers", Reader<I>(H, [](I& T) { return T.GetAllLayer(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetAllLayer(V != 0); }))};
}

std::vector<TOptionRow> LassoRows(const THelper& H) {
  using I = ILassoTool;
  TOptionRow shape = ModesRow("Shape", {"Lasso", "Polygon"}, Reader<I>(H, [](I& T) { return T.GetShape(); }),
                              Writer<I>(H, [](I& T, int32_t V) { T.SetShape(static_cast<TLassoToolShape>(V)); }));
  shape.Images = {35, 36};
  return {SelectionModes<I>(H),
          SeparatorRow("ModeSeparator"),
          shape,
          SeparatorRow("ShapeSeparator"),
          NumberRow("Feather", "Feather:", 0, 50, Reader<I>(H, [](I& T) { return T.GetFeather(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetFeather(static_cast<uint8_t>(V)); })),
          CheckRow("AntiAlias", "Anti-aliased", Reader<I>(H, [](I& T) { return T.GetAntiAlias(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetAntiAlias(V != 0); }))};
}

std::vector<TOptionRow> CropRows(const THelper& H) {
  using I = ICropTool;
  std::vector<TOptionRow> rows{ApplyCancelRow(Runner<I>(H, [](I& T) { T.Apply(); }),
                                              Runner<I>(H, [](I& T) { T.Cancel(); })),
                               CheckRow("Ratio", "Ratio:", Reader<I>(H, [](I& T) { return T.GetRatio(); }),
                                        Writer<I>(H, [](I& T, int32_t V) { T.SetRatio(V != 0); }))};
  for (TOptionRow& row : SizeRows<I>(
           H, [](I& T) { return T.GetSize(); }, [](I& T, TSize V) { T.SetSize(V); }))
    rows.push_back(std::move(row));
  rows.push_back(SeparatorRow("SizeSeparator"));
  rows.push_back(CheckRow("Shield", "Crop shield", Reader<I>(H, [](I& T) { return T.GetShield(); }),
                          Writer<I>(H, [](I& T, int32_t V) { T.SetShield(V != 0); })));
  return rows;
}

std::vector<TOptionRow> PaintBucketRows(const THelper& H) {
  using I = IPaintBucketTool;
  return {ChoiceRow("Fill", "Fill:", {"Foreground color", "Background color", "Gradient"},
                    Reader<I>(H, [](I& T) { return T.GetContent(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetContent(static_cast<TPaintBucketToolContent>(V)); })),
          SeparatorRow("FillSeparator"),
          NumberRow("Opacity", "Opacity:", 1, 100, Reader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetOpacity(static_cast<uint8_t>(V)); })),
          NumberRow("Tolerance", "Tolerance:", 0, 100, Reader<I>(H, [](I& T) { return T.GetTolerance(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetTolerance(static_cast<uint8_t>(V)); })),
          CheckRow("Contiguous", "Contiguous", Reader<I>(H, [](I& T) { return T.GetContiguous(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetContiguous(V != 0); }))};
}

std::vector<TOptionRow> PerspectiveGridRows(const THelper& H) {
  using I = IPerspectiveGridTool;
  return {CheckRow("HorzVisible", "Horizontal:", Reader<I>(H, [](I& T) { return T.GetHorzVisible(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetHorzVisible(V != 0); })),
          CheckRow("VertVisible", "Vertical:", Reader<I>(H, [](I& T) { return T.GetVertVisible(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetVertVisible(V != 0); })),
          SeparatorRow("VisibleSeparator"),
          NumberRow("Spacing", "Spacing:", 10, 400, Reader<I>(H, [](I& T) { return T.GetSpacing(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetSpacing(static_cast<uint16_t>(V)); }))};
}

std::vector<TOptionRow> GradientRows(const THelper& H) {
  using I = IGradientTool;
  // A setting changed while a gradient is being edited shows in its preview at once.
  auto update = [](I& T) { T.Update(); };
  return {ApplyCancelRow(Runner<I>(H, [](I& T) { T.Apply(); }), Runner<I>(H, [](I& T) { T.Cancel(); })),
          NumberRow("Opacity", "Opacity:", 1, 100, Reader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    Writer<I>(H, [update](I& T, int32_t V) {
                      T.SetOpacity(static_cast<uint8_t>(V));
                      update(T);
                    })),
          CheckRow("Reverse", "Reverse", Reader<I>(H, [](I& T) { return T.GetReverse(); }),
                   Writer<I>(H, [update](I& T, int32_t V) {
                     T.SetReverse(V != 0);
                     update(T);
                   })),
          CheckRow("Interactive", "Interactive", Reader<I>(H, [](I& T) { return T.GetInteractive(); }),
                   Writer<I>(H, [](I& T, int32_t V) { T.SetInteractive(V != 0); }))};
}

// The eraser and the clone stamp share the profile, size and opacity controls.
template <class I, class TProfile>
std::vector<TOptionRow> PaintingToolRows(const THelper& H) {
  TOptionRow profile = ModesRow("Profile", {"Soft", "Hard", "Square"}, Reader<I>(H, [](I& T) { return T.GetProfile(); }),
                                Writer<I>(H, [](I& T, int32_t V) { T.SetProfile(static_cast<TProfile>(V)); }));
  profile.Images = {56, 57, 58};
  TOptionRow sizePressure = CheckRow("SizePressure", "", Reader<I>(H, [](I& T) { return T.GetSizePressure(); }),
                                     Writer<I>(H, [](I& T, int32_t V) { T.SetSizePressure(V != 0); }));
  sizePressure.Images = {59};
  sizePressure.Hint = "Use pen pressure";
  TOptionRow opacityPressure = CheckRow("OpacityPressure", "", Reader<I>(H, [](I& T) { return T.GetOpacityPressure(); }),
                                        Writer<I>(H, [](I& T, int32_t V) { T.SetOpacityPressure(V != 0); }));
  opacityPressure.Images = {59};
  opacityPressure.Hint = "Use pen pressure";
  return {profile,
          SeparatorRow("ProfileSeparator"),
          NumberRow("Size", "Size:", 1, 999, Reader<I>(H, [](I& T) { return T.GetSize(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetSize(static_cast<uint16_t>(V)); })),
          sizePressure,
          SeparatorRow("SizeSeparator"),
          NumberRow("Opacity", "Opacity:", 1, 100, Reader<I>(H, [](I& T) { return T.GetOpacity(); }),
                    Writer<I>(H, [](I& T, int32_t V) { T.SetOpacity(static_cast<uint8_t>(V)); })),
          opacityPressure,
          SeparatorRow("OpacitySeparator")};
}

std::vector<TOptionRow> EraserRows(const THelper& H) {
  using I = IEraserTool;
  std::vector<TOptionRow> rows = PaintingToolRows<I, TEraserToolProfile>(H);
  rows.push_back(CheckRow("Impasto", "Impasto", Reader<I>(H, [](I& T) { return T.GetImpasto(); }),
                          Writer<I>(H, [](I& T, int32_t V) { T.SetImpasto(V != 0); })));
  return rows;
}

std::vector<TOptionRow> StampRows(const THelper& H) {
  using I = IStampTool;
  std::vector<TOptionRow> rows = PaintingToolRows<I, TStampToolProfile>(H);
  rows.push_back(NumberRow("Jitter", "Jitter:", 0, 200, Reader<I>(H, [](I& T) { return T.GetJitter(); }),
                           Writer<I>(H, [](I& T, int32_t V) { T.SetJitter(static_cast<uint8_t>(V)); })));
  rows.push_back(SeparatorRow("JitterSeparator"));
  rows.push_back(ChoiceRow("Mode", "Mode:", TBrushCloneHelper::ModeItems(),
                           Reader<I>(H, [](I& T) { return TBrushCloneHelper::ModeToIndex(T.GetMode()); }),
                           Writer<I>(H, [](I& T, int32_t V) { T.SetMode(TBrushCloneHelper::IndexToMode(V)); })));
  return rows;
}

struct TToolTable {
  TToolName Tool;
  std::vector<TOptionRow> (*Rows)(const THelper&);
  std::vector<TMessageClass> (*RefreshMessages)();
};

std::vector<TMessageClass> None() { return {}; }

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
      {TToolName::Crop, CropRows, None},
      {TToolName::PaintBucket, PaintBucketRows, None},
      {TToolName::PerspectiveGrid, PerspectiveGridRows, None},
      {TToolName::Gradient, GradientRows, None},
      {TToolName::Eraser, EraserRows, [] { return std::vector<TMessageClass>{MessageClassOf<TEraserToolSettingsChangedMessage>()}; }},
      {TToolName::Stamp, StampRows, [] { return std::vector<TMessageClass>{MessageClassOf<TStampToolSettingsChangedMessage>()}; }},
  };
  return tables;
}

}  // namespace

std::function<bool()> ActiveAndIdle(std::shared_ptr<TToolsHelper> Tools, TToolName Tool) {
  return [Tools, Tool] {
    const auto active = Tools ? Tools->Tools().GetActive() : nullptr;
    return active && active->Name() == Tool && !active->GetInUse();
  };
}

const std::vector<TToolName>& ToolsWithOptionRows() {
  static const std::vector<TToolName> tools = [] {
    std::vector<TToolName> names;
    for (const TToolTable& table : Tables()) names.push_back(table.Tool);
    return names;
  }();
  return tools;
}

std::unique_ptr<TOptionRows> CreateToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                  std::shared_ptr<ICommandFactory> CommandFactory) {
  if (!Tools) return nullptr;
  const auto& tables = Tables();
  const auto table = std::find_if(tables.begin(), tables.end(), [Tool](const TToolTable& T) { return T.Tool == Tool; });
  if (table == tables.end()) return nullptr;
  auto rows = std::make_unique<TOptionRows>(Tool, table->Rows(Tools), std::move(CommandFactory));
  rows->RefreshMessages = table->RefreshMessages();
  if (Tool == TToolName::Gradient) rows->EditingMessage = MessageClassOf<TGradientToolStateChangedMessage>();
  if (Tool == TToolName::Crop) rows->EditingMessage = MessageClassOf<TCropToolStateChangedMessage>();
  // The painting tools' size and opacity follow the brush shortcuts while they are active.
  if (Tool == TToolName::Eraser || Tool == TToolName::Stamp) {
    using C = TKeyboardShortcutsCustom;
    rows->Shortcuts = {{GetCustomShortcutId(C::IncBrushSize), "Size", 1},
                       {GetCustomShortcutId(C::DecBrushSize), "Size", -1},
                       {GetCustomShortcutId(C::IncBrushOpacity), "Opacity", 1},
                       {GetCustomShortcutId(C::DecBrushOpacity), "Opacity", -1}};
    rows->ShortcutsAllowed = ActiveAndIdle(Tools, Tool);
  }
  return rows;
}

}  // namespace velvorin
