/*
 * Crops a document to a rectangle. Crop checks the bounds and the memory, then RunCrop records an
 * undo step and a replay item, resizes the data to the part of the rectangle inside the image,
 * filling with a colour, and marks the document modified. The view and the frames are then
 * refreshed on the main thread. Crop stores the data, bounds and fill colour in fields that
 * RunCrop's steps read, so those steps only run after it. The events executor replays a recorded
 * TCropToolEventsItem by running a fresh crop on the active document.
 */
#include "tools/crop/Crop.h"

#include <algorithm>

#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "document/operations/Resizer.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Thread.h"
#include "tessel/Transfer.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"

namespace velvorin {

namespace {

// Restored on undo only, as the crop command records them.
template <class TData>
TData& BackOnly(TData& Data) {
  // Limits restoring to the back (undo) direction, and returns the same object so a Push can
  // follow the call.
  Data.SetPopDirections(TRestoreDirections{TRestoreDirection::Back});
  return Data;
}

}  // namespace

TCropToolCrop::TCropToolCrop(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                             std::shared_ptr<IFrames> Frames, std::shared_ptr<IProgress> Progress,
                             std::shared_ptr<ILocalization> Localization)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FFrames(std::move(Frames)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)) {}

bool TCropToolCrop::IsValid(int32_t DocumentID, const TRect& Bounds) {
  return IsValidBounds(GetDocumentData(*FDocuments, DocumentID), Bounds);
}

bool TCropToolCrop::IsValidBounds(const TDocumentData* Data, const TRect& Bounds) {
  if (!Data) return false;
  const int32_t w = Data->Width(), h = Data->Height();
  // Rejects rectangles lying wholly outside the image. A 100 by 80 image with Bounds {-10, -10, 1,
  // 50} passes this test, but its intersection {0, 0, 1, 50} is only 1 wide and fails below.
  if (Bounds.Right <= 0 || Bounds.Bottom <= 0 || Bounds.Top >= h || Bounds.Left >= w) return false;
  const TRect inside = IntersectRect(Bounds, TRect{0, 0, w, h});
  return inside.Width() >= 2 && inside.Height() >= 2;
}

int64_t TCropToolCrop::RequiredMemory(TDocumentData& Data) {
  // Computed in 64 bits so that large images cannot overflow the pixel count.
  const int64_t pixels = int64_t(Data.Width()) * Data.Height();
  int64_t bytes = 0;
  // Counts the background's pixels in RGB8, plus its impasto data when that is not empty; layers
  // other than the background are not counted.
  if (Data.Layer()->HasBackground()) {
    bytes = pixels * ColorFormatBpp(Data.ToColorFormat(TTesselColorFormat::RGB8));
    TPixelLayer* background = Data.Layer()->GetLayer(0);
    if (background && background->Impasto() && !background->Impasto()->Empty())
      bytes += pixels * ColorFormatBpp(Data.ToColorFormat(TTesselColorFormat::Impasto8));
  }
  TSelectionAccess& selection = *Data.Selection();
  // A present selection adds the bytes of its mask at that mask's own size and bit depth.
  if (selection.IsPresent())
    bytes += int64_t(selection.Mask()->Width()) * selection.Mask()->Height() * selection.Mask()->Bpp();
  return bytes;
}

TToolResult TCropToolCrop::Crop(int32_t DocumentID, const TRect& Bounds, const TColorRGB8& FillColor) {
  std::shared_ptr<IDocument> document;
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  FBounds = Bounds;
  FFillColor = FillColor;
  // Invalid bounds are reported before the memory check, which only runs for a crop that could
  // happen.
  if (!FDocumentData || !IsValidBounds(FDocumentData, FBounds)) return TToolResult::Invalid;
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, RequiredMemory(*FDocumentData))) return TToolResult::NotEnoughMemory;
  // Returns Ok even when the resize reports no change; the frames are refreshed only after a real
  // resize.
  if (RunCrop()) UpdateFrames(document);
  return TToolResult::Ok;
}

bool TCropToolCrop::RunCrop() {
  // The progress window stays up through the history, the event item and the resize, and is hidden
  // when RunCrop returns or raises.
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 100);
  // History and the event item are pushed before ResizeToFrame, so they read the document as it is
  // before the crop.
  AddHistory();
  AddEvents();
  const bool resized = ResizeToFrame();
  // Only a resize that happened marks the document modified.
  if (resized) FDocumentData->SetModified(true);
  return resized;
}

