/*
 * Overlays live in their collection's item list, which they join and leave themselves through
 * SetOverlayCollection, each step inside the collection's update; the collection adds by
 * constructing and removes by freeing rather than editing the list. Free fires OnDestroy while the
 * object is whole, then deletes it, and the destructor takes it out of the list.
 */
#include "tessel/Overlays.h"

#include <stdexcept>
#include <utility>

namespace velvorin {

// ---- TTesselOverlayCollection ------------------------------------------------------

TTesselOverlayCollection::~TTesselOverlayCollection() {
  // The update count is raised and never lowered, so the collection stays inside an update through
  // its own teardown.
  BeginUpdate();
  Clear();
}

void TTesselOverlayCollection::SetItems(int32_t Index, TTesselCustomOverlay* Value) {
  Items(Index)->Assign(Value);
}

TTesselCustomOverlay* TTesselOverlayCollection::Add(TTesselOverlayClass OverlayClass) {
  if (!OverlayClass) throw std::invalid_argument("TTesselOverlayCollection.Add: no overlay class");
  // The class function constructs the overlay, whose constructor already appends it, so nothing is
  // added here.
  return OverlayClass(this);
}

TTesselCustomOverlay* TTesselOverlayCollection::Insert(int32_t Index, TTesselOverlayClass OverlayClass) {
  TTesselCustomOverlay* overlay = nullptr;
  InsideUpdate(*this, [&] {
    overlay = Add(OverlayClass);
    overlay->SetIndex(Index);
  });
  return overlay;
}

void TTesselOverlayCollection::Delete(int32_t Index) { Items(Index)->Free(); }

void TTesselOverlayCollection::FreeAll() {
  // From the last to the first; an overlay being freed sees its own update count
  // raised, so it does not react to its own removal.
  while (!FItems.Empty()) {
    TTesselCustomOverlay* overlay = FItems.Last();
    overlay->BeginUpdate();
    // Free ends in the destructor removing the overlay from FItems, which shrinks the list and
    // ends the loop.
    overlay->Free();
  }
}

void TTesselOverlayCollection::Clear() {
  InsideUpdate(*this, [&] { FreeAll(); });
}

void TTesselOverlayCollection::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselOverlayCollection*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselOverlayCollection");
  // Assigning to itself would free the very overlays it is meant to copy from.
  if (source == this) return;
  InsideUpdate(*this, [&] {
    FreeAll();
    // ClassType keeps each derived class, so the copy holds the same kinds in the same order.
    for (const TTesselCustomOverlay* item : source->FItems) Add(item->ClassType())->Assign(item);
  });
}

void TTesselOverlayCollection::Changed() {
  // By index, so an overlay that removes itself while reacting does not skip another.
  for (int32_t i = 0; i < FItems.Count(); ++i) FItems[size_t(i)]->Changed();
}

void TTesselOverlayCollection::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  for (int32_t i = 0; i < FItems.Count(); ++i) FItems[size_t(i)]->Paint(Image, ClipRect);
}

// ---- TTesselCustomOverlay ----------------------------------------------------------

TTesselCustomOverlay::TTesselCustomOverlay(TTesselOverlayCollection* OverlayCollection) {
  SetOverlayCollection(OverlayCollection);
}

TTesselCustomOverlay::~TTesselCustomOverlay() {
  BeforeDestruction();
  SetOverlayCollection(nullptr);
}

void TTesselCustomOverlay::Free() {
  BeforeDestruction();
  delete this;
}

void TTesselCustomOverlay::BeforeDestruction() {
  if (!FOnDestroy) return;
  // The handler is moved out and the member reset before the call, so the destructor's second call
  // after Free, or a re-entrant call from the handler, finds nothing to fire.
  const TNotifyEvent handler = std::move(FOnDestroy);
  FOnDestroy = nullptr;
  handler(this);
}

void TTesselCustomOverlay::SetOverlayCollection(TTesselOverlayCollection* Value) {
  // Setting the same collection returns early, keeping the overlay's position instead of moving it
  // to the end.
  if (Value == FOverlayCollection) return;
  // Leaving and joining each happen inside the collection's update.
  if (TTesselOverlayCollection* old = FOverlayCollection)
    InsideUpdate(*old, [&] { old->FItems.Remove(this); });
  FOverlayCollection = Value;
  if (Value) InsideUpdate(*Value, [&] { Value->FItems.Append(this); });
}

void TTesselCustomOverlay::SetIndex(int32_t Value) {
  if (FOverlayCollection) FOverlayCollection->FItems.MoveTo(*FOverlayCollection, this, Value, FVisible);
}

void TTesselCustomOverlay::BringToFront() {
  // Count is one past the last index; SetIndex clamps it to the last position.
  if (FOverlayCollection) SetIndex(FOverlayCollection->Count());
}

void TTesselCustomOverlay::SendToBack() { SetIndex(0); }

void TTesselCustomOverlay::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselCustomOverlay*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselCustomOverlay");
  InsideUpdate(*this, [&] {
    FTag = source->FTag;
    FVisible = source->FVisible;
  });
}

}  // namespace velvorin
