#pragma once

namespace velvorin {

// Stand-ins the painting tools paint with until the colour palette, the recent colours
// and the brush history exist: registered under names, so that the real services, registered
// without a name, take their place as soon as they join.
void RegisterPaintingToolTypes();

}  // namespace velvorin