void TCropToolCrop::AddHistory() {
  THistory* history = FDocumentData->History();
  if (!history) return;
  THistoryAdd step = history->BeginAdd(FLocalization ? FLocalization->TranslateText("Crop tool") : "Crop tool", THistoryEntryKind::CropTool);
  // Without a history step the crop still goes ahead; it just cannot be undone.
  if (!step) return;
  THistoryItem& item = *step.Item();
  TDocumentData* data = FDocumentData;
  BackOnly(DocumentSnapshot(item)).Push(data);
  SelectionDeletion(item).Push(data);
  BackOnly(SelectionData(item)).Push(data);
  ActiveLayer(item).Push(data);
  LayerArrangement(item).Push(data);
  // Only the background's pixels change; the other layers keep theirs and move.
  for (int32_t i = 0; i < data->Layer()->Count(); ++i) {
    TPixelLayer* layer = data->Layer()->GetLayer(i);
    // Group layers are skipped and get neither properties nor pixel data recorded.
    if (layer->Style() == TLayerStyle::Group) continue;
    LayerProperties(item).Push(layer);
    if (layer->IsBackground()) PixelLayerData(item).Push(layer);
  }
  ActiveSelection(item).Push(data);
  // The properties of every stored selection are recorded, not only those of the active one.
  for (int32_t i = 0; i < data->Selections()->Count(); ++i) SelectionsProperties(item).Push(data->Selections()->Get(i));
  GuideData(item).Push(data);
}

void TCropToolCrop::AddEvents() {
  if (FDocumentData->Events()) FDocumentData->Events()->Add(std::make_unique<TCropToolEventsItem>(FBounds, FFillColor));
}

bool TCropToolCrop::ResizeToFrame() {
  // For a 100 by 80 image and Bounds {-10, 20, 50, 200}, inside is {0, 20, 50, 80}. That gives a
  // new size of 50 by 60 and an offset of (0, -20), which moves the content up 20.
  const TRect inside = IntersectRect(FBounds, TRect{0, 0, FDocumentData->Width(), FDocumentData->Height()});
  TDocumentDataResizer resizer(FDocumentData);
  // The resizer's percentage goes straight to the progress window opened in RunCrop.
  if (FProgress) resizer.SetOnProgress([progress = FProgress.get()](uint8_t Percent) { progress->Update(Percent); });
  return resizer.Resize(inside.Width(), inside.Height(), TPoint{-inside.Left, -inside.Top}, FFillColor);
}

void TCropToolCrop::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  // Synchronize runs this block on the main thread and waits for it, so the captured references
  // stay valid throughout.
  Synchronize([&] {
    if (Document) Document->Update(TRect{-1, -1, -1, -1}, TDocumentUpdateOption::Resize);
    if (!FFrames) return;
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
    FFrames->UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  });
}

TCropToolEventsItem::TCropToolEventsItem(const TRect& Bounds, const TColorRGB8& FillColor) {
  FBounds = TEventsRectHelper::Create(Bounds);
  FFillColor = TEventsColorRGB8Helper::Create(FillColor);
}

// Resets both properties to an empty rectangle and a black fill.
void TCropToolEventsItem::Reset() {
  FBounds = TEventsRectHelper::Create(TRect{0, 0, 0, 0});
  FFillColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
}

const TEventsPropertyTable& TCropToolEventsItem::PublishedProperties() {
  using T = TCropToolEventsItem;
  using K = TEventsPropertyKind;
  // Built once, on first use, by extending the base item's table with the two recorded fields
  // "Bounds" and "FillColor".
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::DynArray>("Bounds", &T::FBounds), Published<K::DynArray>("FillColor", &T::FFillColor)});
  return table;
}

TCropToolEventsExecutor::TCropToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                                 std::shared_ptr<IProgress> Progress,
                                                 std::shared_ptr<ILocalization> Localization,
                                                 std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TCropToolEventsExecutor::Execute(TEventsItem* Item) {
  // Null for an unknown item class, or when no active document with data exists.
  std::shared_ptr<IDocument> window = ToolReplayTarget<TCropToolEventsExecutor>(FDocuments.get(), Item);
  if (!window) return false;
  auto& item = static_cast<TCropToolEventsItem&>(*Item);
  TCropToolCrop crop(FDocuments, FCheck, FFrames, FProgress, FLocalization);
  // The crop's result is not checked; Execute reports true whenever a target window was found.
  crop.Crop(window->ID(), TEventsRectHelper::ToRect(item.FBounds), TEventsColorRGB8Helper::ToColor(item.FFillColor));
  return true;
}

}  // namespace velvorin
