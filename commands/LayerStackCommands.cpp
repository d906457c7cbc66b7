/*
 * Implements the commands that restructure the layer stack: new, delete, duplicate, move, merge
 * down, merge visible and flatten. Each CanExecute checks the request, and usually the memory the
 * operation needs, through FCheck. Each Execute opens a history step, pushes the state it is about
 * to destroy or the layers it creates, and then calls the layer access or an operation object
 * (copier, mover or merger) to do the work. The merges keep their step open across the merger so
 * that the resulting layer can be recorded before the step ends. Update repaints the affected area
 * and refreshes the layer list and the history frames.
 */
#include "commands/LayerStackCommands.h"

#include "commands/CommandHelpers.h"
#include "document/operations/Copiers.h"
#include "document/operations/Merger.h"
#include "document/operations/Mover.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

// Both a null data pointer and an index outside the stack give null.
TPixelLayer* LayerAt(TDocumentData* Data, int32_t Index) { return Data ? Data->Layer()->GetLayer(Index) : nullptr; }

// A layer a merge consumes (Deleted) or the one it makes: everything of it.
void PushWhole(THistoryItem& Item, TPixelLayer* Layer, bool Deleted) {
  // Properties and pixel data are pushed for every style; group and text data only for those
  // styles. The deletion record comes last.
  LayerProperties(Item).Push(Layer);
  PixelLayerData(Item).Push(Layer);
  if (Layer->Style() == TLayerStyle::Group) GroupLayerData(Item).Push(Layer);
  if (Layer->Style() == TLayerStyle::Text) TextLayerData(Item).Push(Layer);
  if (Deleted)
    LayerDeletion(Item).Push(Layer);
}

// A null result, for example when the merger left no active layer, is skipped. Otherwise the layer
// is recorded whole and then marked as created, so undo removes it.
void PushResult(THistoryItem& Item, TPixelLayer* Layer) {
  if (!Layer) return;
  PushWhole(Item, Layer, false);
  LayerCreation(Item).Push(Layer);
}

// Any layer that is not a group counts 0 members.
int32_t MemberCount(const TPixelLayer* Layer) {
  auto* group = dynamic_cast<const TGroupLayer*>(Layer);
  return group ? int32_t(group->LinkedLayers().size()) : 0;
}

}  // namespace

const TEventsPropertyTable& TNewLayerCommandParameter::PublishedProperties() {
  using T = TNewLayerCommandParameter;
  using V = TNewLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Style", &V::FStyle),
                                           Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Integer, T>("Opacity", &V::FOpacity),
                                           Recorded<K::Enumeration, T>("BlendMode", &V::FBlendMode),
                                           Recorded<K::DynArray, T>("Color", &V::FColor)});
  return table;
}

const TEventsPropertyTable& TDeleteLayerCommandParameter::PublishedProperties() {
  using T = TDeleteLayerCommandParameter;
  using V = TDeleteLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Enumeration, T>("DeleteGrouped", &V::FDeleteGrouped)});
  return table;
}

const TEventsPropertyTable& TDuplicateLayerCommandParameter::PublishedProperties() {
  using T = TDuplicateLayerCommandParameter;
  using V = TDuplicateLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::UnicodeString, T>("NewName", &V::FNewName),
                                           Recorded<K::Integer, T>("DstDocument", &V::FDstDocument)});
  return table;
}

// The destination is derived from the source. For index 3, SendBackward gives 2 and BringForward
// gives 4, while SendToBack and BringToFront store the Bottom and Top markers with DoNotLink set,
// to be resolved later by CanExecute. Any other direction sets both indices to -1, and the
// equal-index check then rejects the request.
TMoveLayerCommandParameter::TMoveLayerCommandParameter(int32_t LayerIndex, TMoveLayerDirection Direction) {
  FLayerSrcIndex = LayerIndex;
  FDirection = Direction;
  switch (Direction) {
    case TMoveLayerDirection::SendBackward: FLayerDstIndex = LayerIndex - 1; break;
    case TMoveLayerDirection::BringForward: FLayerDstIndex = LayerIndex + 1; break;
    case TMoveLayerDirection::SendToBack: FLayerDstIndex = Bottom, FDoNotLink = true; break;
    case TMoveLayerDirection::BringToFront: FLayerDstIndex = Top, FDoNotLink = true; break;
    default: FLayerSrcIndex = FLayerDstIndex = -1; break;
  }
}

