#pragma once
// The property bar, its apply/cancel factory and the option panels of every tool but
// the brush (ui/tooloptions/brush registers that one).
namespace velvorin {

void RegisterToolOptionsTypes();

}  // namespace velvorin
