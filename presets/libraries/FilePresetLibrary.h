/*
 * Implements the shared behaviour of every file-based preset library as one template. The ordered
 * FItems list and the active id carry no lock of their own. The active item's data is a separate
 * shared pointer, swapped under FDataLock, so readers on other threads get a whole snapshot.
 * Loading walks the folder's files through TKind::TReader, while adding works through
 * TKind::TUpdater on the user file or an imported file and then appends items. Removing erases an
 * item from the list and then has the item mark its record removed. Changes are announced through
 * the messenger when one was given.
 */
#pragma once
// The library of one kind of library file (captured tips, papers, image stamps and,
// on the same pattern, gradients and custom shapes): items from the shipped folder
// and then the user's, in display order; one active item whose data painting threads
// fetch; new items appended to the user's own file; order and active item in the
// session.
//
// TKind gives: TLibraryInterface, TItemInterface, TData, TRecord, TReader, TUpdater,
// TItemMessage, TActiveMessage, FileMask, SessionKey, DefaultId, UserFileName(),
// ReadItemData(record, stream), ClearRecord(record). TItem is the item class.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Container.h"
#include "platform/Format.h"
#include "presets/libraries/PresetFile.h"
#include "presets/libraries/PresetId.h"
#include "presets/libraries/PresetLibrary.h"
#include "services/Log.h"
#include "services/interfaces/Localization.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

template <class TKind, class TItem>
class TFilePresetLibrary : public TLockedPresetLibrary, public TKind::TLibraryInterface {
 public:
  using TData = typename TKind::TData;
  using TItemInterface = typename TKind::TItemInterface;
  using TInject = velvorin::TInject<IStandardResources, IMessenger, ILocalization>;

  TFilePresetLibrary(std::shared_ptr<IStandardResources> Resources, std::shared_ptr<IMessenger> Messenger,
                     std::shared_ptr<ILocalization> Localization)
      : FResources(std::move(Resources)), FMessenger(std::move(Messenger)), FLocalization(std::move(Localization)) {}

  // Every matching file is read even if some fail, and the first item of the combined list becomes
  // active; false only when the folder holds no matching file.
  bool LoadPresets(const std::string& FolderName) override {
    const std::vector<std::string> files = FResources->GetFiles(FolderName, TKind::FileMask);
    if (files.empty()) return false;
    for (const std::string& file : files) LoadFile(file);
    if (!FItems.empty()) SetActiveItem(FItems.front()->Id());
    return true;
  }

  bool LoadSession(const TSessionValues* Values) override {
    // With no session or no saved id the kind's default id is chosen; SetActiveItem ignores an id
    // that no item has, so the active item then stays as it was.
    TGUID chosen = TKind::DefaultId;
    bool result = Values != nullptr;
    if (Values) {
      try {
        const auto found = Values->find(TKind::SessionKey);
        if (found != Values->end()) {
          const auto id = StringToId(found->second);
          // A malformed id becomes an exception, so the catch below logs it and reports the
          // session unread, and the saved order is not applied.
          if (!id) throw std::invalid_argument("Not an id: " + found->second);
          chosen = *id;
        }
        // If ApplyOrder throws, chosen keeps the id already parsed and is still made active below.
        ApplyOrder(LoadOrder(*Values, TKind::SessionKey), Count(), [this](const TGUID& Id) { return IndexOf(Id); },
                   [this](int32_t From, int32_t To) { MoveItem(From, To); });
      } catch (const std::exception& e) {
        TLog<TFilePresetLibrary>::Warning(e, "Session of the library not read");
        result = false;
      }
    }
    // Runs on every path, failure included, so a null or unreadable session still gets an active
    // item when the chosen id exists.
    SetActiveItem(chosen);
    return result;
  }

  bool SaveSession(TSessionValues* Values) override {
    if (!Values) return false;
    (*Values)[TKind::SessionKey] = IdToString(FActive);
    SaveOrder(*Values, TKind::SessionKey, Count(), [this](int32_t Index) { return FItems[size_t(Index)]->Id(); });
    return true;
  }

  void Clear() override {
    FItems.clear();
    // The active id and data are emptied together; a subclass may install other data afterwards,
    // as TCustomShapeLibrary does.
    FActive = TGUID{};
    ReplaceActiveData(nullptr);
  }

