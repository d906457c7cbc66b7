/*
 * Records, replays and commits text-tool edits. TTextToolEventsItem copies a text layer's
 * settings, top-left position and text into published properties and can write them back to a
 * layer. TTextToolHelper checks memory and creates or selects the target text layer.
 * TTextToolEditor brackets an edit: StartEditing takes an undo snapshot of an existing layer, and
 * StopEditing either rolls the edit back or adds the history entry, the events item, the modified
 * flag and the frame refreshes. The executor replays an item by running the helper and the editor
 * inside Synchronize.
 */
#include "tools/text/Editor.h"

#include "document/history/ItemHelper.h"
#include "files/events/Events.h"
#include "files/events/Factory.h"
#include "platform/Thread.h"
#include "services/Log.h"
#include "tools/BaseHelper.h"
#include "tools/ToolReplay.h"
#include "tools/text/KeyHandler.h"

namespace velvorin {

namespace {

using F = TTesselColorFormat;
using Log = TLog<TTextToolEventsExecutor>;

// Returns the same data object, so the pop direction can be set inside the Push chain.
template <class TData>
TData& Towards(TData& Data, TRestoreDirection Direction) {
  Data.SetPopDirections(TRestoreDirections{Direction});
  return Data;
}

TTextLayer* AsTextLayer(TPixelLayer* Layer) {
  // The style is checked first, so only layers that claim to be text reach the dynamic_cast; a
  // null layer gives nullptr.
  return Layer && Layer->Style() == TLayerStyle::Text ? dynamic_cast<TTextLayer*>(Layer) : nullptr;
}

// The lines of a recorded text: a final line break ends the last line and starts no
// new one, and an empty text has no lines, so a text and its lines go back and forth
// unchanged.
void SetRecordedText(std::vector<std::string>& Lines, const std::string& Text) {
  SetTextData(Lines, Text);
  if (Text.empty() || ((Text.back() == '\n' || Text.back() == '\r') && !Lines.empty() && Lines.back().empty()))
    Lines.pop_back();
}

TRect Union(const TRect& A, const TRect& B) {
  // An empty side is ignored: an empty rect joined with {2, 3, 5, 6} gives {2, 3, 5, 6}.
  if (A.IsEmpty()) return B;
  if (B.IsEmpty()) return A;
  return TRect{std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
               std::max(A.Bottom, B.Bottom)};
}

}  // namespace

// --- events item ---

TTextToolEventsItem::TTextToolEventsItem(const TTextLayer& Layer, int32_t LayerIndex, TTextToolMode Mode,
                                         bool MergeUndo) {
  // Starts from the defaults and then overwrites every field from the layer's settings.
  Reset();
  TTextToolSettings s;
  s.CopyFrom(Layer);
  FLayerIndex = LayerIndex;
  FMode = Mode;
  const TRect b = Layer.Bounds();
  // Only the top-left of the layer's bounds is kept; on replay it becomes the location of a newly
  // created layer.
  FPos = TEventsPointHelper::Create(TPoint{b.Left, b.Top});
  FFont = s.FFont;
  FStyle = s.FStyle;
  FSize = s.FSize;
  FAntiAlias = s.FAntiAlias;
  FColor = TEventsColorRGB8Helper::Create(s.FColor);
  FStrikeout = s.FStrikeout;
  FUnderline = s.FUnderline;
  FKerning = s.FKerning;
  FAllCaps = s.FAllCaps;
  FTracking = s.FTracking;
  FLeading = s.FLeading;
  FAlignment = s.FAlignment;
  // The lines are joined into one text, which ApplyTo splits again through SetRecordedText.
  FText = JoinTextLines(Layer.TextData());
  FMergeUndo = MergeUndo;
}

void TTextToolEventsItem::Reset() {
  // -1 makes CreateOrSelectTextLayer create a new layer even when the mode is not Create.
  FLayerIndex = -1;
  FMode = TTextToolMode::Create;
  FPos = TEventsPointHelper::Create(TPoint{0, 0});
  FFont = TTextLayer::DefaultFont();
  FStyle = TLayerFontStyle::Regular;
  FSize = 8;
  FAntiAlias = false;
  FColor = TEventsColorRGB8Helper::Create(TColorRGB8{0, 0, 0});
  FStrikeout = FUnderline = FKerning = FAllCaps = false;
  FTracking = 0;
  FLeading = 100;
  FAlignment = TLayerTextAlignment::Left;
  FText.clear();
  FMergeUndo = false;
}

// Writes the settings and the text only; position and mode are left to the caller.
void TTextToolEventsItem::ApplyTo(TTextLayer& Layer) const {
  TTextToolSettings s;
  s.FFont = FFont;
  s.FStyle = FStyle;
  s.FSize = FSize;
  s.FAntiAlias = FAntiAlias;
  s.FColor = TEventsColorRGB8Helper::ToColor(FColor);
  s.FStrikeout = FStrikeout;
  s.FUnderline = FUnderline;
  s.FKerning = FKerning;
  s.FAllCaps = FAllCaps;
  s.FTracking = FTracking;
  s.FLeading = FLeading;
  s.FAlignment = FAlignment;
  s.CopyTo(Layer);
  SetRecordedText(Layer.TextData(), FText);
}

const TEventsPropertyTable& TTextToolEventsItem::PublishedProperties() {
  using T = TTextToolEventsItem;
  using K = TEventsPropertyKind;
  // Built once and chained after the base item's properties; each string is the published name of
  // its field.
  static const TEventsPropertyTable table(
      TEventsItem::PublishedProperties(),
      {Published<K::Integer>("LayerIndex", &T::FLayerIndex), Published<K::Enumeration>("Mode", &T::FMode),
       Published<K::DynArray>("Pos", &T::FPos), Published<K::UnicodeString>("Font", &T::FFont),
       Published<K::Enumeration>("Style", &T::FStyle), Published<K::Integer>("Size", &T::FSize),
       Published<K::Enumeration>("AntiAlias", &T::FAntiAlias), Published<K::DynArray>("Color", &T::FColor),
       Published<K::Enumeration>("Strikeout", &T::FStrikeout), Published<K::Enumeration>("Underline", &T::FUnderline),
       Published<K::Enumeration>("Kerning", &T::FKerning), Published<K::Enumeration>("AllCaps", &T::FAllCaps),
       Published<K::Integer>("Tracking", &T::FTracking), Published<K::Integer>("Leading", &T::FLeading),
       Published<K::Enumeration>("Alignment", &T::FAlignment), Published<K::UnicodeString>("Text", &T::FText),
       Published<K::Enumeration>("MergeUndo", &T::FMergeUndo)});
  return table;
}

// --- helper ---

bool TTextToolHelper::CheckMemory(int32_t DocumentID) {
  const TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  // A missing document fails the check, while a missing check service lets the edit go ahead.
  if (!data) return false;
  if (!FCheck) return true;
  // The pixel count is taken in 64 bits so that large documents do not overflow. For a 1000 by 500
  // document, 500000 pixels are multiplied by the bytes per pixel of the Gray8-derived format for
  // physical memory and of the RGBA8-derived format for virtual memory.
  const int64_t pixels = int64_t(data->Width()) * data->Height();
  return FCheck->IsMemoryOk(TCheckMemory::Physical, pixels * ColorFormatBpp(data->ToColorFormat(F::Gray8))) &&
         FCheck->IsMemoryOk(TCheckMemory::Virtual, pixels * ColorFormatBpp(data->ToColorFormat(F::RGBA8)));
}

TTextLayer* TTextToolHelper::CreateOrSelectTextLayer(int32_t DocumentID, int32_t LayerIndex, TTextToolMode Mode,
                                                     const std::function<void(TTextLayer&)>& InitProc) {
  TDocumentData* data = GetDocumentData(*FDocuments, DocumentID);
  if (!data) return nullptr;
  TLayerAccess& layers = *data->Layer();
  if (Mode == TTextToolMode::Create || LayerIndex == -1) {
    // The new layer goes just above the active one, and the code then reads the active layer as
    // that new layer.
    if (!layers.NewText("", 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, layers.ActiveIndex() + 1))
      return nullptr;
    TTextLayer* layer = AsTextLayer(layers.Active());
    if (layer && InitProc) InitProc(*layer);
    return layer;
  }
  // A recorded index that names no text layer is refused, not cast.
  TTextLayer* layer = AsTextLayer(layers.GetLayer(LayerIndex));
  // Selecting an existing text layer also makes it active, as the editor expects.
  if (layer) layers.SetActive(layer);
  return layer;
}

// --- editor ---

TTextToolEditor::TTextToolEditor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ILocalization> Localization,
                                 std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)), FLocalization(std::move(Localization)), FFrames(std::move(Frames)) {}

