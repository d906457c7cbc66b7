/*
 * Applies a selection transform to a document. Transform stores the document, values, bounds and
 * quality, and Check rejects invalid values, an empty mask, an unsupported size or too little
 * memory. Run then records an undo step and an events item before it resamples the mask and moves
 * the selection to its transformed place. UpdateFrames sends the selection rebuild, the repaint
 * and the frame refreshes through Synchronize. The events item and the executor replay a recorded
 * transform by running a fresh apply object on the replay target document.
 */
#include "tools/transform/SelectionApply.h"

#include "document/history/History.h"
#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "platform/Thread.h"
#include "tessel/Selection.h"
#include "tools/BaseHelper.h"
#include "tools/ToolOperation.h"
#include "tools/ToolReplay.h"
#include "tools/transform/LayerApply.h"

namespace velvorin {

// BuildItemResampling produces the transformation t and the bounds b of the transformed mask,
// relative to its own origin. For example, with Position (10,20) and b's top-left at (-5,3), the
// new place starts at (5,23).
bool TransformSelectionMask(TTesselBitmap* Mask, TFloatRect& Location, const TTransformValues& Values,
                            TBitmapTransformQuality Quality, const TProcessProgressEvent& Progress) {
  if (!Mask || Mask->Empty()) return false;
  TTesselAffineTransformation t;
  TRect b;
  BuildItemResampling(t, Values, Mask->Width(), Mask->Height(), b);
  struct TWriteBack {
    TTesselBitmap* Mask;
    TFloatRect& Location;
    float Left, Top;
    // The destructor runs when the function returns or throws. It uses the size the mask has after
    // TransformBitmap, so a 40x30 result placed at (5,23) gives the rect (5,23,45,53).
    ~TWriteBack() { Location = TFloatRect{Left, Top, Left + float(Mask->Width()), Top + float(Mask->Height())}; }
  } writeBack{Mask, Location, float(double(Values.Position.X) + b.Left), float(double(Values.Position.Y) + b.Top)};
  return TransformBitmap(*Mask, t, Quality, Progress);
}

// --- apply ---

TSelectionTransformToolApply::TSelectionTransformToolApply(std::shared_ptr<IDocuments> Documents,
                                                           std::shared_ptr<ICheck> Check,
                                                           std::shared_ptr<ILocalization> Localization,
                                                           std::shared_ptr<IProgress> Progress,
                                                           std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FLocalization(std::move(Localization)),
      FProgress(std::move(Progress)),
      FFrames(std::move(Frames)) {}

bool TSelectionTransformToolApply::IsValid(const TSelectionTransformToolSelection& Selection) {
  return TLayerTransformToolApply::IsValid(Selection.Values, Selection.TransformedBounds);
}

TToolResult TSelectionTransformToolApply::Transform(int32_t DocumentID, const TSelectionTransformToolSelection& Selection,
                                                    TBitmapTransformQuality Quality) {
  return Transform(DocumentID, Selection.Values, Selection.TransformedBounds, Quality);
}

// The fields are stored before Check, because Check and Run read them. The call returns Ok
// whenever the checks pass, even if Run changed nothing, and the frames are refreshed only when
// Run reports a change.
TToolResult TSelectionTransformToolApply::Transform(int32_t DocumentID, const TTransformValues& Values,
                                                    const TRect& Bounds, TBitmapTransformQuality Quality) {
  std::shared_ptr<IDocument> document;
  FDocumentData = GetDocumentAndData(*FDocuments, DocumentID, document);
  FDocumentID = DocumentID;
  FValues = Values;
  FBounds = Bounds;
  FQuality = Quality;
  const TToolResult result = Check();
  if (result != TToolResult::Ok) return result;
  if (Run()) UpdateFrames(document);
  return result;
}

// Checks run from cheapest to costliest. The memory estimate is width times height times the
// mask's Bpp, computed in int64: 50000 x 50000 alone is 2.5e9, which is already past the int32
// maximum of 2147483647.
TToolResult TSelectionTransformToolApply::Check() const {
  if (!FDocumentData || !TLayerTransformToolApply::IsValid(FValues, FBounds)) return TToolResult::Invalid;
  TTesselBitmap* mask = FDocumentData->Selection()->Mask();
  if (!mask || mask->Empty()) return TToolResult::Invalid;
  if (!FCheck->IsSizeOk(FBounds.Width(), FBounds.Height())) return TToolResult::SizeUnsupported;
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(FBounds.Width()) * FBounds.Height() * mask->Bpp()))
    return TToolResult::NotEnoughMemory;
  return TToolResult::Ok;
}

// The history step and the events item are added before the resampling, unconditionally. They
// therefore exist even when TransformSelectionMask returns false.
bool TSelectionTransformToolApply::Run() {
  TToolProgressScope progress(FProgress.get(), FLocalization.get(), 100);
  AddHistory();
  if (FDocumentData->Events())
    FDocumentData->Events()->Add(std::make_unique<TSelectionTransformToolEventsItem>(FValues, FBounds, FQuality));
  TSelectionAccess& selection = *FDocumentData->Selection();
  TFloatRect location = selection.Location();
  bool done = false;
  {
    // The place is written back also when the resampling raises.
    struct TSetLocation {
      TSelectionAccess& Selection;
      TFloatRect& Location;
      ~TSetLocation() { Selection.SetLocation(Location); }
    } setLocation{selection, location};
    IProgress* bar = FProgress.get();
    // The lambda captures the raw progress pointer and checks it for null each time, so a missing
    // progress bar only drops the percent updates.
    done = TransformSelectionMask(selection.Mask(), location, FValues, FQuality, [bar](uint8_t Percent) {
      if (bar) bar->Update(Percent);
    });
  }
  // MaskChanged and the modified flag are set only when the mask was actually resampled.
  if (done) {
    FDocumentData->Data()->Selection()->MaskChanged();
    FDocumentData->SetModified(true);
  }
  return done;
}

