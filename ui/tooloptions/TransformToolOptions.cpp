/*
 * Builds the option rows of the layer and the selection transform tools from one template. A
 * traits struct picks each tool's message classes and how to read the in-progress flag. Create
 * binds the scale, angle and skew boxes to the tool's getters and setters through ToolReader and
 * ToolWriter. Settings messages refresh the boxes. State messages go to SwitchActiveTool, which
 * stores the previously active tool in a per-panel state when a transform starts and restores it
 * when the transform ends.
 */
#include "ui/tooloptions/TransformToolOptions.h"

#include <cmath>

#include "tools/interfaces/LayerTransformTool.h"
#include "tools/interfaces/SelectionTransformTool.h"
#include "ui/tooloptions/ToolOptionBindings.h"

namespace velvorin {

namespace {

using THelper = std::shared_ptr<TToolsHelper>;

// What differs between the two tools: the interface and its two messages.
template <class I>
struct TTransformMessages;
template <>
struct TTransformMessages<ILayerTransformTool> {
  using TState = TLayerTransformToolStateChangedMessage;
  using TSettings = TLayerTransformToolSettingsChangedMessage;
  // The layer tool's state message carries the in-progress flag in ValueA; the selection tool's
  // carries it in Value.
  static bool InProgress(const TState& M) { return M.ValueA(); }
};
template <>
struct TTransformMessages<ISelectionTransformTool> {
  using TState = TSelectionTransformToolStateChangedMessage;
  using TSettings = TSelectionTransformToolSettingsChangedMessage;
  static bool InProgress(const TState& M) { return M.Value(); }
};

// Rounds half away from zero to a whole percent: 0.256 gives 26, 0.125 gives 13, -0.004 gives 0.
int32_t Percent(float Value) { return static_cast<int32_t>(std::lround(double(Value) * 100.0)); }

// A box for one axis of a point value in percent; the other axis is kept.
template <class I, class G, class S>
TOptionRow AxisRow(const THelper& H, std::string Name, std::string Caption, std::string Suffix, bool X, G Get, S Set) {
  // The box spans -999 to 999 percent, so factors from -9.99 to 9.99.
  TOptionRow row = NumberRow(
      std::move(Name), std::move(Caption), -999, 999,
      ToolReader<I>(H, [Get, X](I& T) { return Percent(X ? Get(T).X : Get(T).Y); }),
      ToolWriter<I>(H, [Get, Set, X](I& T, int32_t V) {
        // The whole point is read, one axis is replaced and both axes are written back. With scale
        // (1.5, 0.8), typing 120 in the X box sets (1.2, 0.8).
        TFloatPoint point = Get(T);
        (X ? point.X : point.Y) = static_cast<float>(V) / 100.0f;
        Set(T, point);
      }));
  row.As<TOptionNumber>().Suffix = std::move(Suffix);
  return row;
}

// The tool that was active before a transform began; Unknown while none is kept.
struct TTransformPanelState {
  TToolName ActiveTool = TToolName::Unknown;
};

void SwitchActiveTool(ITools& Tools, TTransformPanelState& State, TToolName Transform, bool InProgress) {
  // Only the first in-progress message saves the tool; later ones change nothing while a tool is
  // saved. If no tool is active, Unknown is saved, so the end of that transform switches nothing
  // back.
  if (InProgress && State.ActiveTool == TToolName::Unknown) {
    const auto active = Tools.GetActive();
    State.ActiveTool = active ? active->Name() : TToolName::Unknown;
    Tools.SetActive(Transform);
  } else if (!InProgress && State.ActiveTool != TToolName::Unknown) {
    const TToolName previous = State.ActiveTool;
    // The record is cleared before SetActive, so any state message handled during that call finds
    // no saved tool.
    State.ActiveTool = TToolName::Unknown;
    Tools.SetActive(previous);
  }
}

template <class I>
std::unique_ptr<TOptionRows> Create(TToolName Tool, THelper H, std::shared_ptr<ICommandFactory> CommandFactory) {
  using M = TTransformMessages<I>;
  auto scale = [](I& T) { return T.GetScale(); };
  auto setScale = [](I& T, const TFloatPoint& V) { T.SetScale(V); };
  auto skew = [](I& T) { return T.GetSkew(); };
  auto setSkew = [](I& T, const TFloatPoint& V) { T.SetSkew(V); };
  std::vector<TOptionRow> rows{
      AxisRow<I>(H, "ScaleX", "Scale:", "% width,", true, scale, setScale),
      AxisRow<I>(H, "ScaleY", "", "% height", false, scale, setScale),
      SeparatorRow("ScaleSeparator"),
      NumberRow("Angle", "Rotate:", -360, 360,
                ToolReader<I>(H, [](I& T) { return static_cast<int32_t>(std::lround(T.GetAngle())); }),
                ToolWriter<I>(H, [](I& T, int32_t V) { T.SetAngle(static_cast<float>(V)); })),
      SeparatorRow("AngleSeparator"),
      AxisRow<I>(H, "SkewX", "Skew:", "% horiz.,", true, skew, setSkew),
      AxisRow<I>(H, "SkewY", "", "% vert.", false, skew, setSkew),
      SeparatorRow("SkewSeparator"),
      ApplyCancelRow(ToolRunner<I>(H, [](I& T) { T.Apply(); }), ToolRunner<I>(H, [](I& T) { T.Cancel(); }))};
  auto result = std::make_unique<TOptionRows>(Tool, std::move(rows), std::move(CommandFactory));
  // Only the settings message refreshes the boxes; the state message is handled by the action
  // below.
  result->RefreshMessages = {MessageClassOf<typename M::TSettings>()};
  auto state = std::make_shared<TTransformPanelState>();
  // The raw pointer is safe to keep only because the action is stored inside the rows it points
  // to.
  TOptionRows* owner = result.get();
  result->MessageActions.push_back(
      {MessageClassOf<typename M::TState>(), [H, state, Tool, owner](const TMessage& Message) {
         const auto* changed = dynamic_cast<const typename M::TState*>(&Message);
         if (!changed) return;
         // The rows' UpdateCount is kept raised while the tool switch runs.
         TUpdateCountScope guard(owner->UpdateCount);
         SwitchActiveTool(H->Tools(), *state, Tool, M::InProgress(*changed));
       }});
  return result;
}

}  // namespace

std::unique_ptr<TOptionRows> CreateTransformToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                           std::shared_ptr<ICommandFactory> CommandFactory) {
  // A null helper, or any tool other than the two transform tools, gives no rows.
  if (!Tools) return nullptr;
  if (Tool == TToolName::LayerTransform) return Create<ILayerTransformTool>(Tool, Tools, std::move(CommandFactory));
  if (Tool == TToolName::SelectionTransform)
    return Create<ISelectionTransformTool>(Tool, Tools, std::move(CommandFactory));
  return nullptr;
}

}  // namespace velvorin
