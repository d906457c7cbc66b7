#include "tessel/BackBuffer.h"

namespace velvorin {

bool TTesselBackBuffer::ChangeSize(int32_t& width, int32_t& height, TTesselColorFormat& format) {
  format = TTesselColorFormat::RGBA8;
  return TTesselBuffer::ChangeSize(width, height, format);
}

}  // namespace velvorin