// A null document falls to Unknown, which yields the -1 indices rejected later.
TMoveLayerCommandParameter::TMoveLayerCommandParameter(const IDocument* Document, TMoveLayerDirection Direction)
    : TMoveLayerCommandParameter(ActiveLayerIndexOf(Document), Document ? Direction : TMoveLayerDirection::Unknown) {}

const TEventsPropertyTable& TMoveLayerCommandParameter::PublishedProperties() {
  using T = TMoveLayerCommandParameter;
  using V = TMoveLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerSrcIndex", &V::FLayerSrcIndex),
                                           Recorded<K::Integer, T>("LayerDstIndex", &V::FLayerDstIndex),
                                           Recorded<K::Enumeration, T>("DoNotLink", &V::FDoNotLink),
                                           Recorded<K::Enumeration, T>("Direction", &V::FDirection)});
  return table;
}

const TEventsPropertyTable& TMergeLayerDownCommandParameter::PublishedProperties() {
  using T = TMergeLayerDownCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &TMergeLayerValues::FLayerIndex)});
  return table;
}

const TEventsPropertyTable& TMergeVisibleLayerCommandParameter::PublishedProperties() {
  using T = TMergeVisibleLayerCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &TMergeLayerValues::FLayerIndex)});
  return table;
}

// --- NewLayer ---

TCanExecuteResult TNewLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                               TCommandParameter* Parameter) {
  // Text layers cannot be created by this command; groups skip the size and memory checks because
  // they allocate no bitmap here.
  auto* p = ParameterAs<TNewLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FStyle == TLayerStyle::Text) return R::InvalidParameter;
  if (p->FStyle == TLayerStyle::Group) return R::Ok;
  if (!FCheck->IsSizeOk(data->Width(), data->Height())) return R::SizeNotSupported;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, DocumentAlphaBytes(*data)) ? R::Ok : R::OutOfMemory;
}

bool TNewLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TNewLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Creating new layer", 0);
  TLayerAccess& layers = *data->Layer();
  const int32_t previous = layers.ActiveIndex();
  const TLayerColor color = TEventsLayerColorHelper::ToLayerColor<TLayerColor>(p->FColor);
  bool made = false;
  // The new layer is inserted above the active one (previous + 1) with a fully transparent RGBA8
  // bitmap of document size. Any style other than Pixel or Group leaves made false and the command
  // fails.
  if (p->FStyle == TLayerStyle::Pixel)
    made = layers.NewPixel(p->FName, data->Width(), data->Height(), TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0},
                           p->FOpacity, color, p->FBlendMode, true, previous + 1);
  else if (p->FStyle == TLayerStyle::Group)
    made = layers.NewGroup(p->FName, color, true, previous + 1);
  if (!made) return false;
  // The history step is built from the stack's active layer after creation.
  FLayer = layers.Active();
  {
    THistoryAdd step = BeginStep(*data, *FLocalization,
                                 p->FStyle == TLayerStyle::Group ? "New layer group" : "New layer");
    if (step) {
      // The previously active layer is pushed so undo can restore the selection. If nothing was
      // active, its index finds no layer and nothing is pushed.
      if (TPixelLayer* before = layers.GetLayer(previous)) ActiveLayer(*step.Item()).Push(before);
      PushCreation(*step.Item(), FLayer);
    }
  }
  data->SetModified(true);
  return true;
}

void TNewLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  // A new layer adds no visible pixels (pixel layers start transparent), so only the frames are
  // refreshed, with no repaint.
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- DeleteLayer ---

