#pragma once
// The brush variant kept per stylus end. The main window answers
// TPenTabletActiveCursorChangedMessage with SetActive.
#include "input/interfaces/PenTablet.h"
#include "services/interfaces/SessionStore.h"

namespace velvorin {

class IStylus {
 public:
  virtual ~IStylus() = default;
  virtual bool LoadSession(const TSessionValues* Values) = 0;
  virtual bool SaveSession(TSessionValues* Values) = 0;
  virtual TPenTabletCursor GetActive() = 0;
  // True when the other end's variant became active. False when Cursor is the active
  // end, no tool is active, or the active tool is busy (the change is then made as
  // soon as it is idle).
  virtual bool SetActive(TPenTabletCursor Cursor) = 0;
};

}  // namespace velvorin
