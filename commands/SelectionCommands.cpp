/*
 * Implements the selection commands over a shared frame. TSelectionCommandBase's CanExecute and
 * Execute fetch the document data, check the parameter type, and then call each command's Check or
 * Run. Run is wrapped in an optional progress scope, and the document is marked modified on
 * success. Each Run records undo data in a history step and keeps the new mask size, so that
 * Update can refresh the view, the info, history and selections frames, and the validator. Save,
 * load and duplicate may work on another open document named by ID. Each recordable parameter
 * publishes its fields in a static property table.
 */
#include "commands/SelectionCommands.h"

#include <QString>
#include <algorithm>
#include <optional>

#include "commands/CommandHelpers.h"
#include "document/operations/Contract.h"
#include "document/operations/Copiers.h"
#include "document/operations/Expand.h"
#include "document/operations/Feather.h"
#include "document/operations/Inverter.h"
#include "document/operations/Loader.h"
#include "document/operations/Saver.h"
#include "document/operations/Selector.h"
#include "platform/Format.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

// Bytes of the active mask (0 without one).
int64_t MaskBytes(TDocumentData& Data) {
  // Measures the mask bitmap through BitmapBytes. A document without an active selection
  // contributes zero.
  return Data.Selection()->IsPresent() ? BitmapBytes(Data.Selection()->Mask()) : 0;
}

// Bytes of a mask over the whole canvas at the document's depth.
int64_t CanvasMaskBytes(TDocumentData& Data) {
  // Width times height times the bytes a grey pixel takes at the document's depth. For example,
  // 2000 by 1000 at one byte per pixel gives 2,000,000.
  return int64_t(Data.Width()) * Data.Height() * DocumentBpp(Data, TTesselColorFormat::Gray8);
}

// The open document of ID, else the active one.
std::shared_ptr<IDocument> OtherDocument(IDocuments& Documents, int32_t ID) {
  // A negative ID, an unknown ID or a document without data all fall back to the active document,
  // which may itself be null.
  std::shared_ptr<IDocument> document = ID >= 0 ? Documents.Get(ID) : nullptr;
  return document && document->Data() ? document : Documents.GetActive();
}

// A stored selection's undo data after it was made: its properties and mask restored
// on redo, its creation, and the item that was active before.
void PushStoredCreation(THistoryItem& Item, TDocumentData& Data, int32_t PreviousActive, TSelectionItem* Created) {
  // The item active before the creation is recorded only if one exists at that index, so undo can
  // make it active again.
  if (TSelectionItem* before = Data.Selections()->Get(PreviousActive)) ActiveSelection(Item).Push(&Data, before);
  // Marked RestoreForward, the opposite of the RestoreBack used when deleting, so the properties
  // and mask are the data brought back on redo.
  Directed(SelectionsProperties(Item), RestoreForward);
  SelectionsProperties(Item).Push(Created);
  Directed(SelectionsData(Item), RestoreForward);
  SelectionsData(Item).Push(Created);
  SelectionsCreation(Item).Push(&Data, Created);
}

// A new active selection's undo data after it was made.
void PushSelectionCreation(THistoryItem& Item, TDocumentData& Data) {
  SelectionCreation(Item).Push(&Data);
  Directed(SelectionData(Item), RestoreForward);
  SelectionData(Item).Push(&Data);
}

// Opens a history step under Caption and pushes the current mask into it before the caller changes
// the mask. If BeginStep yields no step, nothing is recorded and the command still goes on.
void PushSelectionBefore(TDocumentData& Data, ILocalization& Localization, const char* Caption) {
  THistoryAdd step = BeginStep(Data, Localization, Caption);
  if (step) SelectionData(*step.Item()).Push(&Data);
}

