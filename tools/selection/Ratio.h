#pragma once
// Constraints on a dragged rectangle whose (Left, Top) is where the drag started and
// (Right, Bottom) where it is now, not normalised: the square, the fixed ratio (two
// per cent values) and the fixed size. Pure functions.
#include "tessel/Types.h"

namespace velvorin {

// The height takes the width's magnitude and keeps the drag's vertical direction.
TRect GetSquareRect(const TRect& R);
// Ratio.Width and Ratio.Height are per cent values (0 counts as 0.001); the side with
// the larger value leads and keeps the dragged extent times its factor.
TRect GetFixedRatioRect(const TRect& R, const TSize& Ratio);
// Anchored at the drag's start, extending right and down, at least 1 x 1.
TRect GetFixedSizeRect(const TRect& R, const TSize& Size);

}  // namespace velvorin
