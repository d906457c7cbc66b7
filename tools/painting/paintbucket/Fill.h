#pragma once
// One paint-bucket fill from start to end: the checks (layer, start point, memory,
// gradient), the undo step and the events item, the layer grown to the fill area,
// the mask and the paint, and the refresh of the window and palettes. Runs on a pool
// thread of the command factory or on the events player's thread; one fill at a time
// per object.
#include <cstdint>
#include <memory>
#include <optional>

#include "document/DocumentData.h"
#include "presets/interfaces/GradientLibrary.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "tools/painting/paintbucket/Iterator.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TPaintBucketToolFill {
 public:
  TPaintBucketToolFill(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                       std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                       std::shared_ptr<IFrames> Frames, std::shared_ptr<IGradientLibrary> GradientLibrary);

  // A pixel layer at LayerIndex and Pos inside the selection's rectangle (the document
  // without a selection).
  bool IsValid(int32_t DocumentID, int32_t LayerIndex, const TPoint& Pos);
  // Ok (also when nothing was painted), Invalid (nothing recorded: see IsValid, or a
  // gradient fill whose gradient the library does not hold) or NotEnoughMemory.
  TToolResult Fill(int32_t DocumentID, int32_t LayerIndex, const TPoint& Pos, uint8_t Opacity, uint8_t Tolerance,
                   bool Contiguous, TPaintBucketToolSource Source, const TColorRGB8& StartColor,
                   const TColorRGB8& StopColor, const TGUID& Gradient);

  static bool IsValidPosition(TDocumentData* Data, int32_t LayerIndex, const TPoint& Pos);
  // Bytes the fill can need: RGBA and grey pixels over the area it may fill (the
  // selection's rectangle within the document, else the document), and the selection
  // mask.
  static int64_t RequiredMemory(TDocumentData& Data);

 private:
  TToolResult Check();
  bool Process();
  void AddHistoryItem();
  void AddEventsItem();
  void ExtendLayer();
  bool FillLayer();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);

  TDocumentData* FDocumentData = nullptr;
  int32_t FLayerIndex = -1;
  TPoint FPos{0, 0};
  uint8_t FOpacity = 100;
  uint8_t FTolerance = 0;
  bool FContiguous = true;
  TPaintBucketToolSource FSource = TPaintBucketToolSource::StartColor;
  TColorRGB8 FStartColor{0, 0, 0};
  TColorRGB8 FStopColor{0, 0, 0};
  TGUID FGradient{};
  // The gradient of a gradient fill, found at the check.
  std::optional<TGradientData> FGradientData;

  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IGradientLibrary> FGradientLibrary;
};

}  // namespace velvorin
