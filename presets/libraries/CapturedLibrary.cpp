#include "presets/libraries/CapturedLibrary.h"

#include "services/ApplicationFolders.h"

namespace velvorin {

// New tips go to the custom captured file from the application folders.
std::string TCapturedLibraryKind::UserFileName() { return GetCustomCapturedFileName(); }

// Only the pixel position and size are cleared; id and caption stay.
void TCapturedLibraryKind::ClearRecord(TCapturedCBRItem& Record) {
  Record.FilePos = 0;
  Record.Width = 0;
  Record.Height = 0;
}

bool TCapturedLibraryKind::Accepts(const TPaintCoreBuffer& Data) {
  // Only non-empty Gray8 buffers may be stored as captured tips.
  return !IsPaintCoreBufferEmpty(Data) && Data.Format == TTesselColorFormat::Gray8;
}

}  // namespace velvorin
