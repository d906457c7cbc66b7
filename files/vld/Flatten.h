#pragma once
// The whole document composited over opaque white, for the flattened image, the
// thumbnail and the compatibility layer of the VLD writers.
#include <memory>

#include "document/DocumentData.h"
#include "tessel/Bitmap.h"

namespace velvorin {

// A new RGB8 bitmap of the document's size holding every visible layer composited
// at full opacity over white.
std::unique_ptr<TTesselBitmap> FlattenDocument(TDocumentData& Document);

}  // namespace velvorin
