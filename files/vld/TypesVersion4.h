#pragma once
// The version-4 header: the size of the version-5 header, height before width, and
// in a compatibility file the tag "pmoc" in its last field.
#include <cstdint>

namespace velvorin {

struct TVLDFileHeader4 {
  char ID[3] = {'V', 'L', 'D'};
  uint8_t Version = 4;
  uint32_t Height = 0;
  uint32_t Width = 0;
  uint32_t Dpi = 0;
  uint32_t Mode = 0;
  uint32_t Reserved = 0;
};
static_assert(sizeof(TVLDFileHeader4) == 24);

inline constexpr uint32_t VLDCompatibilityTag = 0x636F6D70;

}  // namespace velvorin