// Case-insensitive comparison through QString, so "Mask" and "mask" count as the same name when a
// free copy name is picked.
bool SameName(const std::string& A, const std::string& B) {
  return QString::fromStdString(A).compare(QString::fromStdString(B), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- Parameters ---

const TEventsPropertyTable& TSelectLayerContentCommandParameter::PublishedProperties() {
  using T = TSelectLayerContentCommandParameter;
  // Built once, on the first call, from the base item's table plus the layer index, the only
  // recorded field of this command.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(), {Recorded<K::Integer, T>("LayerIndex", &TSelectLayerContentValues::FLayerIndex)});
  return table;
}

const TEventsPropertyTable& TFeatherSelectionCommandParameter::PublishedProperties() {
  using T = TFeatherSelectionCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("Radius", &TFeatherSelectionValues::FRadius)});
  return table;
}

const TEventsPropertyTable& TModifySelectionCommandParameter::PublishedProperties() {
  using T = TModifySelectionCommandParameter;
  using V = TModifySelectionValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Kind", &V::FKind),
                                           Recorded<K::Integer, T>("Value", &V::FValue)});
  return table;
}

const TEventsPropertyTable& TNewSelectionCommandParameter::PublishedProperties() {
  using T = TNewSelectionCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::UnicodeString, T>("Name", &TNewSelectionValues::FName)});
  return table;
}

const TEventsPropertyTable& TSaveSelectionCommandParameter::PublishedProperties() {
  using T = TSaveSelectionCommandParameter;
  using V = TSaveSelectionValues;
  // Records both the destination document and the target index, so a replay can overwrite the same
  // stored selection or, with -1, store a new one.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("DstDocument", &V::FDstDocument),
                                           Recorded<K::Integer, T>("SelectionsIndex", &V::FSelectionsIndex),
                                           Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Enumeration, T>("Mode", &V::FMode)});
  return table;
}

const TEventsPropertyTable& TLoadSelectionCommandParameter::PublishedProperties() {
  using T = TLoadSelectionCommandParameter;
  using V = TLoadSelectionValues;
  // Invert is recorded as an enumeration, like the mode.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("SrcDocument", &V::FSrcDocument),
                                           Recorded<K::Integer, T>("SelectionsIndex", &V::FSelectionsIndex),
                                           Recorded<K::Enumeration, T>("Mode", &V::FMode),
                                           Recorded<K::Enumeration, T>("Invert", &V::FInvert)});
  return table;
}

const TEventsPropertyTable& TDeleteSelectionCommandParameter::PublishedProperties() {
  using T = TDeleteSelectionCommandParameter;
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(), {Recorded<K::Integer, T>("SelectionIndex", &TDeleteSelectionValues::FSelectionIndex)});
  return table;
}

const TEventsPropertyTable& TSetSelectionPropertiesCommandParameter::PublishedProperties() {
  using T = TSetSelectionPropertiesCommandParameter;
  using V = TSetSelectionPropertiesValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("SelectionIndex", &V::FSelectionIndex),
                                           Recorded<K::UnicodeString, T>("Name", &V::FName)});
  return table;
}

const TEventsPropertyTable& TDuplicateSelectionCommandParameter::PublishedProperties() {
  using T = TDuplicateSelectionCommandParameter;
  using V = TDuplicateSelectionValues;
  // On replay a DstDocument of -1 again means a new document rather than an open one, as Run
  // decides.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("SelectionIndex", &V::FSelectionIndex),
                                           Recorded<K::UnicodeString, T>("NewName", &V::FNewName),
                                           Recorded<K::Enumeration, T>("Invert", &V::FInvert),
                                           Recorded<K::Integer, T>("DstDocument", &V::FDstDocument)});
  return table;
}

// --- The common frame ---

TCanExecuteResult TSelectionCommandBase::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  // A missing document, or a parameter of another type, is InvalidParameter before any
  // command-specific Check runs.
  TDocumentData* data = DataOf(Document);
  if (!data || !IsOwnParameter(Parameter)) return R::InvalidParameter;
  return Check(*data, *Parameter);
}