TCanExecuteResult TDeleteLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDeleteLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(data, p->FLayerIndex);
  if (!layer) return R::InvalidParameter;
  if (layer->IsBackground()) return R::NotSupported;
  // Nothing goes that would leave no layer: the only layer, or a group with members
  // that are all the rest. Replays and plug-ins reach this without the menu's guard;
  // the layer access refuses it too, but answered here no step describes a deletion
  // that does not happen.
  const int32_t left = data->Layer()->Count() - 1 - (p->FDeleteGrouped ? MemberCount(layer) : 0);
  return left > 0 ? R::Ok : R::NotSupported;
}

bool TDeleteLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  // The area is reset first so that a failed Execute never makes Update repaint an old region.
  FModifiedArea = TRect{};
  auto* p = ParameterAs<TDeleteLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !(FLayer = LayerAt(data, p->FLayerIndex))) return false;
  FModifiedArea = FLayer->Bounds();
  {
    auto* group = dynamic_cast<TGroupLayer*>(FLayer);
    THistoryAdd step = BeginStep(*data, *FLocalization, group ? "Delete layer group" : "Delete layer");
    if (step) {
      THistoryItem& item = *step.Item();
      ActiveLayer(item).Push(data);
      // Deleting a group changes the arrangement of its members, so the arrangement is pushed only
      // in that case.
      if (group) LayerArrangement(item).Push(data);
      Directed(LayerProperties(item), RestoreBack);
      LayerProperties(item).Push(FLayer);
      if (group) {
        Directed(GroupLayerData(item), RestoreBack);
        GroupLayerData(item).Push(FLayer);
      } else {
        Directed(PixelLayerData(item), RestoreBack);
        PixelLayerData(item).Push(FLayer);
        if (FLayer->Style() == TLayerStyle::Text) {
          Directed(TextLayerData(item), RestoreBack);
          TextLayerData(item).Push(FLayer);
        }
      }
      LayerDeletion(item).Push(FLayer);
      if (group) {
        for (TPixelLayer* member : group->LinkedLayers()) {
          // Every member's properties are pushed because deleting the group changes their
          // membership even when they stay. Their pixels, text and deletion are recorded only when
          // they are deleted too.
          LayerProperties(item).Push(member);
          if (!p->FDeleteGrouped) continue;
          Directed(PixelLayerData(item), RestoreBack);
          PixelLayerData(item).Push(member);
          if (member->Style() == TLayerStyle::Text) {
            Directed(TextLayerData(item), RestoreBack);
            TextLayerData(item).Push(member);
          }
          LayerDeletion(item).Push(member);
        }
      }
    }
  }
  const int32_t index = data->Layer()->Delete(p->FLayerIndex, p->FDeleteGrouped);
  // The layer object is gone after Delete, so the pointer is cleared to keep Update from touching
  // it.
  FLayer = nullptr;
  // The new active index is one below the returned index, clamped into the stack. For example, a
  // returned 2 gives 1, a returned 0 gives 0, and an empty stack still gives 0.
  data->Layer()->SetActiveIndex(std::clamp(index - 1, 0, std::max(0, data->Layer()->Count() - 1)));
  data->SetModified(true);
  return true;
}

void TDeleteLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  // The old bounds are repainted even when the layer was hidden, at the cost of an unneeded
  // rebuild in that case.
  Repaint(*Document, FModifiedArea);
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- DuplicateLayer ---

TCanExecuteResult TDuplicateLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDuplicateLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(data, p->FLayerIndex);
  if (!layer) return R::InvalidParameter;
  int64_t bytes = 0;
  // A group is costed by the bitmaps and impasto of its members and skips the size check; any
  // other layer has its own bitmap size checked first.
  if (auto* group = dynamic_cast<TGroupLayer*>(layer)) {
    for (TPixelLayer* member : group->LinkedLayers())
      bytes += BitmapBytes(member->Pixel()) + BitmapBytes(member->Impasto());
  } else {
    if (!FCheck->IsSizeOk(layer->Pixel()->Width(), layer->Pixel()->Height())) return R::SizeNotSupported;
    bytes = BitmapBytes(layer->Pixel()) + BitmapBytes(layer->Impasto());
  }
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TDuplicateLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDuplicateLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Both results are reset before any early return, so after a failure Update neither repaints nor
  // opens a document.
  FUpdateDocument = false;
  FNewDocument.reset();
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  // A destination of -1 asks for a new document; any other value goes to an open document, falling
  // back to the source one.
  return p->FDstDocument == -1 ? CopyIntoNewDocument(*data, *p) : CopyIntoOpenDocument(Document, *p);
}

