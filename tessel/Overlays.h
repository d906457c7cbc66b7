#pragma once
// Overlays: what an image control draws over the document view without changing
// the document (marching ants, grid, guides, tool handles). Each control owns one
// collection; it asks the overlays to paint into its back buffer in collection
// order, index 0 first, so later overlays draw over earlier ones.
#include <cstdint>
#include <functional>

#include "tessel/ItemList.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselCustomImage;  // the image control (display layer)
class TTesselOverlayCollection;
class TTesselCustomOverlay;

// A class reference: constructs an overlay of one class, joining the collection.
using TTesselOverlayClass = TTesselCustomOverlay* (*)(TTesselOverlayCollection* Collection);
template <class TOverlay>
TTesselCustomOverlay* OverlayClass(TTesselOverlayCollection* Collection) {
  return new TOverlay(Collection);
}

class TTesselOverlayCollection : public TTesselPersistent {
 public:
  explicit TTesselOverlayCollection(TTesselCustomImage* Owner = nullptr) : FOwner(Owner) {}
  // Frees every overlay still in the collection.
  ~TTesselOverlayCollection() override;

  TTesselCustomImage* Owner() const { return FOwner; }
  int32_t Count() const { return FItems.Count(); }
  TTesselCustomOverlay* Items(int32_t Index) const { return FItems.At(Index, "TTesselOverlayCollection"); }
  // Assigns Value to the overlay at Index.
  void SetItems(int32_t Index, TTesselCustomOverlay* Value);

  TTesselCustomOverlay* Add(TTesselOverlayClass OverlayClass);
  template <class TOverlay>
  TOverlay* Add() {
    return static_cast<TOverlay*>(Add(&velvorin::OverlayClass<TOverlay>));
  }
  // Add, then moves the new overlay to Index.
  TTesselCustomOverlay* Insert(int32_t Index, TTesselOverlayClass OverlayClass);
  // The first overlay (lowest index) of class TOverlay or of a class derived from it.
  template <class TOverlay>
  TOverlay* Get() const {
    for (TTesselCustomOverlay* item : FItems)
      if (auto* overlay = dynamic_cast<TOverlay*>(item)) return overlay;
    return nullptr;
  }
  // Frees the overlay at Index.
  void Delete(int32_t Index);
  // Frees the overlays from the last to the first.
  void Clear();
  // Recreates Source's overlays (same classes, same order) and assigns each.
  // Another kind of source cannot be assigned and raises.
  void Assign(const TTesselPersistent* Source);
  // Tells every overlay, index 0 first, that the showing control changed.
  void Changed();
  // Paints every overlay, index 0 first, as the image control does after
  // rendering the view; each overlay decides itself whether it is visible.
  void Paint(TTesselCustomImage* Image, const TRect& ClipRect);

 private:
  friend class TTesselCustomOverlay;
  void FreeAll();

  TTesselItemList<TTesselCustomOverlay> FItems;
  TTesselCustomImage* FOwner;
};

class TTesselCustomOverlay : public TTesselPersistent {
 public:
  // Joins OverlayCollection at its end (none for null).
  explicit TTesselCustomOverlay(TTesselOverlayCollection* OverlayCollection);
  // Leaves its collection. OnDestroy has fired already when the overlay was freed
  // with Free or by its collection; a plain delete fires it here, late.
  ~TTesselCustomOverlay() override;

  // Fires OnDestroy while the whole object still exists, then deletes it. The
  // collection frees its overlays this way.
  void Free();
  // Fires OnDestroy once; later calls do nothing.
  void BeforeDestruction();

  // The class reference of this overlay, so a collection can make another of the
  // same class. Each overlay class returns its own.
  virtual TTesselOverlayClass ClassType() const { return &OverlayClass<TTesselCustomOverlay>; }

  TTesselOverlayCollection* OverlayCollection() const { return FOverlayCollection; }
  // Leaves the old collection and joins the new one at its end.
  void SetOverlayCollection(TTesselOverlayCollection* Value);
  // Position in the collection; -1 without one.
  int32_t Index() const { return FOverlayCollection ? FOverlayCollection->FItems.IndexOf(this) : -1; }
  // Moves the overlay, clamped to the collection's positions.
  virtual void SetIndex(int32_t Value);
  void BringToFront();
  void SendToBack();
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }
  void SetOnDestroy(TNotifyEvent Handler) { FOnDestroy = std::move(Handler); }

  // Copies Tag and Visible of another overlay; other sources raise.
  virtual void Assign(const TTesselPersistent* Source);
  // Draws into the image control's back buffer, limited to ClipRect (viewport
  // pixels). Nothing in the base.
  virtual void Paint(TTesselCustomImage* /*Image*/, const TRect& /*ClipRect*/) {}
  // The showing control changed (viewport, scale, document). Nothing in the base.
  virtual void Changed() {}

 private:
  TTesselOverlayCollection* FOverlayCollection = nullptr;
  int32_t FTag = 0;
  bool FVisible = true;
  TNotifyEvent FOnDestroy;
};

}  // namespace velvorin
