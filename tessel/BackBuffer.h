#pragma once
// The buffer image controls draw the document view into: always RGBA8. Controls
// borrow back buffers from the memory manager's pool.
#include "tessel/Buffer.h"

namespace velvorin {

class TTesselBackBuffer : public TTesselBuffer {
 protected:
  // Whatever format is asked, the back buffer stays RGBA8.
  bool ChangeSize(int32_t& Width, int32_t& Height, TTesselColorFormat& Format) override;
};

}  // namespace velvorin