bool TDuplicateLayerCommand::CopyIntoNewDocument(TDocumentData& Source, const TDuplicateLayerCommandParameter& P) {
  auto target = std::make_unique<TDocumentData>(
      P.FNewName, Source.Width(), Source.Height(), Source.Dpi(), Source.Mode(), FLocalization->TranslateText("New"),
      PreferenceInt(*FPreferences, TPreferencesEntry::HistoryCount, 20), true, NewDocumentAppName());
  // The index is clamped into the source stack; for 4 layers, 9 becomes 3 and -5 becomes 0.
  const int32_t sourceIndex = std::clamp(P.FLayerIndex, 0, Source.Layer()->Count() - 1);
  const int32_t index = TLayerCopier(target.get()).CopyFrom(
      &Source, sourceIndex, Source.Layer()->GetLayer(sourceIndex)->Name(),
      {TLayerCopierOption::CopyProperties, TLayerCopierOption::ConvertBackground});
  if (index < 0) return false;
  // No history step is recorded in the new document; its only content is the copy.
  target->Layer()->SetActiveIndex(index);
  target->SetModified(true);
  FNewDocument = std::move(target);
  return true;
}

bool TDuplicateLayerCommand::CopyIntoOpenDocument(const std::shared_ptr<IDocument>& Document,
                                                  const TDuplicateLayerCommandParameter& P) {
  std::shared_ptr<IDocument> target = P.FDstDocument >= 0 ? FDocuments->Get(P.FDstDocument) : nullptr;
  // A missing window, a window without data, or a negative index other than -1 all copy into the
  // source document itself.
  if (!target || !target->Data()) target = Document;
  TDocumentData& source = *Document->Data();
  TDocumentData& data = *target->Data();
  // Only a copy into the source document is repainted and refreshed by Update.
  FUpdateDocument = target->Data() == Document->Data();
  const int32_t previous = data.Layer()->ActiveIndex();
  const int32_t sourceIndex = std::clamp(P.FLayerIndex, 0, source.Layer()->Count() - 1);
  const int32_t index = TLayerCopier(&data).CopyFrom(
      &source, sourceIndex, P.FNewName, {TLayerCopierOption::CopyProperties, TLayerCopierOption::ConvertBackground});
  if (index < 0) return false;
  data.Layer()->SetActiveIndex(index);
  TPixelLayer* copy = data.Layer()->GetLayer(index);
  {
    auto* group = dynamic_cast<TGroupLayer*>(copy);
    THistoryAdd step = BeginStep(data, *FLocalization, group ? "Duplicate layer group" : "Duplicate layer");
    if (step) {
      THistoryItem& item = *step.Item();
      // The step is recorded in the target document's history, since that is where the layers were
      // created.
      if (TPixelLayer* before = data.Layer()->GetLayer(previous)) ActiveLayer(item).Push(before);
      if (group) LayerArrangement(item).Push(&data);
      PushCreation(item, copy);
      // A group copy brings its members along, so each member is recorded as created as well, in
      // addition to the group.
      if (group)
        for (TPixelLayer* member : group->LinkedLayers()) PushCreation(item, member);
    }
  }
  data.SetModified(true);
  return true;
}

void TDuplicateLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Repainting happens only for a copy into the same document, and only over the new active layer
  // when it is visible.
  if (FUpdateDocument && Document && Document->Data()) {
    if (TPixelLayer* active = Document->Data()->Layer()->Active(); active && active->Visible())
      Repaint(*Document, active->Bounds());
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
    FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  }
  if (FNewDocument) {
    // Ownership of the new document passes to the documents service, and clearing Document keeps
    // the caller from treating the source window as changed.
    FDocuments->New(FNewDocument);
    Document = nullptr;
  } else if (!FUpdateDocument) {
    // Copied into another window: recorded nowhere.
    Document = nullptr;
  }
}

// --- MoveLayer ---

