/*
 * Makes the back buffer resize into RGBA8 whatever format the caller asks for.
 */
#include "tessel/BackBuffer.h"

namespace velvorin {

bool TTesselBackBuffer::ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) {
  Format = TTesselColorFormat::RGBA8;
  return TTesselBuffer::ChangeSize(Width, Height, Format);
}

}  // namespace velvorin
