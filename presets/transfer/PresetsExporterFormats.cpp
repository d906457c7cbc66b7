/*
 * Each Write looks its item up in the library, takes its data and inserts it through an updater
 * for the target file under a fresh id and the shown name, and a zero FilePos from Insert counts
 * as refused. Export turns away an empty id and an empty file name first, so Write never sees
 * them.
 */
#include "presets/transfer/PresetsExporterFormats.h"

#include "presets/libraries/CapturedLibrary.h"
#include "presets/libraries/GradientLibrary.h"
#include "presets/libraries/ImagestampLibrary.h"
#include "presets/libraries/PaperLibrary.h"
#include "presets/libraries/PresetId.h"

namespace velvorin {

bool TPresetsExporterLibraryFormat::Export(const TGUID& Value, const std::string& FileName) {
  if (Value == TGUID{} || FileName.empty()) return false;
  return Write(Value, FileName);
}

// Without a localization service the stored name is written unchanged.
std::string TPresetsExporterLibraryFormat::ShownName(const std::string& Name) const {
  return FLocalization ? FLocalization->TranslatePreset(Name) : Name;
}

bool TPresetsExporterPAPFormat::Write(const TGUID& Value, const std::string& FileName) {
  const auto item = FPaperLibrary->GetItem(Value);
  if (!item) return false;
  const auto raw = item->GetRawData();
  // A missing item or absent data gives false here, and each Write below follows the same rule.
  if (!raw) return false;
  TPaperPAPUpdater updater(FileName);
  // Besides the image, paper carries its scale, invert, contrast and brightness settings into the
  // file.
  return updater
             .Insert(CreateId(), ShownName(item->GetName()), *raw, item->GetScale(), item->GetInvert(),
                     item->GetContrast(), item->GetBrightness())
             .FilePos != 0;
}

bool TPresetsExporterIMSFormat::Write(const TGUID& Value, const std::string& FileName) {
  const auto item = FImagestampLibrary->GetItem(Value);
  if (!item) return false;
  const auto data = item->GetData();
  if (!data) return false;
  TImagestampIMSUpdater updater(FileName);
  return updater.Insert(CreateId(), ShownName(item->GetName()), *data).FilePos != 0;
}

bool TPresetsExporterCBRFormat::Write(const TGUID& Value, const std::string& FileName) {
  const auto item = FCapturedLibrary->GetItem(Value);
  if (!item) return false;
  const auto data = item->GetData();
  if (!data) return false;
  TCapturedCBRUpdater updater(FileName);
  return updater.Insert(CreateId(), ShownName(item->GetName()), *data).FilePos != 0;
}

bool TPresetsExporterGRDFormat::Write(const TGUID& Value, const std::string& FileName) {
  const auto item = FGradientLibrary->GetItem(Value);
  if (!item) return false;
  const auto data = item->GetData();
  if (!data) return false;
  TGradientGRDUpdater updater(FileName);
  // The 24 x 24 icon is rendered the way the library renders it for its own file.
  return TGradientLibraryKind::Insert(updater, CreateId(), ShownName(item->GetName()), *data, FPreferences).FilePos != 0;
}

}  // namespace velvorin
