#include "tools/BestTool.h"

#include <array>
#include <optional>

#include "platform/ui/Keys.h"
#include "tools/interfaces/PaintingTool.h"

namespace velvorin {

namespace {

using S = TShiftStateItem;

// The space bar as the held key: its key code (VK::Space) arrives with Ctrl held, its
// character without.
constexpr char16_t SpaceChar = u' ';

// A left press with exactly these modifiers and buttons held, no other.
bool LeftWith(const TToolMouseEventData& Data, TShiftState Shift) {
  return Data.Button == TMouseButton::mbLeft && Data.Shift == Shift;
}

// When a temporary tool takes a press.
struct TBestToolRule {
  TToolName Tool;
  // What the active tool must allow.
  TToolOption Requires;
  // The view tool a busy active tool must allow while in use; none: never while busy.
  std::optional<TBestToolName> WhileBusy;
  bool (*Press)(const TToolMouseEventData& Data, bool UseThirdMouseButton);
};

// Asked in this order; the first rule that holds names the tool (so Ctrl + space + left
// press zooms even where the active tool also allows moving).
const std::array<TBestToolRule, 5> Rules{{
    {TToolName::Dropper, TToolOption::SupportsDropColor, std::nullopt,
     [](const TToolMouseEventData& Data, bool) {
       return LeftWith(Data, {S::ssAlt, S::ssLeft});
     }},
    {TToolName::Zoom, TToolOption::SupportsZoom, TBestToolName::Zoom,
     [](const TToolMouseEventData& Data, bool) {
       return Data.Key == VK::Space &&
              (LeftWith(Data, {S::ssCtrl, S::ssLeft}) || LeftWith(Data, {S::ssAlt, S::ssCtrl, S::ssLeft}));
     }},
    {TToolName::Move, TToolOption::SupportsMove, std::nullopt,
     [](const TToolMouseEventData& Data, bool) {
       return LeftWith(Data, {S::ssCtrl, S::ssLeft});
     }},
    {TToolName::RotateView, TToolOption::SupportsRotateView, TBestToolName::RotateView,
     [](const TToolMouseEventData& Data, bool) {
       return Data.KeyChar == SpaceChar && LeftWith(Data, {S::ssShift, S::ssLeft});
     }},
    {TToolName::Hand, TToolOption::SupportsDrag, TBestToolName::Hand,
     [](const TToolMouseEventData& Data, bool UseThirdMouseButton) {
       if (UseThirdMouseButton && Data.Button == TMouseButton::mbMiddle && Data.Shift == TShiftState{S::ssMiddle})
         return true;
       return Data.KeyChar == SpaceChar && LeftWith(Data, {S::ssLeft});
     }},
}};

TToolOption InUseOption(TBestToolName Tool) {
  switch (Tool) {
    case TBestToolName::Hand: return TToolOption::SupportsDragWhileInUse;
    case TBestToolName::Zoom: return TToolOption::SupportsZoomWhileInUse;
    case TBestToolName::RotateView: return TToolOption::SupportsRotateViewWhileInUse;
  }
  return TToolOption::SupportsDragWhileInUse;
}

}  // namespace

TToolsHelperBestTool::TToolsHelperBestTool(std::shared_ptr<ITools> Tools, std::shared_ptr<IPreferences> Preferences)
    : FTools(std::move(Tools)), FPreferences(std::move(Preferences)) {}

bool TToolsHelperBestTool::UseThirdMouseButton() {
  return FPreferences && FPreferences->GetValueAs<bool>(TPreferencesEntry::UseThirdMouseButton, false);
}

TToolName TToolsHelperBestTool::GetTool(const TToolMouseEventData& Data) {
  const bool third = UseThirdMouseButton();
  for (const TBestToolRule& rule : Rules) {
    if (!ActiveToolHasOption(rule.Requires) || !rule.Press(Data, third)) continue;
    if (IsActiveToolBusy() && !(rule.WhileBusy && ActiveToolInUseSupportsBestTool(*rule.WhileBusy))) continue;
    return rule.Tool;
  }
  return TToolName::Unknown;
}

bool TToolsHelperBestTool::ActiveToolInUseSupportsBestTool(TBestToolName ToolName) {
  return ActiveToolHasOption(InUseOption(ToolName));
}

bool TToolsHelperBestTool::IsActiveToolBusy() {
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  if (!tool) return false;
  if (tool->GetInUse()) return true;
  const auto painting = std::dynamic_pointer_cast<IPaintingTool>(tool);
  return painting && painting->GetIsPainting();
}

bool TToolsHelperBestTool::ActiveToolHasOption(TToolOption Option) {
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetActive() : nullptr;
  return tool && tool->GetOptions().Contains(Option);
}

}  // namespace velvorin
