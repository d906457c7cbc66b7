#pragma once
// The mirror-painting mode of the brush tool: a value of its own, because documents
// store it and the paint engine's types name it.
#include <cstdint>

namespace velvorin {

enum class TPaintCoreMirrorMode : uint8_t { None, Vertical, Horizontal, DualAxis };

}  // namespace velvorin
