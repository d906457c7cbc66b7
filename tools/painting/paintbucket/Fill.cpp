/*
 * Carries out one paint-bucket fill on a document layer. Fill copies its arguments into members
 * that the later steps read. Check then refuses a missing document, a layer that is not a pixel
 * layer, a point outside the selection rectangle or the document, a gradient fill whose gradient
 * the library lacks, and a fill the memory check rejects. Process records the undo step and the
 * events item, then extends the layer and paints through a mask. The view and frames are updated
 * only when something was painted.
 */
#include "tools/painting/paintbucket/Fill.h"

#include <algorithm>
#include <cmath>

#include "document/Extender.h"
#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Thread.h"
#include "tessel/SelectionMask.h"
#include "tessel/Transfer.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/painting/paintbucket/EventsItem.h"
#include "tools/painting/paintbucket/Mask.h"

namespace velvorin {

namespace {

// Bytes per pixel for the document's depth: a 16-bit RGB document doubles the 8-bit count, so 4
// becomes 8.
int64_t DepthBytes(const TDocumentData& Data, int32_t Bytes8) {
  return Data.Mode() == TTesselColorMode::RGB16 ? 2 * Bytes8 : Bytes8;
}

}  // namespace

TPaintBucketToolFill::TPaintBucketToolFill(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                           std::shared_ptr<IProgress> Progress,
                                           std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IFrames> Frames,
                                           std::shared_ptr<IGradientLibrary> GradientLibrary)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)),
      FGradientLibrary(std::move(GradientLibrary)) {}

bool TPaintBucketToolFill::IsValid(int32_t DocumentID, int32_t LayerIndex, const TPoint& Pos) {
  return IsValidPosition(GetDocumentData(*FDocuments, DocumentID), LayerIndex, Pos);
}

// The point must lie inside the rounded selection rectangle if there is a selection, or else
// inside the document, with right and bottom excluded. On a 100 by 60 document, (99,59) passes and
// (100,0) fails.
bool TPaintBucketToolFill::IsValidPosition(TDocumentData* Data, int32_t LayerIndex, const TPoint& Pos) {
  if (!Data) return false;
  TPixelLayer* layer = Data->Layer()->GetLayer(LayerIndex);
  if (!layer || layer->Style() != TLayerStyle::Pixel) return false;
  TSelectionAccess& selection = *Data->Selection();
  const TRect area = selection.IsPresent() ? RoundRect(selection.Location()) : TRect{0, 0, Data->Width(), Data->Height()};
  return Pos.X >= area.Left && Pos.X < area.Right && Pos.Y >= area.Top && Pos.Y < area.Bottom;
}

int64_t TPaintBucketToolFill::RequiredMemory(TDocumentData& Data) {
  // A fill reaches no further than the selection's rectangle within the document: its
  // mask, and the layer pixels it paints and the undo step keeps, lie there.
  TSelectionAccess& selection = *Data.Selection();
  const TRect document{0, 0, Data.Width(), Data.Height()};
  const TRect area = selection.IsPresent() ? IntersectRect(RoundRect(selection.Location()), document) : document;
  // For a 100 by 60 RGB8 document with no selection: 6000 pixels at 4 bytes plus 6000 pixels at 1
  // byte make 30000 bytes, and in RGB16 both terms double to 60000. A selection that reaches past
  // the document counts only its part inside.
  const int64_t pixels = area.IsEmpty() ? 0 : int64_t(area.Width()) * area.Height();
  int64_t bytes = pixels * DepthBytes(Data, 4) + pixels * DepthBytes(Data, 1);
  if (selection.IsPresent())
    bytes += int64_t(selection.Mask()->Width()) * selection.Mask()->Height() * selection.Mask()->Bpp();
  return bytes;
}

TToolResult TPaintBucketToolFill::Fill(int32_t DocumentID, int32_t LayerIndex, const TPoint& Pos, uint8_t Opacity,
                                       uint8_t Tolerance, bool Contiguous, TPaintBucketToolSource Source,
                                       const TColorRGB8& StartColor, const TColorRGB8& StopColor,
                                       const TGUID& Gradient) {
  std::shared_ptr<IDocument> document;
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  FLayerIndex = LayerIndex;
  FPos = Pos;
  FOpacity = Opacity;
  FTolerance = Tolerance;
  FContiguous = Contiguous;
  FSource = Source;
  FStartColor = StartColor;
  FStopColor = StopColor;
  FGradient = Gradient;
  FGradientData.reset();
  const TToolResult result = Check();
  // The result is Ok even when the mask paints nothing; in that case only the frame update is
  // skipped.
  if (result == TToolResult::Ok && Process()) UpdateFrames(document);
  // The cloned gradient lives only for this call: it is cleared before Check and again here.
  FGradientData.reset();
  return result;
}

