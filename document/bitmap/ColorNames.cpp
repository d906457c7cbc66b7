/*
 * Gives the printable name of a colour mode; every other mode reads as "None".
 */
#include "document/bitmap/ColorNames.h"

namespace velvorin {

const char* ColorModeName(TTesselColorMode Mode) {
  switch (Mode) {
    case TTesselColorMode::RGB8: return "RGB8";
    case TTesselColorMode::RGB16: return "RGB16";
    default: return "None";
  }
}

}  // namespace velvorin
