#pragma once
// The palettes as the start-up, session, shut-down and blocking services use them.
#include <memory>
#include <vector>

#include "services/interfaces/SessionStore.h"

namespace velvorin {

class IPalette {
 public:
  virtual ~IPalette() = default;
  // The palette's keys in the shared session section Palettes.
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
};

class IPalettes {
 public:
  virtual ~IPalettes() = default;
  // Creates every default, custom and quick-access palette.
  virtual void Initialize() = 0;
  virtual std::vector<std::shared_ptr<IPalette>> GetAll() = 0;
  // Frees every palette frame.
  virtual void Release() = 0;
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
