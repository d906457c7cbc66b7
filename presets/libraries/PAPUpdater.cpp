/*
 * Appends papers to a paper library file and converts old files. Insert checks the id, name and
 * Gray8 image, asks BeginAppend for room for one head plus the pixels, writes the shared gray item
 * layout followed by the four adjustment fields, then calls EndAppend with the count. Migrate
 * reuses the shared gray preset migration and writes neutral adjustments after each converted
 * item.
 */
#include "presets/libraries/PAPUpdater.h"

#include "presets/libraries/GrayPresetFile.h"
#include "presets/libraries/PresetId.h"

namespace velvorin {

namespace {

// The order and widths here match ReadHead: float Scale, one Invert byte, then Contrast and
// Brightness as 16-bit words.
void WriteAdjustments(TStreamHelper& Helper, float Scale, bool Invert, int16_t Contrast, int16_t Brightness) {
  Helper.WriteSingle(Scale);
  Helper.WriteByte(Invert ? 1 : 0);
  Helper.WriteWord(static_cast<uint16_t>(Contrast));
  Helper.WriteWord(static_cast<uint16_t>(Brightness));
}

}  // namespace

TPaperPAPItem TPaperPAPUpdater::Insert(const TGUID& UID, const std::string& Name, const TPaintCoreBuffer& Data,
                                       float Scale, bool Invert, int16_t Contrast, int16_t Brightness) {
  if (IsEmptyId(UID) || Name.empty() || !IsStorablePresetImage(Data, TTesselColorFormat::Gray8)) return {};
  // One byte per pixel: a 100 x 50 paper needs 5000 bytes.
  const uint64_t bytes = PresetImageBytes(Data.Width, Data.Height, 1);
  int32_t count = 0;
  // For that paper the append asks for HeadSize + 5000 bytes.
  if (!BeginAppend(TPaperPAPFormat::HeadSize + bytes, count)) return {};
  TPaperPAPItem record;
  record.FilePos = WriteGrayPresetItem(*FStream, UID, Name, Data, [&](TStreamHelper& Helper) {
    WriteAdjustments(Helper, Scale, Invert, Contrast, Brightness);
  });
  EndAppend(count);
  // The caption is cut as PresetNameField cuts it, so the record holds the name as it fits the
  // file's name field.
  record.Caption = PresetNameField(Name);
  record.ID = UID;
  record.Width = Data.Width;
  record.Height = Data.Height;
  record.Scale = Scale;
  record.Invert = Invert;
  record.Contrast = Contrast;
  record.Brightness = Brightness;
  return record;
}

void TPaperPAPUpdater::Migrate(const std::string& FileName) {
  static const TGUID oldBase{0xADF9D5BD, 0xFBD5, 0x49DF, {0xB8, 0xBB, 0xDD, 0xAB, 0x91, 0x6C, 0xC2, 0x38}};
  MigrateGrayPresetFile(FileName, TPaperPAPFormat::Kind(), oldBase,
                        [](TStreamHelper& Writer) { WriteAdjustments(Writer, 1.0f, false, 0, 0); });
}

}  // namespace velvorin
