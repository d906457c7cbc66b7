/*
 * Supplies the image stamp kind's out-of-line hooks: the user file name from the application
 * folders, resetting a record's position and sizes, and accepting only non-empty RGBA8 stamps.
 */
#include "presets/libraries/ImagestampLibrary.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

std::string TImagestampLibraryKind::UserFileName() { return GetCustomImagestampFileName(); }

void TImagestampLibraryKind::ClearRecord(TImagestampIMSItem& Record) {
  Record.FilePos = 0;
  Record.Width = 0;
  Record.Height = 0;
  Record.SegmentWidth = 0;
  Record.SegmentHeight = 0;
  Record.SegmentCount = 0;
}

bool TImagestampLibraryKind::Accepts(const TPaintCoreImagestamp& Data) {
  return !IsPaintCoreImagestampEmpty(Data) && Data.Stamp.Format == TTesselColorFormat::RGBA8;
}

}  // namespace velvorin