bool TSelectionCommandBase::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !IsOwnParameter(Parameter)) return false;
  std::optional<TProgressScope> progress;
  // A negative ProgressSteps means no progress scope. Zero or more opens one that spans Run.
  if (ProgressSteps() >= 0) progress.emplace(*FProgress, *FLocalization, "Processing command", ProgressSteps());
  const bool done = Run(*data, *Parameter);
  // Only a successful run marks the document modified, and only for commands whose SetsModified
  // returns true.
  if (done && SetsModified()) data->SetModified(true);
  return done;
}

void TSelectionCommandBase::KeepSelectionSize(TDocumentData& Data) {
  const TTesselBitmap* mask = Data.Selection()->Mask();
  // Without a mask the size is stored as 0 by 0, which ShowNewSelection can treat as no selection.
  FSelectionSize = mask ? TSize{mask->Width(), mask->Height()} : TSize{0, 0};
}

void TSelectionCommandBase::ShowNewSelection(IDocument& Document, bool Repaint, bool ZeroMeansNone) {
  // Rebuilds the selection display first, then optionally repaints. With ZeroMeansNone, a 0 by 0
  // size updates the selection info without the Show option instead of showing 0 by 0.
  Document.Select(TDocumentSelectOption::Rebuild);
  if (Repaint) Document.Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  if (ZeroMeansNone && FSelectionSize.Width == 0 && FSelectionSize.Height == 0)
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  else
    FFrames->UpdateInfo({TFrameInfoUpdateOption::Show, TFrameInfoUpdateOption::Selection}, FSelectionSize.Width,
                        FSelectionSize.Height);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
}

// --- SelectAll, Deselect, SelectInverse ---

TCanExecuteResult TSelectAllCommand::Check(TDocumentData& Data, TSelectAllCommandParameter&) {
  // Allowed only while no selection exists. Memory is checked for a mask over the whole canvas.
  if (Data.Selection()->IsPresent()) return R::NotSupported;
  return MemoryOk(CanvasMaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TSelectAllCommand::Run(TDocumentData& Data, TSelectAllCommandParameter&) {
  // Uses the same fill value as Grow. The history step is recorded only after the mask exists, as
  // a creation rather than a change.
  Data.Selection()->CreateMask(TColorGray16{32768});
  KeepSelectionSize(Data);
  // A 0 by 0 mask counts as failure and records no step.
  const bool done = FSelectionSize.Width > 0 && FSelectionSize.Height > 0;
  if (done) {
    THistoryAdd step = BeginStep(Data, *FLocalization, "Select canvas");
    if (step) PushSelectionCreation(*step.Item(), Data);
  }
  return done;
}

void TSelectAllCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document) ShowNewSelection(*Document, false, false);
}

TCanExecuteResult TDeselectAllCommand::Check(TDocumentData& Data, TDeselectCommandParameter&) {
  return Data.Selection()->IsPresent() ? R::Ok : R::NotSupported;
}

bool TDeselectAllCommand::Run(TDocumentData& Data, TDeselectCommandParameter&) {
  {
    // The inner block ends the step object's lifetime before ReleaseMask runs. The mask data is
    // pushed with RestoreBack so that undo brings it back.
    THistoryAdd step = BeginStep(Data, *FLocalization, "Deselect");
    if (step) {
      SelectionDeletion(*step.Item()).Push(&Data);
      Directed(SelectionData(*step.Item()), RestoreBack);
      SelectionData(*step.Item()).Push(&Data);
    }
  }
  Data.Selection()->ReleaseMask();
  // Success means no selection remains after the release.
  return !Data.Selection()->IsPresent();
}

void TDeselectAllCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Repaint);
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TSelectInverseCommand::Check(TDocumentData& Data, TSelectInverseCommandParameter&) {
  if (!Data.Selection()->IsPresent()) return R::NotSupported;
  // Needs an existing mask and memory for one more mask of the same size.
  return MemoryOk(MaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TSelectInverseCommand::Run(TDocumentData& Data, TSelectInverseCommandParameter&) {
  // The mask is pushed before Invert runs, so the history step holds it whether or not Invert
  // succeeds.
  PushSelectionBefore(Data, *FLocalization, "Select inverse");
  const bool done = TSelectionInverter(&Data).Invert();
  if (done) KeepSelectionSize(Data);
  return done;
}

void TSelectInverseCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  // A 0 by 0 result is shown as no selection, and the validator runs after the display is
  // refreshed.
  ShowNewSelection(*Document, true, true);
  FValidator->Validate(Document, true);
}

// --- SelectLayerContent, GrowSelection ---

TCanExecuteResult TSelectLayerContentCommand::Check(TDocumentData& Data, TSelectLayerContentCommandParameter& P) {
  const TPixelLayer* layer = Data.Layer()->GetLayer(P.FLayerIndex);
  if (!layer) return R::InvalidParameter;
  // Background and group layers are refused as NotSupported.
  if (layer->IsBackground() || layer->Style() == TLayerStyle::Group) return R::NotSupported;
  // Memory is width times height times 1, or times 2 for a 16-bit layer. For example, 1000 by 500
  // at 16 bits needs 1,000,000 bytes.
  const int64_t depth = Is16BitFormat(layer->Pixel()->ColorFormat()) ? 2 : 1;
  return MemoryOk(int64_t(layer->Pixel()->Width()) * layer->Pixel()->Height() * depth) ? R::Ok : R::OutOfMemory;
}

bool TSelectLayerContentCommand::Run(TDocumentData& Data, TSelectLayerContentCommandParameter& P) {
  // With an existing selection, the change is recorded as a mask edit before SelectAlpha. Without
  // one, a creation step is recorded afterwards, once the mask exists. LoadSelection follows the
  // same split.
  const bool hadSelection = Data.Selection()->IsPresent();
  if (hadSelection) PushSelectionBefore(Data, *FLocalization, "Select layer content");
  const bool done = TSelectionSelector(&Data).SelectAlpha(P.FLayerIndex);
  if (!done) return false;
  KeepSelectionSize(Data);
  if (!hadSelection) {
    THistoryAdd step = BeginStep(Data, *FLocalization, "Select layer content");
    if (step) PushSelectionCreation(*step.Item(), Data);
  }
  return true;
}

void TSelectLayerContentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  ShowNewSelection(*Document, true, true);
  FValidator->Validate(Document, true);
}