// This runs before the mask changes, so whatever the two pushes take from the document is its
// state before the transform. An empty step from BeginAdd leaves nothing recorded, and a missing
// localization falls back to the untranslated caption.
void TSelectionTransformToolApply::AddHistory() {
  THistory* history = FDocumentData->History();
  if (!history) return;
  const std::string caption = FLocalization ? FLocalization->TranslateText("Transform selection") : "Transform selection";
  THistoryAdd step = history->BeginAdd(caption, THistoryEntryKind::TransformTool);
  if (!step) return;
  THistoryItem& item = *step.Item();
  ActiveLayer(item).Push(FDocumentData);
  SelectionData(item).Push(FDocumentData);
}

void TSelectionTransformToolApply::UpdateFrames(const std::shared_ptr<IDocument>& Document) {
  // The mask size is read on the calling thread, before Synchronize. An empty or missing mask
  // reports 0x0 and sends only the Selection info option, without Show.
  TTesselBitmap* mask = FDocumentData->Selection()->Mask();
  const bool empty = !mask || mask->Empty();
  const int32_t w = empty ? 0 : mask->Width(), h = empty ? 0 : mask->Height();
  Synchronize([&] {
    if (Document) {
      Document->Select(TDocumentSelectOption::Rebuild);
      Document->Update(TRect{-1, -1, -1, -1}, TDocumentUpdateOption::Repaint);
    }
    if (!FFrames) return;
    if (empty)
      FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
    else
      FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}, w, h);
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
    FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
  });
}

// --- events item ---

TSelectionTransformToolEventsItem::TSelectionTransformToolEventsItem(const TTransformValues& Values,
                                                                     const TRect& Bounds,
                                                                     TBitmapTransformQuality Quality) {
  FSkew = TEventsPointFHelper::Create(Values.Skew);
  FScaling = TEventsPointFHelper::Create(Values.Scaling);
  FPivot = TEventsPointFHelper::Create(Values.PivotPoint);
  FPosition = TEventsPointFHelper::Create(Values.Position);
  FAngle = Values.Angle;
  FBounds = TEventsRectHelper::Create(Bounds);
  FQuality = Quality;
}

// The default constructor calls this, so a fresh item holds zero points, an empty rect, angle 0
// and Nearest quality until its properties are filled in.
void TSelectionTransformToolEventsItem::Reset() {
  FSkew = FScaling = FPivot = FPosition = TEventsPointFHelper::Create(TFloatPoint{0, 0});
  FAngle = 0;
  FBounds = TEventsRectHelper::Create(TRect{0, 0, 0, 0});
  FQuality = TBitmapTransformQuality::Nearest;
}

// The braces list position, pivot, scaling, skew and angle in that order.
TTransformValues TSelectionTransformToolEventsItem::Values() const {
  return TTransformValues{TEventsPointFHelper::ToPointF(FPosition), TEventsPointFHelper::ToPointF(FPivot),
                          TEventsPointFHelper::ToPointF(FScaling), TEventsPointFHelper::ToPointF(FSkew), FAngle};
}

// The table is built once, on the first call, and joins the base item's properties with these
// seven. The string names are what identify each field in the published data.
const TEventsPropertyTable& TSelectionTransformToolEventsItem::PublishedProperties() {
  using T = TSelectionTransformToolEventsItem;
  using K = TEventsPropertyKind;
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::DynArray>("Skew", &T::FSkew), Published<K::DynArray>("Scaling", &T::FScaling),
       Published<K::DynArray>("Pivot", &T::FPivot), Published<K::DynArray>("Position", &T::FPosition),
       Published<K::Float>("Angle", &T::FAngle), Published<K::DynArray>("Bounds", &T::FBounds),
       Published<K::Enumeration>("Quality", &T::FQuality)});
  return table;
}

// --- executor ---

TSelectionTransformToolEventsExecutor::TSelectionTransformToolEventsExecutor(
    std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check, std::shared_ptr<IProgress> Progress,
    std::shared_ptr<ILocalization> Localization, std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FProgress(std::move(Progress)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

// A fresh apply object is built for each item. The Transform result is not passed on, so a replay
// that fails its checks still returns true.
bool TSelectionTransformToolEventsExecutor::Execute(TEventsItem* Item) {
  std::shared_ptr<IDocument> window = ToolReplayTarget<TSelectionTransformToolEventsExecutor>(FDocuments.get(), Item);
  auto* item = dynamic_cast<TSelectionTransformToolEventsItem*>(Item);
  if (!window || !item) return false;
  TSelectionTransformToolApply apply(FDocuments, FCheck, FLocalization, FProgress, FFrames);
  apply.Transform(window->ID(), item->Values(), TEventsRectHelper::ToRect(item->FBounds), item->FQuality);
  return true;
}

}  // namespace velvorin
