#pragma once
// One crop of a document to a frame: the check that the frame reaches at least 2 x 2
// pixels into the canvas, the memory check, one undo step and one events item, the
// canvas cut to the part of the frame inside it (a crop never enlarges the canvas),
// and the refresh of the window and the palettes. Runs on a pool thread of the
// command factory (the crop tool) or on the events player's thread (replay); the
// refresh is handed to the main thread.
#include <cstdint>
#include <memory>

#include "document/DocumentData.h"
#include "files/events/Interfaces.h"
#include "files/events/Item.h"
#include "files/events/Properties.h"
#include "files/events/Types.h"
#include "platform/Container.h"
#include "services/interfaces/Check.h"
#include "services/interfaces/Localization.h"
#include "tools/interfaces/Tools.h"
#include "workspace/interfaces/Progress.h"
#include "workspace/interfaces/Documents.h"
#include "workspace/interfaces/Frames.h"

namespace velvorin {

class TCropToolCrop {
 public:
  TCropToolCrop(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check, std::shared_ptr<IFrames> Frames,
                std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization);

  bool IsValid(int32_t DocumentID, const TRect& Bounds);
  // Ok (also when the clipped frame is the whole canvas and nothing changed),
  // Invalid or NotEnoughMemory; nothing is recorded unless Ok.
  TToolResult Crop(int32_t DocumentID, const TRect& Bounds, const TColorRGB8& FillColor);

  static bool IsValidBounds(const TDocumentData* Data, const TRect& Bounds);
  static int64_t RequiredMemory(TDocumentData& Data);

 private:
  bool RunCrop();
  void AddHistory();
  void AddEvents();
  bool ResizeToFrame();
  void UpdateFrames(const std::shared_ptr<IDocument>& Document);

  TDocumentData* FDocumentData = nullptr;
  TRect FBounds{};
  TColorRGB8 FFillColor{0, 0, 0};
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IFrames> FFrames;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
};

// The recorded form of a crop: the frame as given and the colour for uncovered canvas.
class TCropToolEventsItem : public TEventsItemOf<TCropToolEventsItem> {
 public:
  TEventsRect FBounds;
  TEventsColorRGB8 FFillColor;

  TCropToolEventsItem() = default;
  TCropToolEventsItem(const TRect& Bounds, const TColorRGB8& FillColor);
  void Reset() override;
  static const TEventsPropertyTable& PublishedProperties();
};

// Replays a recorded crop on the active document with the recorded fill colour.
class TCropToolEventsExecutor : public IEventsExecutor {
 public:
  using TInject = velvorin::TInject<IDocuments, ICheck, IProgress, ILocalization, IFrames>;
  TCropToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                          std::shared_ptr<IProgress> Progress, std::shared_ptr<ILocalization> Localization,
                          std::shared_ptr<IFrames> Frames);
  TEventsExecutorOptions GetOptions() override { return {TEventsExecutorOption::ReleaseItemAfterExecute}; }
  bool CanExecute(TEventsItem* Item) override { return dynamic_cast<TCropToolEventsItem*>(Item) != nullptr; }
  // False for an unregistered item class or without an active document; else True,
  // whatever the crop answered.
  bool Execute(TEventsItem* Item) override;

 private:
  std::shared_ptr<IDocuments> FDocuments;
  std::shared_ptr<ICheck> FCheck;
  std::shared_ptr<IProgress> FProgress;
  std::shared_ptr<ILocalization> FLocalization;
  std::shared_ptr<IFrames> FFrames;
};

}  // namespace velvorin