TCanExecuteResult TMoveLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMoveLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TLayerAccess& layers = *data->Layer();
  // The recorded parameter carries the concrete index.
  if (p->FLayerDstIndex == TMoveLayerCommandParameter::Bottom) p->FLayerDstIndex = layers.HasBackground() ? 1 : 0;
  if (p->FLayerDstIndex == TMoveLayerCommandParameter::Top) p->FLayerDstIndex = layers.Count() - 1;
  TPixelLayer* layer = layers.GetLayer(p->FLayerSrcIndex);
  if (p->FLayerSrcIndex == p->FLayerDstIndex || !layer) return R::InvalidParameter;
  // A negative destination passes only for a layer whose Master() is set.
  if (p->FLayerDstIndex < 0 && !layer->Master()) return R::InvalidParameter;
  // Nothing may move onto or below a background layer, the background itself cannot move, and a
  // single layer has nowhere to go.
  if ((p->FLayerDstIndex <= 0 && layers.HasBackground()) || layer->IsBackground() || layers.Count() == 1)
    return R::NotSupported;
  return R::Ok;
}

bool TMoveLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMoveLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // Captions is indexed by the numeric value of FDirection; a value past its end falls back to the
  // first entry.
  static const char* const Captions[] = {"---", "Send backward", "Bring forward", "Send to back", "Bring to front"};
  const size_t direction = size_t(p->FDirection);
  {
    THistoryAdd step =
        BeginStep(*data, *FLocalization, direction < std::size(Captions) ? Captions[direction] : Captions[0]);
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      LayerArrangement(*step.Item()).Push(data);
      // The moved layer's membership, whichever layer is active.
      if (TPixelLayer* moved = data->Layer()->GetLayer(p->FLayerSrcIndex)) LayerProperties(*step.Item()).Push(moved);
      // The active layer is pushed as well; when it is the moved layer, that layer is pushed
      // twice.
      if (TPixelLayer* active = data->Layer()->Active()) LayerProperties(*step.Item()).Push(active);
    }
  }
  const int32_t index = TLayerMover(data).Move(p->FLayerSrcIndex, p->FLayerDstIndex, p->FDoNotLink);
  // A result of -1 from the mover leaves the active index unchanged.
  if (index != -1) data->Layer()->SetActiveIndex(index);
  data->SetModified(true);
  return true;
}

void TMoveLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  if (TPixelLayer* active = data->Layer()->Active()) Repaint(*Document, active->Bounds());
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- merges ---

void TMergeCommandBase::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  // Only the active layer's bounds are repainted, which is where the merger leaves its result.
  if (TPixelLayer* active = data->Layer()->Active()) Repaint(*Document, active->Bounds());
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TMergeLayerDownCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMergeLayerDownCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(data, p->FLayerIndex);
  if (!layer) return R::InvalidParameter;
  // The checks run in this order: background, then memory, then the bottom position, so a layer at
  // index 0 that is not a background can still report OutOfMemory first.
  if (layer->IsBackground()) return R::NotSupported;
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, DocumentAlphaBytes(*data))) return R::OutOfMemory;
  // Index 0 has nothing below it to merge onto.
  if (p->FLayerIndex == 0) return R::NotSupported;
  // A pixel or text layer merges only onto a layer below that is no group and shares
  // its group membership; otherwise the merger would change nothing.
  if (layer->Style() != TLayerStyle::Group) {
    // The lookup is guaranteed to succeed because the index is at least 1 and the layer at that
    // index exists; a group skips this test and merges its members instead.
    TPixelLayer* below = LayerAt(data, p->FLayerIndex - 1);
    if (below->Style() == TLayerStyle::Group ||
        layer->Options().Contains(TLayerOption::Grouped) != below->Options().Contains(TLayerOption::Grouped))
      return R::NotSupported;
  }
  return R::Ok;
}

