#pragma once
// A tool's reference to an overlay that the document view owns: the overlay is added
// through the document window, the reference is cleared when the view frees it, and
// Remove frees it (after the caller's last repaint). Main thread.
#include "tessel/Overlays.h"
#include "workspace/interfaces/Documents.h"

namespace velvorin {

template <class T>
class TOverlayHolder {
 public:
  TOverlayHolder() = default;
  TOverlayHolder(const TOverlayHolder&) = delete;
  TOverlayHolder& operator=(const TOverlayHolder&) = delete;
  ~TOverlayHolder() { Forget(); }

  // Removes a previous overlay, then adds a new one of class T; null without a view.
  T* Add(IDocument* Document) {
    Remove();
    if (!Document) return nullptr;
    FOverlay = dynamic_cast<T*>(Document->Overlay(TDocumentOverlayOption::Add, &OverlayClass<T>));
    if (FOverlay) FOverlay->SetOnDestroy([this](TTesselPersistent*) { FOverlay = nullptr; });
    return FOverlay;
  }
  // Frees the overlay.
  void Remove() {
    if (T* overlay = FOverlay) {
      FOverlay = nullptr;
      overlay->SetOnDestroy(nullptr);
      overlay->Free();
    }
  }
  // Lets go of the overlay without freeing it (the view will).
  void Forget() {
    if (FOverlay) FOverlay->SetOnDestroy(nullptr);
    FOverlay = nullptr;
  }
  T* Get() const { return FOverlay; }
  T* operator->() const { return FOverlay; }
  explicit operator bool() const { return FOverlay != nullptr; }

 private:
  T* FOverlay = nullptr;
};

}  // namespace velvorin
