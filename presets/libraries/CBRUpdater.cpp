#include "presets/libraries/CBRUpdater.h"

#include "presets/libraries/GrayPresetFile.h"
#include "presets/libraries/PresetId.h"

namespace velvorin {

// Builds the record only after the item is written, so a refused insert leaves both the file and
// the returned record empty.
TCapturedCBRItem TCapturedCBRUpdater::Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Data) {
  if (IsEmptyId(UID) || Name.empty() || !IsStorablePresetImage(Data, TTesselColorFormat::Gray8)) return {};
  // One byte per pixel: a 64 x 64 tip needs 4096 bytes, so 535 + 4096 = 4631 bytes are asked of
  // BeginAppend.
  const uint64_t bytes = PresetImageBytes(Data.Width, Data.Height, 1);
  int32_t count = 0;
  if (!BeginAppend(TCapturedCBRFormat::HeadSize + bytes, count)) return {};
  TCapturedCBRItem record;
  record.FilePos = WriteGrayPresetItem(*FStream, UID, Name, Data, nullptr);
  // EndAppend gets the count that BeginAppend reported and runs only after the item has been
  // written.
  EndAppend(count);
  // The caption is the name as PresetNameField gives it for the stored field, so it matches what a
  // later read of the file returns.
  record.Caption = PresetNameField(Name);
  record.ID = UID;
  record.Width = Data.Width;
  record.Height = Data.Height;
  return record;
}

void TCapturedCBRUpdater::Migrate(const std::string& FileName) {
  static const TGUID oldBase{0x722582D5, 0x077E, 0x4178, {0xB1, 0xFD, 0x37, 0x45, 0xAE, 0x77, 0x30, 0xBC}};
  // Converts a file of an older version in place, using the fixed old base id shown here.
  MigrateGrayPresetFile(FileName, TCapturedCBRFormat::Kind(), oldBase, nullptr);
}

}  // namespace velvorin