TToolResult TPaintBucketToolFill::Check() {
  if (!FDocumentData || !IsValidPosition(FDocumentData, FLayerIndex, FPos)) return TToolResult::Invalid;
  // Only a gradient fill needs the gradient; one the library no longer holds (a
  // recording played after it was removed) refuses the fill before anything is
  // recorded.
  if (FSource == TPaintBucketToolSource::Gradient) {
    auto item = FGradientLibrary ? FGradientLibrary->GetItem(FGradient) : nullptr;
    std::shared_ptr<TGradientData> data = item ? item->GetData() : nullptr;
    if (!data) return TToolResult::Invalid;
    FGradientData = TGradientData::Clone(*data);
  }
  // Memory is checked last, after the gradient is cloned, against the estimate limited to the
  // selection.
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, RequiredMemory(*FDocumentData))) return TToolResult::NotEnoughMemory;
  return TToolResult::Ok;
}

bool TPaintBucketToolFill::Process() {
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 0);
  // The undo step and the events item are added before the layer is extended or painted, so the
  // step holds the layer as it was.
  AddHistoryItem();
  AddEventsItem();
  ExtendLayer();
  const bool filled = FillLayer();
  if (filled) FDocumentData->SetModified(true);
  return filled;
}

void TPaintBucketToolFill::AddHistoryItem() {
  THistory* history = FDocumentData->History();
  if (!history) return;
  const std::string caption = FLocalization ? FLocalization->TranslateText("Paint Bucket tool") : "Paint Bucket tool";
  THistoryAdd step = history->BeginAdd(caption, THistoryEntryKind::PaintBucketTool);
  // Without a history, or when BeginAdd yields no step, no undo data is kept and the fill still
  // goes ahead.
  if (!step) return;
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FLayerIndex);
  ActiveLayer(*step.Item()).Push(FDocumentData);
  LayerProperties(*step.Item()).Push(layer);
  PixelLayerData(*step.Item()).Push(layer);
}

void TPaintBucketToolFill::AddEventsItem() {
  if (!FDocumentData->Events()) return;
  FDocumentData->Events()->Add(std::make_unique<TPaintBucketToolEventsItem>(
      FLayerIndex, FPos, FOpacity, FTolerance, FContiguous, FSource, FStartColor, FStopColor, FGradient));
}

void TPaintBucketToolFill::ExtendLayer() {
  // The layer grows to the selection's rounded rectangle, or to the whole document, before the
  // fill mask is built from it.
  TLayerExtender extender(FDocumentData, FLayerIndex);
  TSelectionAccess& selection = *FDocumentData->Selection();
  if (selection.IsPresent())
    extender.Extend(RoundRect(selection.Location()));
  else
    extender.ExtendToDocument();
}

bool TPaintBucketToolFill::FillLayer() {
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FLayerIndex);
  std::unique_ptr<TTesselBitmap> mask = CreateFillMask(*FDocumentData, *layer, FPos, FContiguous, FTolerance);
  // A mask the selection cut to nothing paints nothing: the document stays unmodified.
  if (!mask || mask->Empty() || MaskMaximum(*mask) == 0) return false;
  // Colour sources get the default gradient data, since no clone was made for them.
  const TGradientData gradient = FGradientData ? *FGradientData : TGradientData::Default();
  return TPaintBucketToolIterator::Fill(FDocumentData, FLayerIndex, mask.get(), ToolOpacityByte(FOpacity), FSource,
                                        FStartColor, FStopColor, gradient);
}

void TPaintBucketToolFill::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  TPixelLayer* layer = FDocumentData->Layer()->GetLayer(FLayerIndex);
  if (!layer) return;
  // Bounds and ID are read before Synchronize; the lambda captures them and the document by
  // reference.
  const TRect bounds = layer->Bounds();
  const int32_t id = layer->ID();
  Synchronize([&] {
    // An empty layer bounds skips the view rebuild, but the frames are still updated.
    if (Document && !bounds.IsEmpty()) Document->Update(bounds, TDocumentUpdateOption::Rebuild);
    if (FFrames) {
      FFrames->UpdateLayers(id, {TFrameUpdateOption::SelectedPreview});
      FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
    }
  });
}

}  // namespace velvorin
