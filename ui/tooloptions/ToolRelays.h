#pragma once
// What the option panels of the move, selection and crop tools do for their tools
// beyond the options: they show the tools' warnings (each one the user can switch off
// through its preference, none while a recording plays back), they hand a press on the
// move tool's transform frame to the layer transform tool, and they open the tools'
// context menus: the move tool's list of layers, the selection tools' selection
// commands.
#include <memory>

#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

struct TToolOptionServices;

// The move tool: the locked-layer and empty-area warnings, the hand-over to the layer
// transform tool and the layers menu.
void AddMoveToolRelays(TOptionRows& Rows, const std::shared_ptr<TToolsHelper>& Tools,
                       const TToolOptionServices& Services);
// The selection tool: the warnings of a selection that selects nothing or too little to
// show.
void AddSelectionToolWarnings(TOptionRows& Rows, const TToolOptionServices& Services);
// The crop tool: a frame that does not cover the canvas.
void AddCropToolWarning(TOptionRows& Rows, const TToolOptionServices& Services);
// The context menu of the selection, magic wand and lasso tools: Select all, Select
// layer content, Deselect and Inverse, each offered where it can act.
std::vector<TOptionRow> SelectionMenuRows(const TToolOptionServices& Services);

// Continues a press on the move tool's transform frame as a free transform of the
// active layer: the layer transform tool starts and receives the press.
void StartLayerTransform(TToolsHelper& Tools, int32_t DocumentID, const TToolMouseEventData& Data);

}  // namespace velvorin
