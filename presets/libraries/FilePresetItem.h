#pragma once
// One item of a library file: its index record, the file it lives in and whether it
// is shipped (read-only). The data is read from the file on each request. TKind names
// the record, reader, updater, data and message types of one library kind.
#include <memory>
#include <mutex>
#include <string>

#include "presets/libraries/PresetFile.h"
#include "presets/libraries/PresetLocation.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

// What only the owning library may do with an item.
class IPresetItemAccess {
 public:
  virtual ~IPresetItemAccess() = default;
  // Marks the item removed in its file; the item then has no data. Nothing for a
  // read-only item.
  virtual void DeleteData() = 0;
};

template <class TKind>
class TFilePresetItem : public TKind::TItemInterface, public IPresetItemAccess {
 public:
  using TRecord = typename TKind::TRecord;
  using TData = typename TKind::TData;

  TFilePresetItem(std::string FileName, TRecord Record, std::shared_ptr<IMessenger> Messenger,
                  std::shared_ptr<IStandardResources> Resources)
      : FFileName(std::move(FileName)),
        FId(Record.ID),
        FReadOnly(IsShippedPresetFile(FFileName)),
        FData(std::move(Record)),
        FMessenger(std::move(Messenger)),
        FResources(std::move(Resources)) {}

  TGUID Id() override { return FId; }
  std::string GetName() override {
    std::lock_guard lock(FLock);
    return FData.Caption;
  }
  bool IsReadOnly() override { return FReadOnly; }
  const std::string& FileName() const { return FFileName; }

  void SetName(const std::string& Value) override {
    const std::string name = PresetNameField(Value);
    TRecord record = Record();
    if (FReadOnly || name == record.Caption) return;
    {
      typename TKind::TUpdater updater(FFileName);
      updater.Rename(record.FilePos, name);
    }
    {
      std::lock_guard lock(FLock);
      FData.Caption = name;
    }
    SendChanged(TPresetItemChangedContent::Name);
  }

  std::shared_ptr<TData> GetData() override { return MakePresetData(ReadData()); }

  void DeleteData() override {
    if (FReadOnly) return;
    const TRecord record = Record();
    {
      typename TKind::TUpdater updater(FFileName);
      updater.Remove(record.FilePos);
    }
    {
      std::lock_guard lock(FLock);
      TKind::ClearRecord(FData);
    }
    SendChanged(TPresetItemChangedContent::Delete);
  }

  // A copy of the index record.
  TRecord Record() {
    std::lock_guard lock(FLock);
    return FData;
  }

 protected:
  // The stored data as a raw record the caller owns; empty when the file is gone.
  TData ReadData() {
    const TRecord record = Record();
    const auto input = FResources ? FResources->Load(FFileName) : nullptr;
    if (!input) return TData{};
    TPresetInputStream stream(*input);
    return TKind::ReadItemData(record, stream);
  }
  void SendChanged(TPresetItemChangedContent Content) {
    if (FMessenger) FMessenger->template Send<typename TKind::TItemMessage>(this, FId, Content);
  }

  const std::string FFileName;
  const TGUID FId;
  const bool FReadOnly;
  // Guards FData: a painting thread may read an item's data while the main thread
  // renames or removes it.
  std::mutex FLock;
  TRecord FData;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<IStandardResources> FResources;
};

}  // namespace velvorin