TTextToolEditor::~TTextToolEditor() = default;

std::string TTextToolEditor::Caption() const {
  // The caption also names the history entry, and StartEditing compares it to decide on merging.
  return FLocalization ? FLocalization->TranslateText("Text tool") : "Text tool";
}

void TTextToolEditor::StartEditing(int32_t DocumentID, TTextLayer* Layer, int32_t OriginalLayerIndex,
                                   TTextToolMode Mode, bool MergeUndo) {
  FDocumentID = DocumentID;
  FLayer = Layer;
  FOriginalLayerIndex = OriginalLayerIndex;
  FMode = Mode;
  FMergeUndo = MergeUndo;
  FDocumentData = GetDocumentData(*FDocuments, DocumentID);
  // Drops any snapshot left over from an earlier edit.
  FUndoItem.reset();
  // A new layer gets no snapshot here; its undo data is built in StopEditing once the edit is
  // applied.
  if (!FDocumentData || Mode == TTextToolMode::Create || !FLayer) return;
  if (MergeUndo) {
    THistory* history = FDocumentData->History();
    THistoryEntry* entry = history ? history->Entries(history->EntryIndex()) : nullptr;
    // When the current history entry is a text-tool entry with the same caption and layer
    // properties, no new undo item is made, so this edit adds no second entry.
    if (entry && entry->Kind() == THistoryEntryKind::TextTool && entry->Caption() == Caption() &&
        entry->HistoryItem() && entry->HistoryItem()->HasData(THistoryItemData::LayerProperties))
      return;
  }
  FUndoItem = std::make_unique<THistoryItem>();
  // The layer at the original index is saved as the active layer before the pushes of the edited
  // layer's properties, text and pixels.
  if (TPixelLayer* original = FDocumentData->Layer()->GetLayer(FOriginalLayerIndex)) ActiveLayer(*FUndoItem).Push(original);
  LayerProperties(*FUndoItem).Push(FLayer);
  TextLayerData(*FUndoItem).Push(FLayer);
  PixelLayerData(*FUndoItem).Push(FLayer);
}

