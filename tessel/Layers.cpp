/*
 * Implements the owning layer list and the base layer classes. A layer joins and leaves its
 * collection through SetLayerCollection, which its constructor and destructor call, so creating a
 * layer adds it and freeing it removes it. The collection's add, insert, delete, clear and assign
 * all rest on that. Layers forward changes, hit tests and mouse input to optional handlers.
 * Positioned layers map their rectangle through the collection's coordinate transform when scaled.
 */
#include "tessel/Layers.h"

#include <stdexcept>
#include <utility>

#include "tessel/LowLevel.h"

namespace velvorin {

// ---- TTesselLayerCollection --------------------------------------------------------

TTesselLayerCollection::~TTesselLayerCollection() { FreeAll(); }

void TTesselLayerCollection::FreeAll() {
  while (!FItems.Empty()) FItems.Last()->Free();  // each layer removes itself
}

// The layer at Index keeps its identity and takes Value's properties; an out-of-range Index raises
// in Items before anything is assigned.
void TTesselLayerCollection::SetItems(int32_t Index, TTesselCustomLayer* Value) { Items(Index)->Assign(Value); }

TTesselCustomLayer* TTesselLayerCollection::Add(TTesselLayerClass LayerClass) {
  if (!LayerClass) throw std::invalid_argument("TTesselLayerCollection.Add: no layer class");
  // The constructor behind the class reference appends the layer, so the returned layer is already
  // in the list and owned by the collection.
  return LayerClass(this);
}

TTesselCustomLayer* TTesselLayerCollection::Insert(int32_t Index, TTesselLayerClass LayerClass) {
  TTesselCustomLayer* layer = nullptr;
  InsideUpdate(*this, [&] {
    layer = Add(LayerClass);
    // SetIndex clamps, so an Index past the end leaves the new layer last.
    layer->SetIndex(Index);
  });
  return layer;
}

void TTesselLayerCollection::Delete(int32_t Index) { Items(Index)->Free(); }

void TTesselLayerCollection::Clear() {
  InsideUpdate(*this, [&] { FreeAll(); });
}

void TTesselLayerCollection::Assign(const TTesselPersistent* Source) {
  const auto* source = dynamic_cast<const TTesselLayerCollection*>(Source);
  if (!source) throw std::invalid_argument("Cannot assign to a TTesselLayerCollection");
  if (source == this) return;
  InsideUpdate(*this, [&] {
    FreeAll();
    // Each copy is made with the source item's own class reference, in source order, and then
    // takes that item's properties.
    for (const TTesselCustomLayer* item : source->FItems) Add(item->ClassType())->Assign(item);
  });
}

void TTesselLayerCollection::Changed() {
  if (FOnChange) FOnChange(this);
}

// ---- TTesselCustomLayer ------------------------------------------------------------

TTesselCustomLayer::TTesselCustomLayer(TTesselLayerCollection* LayerCollection) {
  SetLayerCollection(LayerCollection);
}

TTesselCustomLayer::~TTesselCustomLayer() {
  // Does nothing when Free has already fired OnDestroy; the layer then leaves its collection.
  BeforeDestruction();
  SetLayerCollection(nullptr);
}

void TTesselCustomLayer::Free() {
  BeforeDestruction();
  delete this;
}

void TTesselCustomLayer::BeforeDestruction() {
  if (!FOnDestroy) return;
  // The handler is taken out and the field cleared before the call, so a handler that frees the
  // layer again cannot fire it twice. The explicit null is needed because a moved-from
  // std::function has no guaranteed state.
  const TNotifyEvent handler = std::move(FOnDestroy);
  FOnDestroy = nullptr;
  handler(this);
}

void TTesselCustomLayer::SetLayerCollection(TTesselLayerCollection* Value) {
  // Stops a layer from being appended twice to the same collection.
  if (Value == FLayerCollection) return;
  if (FLayerCollection) FLayerCollection->FItems.Remove(this);
  FLayerCollection = Value;
  if (Value) Value->FItems.Append(this);
}

void TTesselCustomLayer::SetIndex(int32_t Value) {
  if (FLayerCollection) FLayerCollection->FItems.MoveTo(*FLayerCollection, this, Value, FVisible);
}

void TTesselCustomLayer::BringToFront() {
  // Count() is one past the last index and MoveTo clamps it: with three layers, 3 becomes 2, the
  // front.
  if (FLayerCollection) SetIndex(FLayerCollection->Count());
}

void TTesselCustomLayer::SendToBack() { SetIndex(0); }

void TTesselCustomLayer::Changed() {
  // Hidden layers do not notify the collection.
  if (FLayerCollection && FVisible) FLayerCollection->Changed();
}

bool TTesselCustomLayer::HitTest(int32_t X, int32_t Y) {
  bool passed = DoHitTest(X, Y);
  // Passed by reference, so the handler can overturn DoHitTest's answer.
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
  // Example: {10, 5, 2, 8} is stored as {2, 5, 10, 8}. Changed runs even when nothing moved.
  Changed();
}

TFloatRect TTesselPositionedLayer::GetAdjustedLocation() const {
  const TTesselCoordXForm* xform = LayerCollection() ? LayerCollection()->CoordXForm() : nullptr;
  if (!FScaled || !xform) return FLocation;
  // ScaleX and ScaleY are divided by 65536, so 65536 means scale 1: X = 10 with ScaleX = 131072
  // and ShiftX = 5 gives 25.
  auto mapX = [xform](float X) { return static_cast<float>(double(X) * xform->ScaleX / 65536.0 + xform->ShiftX); };
  auto mapY = [xform](float Y) { return static_cast<float>(double(Y) * xform->ScaleY / 65536.0 + xform->ShiftY); };
  return TFloatRect{mapX(FLocation.Left), mapY(FLocation.Top), mapX(FLocation.Right), mapY(FLocation.Bottom)};
}

bool TTesselPositionedLayer::DoHitTest(int32_t X, int32_t Y) {
  const TFloatRect r = GetAdjustedLocation();
  // Left and top edges count as inside and right and bottom as outside, so adjacent rectangles
  // never both take a pixel; the base test must pass too.
  return r.Left <= float(X) && float(X) < r.Right && r.Top <= float(Y) && float(Y) < r.Bottom &&
         TTesselCustomLayer::DoHitTest(X, Y);
}

void TTesselPositionedLayer::Assign(const TTesselPersistent* Source) {
  // A layer that is not positioned skips these fields but still reaches the base Assign, which
  // copies Tag and Visible or raises.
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
