/*
 * Holds gradient presets backed by library files and keeps the library's active gradient current.
 * Items answer reads from the gradient held in their record. An edit is first written back to the
 * item's file, and it is held in memory when that write is refused or fails. Each data edit sends
 * an item changed message, which the library receives through its subscription and, for the active
 * item, turns into new active data.
 */
#include "presets/libraries/GradientLibrary.h"

#include <cstring>

#include "presets/previews/GradientPreviewGenerator.h"
#include "platform/Format.h"
#include "services/ApplicationFolders.h"

namespace velvorin {

std::string TGradientLibraryKind::UserFileName() { return GetCustomGradientFileName(); }

void TGradientLibraryKind::ClearRecord(TGradientGRDItem& Record) {
  Record.FilePos = 0;
  Record.Data.ClearSegments();
}

TGradientGRDItem TGradientLibraryKind::Insert(TGradientGRDUpdater& Updater, const TGUID& Id, const std::string& Name,
                                              const TGradientData& Data, std::shared_ptr<IPreferences> Preferences) {
  // The icon the library files keep: the gradient at 24 x 24 in the default colours.
  const auto surface = TGradientPreviewGenerator(std::move(Preferences))
                           .GetRenderedPreview(Data, TPreviewSettings::CreateSized({PreviewSide, PreviewSide}, {}));
  TPaintCoreBuffer icon = CreatePaintCoreBuffer(PreviewSide, PreviewSide, TTesselColorFormat::RGBA8);
  TPaintCoreBufferHolder holder(icon);
  std::memcpy(icon.Data, surface->Pixels.data(), surface->Pixels.size());
  return Updater.Insert(Id, Name, icon, Data);
}

std::shared_ptr<TGradientData> TGradientItem::GetData() {
  std::lock_guard lock(FLock);
  // Returns a clone, so edits made through the returned data cannot reach the item's record.
  return MakePresetData(TGradientData::Clone(FData.Data));
}

void TGradientItem::SetData(const TGradientData& Value) {
  // When Store refuses or fails, the value is kept in memory only. The changed message goes out in
  // both cases.
  if (!Store(Value)) {
    std::lock_guard lock(FLock);
    FData.Data = TGradientData::Clone(Value);
  }
  SendChanged(TPresetItemChangedContent::Data);
}

bool TGradientItem::Store(const TGradientData& Value) {
  // The copy is taken at the start, so the old position and caption stay fixed while the file is
  // changed.
  const TGradientGRDItem old = Record();
  // A FilePos of zero, as ClearRecord leaves it, means there is no stored record to replace.
  if (FReadOnly || old.FilePos == 0 || !TGradientLibraryKind::Accepts(Value)) return false;
  try {
    TGradientGRDItem stored;
    {
      // The new record is whole in the file before the old one goes, so a failure on
      // the way leaves the gradient as it was stored.
      TGradientGRDUpdater updater(FFileName);
      // No preferences are passed here, so the icon is drawn over the default grid.
      stored = TGradientLibraryKind::Insert(updater, FId, old.Caption, Value);
      if (IsEmptyId(stored.ID)) return false;
      updater.Remove(old.FilePos);
    }
    std::lock_guard lock(FLock);
    // The record is replaced, under the lock, only after the updater's scope has ended.
    FData = std::move(stored);
    return true;
  } catch (const std::exception& e) {
    Log::Warning(e, Format("Failed to store %s", FFileName));
    return false;
  }
}

void TGradientItem::SetType(TGradientType Value) {
  {
    std::lock_guard lock(FLock);
    // No message is sent when the type is unchanged. The new type is held in memory and is not
    // written to the file.
    if (FData.Data.Typ == Value) return;
    // Copies share their segment list: the type is set on an unshared copy.
    FData.Data = TGradientData::Clone(FData.Data);
    FData.Data.Typ = Value;
  }
  SendChanged(TPresetItemChangedContent::Data);
}

TPaintCoreBuffer TGradientItem::GetPreview() {
  const TGradientGRDItem record = Record();
  const auto input = FResources ? FResources->Load(FFileName) : nullptr;
  // Returns an empty buffer when there are no resources, the file cannot be loaded, or the record
  // has no stored position.
  if (!input || record.FilePos == 0) return TPaintCoreBuffer{};
  TPresetInputStream stream(*input);
  return TGradientGRDReader::ReadItemPreview(record, stream);
}

TGradientLibrary::TGradientLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger,
                                   std::shared_ptr<IPreferences> Preferences,
                                   std::shared_ptr<ILocalization> Localization)
    : TFilePresetLibrary(std::move(Resources), std::move(Messenger), std::move(Localization)),
      FPreferences(std::move(Preferences)) {
  ReplaceActiveData(MakePresetData(TGradientData::Default()));
  // The items announce their edits; the active one's becomes what painting reads.
  if (FMessenger)
    FSubscription = FMessenger->Subscribe<TGradientItemChangedMessage>(MakeListener<TGradientItemChangedMessage>(
        [this](const void*, const TGradientItemChangedMessage& Message) { ItemChanged(Message.ValueA(), Message.ValueB()); }));
}

void TGradientLibrary::Clear() {
  TFilePresetLibrary::Clear();
  ReplaceActiveData(MakePresetData(TGradientData::Default()));
}

TGradientLibrary::~TGradientLibrary() {
  if (FSubscription != 0 && FMessenger)
    FMessenger->Unsubscribe(MessageClassOf<TGradientItemChangedMessage>(), FSubscription, true);
}

void TGradientLibrary::ItemChanged(const TGUID& Id, TPresetItemChangedContent Content) {
  // Edits to other items, and changes other than data, leave the active gradient as it is.
  if (Content != TPresetItemChangedContent::Data || Id != FActive) return;
  if (const std::shared_ptr<TGradientItem> item = Find(Id)) ReplaceActiveData(item->GetData());
}

TGUID TGradientLibrary::AddItem(const TGUID& Value, const std::string& Name, const TGradientData& ItemData) {
  // Accepts is passed along so that a gradient without segments can be refused. The item goes in
  // under the name AppendItem hands to the callback, with the library's preferences used for the
  // icon grid.
  return AppendItem(Value, Name, TGradientLibraryKind::Accepts(ItemData),
                    [&](TGradientGRDUpdater& Updater, const std::string& FreeName) {
                      return TGradientLibraryKind::Insert(Updater, Value, FreeName, ItemData, FPreferences);
                    });
}

}  // namespace velvorin
