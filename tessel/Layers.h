#pragma once
// The ordered, owning list of an engine document's layers, and the bases of all
// layer kinds. The collection knows the image control that shows it and that
// control's coordinate transform, so positioned layers can report their location
// in view coordinates and be hit-tested there.
#include <cstdint>
#include <functional>

#include "tessel/ItemList.h"
#include "tessel/ThreadPersistent.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselCustomImage;  // the image control showing a document (display layer)
class TTesselDocument;
class TTesselCustomMap;  // bitmaps and buffers (tessel/Bitmap.h)
class TTesselLayerCollection;
class TTesselCustomLayer;

enum class TLayerState : uint8_t { MouseLeft, MouseRight, MouseMiddle };
using TLayerStates = uint8_t;  // bit n = state n

// Mouse input as the user-interface framework hands it to layers.
enum class TTesselMouseButton : uint8_t { Left, Right, Middle };
using TTesselShiftState = uint16_t;  // the framework's modifier and button flags

using THitTestEvent = std::function<void(TTesselPersistent* Sender, int32_t X, int32_t Y, bool& Passed)>;
using TTesselMouseEvent = std::function<void(TTesselPersistent* Sender, TTesselMouseButton Button,
                                             TTesselShiftState Shift, float X, float Y)>;
using TTesselMouseMoveEvent =
    std::function<void(TTesselPersistent* Sender, TTesselShiftState Shift, float X, float Y)>;

// A class reference: constructs a layer of one class, joining the collection.
using TTesselLayerClass = TTesselCustomLayer* (*)(TTesselLayerCollection* Collection);
template <class TLayer>
TTesselCustomLayer* LayerClass(TTesselLayerCollection* Collection) {
  return new TLayer(Collection);
}

class TTesselLayerCollection : public TTesselPersistent {
 public:
  explicit TTesselLayerCollection(TTesselDocument* Document = nullptr) : FDocument(Document) {}
  // Frees all layers.
  ~TTesselLayerCollection() override;

  int32_t Count() const { return FItems.Count(); }
  TTesselCustomLayer* Items(int32_t Index) const { return FItems.At(Index, "TTesselLayerCollection"); }
  // Assigns Value to the layer at Index.
  void SetItems(int32_t Index, TTesselCustomLayer* Value);

  // Constructs a layer of the class, appended at the end.
  TTesselCustomLayer* Add(TTesselLayerClass LayerClass);
  template <class TLayer>
  TLayer* Add() {
    return static_cast<TLayer*>(Add(&velvorin::LayerClass<TLayer>));
  }
  // Add, then moves the new layer to Index.
  TTesselCustomLayer* Insert(int32_t Index, TTesselLayerClass LayerClass);
  // Frees the layer at Index.
  void Delete(int32_t Index);
  // Frees the layers from the last to the first.
  void Clear();
  // Recreates Source's layers (same classes, same order) and assigns each.
  // Another kind of source cannot be assigned and raises.
  void Assign(const TTesselPersistent* Source);
  void Changed();

  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Handler) { FOnChange = std::move(Handler); }
  const TTesselCoordXForm* CoordXForm() const { return FCoordXForm; }
  void SetCoordXForm(const TTesselCoordXForm* XForm) { FCoordXForm = XForm; }
  TTesselCustomImage* ImageViewer() const { return FImageViewer; }
  void SetImageViewer(TTesselCustomImage* Viewer) { FImageViewer = Viewer; }
  TTesselDocument* Document() const { return FDocument; }
  void SetDocument(TTesselDocument* Document) { FDocument = Document; }

 private:
  friend class TTesselCustomLayer;
  void FreeAll();

  const TTesselCoordXForm* FCoordXForm = nullptr;
  TTesselItemList<TTesselCustomLayer> FItems;
  TTesselCustomImage* FImageViewer = nullptr;
  TNotifyEvent FOnChange;
  TTesselDocument* FDocument;
};

class TTesselCustomLayer : public TTesselPersistent {
 public:
  // Joins LayerCollection at its end (none for null).
  explicit TTesselCustomLayer(TTesselLayerCollection* LayerCollection);
  // Leaves its collection. OnDestroy has fired already when the layer was freed
  // with Free or by its collection; a plain delete fires it here, late.
  ~TTesselCustomLayer() override;

  // Fires OnDestroy while the whole object still exists, then deletes it. The
  // collection frees its layers this way.
  void Free();
  // Fires OnDestroy once; later calls do nothing.
  void BeforeDestruction();

