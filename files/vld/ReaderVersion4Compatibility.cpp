#include "files/vld/ReaderVersion4Compatibility.h"

#include <utility>

#include "files/vld/TypesVersion4.h"

namespace velvorin {

bool TReaderVersion4Compatibility::CheckHeader() {
  TStream* stream = Stream();
  if (!stream || stream->Size() < int64_t(sizeof FHeader)) return false;
  stream->SetPosition(0);
  stream->ReadBuffer(&FHeader, sizeof FHeader);
  // Height and width swap places to read like a version-5 header.
  std::swap(FHeader.DocumentWidth, FHeader.DocumentHeight);
  return HasVLDMagic(FHeader.ID) && FHeader.Version == 4 && FHeader.Reserved == VLDCompatibilityTag &&
         FHeader.ColorMode <= 3;
}

}  // namespace velvorin
