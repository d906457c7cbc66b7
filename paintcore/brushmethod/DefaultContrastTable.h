#pragma once
// The contrast curve of the grainy categories: point-symmetric about (16384, 16384),
// clipped to 0 below 4616 and to 32768 above 28152.
#include <array>
#include <cstdint>

namespace velvorin {

const std::array<uint16_t, 32769>& DefaultContrastTable();

}  // namespace velvorin