  // The class reference of this layer, so a collection can make another of the
  // same class. Each layer class returns its own.
  virtual TTesselLayerClass ClassType() const { return &LayerClass<TTesselCustomLayer>; }

  TTesselLayerCollection* LayerCollection() const { return FLayerCollection; }
  // Leaves the old collection and joins the new one at its end.
  void SetLayerCollection(TTesselLayerCollection* Value);
  // Position in the collection; -1 without one.
  int32_t Index() const { return FLayerCollection ? FLayerCollection->FItems.IndexOf(this) : -1; }
  // Moves the layer, clamped to the collection's positions.
  virtual void SetIndex(int32_t Value);
  void BringToFront();
  void SendToBack();
  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value) { FVisible = Value; }
  TLayerStates LayerStates() const { return FLayerStates; }
  int64_t Tag() const { return FTag; }
  void SetTag(int64_t Value) { FTag = Value; }

  const THitTestEvent& OnHitTest() const { return FOnHitTest; }
  void SetOnHitTest(THitTestEvent Handler) { FOnHitTest = std::move(Handler); }
  void SetOnMouseDown(TTesselMouseEvent Handler) { FOnMouseDown = std::move(Handler); }
  void SetOnMouseMove(TTesselMouseMoveEvent Handler) { FOnMouseMove = std::move(Handler); }
  void SetOnMouseUp(TTesselMouseEvent Handler) { FOnMouseUp = std::move(Handler); }
  void SetOnDestroy(TNotifyEvent Handler) { FOnDestroy = std::move(Handler); }

  // The collection's Changed, while the layer is visible.
  void Changed();
  // DoHitTest, which OnHitTest may overrule.
  bool HitTest(int32_t X, int32_t Y);
  // Copies Tag and Visible of another layer; other sources raise.
  virtual void Assign(const TTesselPersistent* Source);

  virtual void MouseDown(TTesselMouseButton Button, TTesselShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TTesselShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TTesselMouseButton Button, TTesselShiftState Shift, int32_t X, int32_t Y);
  virtual void Paint() {}
  // Composes the layer into maps (colour, relief; either may be null) that cover the
  // document rectangle Clip, their pixel (0, 0) at its top-left. Nothing here.
  virtual void Draw(TTesselCustomMap* /*Dst*/, TTesselCustomMap* /*DstImpasto*/, const TRect& /*Clip*/) {}
  // Draw's colour onto a map of zeros that covers Clip (a cleared tile), given
  // uncleared: writes every pixel of the map and answers True, or writes nothing and
  // answers False when the layer cannot cover all of it that way (the caller then
  // clears the map and calls Draw).
  virtual bool DrawOntoCleared(TTesselCustomMap* /*Dst*/, const TRect& /*Clip*/) { return false; }

 protected:
  virtual bool DoHitTest(int32_t /*X*/, int32_t /*Y*/) { return true; }

  TLayerStates FLayerStates = 0;

 private:
  friend class TTesselLayerCollection;

  TTesselLayerCollection* FLayerCollection = nullptr;
  THitTestEvent FOnHitTest;
  TTesselMouseEvent FOnMouseDown;
  TTesselMouseMoveEvent FOnMouseMove;
  TTesselMouseEvent FOnMouseUp;
  int64_t FTag = 0;
  TNotifyEvent FOnDestroy;
  bool FVisible = true;
};

class TTesselPositionedLayer : public TTesselCustomLayer {
 public:
  using TTesselCustomLayer::TTesselCustomLayer;

  TTesselLayerClass ClassType() const override { return &LayerClass<TTesselPositionedLayer>; }

  int32_t Border() const { return FBorder; }
  void SetBorder(int32_t Value) { FBorder = Value; }
  bool Scaled() const { return FScaled; }
  virtual void SetScaled(bool Value);
  const TFloatRect& Location() const { return FLocation; }
  // Stores the rectangle normalised (Left <= Right, Top <= Bottom), then Changed.
  virtual void SetLocation(const TFloatRect& Value);
  // Location, in view coordinates when Scaled and the collection has a transform.
  TFloatRect GetAdjustedLocation() const;
  void Assign(const TTesselPersistent* Source) override;

 protected:
  bool DoHitTest(int32_t X, int32_t Y) override;

 private:
  int32_t FBorder = 0;
  bool FScaled = false;
  TFloatRect FLocation;
};

}  // namespace velvorin
