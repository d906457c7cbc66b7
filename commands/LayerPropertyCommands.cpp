/*
 * Implements the commands that change one layer's visibility, blend mode, locking, properties or
 * opacity, or which layer is active. Each command follows the same order: CanExecute checks the
 * request, Execute resolves the layer index into FLayer, records an undo step, and applies the
 * change, and Update repaints and refreshes the frames using the FLayer and other fields that the
 * last Execute left behind. The anonymous helpers share the request check, the index lookup and
 * the pushing of layer properties into a history item. Each parameter class publishes a static
 * table of its recorded fields.
 */
#include "commands/LayerPropertyCommands.h"

#include "commands/CommandHelpers.h"

namespace velvorin {

// A null layer yields -1, the same value the parameter structs use for "no layer".
int32_t LayerIndexOf(const TPixelLayer* Layer) { return Layer ? Layer->Index() : -1; }

// Data() is reached through a const_cast because only the non-const document hands out its data; a
// null document or a document without data yields -1.
int32_t ActiveLayerIndexOf(const IDocument* Document) {
  TDocumentData* data = Document ? const_cast<IDocument*>(Document)->Data() : nullptr;
  return data ? data->Layer()->ActiveIndex() : -1;
}

// The table is built once on first call. It extends the base item's table with named fields, each
// bound to a member of the values struct; T is the class's own alias declared in the header.
const TEventsPropertyTable& TSetLayerVisibilityCommandParameter::PublishedProperties() {
  using V = TSetLayerVisibilityValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Enumeration, T>("Value", &V::FValue)});
  return table;
}

const TEventsPropertyTable& TSetLayerBlendModeCommandParameter::PublishedProperties() {
  using V = TSetLayerBlendModeValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Enumeration, T>("Value", &V::FValue)});
  return table;
}

const TEventsPropertyTable& TSetLayerLockingCommandParameter::PublishedProperties() {
  using V = TSetLayerLockingValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Set, T>("Value", &V::FValue)});
  return table;
}

// Color and Position are published as dynamic arrays because the values struct holds them in their
// events forms, not as TLayerColor and TPoint.
const TEventsPropertyTable& TSetLayerPropertiesCommandParameter::PublishedProperties() {
  using V = TSetLayerPropertiesValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::DynArray, T>("Color", &V::FColor),
                                           Recorded<K::DynArray, T>("Position", &V::FPosition),
                                           Recorded<K::Integer, T>("Opacity", &V::FOpacity),
                                           Recorded<K::Enumeration, T>("BlendMode", &V::FBlendMode)});
  return table;
}

// This class declares no T alias in the header, so the alias is declared locally here and in
// SetActiveLayer's table.
const TEventsPropertyTable& TSetLayerOpacityCommandParameter::PublishedProperties() {
  using T = TSetLayerOpacityCommandParameter;
  using V = TSetLayerOpacityValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Integer, T>("Value", &V::FValue),
                                           Recorded<K::Enumeration, T>("MergeUndo", &V::FMergeUndo)});
  return table;
}

const TEventsPropertyTable& TSetActiveLayerCommandParameter::PublishedProperties() {
  using T = TSetActiveLayerCommandParameter;
  using V = TSetActiveLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex)});
  return table;
}

// The Rebuild option is passed for every area, so callers give only the bounds that actually
// changed; an empty rectangle skips the update altogether.
void TLayerCommandBase::Repaint(IDocument& Document, const TRect& Area) {
  if (!Area.IsEmpty()) Document.Update(Area, TDocumentUpdateOption::Rebuild);
}

namespace {

// Convention of the layer commands: a window with a document and the command's own
// parameter class; otherwise InvalidParameter.
template <class TParameter>
TParameter* LayerRequest(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  // A document without data fails before the parameter type is even looked at.
  if (!DataOf(Document)) return nullptr;
  return ParameterAs<TParameter>(Parameter);
}

// The layer a request names; null for an index outside the stack.
TPixelLayer* NamedLayer(const std::shared_ptr<IDocument>& Document, int32_t Index) {
  TDocumentData* data = DataOf(Document);
  return data ? data->Layer()->GetLayer(Index) : nullptr;
}

// The layer must not be null; every caller resolves it first through NamedLayer.
bool IsGroup(const TPixelLayer* Layer) { return Layer->Style() == TLayerStyle::Group; }

// The layer properties step of one layer (and of a group's members).
void PushLayerProperties(THistoryItem& Item, TPixelLayer* Layer, bool WithMembers) {
  // Members are pushed only when the layer is a group and WithMembers is set, so a group's step
  // can restore the members' properties together with its own.
  LayerProperties(Item).Push(Layer);
  if (auto* group = dynamic_cast<TGroupLayer*>(Layer); group && WithMembers)
    for (TPixelLayer* member : group->LinkedLayers()) LayerProperties(Item).Push(member);
}

// A group or background layer (or none) cannot take opacity or blend mode.
TCanExecuteResult CheckBlendable(const std::shared_ptr<IDocument>& Document, int32_t Index) {
  TPixelLayer* layer = NamedLayer(Document, Index);
  // An unknown index is a bad request, while an existing but unsuitable layer is NotSupported;
  // callers get different results for the two cases.
  if (!layer) return TCanExecuteResult::InvalidParameter;
  if (IsGroup(layer) || layer->IsBackground()) return TCanExecuteResult::NotSupported;
  return TCanExecuteResult::Ok;
}

}  // namespace

