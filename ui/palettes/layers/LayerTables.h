#pragma once
// The blend modes and colour tags that every layer control shows, as list positions:
// the eighteen entries of the blend-mode box ("Normal" to "Overlay") and the ten
// colour tags. The layers palette and the layer dialogs read these tables.
#include <string>
#include <vector>

#include "document/Layer.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// The blend-mode box's texts by item index (not translated).
const std::vector<std::string>& LayerBlendModeNames();
// The colour tags' names by tag index ("None", "Light blue", ...).
const std::vector<std::string>& LayerColorNames();

// The item index of Mode: -1 for a mode without entry, 0 for one outside the table.
int BlendModeToIndex(TTesselBlendMode Mode);
// The mode of an item index; Blend for an index without mode (-1 gives Raw).
TTesselBlendMode IndexToBlendMode(int Index);
// The tag of Color; -1 when it is none of the ten.
int LayerColorToIndex(const TLayerColor& Color);
// The colour of a tag; tag 0 (none) outside 0..9.
TLayerColor IndexToLayerColor(int Index);

}  // namespace velvorin