void TTextToolEditor::Finish(bool Apply, const std::shared_ptr<IDocument>& Document) {
  if (!FDocumentData || !Document || !FLayer) return;
  TRect r{};
  if (Apply) {
    // Applying keeps the edited layer and only renames it from its text.
    FLayer->UpdateName();
  } else if (FMode == TTextToolMode::Create) {
    r = FLayer->Bounds();
    TLayerAccess& layers = *FDocumentData->Layer();
    // Cancelling a new layer first makes the previously active layer active again, and then
    // deletes the new layer and forgets it.
    if (TPixelLayer* original = layers.GetLayer(FOriginalLayerIndex)) layers.SetActive(original);
    const int32_t index = layers.IndexOf(FLayer->ID());
    if (index >= 0) layers.Delete(index, false);
    FLayer = nullptr;
  } else if (FUndoItem) {
    r = FLayer->Bounds();
    // Cancelling an edit of an existing layer restores the snapshot backwards. The old and new
    // bounds are joined so that both areas are rebuilt.
    FUndoItem->Restore(FDocumentData, nullptr, TRestoreDirection::Back);
    FUndoItem.reset();
    r = Union(r, FLayer->Bounds());
  }
  if (!r.IsEmpty()) Document->Update(r, TDocumentUpdateOption::Rebuild);
}