  std::vector<std::shared_ptr<TItemInterface>> Items() override {
    // Copies the list of pointers: the items are shared, the list is not.
    return std::vector<std::shared_ptr<TItemInterface>>(FItems.begin(), FItems.end());
  }

  TGUID GetActiveItem() override { return FActive; }

  void SetActiveItem(const TGUID& Value) override {
    // The same id returns early, so selecting the active item again neither rereads its data nor
    // sends a message; an unknown id is ignored too.
    if (Value == FActive) return;
    const std::shared_ptr<TItem> item = Find(Value);
    if (!item) return;
    FActive = Value;
    ReplaceActiveData(item->GetData());
    SendActiveChanged();
  }

  std::shared_ptr<TItemInterface> GetItem(const TGUID& Value) override { return Find(Value); }

  std::shared_ptr<const TData> GetActiveItemData(bool AsCopy) override {
    std::lock_guard lock(FDataLock);
    // Without AsCopy the caller shares the current pointer, which stays valid after a later swap;
    // with AsCopy a deep copy is made while the lock is held.
    if (!FActiveData || !AsCopy) return FActiveData;
    return MakePresetData(TPresetDataTraits<TData>::Copy(*FActiveData));
  }

  TGUID AddItem(const TGUID& Value, const std::string& Name, const TData& ItemData) override {
    // A kind whose Accepts returns false, as custom shapes do, makes every AddItem return an empty
    // id.
    return AppendItem(Value, Name, TKind::Accepts(ItemData), [&](typename TKind::TUpdater& Updater, const std::string& Free) {
      return TKind::Insert(Updater, Value, Free, ItemData);
    });
  }

  std::vector<TGUID> AddItems(const std::string& FileName) override {
    // A missing or invalid file adds nothing and returns an empty list.
    if (!FResources->Exists(FileName) || !TKind::TReader::IsValid(FileName)) return {};
    std::vector<std::string> names = Names();
    std::vector<TGUID> result;
    {
      typename TKind::TUpdater updater(FileName);
      // The callback may rewrite each Name and Id it is handed.
      updater.Fit([&](std::string& Name, TGUID& Id) {
        // An entry with an empty id gets an empty name and no place in the result.
        if (IsEmptyId(Id)) {
          Name.clear();
          return;
        }
        // Names given earlier in the same file count as taken too.
        Name = FreeName(Name, names, Translator());
        names.push_back(Name);
        // An id already used by a loaded item is replaced by a new one, so the imported item does
        // not share it.
        if (Find(Id)) Id = CreateId();
        result.push_back(Id);
      });
    }
    // The updater's scope has closed by now; the whole file is then read, and its items go at the
    // end of the list.
    LoadFile(FileName);
    // One Add message with an empty id stands for the whole import.
    SendItemChanged(TGUID{}, TPresetItemChangedContent::Add);
    return result;
  }

  void ArrangeItem(const TGUID& Value, TPresetLibraryArrangePosition NewPos) override {
    const int32_t index = IndexOf(Value);
    if (index < 0) return;
    // Any position other than OneUp moves the item one place down.
    const int32_t offset = NewPos == TPresetLibraryArrangePosition::OneUp ? -1 : 1;
    // Clamped to the list: moving the first item up gives target 0, equal to index, and returns
    // without a message.
    const int32_t target = std::clamp(index + offset, 0, Count() - 1);
    if (target == index) return;
    MoveItem(index, target);
    SendItemChanged(Value, TPresetItemChangedContent::Arrange);
  }

  void RemoveItem(const TGUID& Value) override {
    const int32_t index = IndexOf(Value);
    // The last remaining item is never removed, nor is a read-only one.
    if (index < 0 || Count() == 1) return;
    const std::shared_ptr<TItem> item = FItems[size_t(index)];
    if (item->IsReadOnly()) return;
    // Erased from the list first; the item's DeleteData then updates its file and sends a Delete
    // message for it.
    FItems.erase(FItems.begin() + index);
    item->DeleteData();
    // An active item that is removed passes activity to the one before it, or to the new first
    // item: removing active index 0 of [A, B, C] makes B active.
    if (Value == FActive) SetActiveItem(FItems[size_t(std::max(0, index - 1))]->Id());
  }