// --- SetLayerVisibility ---

TCanExecuteResult TSetLayerVisibilityCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                         TCommandParameter* Parameter) {
  // Any index passes here; an index outside the stack makes Execute return false instead.
  return LayerRequest<TSetLayerVisibilityCommandParameter>(Document, Parameter) ? TCanExecuteResult::Ok
                                                                               : TCanExecuteResult::InvalidParameter;
}

bool TSetLayerVisibilityCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerVisibilityCommandParameter>(Document, Parameter);
  // FLayer is assigned inside the condition, so a failed lookup leaves it null and the following
  // Update does nothing.
  if (!p || !(FLayer = NamedLayer(Document, p->FLayerIndex))) return false;
  TDocumentData& data = *Document->Data();
  // A step is recorded only when visibility actually flips; re-sending the current value changes
  // nothing in the history, although the document is still marked modified below.
  if (FLayer->Visible() != p->FValue) {
    THistoryAdd step = BeginStep(data, *FLocalization, "Visibility change");
    if (step) {
      ActiveLayer(*step.Item()).Push(&data);
      // The active layer and the layer's properties are pushed before SetVisible, so the step
      // holds the state from before the change.
      PushLayerProperties(*step.Item(), FLayer, true);
    }
  }
  FLayer->SetVisible(p->FValue);
  data.SetModified(true);
  return true;
}

void TSetLayerVisibilityCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  // The layer's bounds are repainted whether it was shown or hidden, because both directions
  // change the composite image.
  Repaint(*Document, FLayer->Bounds());
  FFrames->UpdateLayers(FLayer->ID(), {TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SetLayerBlendMode ---

TCanExecuteResult TSetLayerBlendModeCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerBlendModeCommandParameter>(Document, Parameter);
  return p ? CheckBlendable(Document, p->FLayerIndex) : TCanExecuteResult::InvalidParameter;
}

bool TSetLayerBlendModeCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerBlendModeCommandParameter>(Document, Parameter);
  if (!p || !(FLayer = NamedLayer(Document, p->FLayerIndex))) return false;
  TDocumentData& data = *Document->Data();
  {
    THistoryAdd step = BeginStep(data, *FLocalization, "Blending change");
    if (step) {
      ActiveLayer(*step.Item()).Push(&data);
      LayerProperties(*step.Item()).Push(FLayer);
    }
  }
  FLayer->SetBlendMode(p->FValue);
  data.SetModified(true);
  return true;
}

void TSetLayerBlendModeCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  // A hidden layer does not contribute to the image, so a change of its blend mode needs no
  // repaint.
  if (FLayer->Visible()) Repaint(*Document, FLayer->Bounds());
  FFrames->UpdateLayers(FLayer->ID(), {TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SetLayerLocking ---

TCanExecuteResult TSetLayerLockingCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                      TCommandParameter* Parameter) {
  return LayerRequest<TSetLayerLockingCommandParameter>(Document, Parameter) ? TCanExecuteResult::Ok
                                                                            : TCanExecuteResult::InvalidParameter;
}

bool TSetLayerLockingCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerLockingCommandParameter>(Document, Parameter);
  if (!p || !(FLayer = NamedLayer(Document, p->FLayerIndex))) return false;
  // Locking is applied without opening a history step, so it does not appear in the undo list.
  FLayer->SetLocking(p->FValue);
  Document->Data()->SetModified(true);
  return true;
}

void TSetLayerLockingCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  // Locking does not alter pixels, so only the layer entry and the history frame are refreshed.
  FFrames->UpdateLayers(FLayer->ID(), {TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SetLayerProperties ---

TCanExecuteResult TSetLayerPropertiesCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                         TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerPropertiesCommandParameter>(Document, Parameter);
  if (!p) return TCanExecuteResult::InvalidParameter;
  TPixelLayer* layer = NamedLayer(Document, p->FLayerIndex);
  if (!layer) return TCanExecuteResult::InvalidParameter;
  // Groups pass here, unlike the blend and opacity checks; Execute applies only name and color to
  // them.
  return layer->IsBackground() ? TCanExecuteResult::NotSupported : TCanExecuteResult::Ok;
}

bool TSetLayerPropertiesCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  // The bounds are reset first so that a group, which never sets them, unions with an empty
  // rectangle in Update instead of with a stale one.
  FOriginalBounds = TRect{};
  auto* p = LayerRequest<TSetLayerPropertiesCommandParameter>(Document, Parameter);
  if (!p || !(FLayer = NamedLayer(Document, p->FLayerIndex))) return false;
  TDocumentData& data = *Document->Data();
  {
    THistoryAdd step = BeginStep(data, *FLocalization, "Layer properties");
    if (step) {
      ActiveLayer(*step.Item()).Push(&data);
      PushLayerProperties(*step.Item(), FLayer, true);
    }
  }
  // An empty name keeps the current name, while the color is always applied.
  if (!p->FName.empty()) FLayer->SetName(p->FName);
  FLayer->SetColor(TEventsLayerColorHelper::ToLayerColor<TLayerColor>(p->FColor));
  if (auto* group = dynamic_cast<TGroupLayer*>(FLayer)) {
    // Members take the group's color after it has been set, so the whole group shows one color.
    for (TPixelLayer* member : group->LinkedLayers()) member->SetColor(group->Color());
  } else {
    FOriginalBounds = FLayer->Bounds();
    // The location is rebuilt from the position and the bitmap size. For example, position (10,
    // 20) with a 100×50 bitmap gives the rectangle {10, 20, 110, 70}.
    const TPoint position = TEventsPointHelper::ToPoint(p->FPosition);
    const float x = float(position.X), y = float(position.Y);
    FLayer->SetLocation(TFloatRect{x, y, x + float(FLayer->Pixel()->Width()), y + float(FLayer->Pixel()->Height())});
    FLayer->SetBlendMode(p->FBlendMode);
    FLayer->SetOpacity(p->FOpacity);
  }
  data.SetModified(true);
  return true;
}

void TSetLayerPropertiesCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  // The union covers both the area the layer left and the area it now occupies, so a move leaves
  // no stale pixels. For a group, FOriginalBounds is empty and only the current bounds count.
  if (FLayer->Visible()) Repaint(*Document, UnionArea(FLayer->Bounds(), FOriginalBounds));
  const bool group = IsGroup(FLayer);
  // A group refreshes all items because Execute recolored its members as well.
  FFrames->UpdateLayers(FLayer->ID(), {group ? TFrameUpdateOption::AllItems : TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SetLayerOpacity ---

TCanExecuteResult TSetLayerOpacityCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                      TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerOpacityCommandParameter>(Document, Parameter);
  return p ? CheckBlendable(Document, p->FLayerIndex) : TCanExecuteResult::InvalidParameter;
}

bool TSetLayerOpacityCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetLayerOpacityCommandParameter>(Document, Parameter);
  if (!p || !(FLayer = NamedLayer(Document, p->FLayerIndex))) return false;
  TDocumentData& data = *Document->Data();
  // The translated caption is compared against the current history entry, so the merge test
  // depends on the same translation that BeginStep's caption receives.
  const std::string caption = FLocalization->TranslateText("Layer opacity change");
  bool merge = false;
  if (p->FMergeUndo && data.History()) {
    // A run of opacity changes (a slider drag) undoes in one step.
    THistory& history = *data.History();
    const THistoryEntry* current = history.Entries(history.EntryIndex());
    // Merging requires the current entry to be a Default entry with this caption that already
    // holds layer properties. That entry keeps the opacity from before the run, so one undo
    // returns to the value the run started from.
    merge = current && current->Kind() == THistoryEntryKind::Default && current->Caption() == caption &&
            current->HistoryItem() && current->HistoryItem()->HasData(THistoryItemData::LayerProperties);
  }
  if (!merge) {
    THistoryAdd step = BeginStep(data, *FLocalization, "Layer opacity change");
    if (step) {
      ActiveLayer(*step.Item()).Push(&data);
      LayerProperties(*step.Item()).Push(FLayer);
    }
  }
  // FChanged lets Update skip the repaint when the value is already current, as happens with
  // repeated slider positions.
  FChanged = p->FValue != FLayer->Opacity();
  if (FChanged) FLayer->SetOpacity(p->FValue);
  data.SetModified(true);
  return true;
}

void TSetLayerOpacityCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  if (FChanged && FLayer->Visible()) Repaint(*Document, FLayer->Bounds());
  FFrames->UpdateLayers(FLayer->ID(), {TFrameUpdateOption::SelectedItem});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SetActiveLayer ---

TCanExecuteResult TSetActiveLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetActiveLayerCommandParameter>(Document, Parameter);
  // Only a negative index is refused; Execute passes any other index straight to SetActiveIndex.
  return p && p->FLayerIndex >= 0 ? TCanExecuteResult::Ok : TCanExecuteResult::InvalidParameter;
}

bool TSetActiveLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = LayerRequest<TSetActiveLayerCommandParameter>(Document, Parameter);
  if (!p) return false;
  TDocumentData& data = *Document->Data();
  // Changing the active layer records no undo step; the document is marked modified only when the
  // index actually changes.
  if (data.Layer()->ActiveIndex() != p->FLayerIndex) {
    data.Layer()->SetActiveIndex(p->FLayerIndex);
    data.SetModified(true);
  }
  return true;
}

void TSetActiveLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  // The active layer is read back from the stack instead of from the parameter; with no active
  // layer, -1 is passed to the frames.
  const TPixelLayer* active = data->Layer()->Active();
  FFrames->UpdateLayers(active ? active->ID() : -1, {TFrameUpdateOption::Selected});
}

}  // namespace velvorin
