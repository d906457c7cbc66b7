#pragma once
// The current colours: the foreground and background colours the painting tools paint
// with, which of the two is active, and the clone-colour mode. One process-wide
// holder; every change is announced with one of the three messages below, whose
// listeners read the new state back through IColors.
#include "services/interfaces/Messenger.h"
#include "services/interfaces/SessionStore.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

enum class TActiveColor : uint8_t { Foreground, Background };

// The foreground or background colour changed (also after a swap or a reset).
class TColorsColorChanged : public TNotifyMessage {};
// The active colour switched between foreground and background.
class TColorsActiveChanged : public TNotifyMessage {};
// The clone-colour mode was switched.
class TColorsCloneModeChanged : public TNotifyMessage {};

inline bool SameColor(const TColorRGB8& A, const TColorRGB8& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

class IColors {
 public:
  virtual ~IColors() = default;
  virtual TColorRGB8 GetForegroundColor() = 0;
  virtual TColorRGB8 GetBackgroundColor() = 0;
  // The foreground or the background colour, whichever is the active one.
  virtual void SetActiveColor(const TColorRGB8& Color) = 0;
  // Clone mode: the brush takes its colour from the clone source. Neutral here, so
  // fakes that need only the colours leave it out; the current colours override it.
  virtual void SetCloneMode(bool Value) {}

  // The rest of the service; neutral defaults keep small fakes small.
  virtual void SetForegroundColor(const TColorRGB8& Color) {}
  virtual void SetBackgroundColor(const TColorRGB8& Color) {}
  virtual TColorRGB8 GetActiveColor() {
    return GetActive() == TActiveColor::Foreground ? GetForegroundColor() : GetBackgroundColor();
  }
  virtual TActiveColor GetActive() { return TActiveColor::Foreground; }
  virtual void SetActive(TActiveColor Active) {}
  virtual bool GetCloneMode() { return false; }
  // Exchanges foreground and background; always announced.
  virtual void SwapColors() {}
  // Black foreground, white background.
  virtual void DefaultColors() {}
  // The keys "Foreground", "Background" (RRGGBB) and "CloneMode" of section Colors.
  virtual bool LoadSession(const TSessionValues* Values) { return false; }
  virtual bool SaveSession(TSessionValues* Values) { return false; }
};

enum class TColorSetSortOrder;

// The window that asks how the colour set is sorted; registered by the dialogs.
class ISortColorSetDialog {
 public:
  virtual ~ISortColorSetDialog() = default;
  // False when cancelled; otherwise Order and Dsc hold the choice. Main thread.
  virtual bool Show(TColorSetSortOrder& Order, bool& Dsc) = 0;
};

}  // namespace velvorin
