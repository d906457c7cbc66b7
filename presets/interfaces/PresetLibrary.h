#pragma once
// The common contract of the preset libraries that keep their items in library
// files (captured tips, papers, image stamps, gradients, custom shapes): items with
// ids and names, one active item whose data painting threads may fetch, the order
// the user arranged, and the messages that tell listeners about changes.
#include <memory>
#include <string>
#include <vector>

#include "platform/GUID.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

enum class TPresetItemChangedContent { Name, Data, Delete, Add, Arrange };
enum class TPresetLibraryArrangePosition { OneUp, OneDown };

// ValueA the item id, ValueB what changed. Each library sends a subclass of its own.
class TPresetItemChangedMessage : public TPairMessage<TGUID, TPresetItemChangedContent> {
 public:
  using TPairMessage::TPairMessage;
};

// Value the new active id. Each library sends a subclass of its own.
class TPresetLibraryActiveChangedMessage : public TValueMessage<TGUID> {
 public:
  using TValueMessage::TValueMessage;
};

// How a library copies and frees its item data. Data with value semantics needs
// nothing; plain records that own raw pixels specialise this.
template <class Data>
struct TPresetDataTraits {
  static Data Copy(const Data& Source) { return Source; }
  static void Free(Data&) {}
};

// Item data handed out with shared ownership: the last holder frees it.
template <class Data>
std::shared_ptr<Data> MakePresetData(Data Value) {
  return std::shared_ptr<Data>(new Data(std::move(Value)), [](Data* P) {
    TPresetDataTraits<Data>::Free(*P);
    delete P;
  });
}

template <class Data>
class IPresetItem {
 public:
  virtual ~IPresetItem() = default;
  virtual TGUID Id() = 0;
  virtual std::string GetName() = 0;
  // Does nothing for a read-only item or an unchanged name.
  virtual void SetName(const std::string& Value) = 0;
  virtual bool IsReadOnly() = 0;
  // Read afresh on each call; the result belongs to the caller alone.
  virtual std::shared_ptr<Data> GetData() = 0;
};

// The slots that do not name the item or data type, so start-up and session code can
// drive every library alike.
class IPresetLibraryBase {
 public:
  virtual ~IPresetLibraryBase() = default;
  // Adds the library files of a folder; false, with nothing changed, when it holds none.
  virtual bool LoadPresets(const std::string& FolderName) = 0;
  // The library's keys in the session section Presets.
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual void Clear() = 0;
  // The empty GUID when nothing is active.
  virtual TGUID GetActiveItem() = 0;
  virtual void SetActiveItem(const TGUID& Value) = 0;
  // Imports every item of another library file of the kind; the ids added.
  virtual std::vector<TGUID> AddItems(const std::string& FileName) = 0;
  virtual void ArrangeItem(const TGUID& Value, TPresetLibraryArrangePosition NewPos) = 0;
  virtual void RemoveItem(const TGUID& Value) = 0;
};

template <class Item, class Data>
class IPresetLibrary : public IPresetLibraryBase {
 public:
  using TItem = Item;
  using TData = Data;

  // The items in display order (a snapshot of the list).
  virtual std::vector<std::shared_ptr<Item>> Items() = 0;
  virtual std::shared_ptr<Item> GetItem(const TGUID& Value) = 0;
  // Any thread may call this. The active item's data, never changed in place: a later
  // change of the active item replaces the library's reference, so a holder keeps what
  // it got for as long as it holds it. AsCopy gives an unshared deep copy. Null when
  // nothing is active.
  virtual std::shared_ptr<const Data> GetActiveItemData(bool AsCopy) = 0;
  // The id added, or the empty GUID when refused.
  virtual TGUID AddItem(const TGUID& Value, const std::string& Name, const Data& ItemData) = 0;
};

}  // namespace velvorin
