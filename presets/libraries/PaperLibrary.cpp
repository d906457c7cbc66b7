/*
 * Implements the paper kind's hooks, the paper items and two paper library calls. An item reads
 * its stored pixels and applies the adjustments of its in-memory record, or returns them raw. The
 * setters change that record under the item's lock and report whether anything changed.
 * AdjustActiveItem relies on that report: it rebuilds the active data and sends a data-changed
 * message only when at least one setter reports a change. AddItem appends a paper with given
 * adjustments through the generic AppendItem.
 */
#include "presets/libraries/PaperLibrary.h"

#include "presets/libraries/PaperAdjustments.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

std::string TPaperLibraryKind::UserFileName() { return GetCustomPaperFileName(); }

void TPaperLibraryKind::ClearRecord(TPaperPAPItem& Record) {
  Record.FilePos = 0;
  Record.Width = 0;
  Record.Height = 0;
}

bool TPaperLibraryKind::Accepts(const TPaintCoreBuffer& Data) {
  return !IsPaintCoreBufferEmpty(Data) && Data.Format == TTesselColorFormat::Gray8;
}

std::shared_ptr<TPaintCoreBuffer> TPaperItem::GetData() {
  // One copy of the record is taken, so all four adjustments come from the same moment. A record
  // with Scale 2 on a 100 x 100 paper gives a 200 x 200 texture.
  const TPaperPAPItem record = Record();
  return MakePresetData(
      ApplyPaperAdjustments(ReadData(), record.Scale, record.Contrast, record.Brightness, record.Invert));
}

// The adjustments are ignored; the stored texture comes back as in the file.
std::shared_ptr<TPaintCoreBuffer> TPaperItem::GetRawData() { return MakePresetData(ReadData()); }

float TPaperItem::GetScale() { return Record().Scale; }
int16_t TPaperItem::GetContrast() { return Record().Contrast; }
int16_t TPaperItem::GetBrightness() { return Record().Brightness; }
bool TPaperItem::GetInvert() { return Record().Invert; }

template <class T>
bool TPaperItem::Change(T TPaperPAPItem::*Field, T Value) {
  std::lock_guard lock(FLock);
  // Equal values report no change. A float NaN never equals itself, so setting Scale to NaN always
  // counts as a change.
  if (FData.*Field == Value) return false;
  FData.*Field = Value;
  return true;
}

bool TPaperItem::SetScale(float Value) { return Change(&TPaperPAPItem::Scale, Value); }
bool TPaperItem::SetContrast(int16_t Value) { return Change(&TPaperPAPItem::Contrast, Value); }
bool TPaperItem::SetBrightness(int16_t Value) { return Change(&TPaperPAPItem::Brightness, Value); }
bool TPaperItem::SetInvert(bool Value) { return Change(&TPaperPAPItem::Invert, Value); }

TGUID TPaperLibrary::AddItem(const TGUID& Value, const std::string& Name, const TPaintCoreBuffer& Data, float Scale,
                             int16_t Contrast, int16_t Brightness, bool Invert) {
  // AppendItem gets the result of Accepts and a callback that receives the name actually used.
  return AppendItem(Value, Name, TPaperLibraryKind::Accepts(Data),
                    [&](TPaperPAPUpdater& Updater, const std::string& FreeName) {
                      // Insert takes Invert before Contrast and Brightness, unlike this method's
                      // own order.
                      return Updater.Insert(Value, FreeName, Data, Scale, Invert, Contrast, Brightness);
                    });
}

void TPaperLibrary::AdjustActiveItem(float Scale, int16_t Contrast, int16_t Brightness, bool Invert) {
  const std::shared_ptr<TPaperItem> item = ActiveItem();
  if (!item) return;
  // All four run, whichever changed.
  const bool scale = item->SetScale(Scale), contrast = item->SetContrast(Contrast);
  const bool brightness = item->SetBrightness(Brightness), invert = item->SetInvert(Invert);
  // With nothing changed, the active data is not rebuilt and no message is sent.
  if (!(scale || contrast || brightness || invert)) return;
  ReplaceActiveData(item->GetData());
  // The message names the active item and marks its data as changed.
  SendItemChanged(FActive, TPresetItemChangedContent::Data);
}

}  // namespace velvorin