void TTextToolEditor::StopEditing(bool Apply) {
  // The document is looked up by id and may be null; Finish then does nothing.
  std::shared_ptr<IDocument> document = GetDocument(*FDocuments, FDocumentID);
  Finish(Apply, document);
  // Only an applied new layer reaches this block, because a cancelled new layer was cleared by
  // Finish. Its undo item saves the selection backwards and the layer data forwards, and records
  // the layer's creation.
  if (FDocumentData && Apply && FMode == TTextToolMode::Create && FLayer) {
    FUndoItem = std::make_unique<THistoryItem>();
    if (TPixelLayer* original = FDocumentData->Layer()->GetLayer(FOriginalLayerIndex))
      ActiveLayer(*FUndoItem).Push(original);
    if (FDocumentData->Selection()->IsPresent()) {
      Towards(SelectionData(*FUndoItem), TRestoreDirection::Back).Push(FDocumentData);
      SelectionDeletion(*FUndoItem).Push(FDocumentData);
    }
    Towards(LayerProperties(*FUndoItem), TRestoreDirection::Forward).Push(FLayer);
    Towards(TextLayerData(*FUndoItem), TRestoreDirection::Forward).Push(FLayer);
    Towards(PixelLayerData(*FUndoItem), TRestoreDirection::Forward).Push(FLayer);
    LayerCreation(*FUndoItem).Push(FLayer);
  }
  if (FDocumentData && FUndoItem && FDocumentData->History()) {
    THistoryAdd step = FDocumentData->History()->BeginAdd(Caption(), THistoryEntryKind::TextTool, FUndoItem);
  }
  FUndoItem.reset();
  // The events item reads the layer's index now, after any deletion or creation has settled.
  if (FDocumentData && Apply && FLayer && FDocumentData->Events())
    FDocumentData->Events()->Add(std::make_unique<TTextToolEventsItem>(
        *FLayer, FDocumentData->Layer()->IndexOf(FLayer->ID()), FMode, FMergeUndo));
  // The selection mask is released only after the undo item above has saved it.
  if (FDocumentData && Apply && FMode == TTextToolMode::Create && FDocumentData->Selection()->IsPresent())
    FDocumentData->Selection()->ReleaseMask();
  if (FDocumentData && document && Apply) {
    FDocumentData->SetModified(true);
    FDocuments->Update(FDocumentID);
  }
  // Runs before the state is cleared, because UpdateFrames reads FLayer and FMode.
  UpdateFrames(Apply);
  // Clears the edit, so a later StopEditing finds no document or layer and records nothing again.
  FDocumentData = nullptr;
  FLayer = nullptr;
  FDocumentID = -1;
}

void TTextToolEditor::UpdateFrames(bool Apply) {
  if (!FFrames) return;
  // A cancel refreshes only the selected layer entries, and the history and navigator are not
  // refreshed.
  if (!Apply) {
    FFrames->UpdateLayers({TFrameUpdateOption::Selected});
    return;
  }
  if (!FLayer) return;
  // An applied update refreshes the edited layer's item and preview, while a created layer
  // refreshes every layer item.
  if (FMode == TTextToolMode::Update)
    FFrames->UpdateLayers(FLayer->ID(), {TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview});
  else
    FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  FFrames->UpdateNavigator({TFrameNavigatorUpdateOption::Preview});
}

// --- executor ---

TTextToolEventsExecutor::TTextToolEventsExecutor(std::shared_ptr<IDocuments> Documents, std::shared_ptr<ICheck> Check,
                                                 std::shared_ptr<ILocalization> Localization,
                                                 std::shared_ptr<IFrames> Frames)
    : FDocuments(std::move(Documents)),
      FCheck(std::move(Check)),
      FLocalization(std::move(Localization)),
      FFrames(std::move(Frames)) {}

bool TTextToolEventsExecutor::Execute(TEventsItem* Item) {
  // Without a target window the call fails without a warning; with a window, an item of the wrong
  // class is logged.
  std::shared_ptr<IDocument> window = ToolReplayTarget<TTextToolEventsExecutor>(FDocuments.get(), Item);
  // An item of another class is not supported, never cast.
  auto* item = dynamic_cast<TTextToolEventsItem*>(Item);
  if (!window || !item) {
    if (window) Log::Warning("Events item is not supported");
    return false;
  }
  bool result = false;
  Synchronize([&] {
    TDocumentData* data = window->Data();
    // The active index is taken before any layer is created, so a cancel or an undo can return to
    // that layer.
    const int32_t previous = data->Layer()->ActiveIndex();
    TTextToolHelper helper(FDocuments, FCheck);
    if (!helper.CheckMemory(window->ID())) return;
    const TPoint pos = TEventsPointHelper::ToPoint(item->FPos);
    // For a new layer the settings are written and the location is set as a zero-size rect at the
    // recorded point.
    TTextLayer* layer = helper.CreateOrSelectTextLayer(window->ID(), item->FLayerIndex, item->FMode, [&](TTextLayer& L) {
      item->ApplyTo(L);
      L.SetLocation(TFloatRect{float(pos.X), float(pos.Y), float(pos.X), float(pos.Y)});
    });
    if (!layer) {
      Log::Warning("Events item is not supported");
      return;
    }
    TTextToolEditor editor(FDocuments, FLocalization, FFrames);
    // Replay goes through the same editor path as an interactive edit, so its undo and history
    // match one.
    editor.StartEditing(window->ID(), layer, previous, item->FMode, item->FMergeUndo);
    // Applied again because an existing layer, selected rather than created, has not received the
    // recorded settings yet.
    item->ApplyTo(*layer);
    layer->UpdateText();
    window->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
    editor.StopEditing(true);
    result = true;
  });
  return result;
}

}  // namespace velvorin
