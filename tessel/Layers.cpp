#include "tessel/Layers.h"

#include <algorithm>
#include <stdexcept>

#include "tessel/LowLevel.h"

namespace velvorin {

namespace {

// Runs a change inside BeginUpdate/EndUpdate of obj, ending the update also when
// the change raises.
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

// ---- TTesselLayerCollection --------------------------------------------------------

TTesselLayerCollection::~TTesselLayerCollection() {
  while (!FItems.empty()) delete FItems.back();  // each layer removes itself
}

TTesselCustomLayer* TTesselLayerCollection::Items(int32_t Index) const {
  if (Index < 0 || Index >= Count())
    throw std::out_of_range("TTesselLayerCollection.Items: index out of range");
  return FItems[size_t(Index)];
}

void TTesselLayerCollection::SetItems(int32_t Index, TTesselCustomLayer* Value) { Items(Index)->Assign(Value); }

TTesselCustomLayer* TTesselLayerCollection::Add(TTesselLayerClass LayerClass) {
  if (!LayerClass) throw std::invalid_argument("TTesselLayerCollection.Add: no layer class");
  return LayerClass(this);
}

TTesselCustomLayer* TTesselLayerCollection::Insert(int32_t Index, TTesselLayerClass LayerClass) {
  TTesselCustomLayer* layer = nullptr;
  InsideUpdate(*this, [&] {
    layer = Add(LayerClass);
    layer->SetIndex(Index);
  });
  return layer;
}

void TTesselLayerCollection::Delete(int32_t Index) { delete Items(Index); }

void TTesselLayerCollection::Clear() {
  InsideUpdate(*this, [&] {
    while (!FItems.empty()) delete FItems.back();
  });
}

void TTesselLayerCollection::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselLayerCollection*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselLayerCollection");
  if (source == this) return;
  InsideUpdate(*this, [&] {
    while (!FItems.empty()) delete FItems.back();
    for (const TTesselCustomLayer* item : source->FItems) Add(item->ClassType())->Assign(item);
  });
}

void TTesselLayerCollection::Changed() {
  if (FOnChange) FOnChange(this);
}

void TTesselLayerCollection::InsertItem(TTesselCustomLayer* Layer) { FItems.push_back(Layer); }

void TTesselLayerCollection::RemoveItem(TTesselCustomLayer* Layer) {
  const auto it = std::find(FItems.begin(), FItems.end(), Layer);
  if (it != FItems.end()) FItems.erase(it);
}

int32_t TTesselLayerCollection::IndexOf(const TTesselCustomLayer* Layer) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Layer);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TTesselLayerCollection::MoveItem(int32_t From, int32_t To) {
  TTesselCustomLayer* layer = FItems[size_t(From)];
  FItems.erase(FItems.begin() + From);
  FItems.insert(FItems.begin() + To, layer);
}

// ---- TTesselCustomLayer ------------------------------------------------------------

TTesselCustomLayer::TTesselCustomLayer(TTesselLayerCollection* LayerCollection) {
  SetLayerCollection(LayerCollection);
}

TTesselCustomLayer::~TTesselCustomLayer() {
  if (FOnDestroy) FOnDestroy(this);
  SetLayerCollection(nullptr);
}

void TTesselCustomLayer::SetLayerCollection(TTesselLayerCollection* Value) {
  if (Value == FLayerCollection) return;
  if (FLayerCollection) FLayerCollection->RemoveItem(this);
  FLayerCollection = Value;
  if (Value) Value->InsertItem(this);
}

int32_t TTesselCustomLayer::Index() const { return FLayerCollection ? FLayerCollection->IndexOf(this) : -1; }

void TTesselCustomLayer::SetIndex(int32_t Value) {
  if (!FLayerCollection) return;
  const int32_t current = Index();
  Value = std::clamp(Value, 0, FLayerCollection->Count() - 1);
  if (Value == current) return;
  if (FVisible)
    InsideUpdate(*FLayerCollection, [&] { FLayerCollection->MoveItem(current, Value); });
  else
    FLayerCollection->MoveItem(current, Value);
}

void TTesselCustomLayer::BringToFront() {
  if (FLayerCollection) SetIndex(FLayerCollection->Count());
}

void TTesselCustomLayer::SendToBack() { SetIndex(0); }

void TTesselCustomLayer::Changed() {
  if (FLayerCollection && FVisible) FLayerCollection->Changed();
}

bool TTesselCustomLayer::HitTest(int32_t X, int32_t Y) {
  bool passed = DoHitTest(X, Y);
  if (FOnHitTest) FOnHitTest(this, X, Y, passed);
  return passed;
}

void TTesselCustomLayer::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselCustomLayer*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselCustomLayer");
  InsideUpdate(*this, [&] {
    FTag = source->FTag;
    FVisible = source->FVisible;
  });
}

void TTesselCustomLayer::MouseDown(TTesselMouseButton Button, TTesselShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, float(X), float(Y));
}

void TTesselCustomLayer::MouseMove(TTesselShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, float(X), float(Y));
}

void TTesselCustomLayer::MouseUp(TTesselMouseButton Button, TTesselShiftState Shift, int32_t X, int32_t Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, float(X), float(Y));
}

// ---- TTesselPositionedLayer --------------------------------------------------------

void TTesselPositionedLayer::SetScaled(bool Value) {
  if (Value == FScaled) return;
  FScaled = Value;
  Changed();
}

void TTesselPositionedLayer::SetLocation(const TFloatRect& Value) {
  FLocation.Left = EngineMinFloat(Value.Left, Value.Right);
  FLocation.Top = EngineMinFloat(Value.Top, Value.Bottom);
  FLocation.Right = EngineMaxFloat(Value.Right, Value.Left);
  FLocation.Bottom = EngineMaxFloat(Value.Bottom, Value.Top);
  Changed();
}

TFloatRect TTesselPositionedLayer::GetAdjustedLocation() const {
  const TTesselCoordXForm* xform = LayerCollection() ? LayerCollection()->CoordXForm() : nullptr;
  if (!FScaled || !xform) return FLocation;
  auto mapX = [xform](float x) { return static_cast<float>(double(x) * xform->ScaleX / 65536.0 + xform->ShiftX); };
  auto mapY = [xform](float y) { return static_cast<float>(double(y) * xform->ScaleY / 65536.0 + xform->ShiftY); };
  return TFloatRect{mapX(FLocation.Left), mapY(FLocation.Top), mapX(FLocation.Right), mapY(FLocation.Bottom)};
}

bool TTesselPositionedLayer::DoHitTest(int32_t X, int32_t Y) {
  const TFloatRect r = GetAdjustedLocation();
  return r.Left <= float(X) && float(X) < r.Right && r.Top <= float(Y) && float(Y) < r.Bottom &&
         TTesselCustomLayer::DoHitTest(X, Y);
}

void TTesselPositionedLayer::Assign(const TTesselPersistent* Source) {
  if (const auto* source = dynamic_cast<const TTesselPositionedLayer*>(Source)) {
    InsideUpdate(*this, [&] {
      FLocation = source->FLocation;
      FBorder = source->FBorder;
      FScaled = source->FScaled;
    });
  }
  TTesselCustomLayer::Assign(Source);
}

}  // namespace velvorin
