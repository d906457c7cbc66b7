#pragma once
// The engine's pixel-level document: size, resolution, colour mode, the layers
// (bottom first), guides, grid settings, the selection mask and the impasto
// lighting. The program's document data owns one per open document.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "tessel/ColorTypes.h"
#include "tessel/Grid.h"
#include "tessel/Guides.h"
#include "tessel/Impasto.h"
#include "tessel/Layers.h"
#include "tessel/Selection.h"
#include "tessel/ThreadPersistent.h"

namespace velvorin {

using TTesselDocumentLayerChangedEvent =
    std::function<void(TTesselPersistent* Sender, int32_t OldIndex, int32_t NewIndex)>;

class TTesselDocument : public TTesselThreadPersistent {
 public:
  // Owner: the object owning the document (the program's document data), or null.
  explicit TTesselDocument(void* AOwner = nullptr);
  // The owner constructor followed by Adjust.
  TTesselDocument(void* AOwner, int32_t Width, int32_t Height, int32_t DPI, TTesselColorMode Mode);
  // Frees impasto, grid, selection, guides and layers, in this order.
  ~TTesselDocument() override;

  TTesselLayerCollection* Layers() const { return FLayers.get(); }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  int32_t DPI() const { return FDPI; }
  TTesselColorMode ColorMode() const { return FColorMode; }
  int32_t ActiveLayer() const { return FActiveLayer; }
  // Stores the index (unchecked) and reports it, also when it did not change.
  void SetActiveLayer(int32_t Value);
  TTesselGuidesCollection* Guides() const { return FGuides.get(); }
  TTesselGrid* Grid() const { return FGrid.get(); }
  TTesselSelection* Selection() const { return FSelection.get(); }
  TTesselImpasto* Impasto() const { return FImpasto.get(); }
  void* Owner() const { return FOwner; }
  const TNotifyEvent& OnAdjust() const { return FOnAdjust; }
  void SetOnAdjust(TNotifyEvent Handler) { FOnAdjust = std::move(Handler); }
  const TTesselDocumentLayerChangedEvent& OnActiveLayerChanged() const { return FOnActiveLayerChanged; }
  void SetOnActiveLayerChanged(TTesselDocumentLayerChangedEvent Handler) { FOnActiveLayerChanged = std::move(Handler); }

  // Stores new values and fires OnAdjust; nothing when all four are unchanged.
  // Layers, selection and grid are left alone.
  void Adjust(int32_t Width, int32_t Height, int32_t DPI, TTesselColorMode Mode);
  bool Valid() const;
  bool Empty() const;
  // True when some bitmap layer carries relief.
  bool HasImpasto() const;
  // The format of Format in a document of colour mode Mode.
  static TTesselColorFormat AdjustColorFormat(TTesselColorMode Mode, TTesselColorFormat Format);

  // Tile locks keep tiles in memory, not writers out. A writer that changes this
  // document's pixels in place while another thread may read them (a stroke painting
  // on its own thread) holds the gate for each step it writes; a reader on another
  // thread that needs a consistent picture (a display rebuild, a copy, a clone source)
  // holds it only while it shares the tiles into a snapshot, which costs pointers, not
  // pixels. So a snapshot falls between two dabs, never inside one, and the next write
  // goes to a copy of the shared tile. Never hold the gates of two documents at once.
  std::mutex& PixelGate() const { return FPixelGate; }

 private:
  std::unique_ptr<TTesselLayerCollection> FLayers;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FDPI = 0;
  TTesselColorMode FColorMode = TTesselColorMode::None;
  int32_t FActiveLayer = 0;
  std::unique_ptr<TTesselGuidesCollection> FGuides;
  std::unique_ptr<TTesselGrid> FGrid;
  std::unique_ptr<TTesselSelection> FSelection;
  std::unique_ptr<TTesselImpasto> FImpasto;
  TNotifyEvent FOnAdjust;
  TTesselDocumentLayerChangedEvent FOnActiveLayerChanged;
  void* FOwner;
  mutable std::mutex FPixelGate;
};

}  // namespace velvorin
