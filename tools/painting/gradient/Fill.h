#pragma once
// The gradient tool's worker: draws the gradient along a line into a layer, as a
// preview while the line is edited and for good when it is applied or played back.
// The layer's state from before the first preview is kept, so that every preview and
// a cancel start from it again, and an apply hands it to the undo history: the undo
// step restores the layer as it was before editing. Runs on a pool thread of the
// command factory or on the events player's thread; one fill at a time per object.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "document/DocumentData.h"
#include "document/history/Item.h"
#include "document/operations/Gradient.h"
#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

// The layer's state kept before the first preview, with where it belongs.
struct THistoryData {
  std::unique_ptr<THistoryItem> Item;
  int32_t DocumentID = InvalidDocumentID;
  int32_t LayerIndex = -1;

  bool HasItem() const { return Item != nullptr; }
  // A new empty item when none is held; a held item stays as it is.
  void Allocate(int32_t ADocumentID, int32_t ALayerIndex);
  void Release();
};

class TGradientToolIterator {
 public:
  // Area: the line, start (Left, Top) to end (Right, Bottom) in document pixels.
  // Opacity 0 .. 255. False without data or layer. Raises ENotSupportedException
  // "Fill format %s is not supported" for a layer format other than RGB8, RGBA8,
  // RGB16 and RGBA16.
  static bool Process(TDocumentData* Data, int32_t LayerIndex, const TRect& Area, uint8_t Opacity, bool Reverse,
                      const TColorRGB8& StartColor, const TColorRGB8& StopColor, const TGradientData& GradientData,
                      const std::function<void(uint8_t Percent)>& Progress);
  // The slope of the line in whole degrees (0 .. 90); its direction is in the signs of
  // the width and height.
  static int32_t LineAngle(int32_t Width, int32_t Height);
};

class TGradientToolFill {
 public:
  TGradientToolFill(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                    std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                    std::shared_ptr<IFrames> Frames, std::shared_ptr<IGradientLibrary> GradientLibrary);
  // Lets go of a kept state without restoring it.
  ~TGradientToolFill();
  TGradientToolFill(const TGradientToolFill&) = delete;
  TGradientToolFill& operator=(const TGradientToolFill&) = delete;

  // A pixel layer at LayerIndex and a line of at least 4 pixels along one axis.
  static bool IsValid(const TDocumentData* Data, int32_t LayerIndex, const TRect& Area);
  // Ok, Invalid (also for a gradient the library does not hold; nothing recorded) or
  // NotEnoughMemory.
  TToolResult Fill(int32_t DocumentID, int32_t LayerIndex, const TRect& Area, uint8_t Opacity, bool Reverse,
                   const TGUID& Gradient, const TColorRGB8& StartColor, const TColorRGB8& StopColor, bool Preview);

  // Keeps the layer's current state unless a state is kept already.
  void CreateHistoryItem(int32_t DocumentID, int32_t LayerIndex);
  // Puts the kept state back (it stays kept); with Update the window is refreshed.
  void UndoHistoryItem(bool Update = true);
  // Puts a kept state back with a refresh and lets go of it.
  void ReleaseHistoryItem() { FreeHistoryItem(true, true); }
  bool HasHistoryItem() const { return FHistoryData.HasItem(); }

 private:
  TToolResult Check();
  bool Process();
  void AddHistoryItem();
  void AddEventsItem();
  void ExtendLayer();
  bool FillLayer();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);
  void FreeHistoryItem(bool Restore, bool Update);

  THistoryData FHistoryData;
  TDocumentData* FDocumentData = nullptr;
  int32_t FDocumentID = InvalidDocumentID;
  int32_t FLayerIndex = -1;
  TRect FArea{};
  uint8_t FOpacity = 100;
  bool FReverse = false;
  TGUID FGradient{};
  TColorRGB8 FStartColor{0, 0, 0};
  TColorRGB8 FStopColor{0, 0, 0};
  bool FPreview = false;
  std::optional<TGradientData> FGradientData;

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
};

// The recorded form of an applied gradient, replayed with its own colours.
class TGradientToolEventsItem : public TEventsItemOf<TGradientToolEventsItem> {
 public:
  int32_t FLayerIndex = -1;
  TEventsRect FArea;
  uint8_t FOpacity = 100;
  bool FReverse = false;
  TEventsGUID FGradient;
  TEventsColorRGB8 FStartColor;
  TEventsColorRGB8 FStopColor;

  TGradientToolEventsItem() = default;
  TGradientToolEventsItem(int32_t LayerIndex, const TRect& Area, uint8_t Opacity, bool Reverse, const TGUID& Gradient,
                          const TColorRGB8& StartColor, const TColorRGB8& StopColor);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

}  // namespace velvorin
