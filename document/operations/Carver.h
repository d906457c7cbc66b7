#pragma once
// Builds a picture of a new length along the seams' axis from the picture the seams
// were computed for: dropping the cells of the first seams, or inserting after each
// cell of the first seams a pixel mixed from it and its next neighbour.
#include <cstdint>

#include "document/operations/Maps.h"
#include "document/operations/Seams.h"
#include "services/ProcessProgress.h"

namespace velvorin {

// Out := the mix of P and the pixel Q that follows it along the axis, in Format.
void MixPixels(const uint8_t* P, const uint8_t* Q, uint8_t* Out, TTesselColorFormat Format);

// Source has the size the seams were computed for, Dest the new length along their
// axis. Growing inserts at most Seams.Computed() pixels per line; Dest cells beyond
// what a line yields are left as they are. One progress step per frame row.
void CarveSeams(TProxyPixelMap& Source, TProxyPixelMap& Dest, const TSeams& Seams, TProcessProgress& Progress);

}  // namespace velvorin