TCanExecuteResult TGrowSelectionCommand::Check(TDocumentData& Data, TGrowSelectionCommandParameter&) {
  if (!Data.Selection()->IsPresent()) return R::NotSupported;
  return MemoryOk(MaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TGrowSelectionCommand::Run(TDocumentData& Data, TGrowSelectionCommandParameter&) {
  // The old mask is pushed for undo, then released and replaced by a new mask created with the
  // same fill value as SelectAll.
  PushSelectionBefore(Data, *FLocalization, "Grow");
  Data.Selection()->ReleaseMask();
  Data.Selection()->CreateMask(TColorGray16{32768});
  if (!Data.Selection()->IsPresent()) return false;
  KeepSelectionSize(Data);
  return true;
}

void TGrowSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Passes false for ZeroMeansNone, so the info frame always receives the size with Show.
  if (Document) ShowNewSelection(*Document, true, false);
}

// --- FeatherSelection, ModifySelection ---

namespace {

// The accepted range of a feather radius and a contract or expand width.
bool InSelectionRange(int32_t Value) { return Value >= 1 && Value <= 1000; }

}  // namespace

TCanExecuteResult TFeatherSelectionCommand::Check(TDocumentData& Data, TFeatherSelectionCommandParameter& P) {
  if (!Data.Selection()->IsPresent()) return R::NotSupported;
  if (!InSelectionRange(P.FRadius)) return R::InvalidParameter;
  // Memory for two masks of the current size is required.
  return MemoryOk(2 * MaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TFeatherSelectionCommand::Run(TDocumentData& Data, TFeatherSelectionCommandParameter& P) {
  PushSelectionBefore(Data, *FLocalization, "Feather");
  TSelectionFeather worker(&Data);
  // The worker's progress is forwarded to the progress service used by the scope that Execute
  // opened.
  worker.SetOnProgress(ProgressForwarder(*FProgress));
  const bool done = worker.Feather(P.FRadius);
  if (done) KeepSelectionSize(Data);
  return done;
}

void TFeatherSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  ShowNewSelection(*Document, true, false);
  FValidator->Validate(Document, true);
}

TCanExecuteResult TModifySelectionCommand::Check(TDocumentData& Data, TModifySelectionCommandParameter& P) {
  if (!Data.Selection()->IsPresent()) return R::NotSupported;
  if (!InSelectionRange(P.FValue)) return R::InvalidParameter;
  return MemoryOk(2 * MaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TModifySelectionCommand::Run(TDocumentData& Data, TModifySelectionCommandParameter& P) {
  // For any kind other than Contract or Expand, neither worker runs, done stays false and Run
  // returns false.
  const char* caption = P.FKind == TModifySelectionKind::Contract ? "Contract"
                        : P.FKind == TModifySelectionKind::Expand ? "Expand"
                                                                  : "---";
  PushSelectionBefore(Data, *FLocalization, caption);
  bool done = false;
  if (P.FKind == TModifySelectionKind::Contract) {
    TSelectionContract worker(&Data);
    worker.SetOnProgress(ProgressForwarder(*FProgress));
    done = worker.Contract(P.FValue);
  } else if (P.FKind == TModifySelectionKind::Expand) {
    TSelectionExpand worker(&Data);
    worker.SetOnProgress(ProgressForwarder(*FProgress));
    done = worker.Expand(P.FValue);
  }
  if (done) KeepSelectionSize(Data);
  return done;
}

void TModifySelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  ShowNewSelection(*Document, true, true);
  FValidator->Validate(Document, true);
}

// --- NewSelection, DeleteSelection, SetSelectionProperties ---

TCanExecuteResult TNewSelectionCommand::Check(TDocumentData& Data, TNewSelectionCommandParameter&) {
  // The canvas size must pass the size check before the memory for a canvas-sized mask is
  // estimated.
  if (!FCheck->IsSizeOk(Data.Width(), Data.Height())) return R::SizeNotSupported;
  return MemoryOk(CanvasMaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TNewSelectionCommand::Run(TDocumentData& Data, TNewSelectionCommandParameter& P) {
  // Read before Add, so the creation step records the item that was active before it.
  const int32_t previous = Data.Selections()->ActiveIndex();
  // The stored selection is added with a rectangle covering the whole canvas, under the given
  // name.
  TSelectionItem* created = Data.Selections()->Add(P.FName, TRect{0, 0, Data.Width(), Data.Height()});
  if (!created) return false;
  THistoryAdd step = BeginStep(Data, *FLocalization, "New selection");
  if (step) PushStoredCreation(*step.Item(), Data, previous, created);
  return true;
}

// Only the selections and history frames are refreshed. Run works on the stored list and not on
// the active mask.
void TNewSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TDeleteSelectionCommand::Check(TDocumentData& Data, TDeleteSelectionCommandParameter& P) {
  return Data.Selections()->Get(P.FSelectionIndex) ? R::Ok : R::InvalidParameter;
}

bool TDeleteSelectionCommand::Run(TDocumentData& Data, TDeleteSelectionCommandParameter& P) {
  TSelectionItem* item = Data.Selections()->Get(P.FSelectionIndex);
  if (!item) return false;
  {
    // Undo data is pushed in its own block before Delete runs, while the item still exists. The
    // active item, the properties, the mask and the deletion record are stored, with the
    // properties and mask marked RestoreBack.
    THistoryAdd step = BeginStep(Data, *FLocalization, "Delete selection");
    if (step) {
      THistoryItem& h = *step.Item();
      if (TSelectionItem* active = Data.Selections()->Active()) ActiveSelection(h).Push(&Data, active);
      Directed(SelectionsProperties(h), RestoreBack);
  SelectionsProperties(h).Push(item);
      Directed(SelectionsData(h), RestoreBack);
  SelectionsData(h).Push(item);
      SelectionsDeletion(h).Push(&Data, item);
    }
  }
  // The result is Delete's own. The history has already been recorded by this point.
  return Data.Selections()->Delete(P.FSelectionIndex);
}

void TDeleteSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TSetSelectionPropertiesCommand::Check(TDocumentData& Data,
                                                        TSetSelectionPropertiesCommandParameter& P) {
  return Data.Selections()->Get(P.FSelectionIndex) ? R::Ok : R::InvalidParameter;
}

bool TSetSelectionPropertiesCommand::Run(TDocumentData& Data, TSetSelectionPropertiesCommandParameter& P) {
  // Kept in a member so Update can refresh just this item's row.
  FSelection = Data.Selections()->Get(P.FSelectionIndex);
  if (!FSelection) return false;
  {
    THistoryAdd step = BeginStep(Data, *FLocalization, "Selection properties");
    if (step) {
      if (TSelectionItem* active = Data.Selections()->Active()) ActiveSelection(*step.Item()).Push(&Data, active);
      SelectionsProperties(*step.Item()).Push(FSelection);
    }
  }
  // An empty name leaves the name unchanged, though a history step has still been recorded.
  if (!P.FName.empty()) FSelection->SetName(P.FName);
  return true;
}

void TSetSelectionPropertiesCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FSelection) return;
  FFrames->UpdateSelections(FSelection->ID(), {TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SaveSelection, LoadSelection ---

TCanExecuteResult TSaveSelectionCommand::Check(TDocumentData& Data, TSaveSelectionCommandParameter& P) {
  // A destination document of -1 is refused. An index below -1 is refused, while -1 itself means
  // storing a new item.
  if (P.FDstDocument == -1 || P.FSelectionsIndex < -1) return R::NotSupported;
  return MemoryOk(2 * MaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TSaveSelectionCommand::Run(TDocumentData& Data, TSaveSelectionCommandParameter& P) {
  // Resolves the destination document. The mask is always taken from Data, the document the
  // command runs on.
  std::shared_ptr<IDocument> target = OtherDocument(*FDocuments, P.FDstDocument);
  TDocumentData* dst = DataOf(target);
  if (!dst || !Data.Selection()->IsPresent()) return false;
  // The destination's active index is read before saving, so a new item's creation step can
  // restore it.
  const int32_t previous = dst->Selections()->ActiveIndex();
  TSelectionItem* existing = dst->Selections()->Get(P.FSelectionsIndex);
  // When an existing item is overwritten, the destination's active item and the item's properties
  // and mask are pushed before SaveTo changes them.
  if (existing) {
    THistoryAdd step = BeginStep(*dst, *FLocalization, "Save selection");
    if (step) {
      if (TSelectionItem* active = dst->Selections()->Active()) ActiveSelection(*step.Item()).Push(dst, active);
      SelectionsProperties(*step.Item()).Push(existing);
      SelectionsData(*step.Item()).Push(existing);
    }
  }
  // An index that names no item stores a new one, as -1 does, so that its undo step
  // can remove it again.
  const bool done = existing ? TSelectionSaver(&Data).SaveTo(dst, P.FSelectionsIndex, P.FName, P.FMode)
                             : TSelectionSaver(&Data).SaveTo(dst, P.FName);
  if (!done) return false;
  if (!existing) {
    THistoryAdd step = BeginStep(*dst, *FLocalization, "Save selection");
    // A new item's step is recorded after SaveTo, taking the destination's now-active item as the
    // created one.
    if (step) PushStoredCreation(*step.Item(), *dst, previous, dst->Selections()->Active());
  }
  // The destination is marked modified here. The base Execute marks the command's own document
  // only if SetsModified allows it.
  dst->SetModified(true);
  return true;
}

void TSaveSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  // AllPreviews also refreshes the selection previews, not just the item list.
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
}

TCanExecuteResult TLoadSelectionCommand::Check(TDocumentData& Data, TLoadSelectionCommandParameter& P) {
  // Loading needs a non-negative stored index, and a source document of -1 is refused.
  if (P.FSrcDocument == -1 || P.FSelectionsIndex < 0) return R::NotSupported;
  // Asks for two canvas-sized masks of memory, where most mask edits ask for two masks of the
  // current size.
  return MemoryOk(2 * CanvasMaskBytes(Data)) ? R::Ok : R::OutOfMemory;
}

bool TLoadSelectionCommand::Run(TDocumentData& Data, TLoadSelectionCommandParameter& P) {
  const bool hadSelection = Data.Selection()->IsPresent();
  if (hadSelection) PushSelectionBefore(Data, *FLocalization, "Load selection");
  // The source is the open document with the given ID, or the active document when the ID matches
  // none.
  TDocumentData* source = DataOf(OtherDocument(*FDocuments, P.FSrcDocument));
  if (!source) return false;
  // Mode and Invert are passed straight to the loader.
  if (!TSelectionLoader(&Data).LoadFrom(source, P.FSelectionsIndex, P.FMode, P.FInvert)) return false;
  KeepSelectionSize(Data);
  if (!hadSelection) {
    THistoryAdd step = BeginStep(Data, *FLocalization, "Load selection");
    if (step) PushSelectionCreation(*step.Item(), Data);
  }
  return true;
}

void TLoadSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  ShowNewSelection(*Document, true, false);
  FValidator->Validate(Document, true);
}

// --- DuplicateSelection ---

TCanExecuteResult TDuplicateSelectionCommand::Check(TDocumentData& Data, TDuplicateSelectionCommandParameter& P) {
  const TSelectionItem* item = Data.Selections()->Get(P.FSelectionIndex);
  // The stored item must have a mask. Its size is checked first, then the memory for its bytes.
  if (!item || !item->Mask()) return R::InvalidParameter;
  const TTesselBitmap& mask = *item->Mask();
  if (!FCheck->IsSizeOk(mask.Width(), mask.Height())) return R::SizeNotSupported;
  return MemoryOk(BitmapBytes(&mask)) ? R::Ok : R::OutOfMemory;
}

// Clears the results of any earlier run first, so Update acts only on this Execute.
bool TDuplicateSelectionCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  FUpdateDocument = false;
  FDstDocument = -1;
  FNewDocument.reset();
  return TSelectionCommandOf::Execute(Document, Parameter);
}

bool TDuplicateSelectionCommand::Run(TDocumentData& Data, TDuplicateSelectionCommandParameter& P) {
  // With no stored selections there is nothing to copy.
  if (Data.Selections()->Count() == 0) return false;
  // A destination of -1 makes a new document. Any other value resolves through OtherDocument.
  return P.FDstDocument == -1 ? CopyIntoNewDocument(Data, P) : CopyIntoOpenDocument(Data, P);
}

bool TDuplicateSelectionCommand::CopyIntoNewDocument(TDocumentData& Source,
                                                     const TDuplicateSelectionCommandParameter& P) {
  // The index is clamped into the list, so an out-of-range value copies the first or last item.
  // With 3 items, 7 becomes 2 and -4 becomes 0.
  const int32_t index = std::clamp(P.FSelectionIndex, 0, Source.Selections()->Count() - 1);
  const TTesselBitmap* mask = Source.Selections()->Get(index)->Mask();
  if (!mask || mask->Empty()) return false;
  // A 16-bit mask gives an RGB16 document and any other gives RGB8, at the source's dpi and the
  // mask's size.
  const TTesselColorMode mode =
      Is16BitFormat(mask->ColorFormat()) ? TTesselColorMode::RGB16 : TTesselColorMode::RGB8;
  auto target = std::make_unique<TDocumentData>(
      P.FNewName, mask->Width(), mask->Height(), Source.Dpi(), mode, FLocalization->TranslateText("New"),
      PreferenceInt(*FPreferences, TPreferencesEntry::HistoryCount, 20), true, NewDocumentAppName());
  // A black background is created and made active, then the mask is copied into its pixels.
  target->Layer()->NewBackground(FLocalization->TranslateText("Background"), TColorRGB8{0, 0, 0},
                                 TLayerColor::Default());
  target->Layer()->SetActiveIndex(0);
  // On failure the unique_ptr frees the unfinished document when target goes out of scope.
  if (!TSelectionCopier(&Source).CopyTo(target->Layer()->GetLayer(0)->Pixel(), index, P.FInvert)) return false;
  target->SetModified(true);
  // Held until Update passes it to the document list.
  FNewDocument = std::move(target);
  return true;
}

bool TDuplicateSelectionCommand::CopyIntoOpenDocument(TDocumentData& Source,
                                                      const TDuplicateSelectionCommandParameter& P) {
  std::shared_ptr<IDocument> target = OtherDocument(*FDocuments, P.FDstDocument);
  TDocumentData* dst = DataOf(target);
  if (!dst) return false;
  // Update refreshes the frames directly only when the copy lands in the same document.
  FUpdateDocument = dst == &Source;
  FDstDocument = target->ID();
  const int32_t index = std::clamp(P.FSelectionIndex, 0, Source.Selections()->Count() - 1);
  const int32_t previous = dst->Selections()->ActiveIndex();
  const std::string pattern = FLocalization->TranslateText("%s Copy");
  std::string name = P.FNewName;
  auto taken = [&](const std::string& Name) {
    for (int32_t i = 0; i < dst->Selections()->Count(); ++i)
      if (SameName(dst->Selections()->Get(i)->Name(), Name)) return true;
    return false;
  };
  // Up to 99 rounds apply the translated "%s Copy" pattern while the name is taken, compared
  // case-insensitively. With the untranslated pattern, "Mask" becomes "Mask Copy Copy" when "Mask"
  // and "Mask Copy" both exist.
  for (int32_t i = 0; i < 99 && taken(name); ++i) name = FormatTranslated(pattern, "%s Copy", name);
  const int32_t copy = TSelectionCopier(dst).CopyFrom(&Source, index, name, P.FInvert);
  // A negative index from CopyFrom means the copy failed, and nothing is recorded.
  if (copy < 0) return false;
  // The copy becomes the destination's active item, and its index also selects the item for the
  // creation record.
  dst->Selections()->SetActiveIndex(copy);
  {
    THistoryAdd step = BeginStep(*dst, *FLocalization, "Duplicate selection");
    if (step) PushStoredCreation(*step.Item(), *dst, previous, dst->Selections()->Get(copy));
  }
  dst->SetModified(true);
  return true;
}

void TDuplicateSelectionCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document && FUpdateDocument) {
    FFrames->UpdateSelections({TFrameUpdateOption::AllItems});
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  }
  // A new document is passed to the document list. Document is then reset, and because it is
  // passed by reference, the caller sees the reset too.
  if (FNewDocument) {
    FDocuments->New(FNewDocument);
    Document.reset();
  }
  // An open destination other than the caller's document is refreshed through the document list,
  // and Document is reset in the same way.
  if (FDstDocument != -1 && (!Document || FDstDocument != Document->ID())) {
    FDocuments->Update(FDstDocument);
    Document.reset();
  }
}

}  // namespace velvorin
