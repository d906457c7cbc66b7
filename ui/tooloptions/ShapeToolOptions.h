#pragma once
// The option rows of the shape tool: the layer it draws on, the shape, and the
// shape's opacity, edges, filling, corner radius, polygon points and line width. Only
// the settings that apply to the chosen shape are shown.
#include <memory>
#include <vector>

#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

std::vector<TOptionRow> ShapeToolOptionRows(const std::shared_ptr<TToolsHelper>& Tools);

}  // namespace velvorin
