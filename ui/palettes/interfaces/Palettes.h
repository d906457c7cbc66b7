#pragma once
// The palettes as the start-up, session, shut-down and blocking services use them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/GUID.h"
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

class TQDLDockArea;
class TQDLDockFrame;
class TQDLPropertyBarArea;

enum class TPaletteKind : uint8_t { Default, Custom };

class IPalette {
 public:
  virtual ~IPalette() = default;
  // The palette's keys in the shared session section Palettes.
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  // The same in every run for a default palette.
  virtual std::string ID() = 0;
  // The title shown, translated.
  virtual std::string GetTitle() = 0;
  virtual TPaletteKind GetKind() = 0;
};

// A palette was added or removed.
class TPaletteCountChangedMessage : public TNotifyMessage {};
// A palette layout was applied.
class TPaletteLayoutLoadedMessage : public TNotifyMessage {};

// A palette layout: text keys and values the palettes write and read.
using TPalettesLayoutValues = std::map<std::string, std::string>;

// The id of the shipped default palette layout, used while the user has none.
constexpr TGUID DefaultPalettesLayoutID() {
  return TGUID{0x5D1E7A30, 0x4C2B, 0x4E8F, {0x9A, 0x61, 0x3B, 0x07, 0xC4, 0xD2, 0x18, 0xE5}};
}

class IPalettes {
 public:
  virtual ~IPalettes() = default;
  // Creates every default, custom and quick-access palette.
  virtual void Initialize() = 0;
  // Default palettes first, then custom ones, in creation order.
  virtual std::vector<std::shared_ptr<IPalette>> GetAll() = 0;
  // Frees every palette frame.
  virtual void Release() = 0;
  // Null when no palette has that ID.
  virtual std::shared_ptr<IPalette> Get(const std::string& ID) = 0;
  virtual bool GetVisible(const std::string& ID) = 0;
  virtual void SetVisible(const std::string& ID, bool Visible) = 0;
  // Applies a layout; false and no change for none or an empty one.
  virtual bool LoadFrom(const TPalettesLayoutValues* Values) = 0;
  // Writes the current arrangement into Values; false for no dictionary.
  virtual bool SaveTo(TPalettesLayoutValues* Values) = 0;

  // The rest of the service; neutral defaults keep small fakes small.
  // Gives every dock-style palette its (closed) dock panel in DockArea.
  virtual void Attach(TQDLDockArea* DockArea) {}
  // The same, and the property bars go to the top dock of BarArea.
  virtual void Attach(TQDLPropertyBarArea* BarArea, TQDLDockArea* DockArea) { Attach(DockArea); }
  virtual int32_t GetCount() { return int32_t(GetAll().size()); }
  // A custom palette made at run time (its frame is handed over); false for none or
  // a frame that is not a palette-style frame.
  virtual bool Add(TQDLDockFrame* Frame) { return false; }
  // Removes a custom palette; its frame is freed a little later.
  virtual bool Remove(const std::string& ID) { return false; }
  // A custom palette's dock title follows its renamed frame.
  virtual bool Update(const std::string& ID) { return false; }
};

// Takes floating palette windows out of the top-most order while the main window is
// blocked, and puts them back.
class IPalettesGuard {
 public:
  virtual ~IPalettesGuard() = default;
  virtual void SendToBack() = 0;
  virtual void BringToFront() = 0;
  // Watches the activation of other windows while enabled.
  virtual void Enable(TQDLDockArea* DockArea) {}
  virtual void Disable() {}
};

}  // namespace velvorin