bool TMergeLayerDownCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMergeLayerDownCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !(FLayer = LayerAt(data, p->FLayerIndex))) return false;
  auto* group = dynamic_cast<TGroupLayer*>(FLayer);
  // The step stays open while the merger works and closes on every path.
  THistoryAdd step = BeginStep(*data, *FLocalization, group ? "Merge layer group" : "Merge down");
  if (step) {
    THistoryItem& item = *step.Item();
    ActiveLayer(item).Push(data);
    LayerArrangement(item).Push(data);
    if (group) {
      // The group and each member are recorded whole as deleted, since the merge replaces all of
      // them with one result layer.
      PushWhole(item, group, true);
      for (TPixelLayer* member : group->LinkedLayers()) PushWhole(item, member, true);
    } else {
      PushWhole(item, FLayer, true);
      // The layer below survives and receives the pixels, so it is recorded whole but not as
      // deleted.
      PushWhole(item, LayerAt(data, p->FLayerIndex - 1), false);
    }
  }
  TLayerMerger(data, p->FLayerIndex).MergeDown();
  TPixelLayer* active = data->Layer()->Active();
  // Only a group merge records its result as a created layer; in a plain merge down the surviving
  // layer below was already pushed.
  if (step && group) PushResult(*step.Item(), active);
  step.End();
  // The result is made visible, whatever visibility the merged layers had.
  if (active) active->SetVisible(true);
  data->SetModified(true);
  return true;
}

TCanExecuteResult TMergeVisibleLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMergeVisibleLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  const TPixelLayer* bottom = data->Layer()->GetLayer(0);
  // A visible background makes the result opaque, so the estimate uses RGB8; otherwise it uses
  // RGBA8. For example, if DocumentBpp gives 4, a 1000×800 document needs 3,200,000 bytes.
  const bool background = data->Layer()->HasBackground() && bottom->Visible();
  const int64_t bytes = int64_t(data->Width()) * data->Height() *
                        DocumentBpp(*data, background ? TTesselColorFormat::RGB8 : TTesselColorFormat::RGBA8);
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TMergeVisibleLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMergeVisibleLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !(FLayer = LayerAt(data, p->FLayerIndex))) return false;
  THistoryAdd step = BeginStep(*data, *FLocalization, "Merge visible");
  if (step) {
    ActiveLayer(*step.Item()).Push(data);
    LayerArrangement(*step.Item()).Push(data);
    // Every visible layer is recorded as deleted, while hidden layers are left untouched and not
    // recorded.
    for (int32_t i = 0; i < data->Layer()->Count(); ++i)
      if (TPixelLayer* layer = data->Layer()->GetLayer(i); layer->Visible()) PushWhole(*step.Item(), layer, true);
  }
  // The translated "Background" is passed to the merger as the name for the merged result.
  TLayerMerger(data, p->FLayerIndex).MergeVisible(FLocalization->TranslateText("Background"));
  if (step) PushResult(*step.Item(), data->Layer()->Active());
  step.End();
  data->SetModified(true);
  return true;
}

TCanExecuteResult TFlattenLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                   TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TFlattenLayerCommandParameter>(Parameter)) return R::InvalidParameter;
  // Flattening always produces an opaque result, so the estimate uses RGB8 regardless of layer
  // visibility.
  const int64_t bytes = int64_t(data->Width()) * data->Height() * DocumentBpp(*data, TTesselColorFormat::RGB8);
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TFlattenLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  // An empty stack makes the command fail instead of recording an empty step.
  if (!data || data->Layer()->Count() == 0) return false;
  THistoryAdd step = BeginStep(*data, *FLocalization, "Flatten document");
  if (step) {
    ActiveLayer(*step.Item()).Push(data);
    LayerArrangement(*step.Item()).Push(data);
    // Every layer is recorded as deleted, hidden or not, because flattening replaces the whole
    // stack.
    for (int32_t i = 0; i < data->Layer()->Count(); ++i) PushWhole(*step.Item(), data->Layer()->GetLayer(i), true);
  }
  // Index 0 is passed because flattening covers the whole stack rather than starting from one
  // layer.
  TLayerMerger(data, 0).Flatten(FLocalization->TranslateText("Background"));
  if (step) PushResult(*step.Item(), data->Layer()->Active());
  step.End();
  data->SetModified(true);
  return true;
}

}  // namespace velvorin
