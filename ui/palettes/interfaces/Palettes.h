#pragma once
// The palettes as the start-up, session, shut-down and blocking services use them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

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

// A palette layout: text keys and values the palettes write and read.
using TPalettesLayoutValues = std::map<std::string, std::string>;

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
};

// Takes floating palette windows out of the top-most order while the main window is
// blocked, and puts them back.
class IPalettesGuard {
 public:
  virtual ~IPalettesGuard() = default;
  virtual void SendToBack() = 0;
  virtual void BringToFront() = 0;
};

}  // namespace velvorin