 protected:
  using TInsert = std::function<typename TKind::TRecord(typename TKind::TUpdater&, const std::string& FreeName)>;

  // Appends a user item through Insert after the checks every AddItem shares.
  TGUID AppendItem(const TGUID& Value, const std::string& Name, bool Accepted, const TInsert& Insert) {
    // Refused with an empty id for an empty or already used id, an empty name, or data the kind
    // does not accept.
    if (IsEmptyId(Value) || Name.empty() || !Accepted || Find(Value)) return TGUID{};
    const std::string fileName = TKind::UserFileName();
    // FreeName gets every current item name and the translator, to derive a name not already
    // taken.
    const std::string name = FreeName(Name, Names(), Translator());
    typename TKind::TRecord record;
    {
      typename TKind::TUpdater updater(fileName);
      // Insert runs while the updater exists; the updater's scope ends before an item is built on
      // the returned record.
      record = Insert(updater, name);
    }
    // An empty record id means nothing was inserted; the list stays unchanged.
    if (IsEmptyId(record.ID)) return TGUID{};
    FItems.push_back(std::make_shared<TItem>(fileName, std::move(record), FMessenger, FResources));
    SendItemChanged(Value, TPresetItemChangedContent::Add);
    return Value;
  }

  void LoadFile(const std::string& FileName) {
    const auto input = FResources->Load(FileName);
    if (!input) return;
    try {
      TPresetInputStream stream(*input);
      typename TKind::TReader reader(&stream);
      // A file the reader rejects adds no items.
      if (!reader.ReadFile()) return;
      for (auto& record : reader.FItems)
        FItems.push_back(std::make_shared<TItem>(FileName, std::move(record), FMessenger, FResources));
    } catch (const std::exception& e) {
      // Errors are logged and not rethrown, so one bad file doesn't stop LoadPresets from reading
      // the rest.
      TLog<TFilePresetLibrary>::Warning(e, Format("Failed to load from %s", FileName));
    }
  }

  std::shared_ptr<TItem> Find(const TGUID& Id) const {
    for (const auto& item : FItems)
      if (item->Id() == Id) return item;
    return nullptr;
  }
  int32_t IndexOf(const TGUID& Id) const {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i]->Id() == Id) return int32_t(i);
    return -1;
  }
  int32_t Count() const { return int32_t(FItems.size()); }
  void MoveItem(int32_t From, int32_t To) {
    // Removing first and then inserting at To works in both directions: From 0, To 2 in [A, B, C]
    // gives [B, C, A].
    auto item = std::move(FItems[size_t(From)]);
    FItems.erase(FItems.begin() + From);
    FItems.insert(FItems.begin() + To, std::move(item));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& item : FItems) names.push_back(item->GetName());
    return names;
  }
  std::function<std::string(const std::string&)> Translator() const {
    // A null function when there is no localization; FreeName gets it as it is.
    if (!FLocalization) return nullptr;
    return [l = FLocalization](const std::string& Text) { return l->TranslatePreset(Text); };
  }
  std::shared_ptr<TItem> ActiveItem() const { return Find(FActive); }
  // Swaps the active data under the data lock. Data is read before and the old data
  // released after, so a painting thread waits for no file access; a holder of the old
  // data keeps it alive.
  void ReplaceActiveData(std::shared_ptr<const TData> Data) {
    {
      std::lock_guard lock(FDataLock);
      FActiveData.swap(Data);
    }
  }
  void SendItemChanged(const TGUID& Id, TPresetItemChangedContent Content) {
    if (FMessenger) FMessenger->template Send<typename TKind::TItemMessage>(this, Id, Content);
  }
  void SendActiveChanged() {
    if (FMessenger) FMessenger->template Send<typename TKind::TActiveMessage>(this, FActive);
  }

  std::vector<std::shared_ptr<TItem>> FItems;
  // The empty GUID when nothing is active, as after Clear.
  TGUID FActive;
  // Never changed in place; swapped under FDataLock.
  std::shared_ptr<const TData> FActiveData;
  std::shared_ptr<IStandardResources> FResources;
  std::shared_ptr<IMessenger> FMessenger;
  std::shared_ptr<ILocalization> FLocalization;
};

}  // namespace velvorin
