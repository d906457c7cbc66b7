#include "tessel/Overlays.h"

#include <algorithm>
#include <stdexcept>

namespace velvorin {

namespace {

template <class TChange>
void InsideUpdate(TTesselPersistent& obj, TChange change) {
  obj.BeginUpdate();
  try {
    change();
  } catch (...) {
    obj.EndUpdate();
    throw;
  }
  obj.EndUpdate();
}

}  // namespace

// ---- TTesselOverlayCollection ------------------------------------------------------

TTesselOverlayCollection::~TTesselOverlayCollection() {
  BeginUpdate();
  Clear();
}

TTesselCustomOverlay* TTesselOverlayCollection::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("TTesselOverlayCollection.Items: index out of range");
  return FItems[size_t(Index)];
}

void TTesselOverlayCollection::SetItems(int32_t Index, TTesselCustomOverlay* Value) {
  Items(Index)->Assign(Value);
}

TTesselCustomOverlay* TTesselOverlayCollection::Add(TTesselOverlayClass OverlayClass) {
  if (!OverlayClass) throw std::invalid_argument("TTesselOverlayCollection.Add: no overlay class");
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

void TTesselOverlayCollection::Delete(int32_t Index) { delete Items(Index); }

void TTesselOverlayCollection::FreeAll() {
  // From the last to the first; an overlay being freed sees its own update count
  // raised, so it does not react to its own removal.
  while (!FItems.empty()) {
    TTesselCustomOverlay* overlay = FItems.back();
    overlay->BeginUpdate();
    delete overlay;
  }
}

void TTesselOverlayCollection::Clear() {
  InsideUpdate(*this, [&] { FreeAll(); });
}

void TTesselOverlayCollection::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselOverlayCollection*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselOverlayCollection");
  if (source == this) return;
  InsideUpdate(*this, [&] {
    FreeAll();
    for (const TTesselCustomOverlay* item : source->FItems) Add(item->ClassType())->Assign(item);
  });
}

void TTesselOverlayCollection::Changed() {
  // By index, so an overlay that removes itself while reacting does not skip another.
  for (size_t i = 0; i < FItems.size(); ++i) FItems[i]->Changed();
}

void TTesselOverlayCollection::Paint(TTesselCustomImage* Image, const TRect& ClipRect) {
  for (size_t i = 0; i < FItems.size(); ++i) FItems[i]->Paint(Image, ClipRect);
}

void TTesselOverlayCollection::InsertItem(TTesselCustomOverlay* Overlay) {
  InsideUpdate(*this, [&] { FItems.push_back(Overlay); });
}

void TTesselOverlayCollection::RemoveItem(TTesselCustomOverlay* Overlay) {
  InsideUpdate(*this, [&] {
    const auto it = std::find(FItems.begin(), FItems.end(), Overlay);
    if (it != FItems.end()) FItems.erase(it);
  });
}

int32_t TTesselOverlayCollection::IndexOf(const TTesselCustomOverlay* Overlay) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Overlay);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TTesselOverlayCollection::MoveItem(int32_t From, int32_t To) {
  TTesselCustomOverlay* overlay = FItems[size_t(From)];
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, overlay);
}

// ---- TTesselCustomOverlay ----------------------------------------------------------

TTesselCustomOverlay::TTesselCustomOverlay(TTesselOverlayCollection* OverlayCollection) {
  SetOverlayCollection(OverlayCollection);
}

TTesselCustomOverlay::~TTesselCustomOverlay() {
  if (FOnDestroy) FOnDestroy(this);
  SetOverlayCollection(nullptr);
}

void TTesselCustomOverlay::SetOverlayCollection(TTesselOverlayCollection* Value) {
  if (Value == FOverlayCollection) return;
  if (FOverlayCollection) FOverlayCollection->RemoveItem(this);
  FOverlayCollection = Value;
  if (Value) Value->InsertItem(this);
}

int32_t TTesselCustomOverlay::Index() const {
  return FOverlayCollection ? FOverlayCollection->IndexOf(this) : -1;
}

void TTesselCustomOverlay::SetIndex(int32_t Value) {
  if (!FOverlayCollection) return;
  const int32_t current = Index();
  Value = std::clamp(Value, 0, FOverlayCollection->Count() - 1);
  if (Value == current) return;
  if (FVisible)
    InsideUpdate(*FOverlayCollection, [&] { FOverlayCollection->MoveItem(current, Value); });
  else
    FOverlayCollection->MoveItem(current, Value);
}

void TTesselCustomOverlay::BringToFront() {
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
