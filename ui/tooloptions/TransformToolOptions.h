#pragma once
// The option rows shared by the layer and the selection transform tools: scale per
// axis and skew per axis in percent, the angle in degrees, apply and cancel. A
// transform started while another tool is active (from a menu) makes its tool active
// for the time of the transform and gives the activity back afterwards.
#include <memory>

#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

// Tool is LayerTransform or SelectionTransform; null for another tool.
std::unique_ptr<TOptionRows> CreateTransformToolOptionRows(TToolName Tool, std::shared_ptr<TToolsHelper> Tools,
                                                           std::shared_ptr<ICommandFactory> CommandFactory);

}  // namespace velvorin
