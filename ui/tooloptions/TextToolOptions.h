#pragma once
// The option rows of the text tool: font face and style, size, edges, alignment and
// colour, the text palette button and, while a text is being edited, apply and
// cancel. The face list comes from the font service once; the style list follows the
// styles the tool's face offers.
#include <memory>
#include <string>
#include <vector>

#include "document/LayerTypes.h"
#include "tools/ToolsHelper.h"
#include "ui/tooloptions/OptionRows.h"

namespace velvorin {

class IFontsManager;
struct TToolOptionServices;

// The styles in the order the style box lists them.
const std::vector<TLayerFontStyle>& TextStyleOrder();

// The installed faces, sorted for the font box by the user's collation.
std::vector<std::string> SortedFaceNames(IFontsManager& Fonts);

std::unique_ptr<TOptionRows> CreateTextToolOptionRows(std::shared_ptr<TToolsHelper> Tools,
                                                      const TToolOptionServices& Services);

}  // namespace velvorin
