#pragma once
// Named arrangements of the dockable palettes and the current arrangement. A layout
// is a map of text keys to text values that the palettes produce and consume; the
// library stores such maps without looking into them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/GUID.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

using TPalettesLayoutData = std::map<std::string, std::string>;

// Sent when a named layout is added or deleted.
class TPalettesLayoutLibraryChangedMessage : public TNotifyMessage {};

class IPalettesLayoutItem {
 public:
  virtual ~IPalettesLayoutItem() = default;
  // The empty GUID for a file that is no layout.
  virtual TGUID Id() = 0;
  virtual std::string GetName() = 0;
  // Shipped layouts are never deleted.
  virtual bool IsReadOnly() = 0;
  // Read from the file on each call: an empty map when the file is missing or no
  // layout, nothing when it is a layout without a "Layout" entry.
  virtual std::optional<TPalettesLayoutData> GetData() = 0;
  // Deletes the file of a writable item (true also when it is already gone); false
  // when read-only or the file cannot be removed.
  virtual bool DeleteData() = 0;
};

class IPalettesLayoutLibrary {
 public:
  virtual ~IPalettesLayoutLibrary() = default;
  // Appends an item for every "*.xml" file of the folder, layout or not; false when
  // the folder holds none.
  virtual bool LoadPresets(const std::string& FolderName) = 0;
  // The library's keys in the session section PalettesLayout.
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  // A copy of the current arrangement.
  virtual TPalettesLayoutData GetActiveData() = 0;
  // Replaces the current arrangement by a copy; null changes nothing.
  virtual void SetActiveData(const TPalettesLayoutData* Data) = 0;
  virtual std::vector<std::shared_ptr<IPalettesLayoutItem>> Items() = 0;
  // The first item whose name equals Name ignoring case; -1 when none.
  virtual int32_t IndexOf(const std::string& Name) = 0;
  virtual std::shared_ptr<IPalettesLayoutItem> GetItem(const TGUID& Value) = 0;
  // True when the layout's file is gone and the item left the list; false for an
  // unknown id, a shipped layout or a file that cannot be removed. Listeners hear of
  // every attempt on a writable layout.
  virtual bool DeleteItem(const TGUID& Value) = 0;
  // Saves Data as a new named layout in the user folder; false, with nothing done,
  // for an empty name or empty data, and false when the file cannot be written.
  // Taken names are the caller's to refuse.
  virtual bool AddItem(const std::string& Name, const TPalettesLayoutData& Data) = 0;
};

}  // namespace velvorin
