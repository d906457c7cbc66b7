/*
 * Implements the commands that rewrite a layer's content or kind: conversions to and from
 * background, extending, clearing, rasterizing, mirroring, ungrouping, group locking, impasto
 * removal and settings, and seam carving. Most CanExecute methods check the parameter, the
 * document and the layer's style, usually followed by a memory estimate. Each Execute records an
 * undo step in a closed block before changing anything, then marks the document modified;
 * mirroring and seam carving do so only on success. Most Update methods go through Refresh, using
 * the FLayer and FArea that Execute left behind.
 */
#include "commands/LayerContentCommands.h"

#include <algorithm>
#include <stdexcept>

#include "commands/CommandHelpers.h"
#include "document/Extender.h"
#include "document/operations/Filler.h"
#include "document/operations/ImpastoRemover.h"
#include "document/operations/LayerMirror.h"
#include "document/operations/Mover.h"
#include "document/operations/SeamCarve.h"
#include "document/operations/Seams.h"
#include "platform/Format.h"
#include "tessel/ChannelConversation.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

// The layer a parameter names: null for an index outside the stack.
TPixelLayer* LayerAt(TDocumentData& Data, int32_t Index) { return Data.Layer()->GetLayer(Index); }

// Null-tolerant, so callers can pass the result of LayerAt directly.
bool IsPixelLayer(const TPixelLayer* Layer) { return Layer && Layer->Style() == TLayerStyle::Pixel; }

// A layer kept in CanExecute's check is a pixel layer that is not the background.
bool IsOrdinaryPixelLayer(const TPixelLayer* Layer) { return IsPixelLayer(Layer) && !Layer->IsBackground(); }

// Bytes of a bitmap of that size in the document's format with alpha.
int64_t AlphaBytes(TDocumentData& Data, int64_t Width, int64_t Height) {
  // Example: a 2000×1000 size at 4 bytes per pixel gives 8,000,000 bytes. Width and height are
  // int64_t, so their product is taken in 64 bits.
  return Width * Height * DocumentBpp(Data, TTesselColorFormat::RGBA8);
}

int64_t SelectionMaskBytes(TDocumentData& Data) {
  // Zero without a selection, so mask bytes count only when a mask exists.
  return Data.Selection()->IsPresent() ? BitmapBytes(Data.Selection()->Mask()) : 0;
}

// The layer's own data in an undo step: properties and pixels, and its text.
void PushLayerContent(THistoryItem& Item, TPixelLayer* Layer) {
  LayerProperties(Item).Push(Layer);
  PixelLayerData(Item).Push(Layer);
  // Only text layers also push their text data.
  if (Layer->Style() == TLayerStyle::Text) TextLayerData(Item).Push(Layer);
}

// Refresh options for the one layer a command changed: its frame entry and its preview.
const TFrameUpdateOptions SelectedLayer{TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview};

}  // namespace

// --- Parameters ---

const TEventsPropertyTable& TBackgroundToLayerCommandParameter::PublishedProperties() {
  using T = TBackgroundToLayerCommandParameter;
  using V = TBackgroundToLayerValues;
  // Built once on first call; the base item's properties come first, then the fields of
  // TBackgroundToLayerValues.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::UnicodeString, T>("Name", &V::FName),
                                           Recorded<K::Integer, T>("Opacity", &V::FOpacity),
                                           Recorded<K::Enumeration, T>("BlendMode", &V::FBlendMode),
                                           Recorded<K::DynArray, T>("Color", &V::FColor)});
  return table;
}

template <class TSelf>
const TEventsPropertyTable& TLayerIndexParameterOf<TSelf>::PublishedProperties() {
  // One table per instantiation, since each TSelf gets its own function-local static.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, TSelf>("LayerIndex", &TLayerIndexValues::FLayerIndex)});
  return table;
}
// The template is defined only in this file. Every parameter that uses it needs an explicit
// instantiation here, or its PublishedProperties will not link.
template class TLayerIndexParameterOf<TExtendLayerCommandParameter>;
template class TLayerIndexParameterOf<TClearLayerContentCommandParameter>;
template class TLayerIndexParameterOf<TRasterizeLayerCommandParameter>;
template class TLayerIndexParameterOf<TUngroupLayersCommandParameter>;

const TEventsPropertyTable& TMirrorLayerCommandParameter::PublishedProperties() {
  using T = TMirrorLayerCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &TMirrorLayerValues::FLayerIndex),
                                           Recorded<K::Enumeration, T>("Kind", &TMirrorLayerValues::FKind)});
  return table;
}

const TEventsPropertyTable& TLayerToBackgroundCommandParameter::PublishedProperties() {
  using T = TLayerToBackgroundCommandParameter;
  using V = TLayerToBackgroundValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::DynArray, T>("FillColor", &V::FFillColor)});
  return table;
}

const TEventsPropertyTable& TLockGroupedLayerCommandParameter::PublishedProperties() {
  using T = TLockGroupedLayerCommandParameter;
  using V = TLockGroupedLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Set, T>("Value", &V::FValue)});
  return table;
}

const TEventsPropertyTable& TRemoveLayerImpastoCommandParameter::PublishedProperties() {
  using T = TRemoveLayerImpastoCommandParameter;
  using V = TRemoveLayerImpastoValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Enumeration, T>("Merge", &V::FMerge)});
  return table;
}

const TEventsPropertyTable& TSetImpastoPropertiesCommandParameter::PublishedProperties() {
  using T = TSetImpastoPropertiesCommandParameter;
  using V = TSetImpastoPropertiesValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::DynArray, T>("LightPos", &V::FLightPos),
                                           Recorded<K::Float, T>("Highlight", &V::FHighlight),
                                           Recorded<K::Float, T>("Diffuse", &V::FDiffuse),
                                           Recorded<K::Float, T>("Specular", &V::FSpecular),
                                           Recorded<K::Enumeration, T>("Visible", &V::FVisible)});
  return table;
}

const TEventsPropertyTable& TSeamCarveLayerCommandParameter::PublishedProperties() {
  using T = TSeamCarveLayerCommandParameter;
  using V = TSeamCarveLayerValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Integer, T>("Width", &V::FWidth),
                                           Recorded<K::Integer, T>("Height", &V::FHeight)});
  return table;
}

// An empty area skips the document rebuild and a null FLayer skips the layer frame; the history
// frame is always refreshed.
void TLayerContentCommandBase::Refresh(IDocument& Document, const TRect& Area, TFrameUpdateOptions Options) {
  if (!Area.IsEmpty()) Document.Update(Area, TDocumentUpdateOption::Rebuild);
  if (FLayer) FFrames->UpdateLayers(FLayer->ID(), Options);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- BackgroundToLayer, ExtendLayer, ClearLayerContent ---

TCanExecuteResult TBackgroundToLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = ParameterAs<TBackgroundToLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // A negative index is an invalid parameter; a missing layer, or one that is not the background,
  // is unsupported.
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  if (!layer || !layer->IsBackground()) return R::NotSupported;
  // The estimate is one alpha bitmap of the background's pixel size.
  return MemoryOk(AlphaBytes(*data, layer->Pixel()->Width(), layer->Pixel()->Height())) ? R::Ok : R::OutOfMemory;
}

bool TBackgroundToLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TBackgroundToLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  // Checked again here, so a wrong layer returns false before any undo step is opened.
  if (!FLayer || !FLayer->IsBackground()) return false;
  {
    // The step records the active layer and the layer's properties and pixels before conversion.
    THistoryAdd step = BeginStep(*data, *FLocalization, "Convert background");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      LayerProperties(*step.Item()).Push(FLayer);
      PixelLayerData(*step.Item()).Push(FLayer);
    }
  }
  // Opacity above 100 is clamped: 150 becomes 100, while 40 stays 40.
  TLayerConverter(data, p->FLayerIndex)
      .BackgroundToNormal(p->FName, std::min<uint8_t>(p->FOpacity, 100), p->FBlendMode,
                          TEventsLayerColorHelper::ToLayerColor<TLayerColor>(p->FColor));
  data->SetModified(true);
  return true;
}

void TBackgroundToLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  // With an empty area, only the layer's frame entry and the history are refreshed.
  if (Document) Refresh(*Document, TRect{}, SelectedLayer);
}

TCanExecuteResult TExtendLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  auto* p = ParameterAs<TExtendLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  // Background layers are refused here; the estimate is an alpha bitmap of the whole document.
  if (!IsOrdinaryPixelLayer(LayerAt(*data, p->FLayerIndex))) return R::NotSupported;
  return MemoryOk(AlphaBytes(*data, data->Width(), data->Height())) ? R::Ok : R::OutOfMemory;
}

bool TExtendLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TExtendLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!IsPixelLayer(FLayer)) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Expand layer");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      LayerProperties(*step.Item()).Push(FLayer);
      PixelLayerData(*step.Item()).Push(FLayer);
    }
  }
  // FArea is read after ExtendToDocument, so Update rebuilds the bounds the layer has afterwards.
  TLayerExtender(data, p->FLayerIndex).ExtendToDocument();
  FArea = FLayer->Bounds();
  data->SetModified(true);
  return true;
}

void TExtendLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document) Refresh(*Document, FArea, SelectedLayer);
}

TCanExecuteResult TClearLayerContentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = ParameterAs<TClearLayerContentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  if (!layer) return R::InvalidParameter;
  // Clearing needs a selection; a layer that exists but is not a pixel layer is unsupported.
  if (!data->Selection()->IsPresent() || !IsPixelLayer(layer)) return R::NotSupported;
  // Memory is estimated for the selection's extent in layer coordinates.
  const TRect area = PixelRect(data->Selection()->LocationToLayer(layer));
  return MemoryOk(AlphaBytes(*data, area.Width(), area.Height())) ? R::Ok : R::OutOfMemory;
}

bool TClearLayerContentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TClearLayerContentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!FLayer) return false;
  TDocumentUpdateScope update(*data);
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Delete");
    // A layer of another style is handed to UnsupportedStyle while the step is open, before
    // anything is recorded.
    if (!IsPixelLayer(FLayer)) UnsupportedStyle(*FLayer);
    if (step) {
      // Besides the layer itself, this step also records the layer arrangement.
      LayerArrangement(*step.Item()).Push(data);
      ActiveLayer(*step.Item()).Push(data);
      LayerProperties(*step.Item()).Push(FLayer);
      PixelLayerData(*step.Item()).Push(FLayer);
    }
  }
  // The fill colour is the current background colour; each 8-bit channel is widened through
  // Channel8To16Table. Both pixels and impasto are cleared.
  const TColorRGB8 color = FColors->GetBackgroundColor();
  TLayerFiller filler(data, p->FLayerIndex);
  filler.SetOnProgress(ProgressForwarder(*FProgress));
  filler.Clear(TColorRGB16{Channel8To16Table[color.B], Channel8To16Table[color.G], Channel8To16Table[color.R]},
               {TLayerFillerOption::Pixel, TLayerFillerOption::Impasto});
  // Taken after clearing, for Update's rebuild.
  FArea = FLayer->Bounds();
  data->SetModified(true);
  return true;
}

void TClearLayerContentCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Nothing is refreshed when Execute found no layer.
  if (Document && FLayer) Refresh(*Document, FArea, SelectedLayer);
}

// --- RasterizeLayer, MirrorLayer, LayerToBackground ---

TCanExecuteResult TRasterizeLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TRasterizeLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  // Only text layers can be rasterized; a missing layer or any other style is unsupported.
  return layer && layer->Style() == TLayerStyle::Text ? R::Ok : R::NotSupported;
}

bool TRasterizeLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TRasterizeLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!FLayer || FLayer->Style() != TLayerStyle::Text) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Rasterize layer");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      LayerProperties(*step.Item()).Push(FLayer);
      // The step records text data, not pixel data, before conversion.
      TextLayerData(*step.Item()).Push(FLayer);
    }
  }
  // The downcast relies on the Text style checked above.
  static_cast<TTextLayer*>(FLayer)->ConvertTo(TLayerStyle::Pixel);
  // If conversion leaves an empty bitmap, zero wide or zero high, the layer is extended with
  // ExtendToDocument.
  if (FLayer->Pixel()->Width() == 0 || FLayer->Pixel()->Height() == 0)
    TLayerExtender(data, p->FLayerIndex).ExtendToDocument();
  data->SetModified(true);
  return true;
}

void TRasterizeLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document && FLayer) Refresh(*Document, TRect{}, SelectedLayer);
}

TCanExecuteResult TMirrorLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMirrorLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  if (!IsPixelLayer(layer)) return R::NotSupported;
  // The estimate adds the pixel bitmap, the impasto bitmap and, when a selection exists, its mask.
  const int64_t bytes = BitmapBytes(layer->Pixel()) + BitmapBytes(layer->Impasto()) + SelectionMaskBytes(*data);
  return MemoryOk(bytes) ? R::Ok : R::OutOfMemory;
}

bool TMirrorLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMirrorLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!FLayer) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    // The step title follows the mirror kind; every kind other than Vertical is titled horizontal.
    THistoryAdd step = BeginStep(
        *data, *FLocalization,
        p->FKind == TBitmapMirrorKind::Vertical ? "Flip layer vertical" : "Flip layer horizontal");
    if (step) {
      THistoryItem& item = *step.Item();
      ActiveLayer(item).Push(data);
      // The selection is recorded as well as the layer. Directed is set on the selection data
      // before its Push, the same order UngroupLayers and SeamCarveLayer use.
      SelectionDeletion(item).Push(data);
      Directed(SelectionData(item), RestoreBack);
      SelectionData(item).Push(data);
      PushLayerContent(item, FLayer);
    }
  }
  // The mirror's progress is forwarded to the scope opened above.
  TLayerMirror mirror(data, p->FLayerIndex);
  mirror.SetOnProgress(ProgressForwarder(*FProgress));
  // The modified flag follows the mirror's result, while the undo step has been recorded either
  // way.
  const bool done = mirror.Mirror(p->FKind);
  if (done) data->SetModified(true);
  return done;
}

void TMirrorLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  // The whole document is rebuilt first; Refresh then gets an empty area so it does not rebuild
  // again.
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
  Refresh(*Document, TRect{}, SelectedLayer);
}

TCanExecuteResult TLayerToBackgroundCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                        TCommandParameter* Parameter) {
  auto* p = ParameterAs<TLayerToBackgroundCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Only index 0 is accepted; any other index is an invalid parameter.
  if (!p || !data || p->FLayerIndex != 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, 0);
  if (!IsOrdinaryPixelLayer(layer)) return R::NotSupported;
  // The layer must cover the document exactly: in an 800×600 document its bounds must be {0, 0,
  // 800, 600}.
  if (layer->Bounds() != TRect{0, 0, data->Width(), data->Height()}) return R::NotSupported;
  // The estimate uses RGB8, a bitmap without alpha.
  const int64_t bytes = int64_t(data->Width()) * data->Height() * DocumentBpp(*data, TTesselColorFormat::RGB8);
  return MemoryOk(bytes) ? R::Ok : R::OutOfMemory;
}

bool TLayerToBackgroundCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TLayerToBackgroundCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  // Re-checked so that a missing, non-pixel or background layer returns false before the step.
  if (!IsOrdinaryPixelLayer(FLayer)) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Convert layer");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      PushLayerContent(*step.Item(), FLayer);
    }
  }
  TLayerConverter(data, p->FLayerIndex)
      .NormalToBackground(FLocalization->TranslateText("Background"), TEventsColorRGB8Helper::ToColor(p->FFillColor));
  data->SetModified(true);
  return true;
}

void TLayerToBackgroundCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document || !FLayer) return;
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
  Refresh(*Document, TRect{}, SelectedLayer);
}

// --- UngroupLayers, LockGroupedLayer ---

TCanExecuteResult TUngroupLayersCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  auto* p = ParameterAs<TUngroupLayersCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // A negative index is invalid; a missing or non-group layer is unsupported.
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  return layer && layer->Style() == TLayerStyle::Group ? R::Ok : R::NotSupported;
}

bool TUngroupLayersCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TUngroupLayersCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // The cast yields null for any layer that is not a TGroupLayer, and Execute then returns false.
  auto* group = dynamic_cast<TGroupLayer*>(LayerAt(*data, p->FLayerIndex));
  if (!group) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Ungroup layers");
    if (step) {
      THistoryItem& item = *step.Item();
      ActiveLayer(item).Push(data);
      LayerArrangement(item).Push(data);
      // Group properties and group data each get Directed before their Push; the group's deletion
      // and every member's properties follow.
      Directed(LayerProperties(item), RestoreBack);
      LayerProperties(item).Push(group);
      Directed(GroupLayerData(item), RestoreBack);
      GroupLayerData(item).Push(group);
      LayerDeletion(item).Push(group);
      for (TPixelLayer* member : group->LinkedLayers()) LayerProperties(item).Push(member);
    }
  }
  // The group layer leaves the stack only after all of its data and its members' properties are
  // recorded.
  data->Layer()->Delete(p->FLayerIndex, false);
  // The index one lower becomes active, clamped to the stack. A group at index 0 leaves index 0
  // active, and a group at 3 makes index 2 active.
  data->Layer()->SetActiveIndex(std::clamp(p->FLayerIndex - 1, 0, data->Layer()->Count() - 1));
  data->SetModified(true);
  return true;
}

void TUngroupLayersCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

TCanExecuteResult TLockGroupedLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                       TCommandParameter* Parameter) {
  auto* p = ParameterAs<TLockGroupedLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  auto* group = dynamic_cast<TGroupLayer*>(LayerAt(*data, p->FLayerIndex));
  // A group without members is unsupported.
  return group && !group->LinkedLayers().empty() ? R::Ok : R::NotSupported;
}

bool TLockGroupedLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TLockGroupedLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  auto* group = dynamic_cast<TGroupLayer*>(LayerAt(*data, p->FLayerIndex));
  if (!group) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Lock all layers in group");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      // Only the members' properties are recorded, since the loop below changes only members.
      for (TPixelLayer* member : group->LinkedLayers()) LayerProperties(*step.Item()).Push(member);
    }
  }
  // Every member gets the same FValue.
  for (TPixelLayer* member : group->LinkedLayers()) member->SetLocking(p->FValue);
  data->SetModified(true);
  return true;
}

void TLockGroupedLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- RemoveLayerImpasto, SetImpastoProperties ---

TCanExecuteResult TRemoveLayerImpastoCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                         TCommandParameter* Parameter) {
  auto* p = ParameterAs<TRemoveLayerImpastoCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data || p->FLayerIndex < 0) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  // Only a layer with impasto qualifies; the estimate is one copy of its pixel bitmap.
  if (!layer || !layer->HasImpasto()) return R::NotSupported;
  return MemoryOk(BitmapBytes(layer->Pixel())) ? R::Ok : R::OutOfMemory;
}

bool TRemoveLayerImpastoCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TRemoveLayerImpastoCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!FLayer || !FLayer->HasImpasto()) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Clear impasto");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      PushLayerContent(*step.Item(), FLayer);
    }
  }
  // Shown with zero steps until the remover reports its real count through the init callback.
  FProgress->Show("Clear impasto", 0);
  // The local guard hides the progress on every exit, including an exception from the remover. Its
  // destructor swallows errors from Hide because destructors are noexcept by default, so an
  // escaping exception would call std::terminate.
  struct THide {
    IProgress& Progress;
    ~THide() {
      try {
        Progress.Hide();
      } catch (...) {
      }
    }
  } hide{*FProgress};
  TLayerImpastoRemover remover(data, p->FLayerIndex);
  // The callbacks capture this; the remover is local to Execute, so they do not outlive the call.
  remover.SetOnInitProgress([this](int32_t Steps) { FProgress->Show("Clear impasto", Steps); });
  remover.SetOnUpdateProgress([this](int32_t Step) { FProgress->Update(Step); });
  remover.RemoveImpasto(p->FMerge);
  // Taken after the removal, for Update's rebuild.
  FArea = FLayer->Bounds();
  data->SetModified(true);
  return true;
}

void TRemoveLayerImpastoCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document && FLayer) Refresh(*Document, FArea, SelectedLayer);
}

TCanExecuteResult TSetImpastoPropertiesCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                           TCommandParameter* Parameter) {
  // Any document with a parameter qualifies; there is no memory estimate.
  return DataOf(Document) && ParameterAs<TSetImpastoPropertiesCommandParameter>(Parameter) ? R::Ok
                                                                                           : R::InvalidParameter;
}

bool TSetImpastoPropertiesCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSetImpastoPropertiesCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Impasto properties");
    // Only the document's impasto properties are recorded, not any layer.
    if (step) ImpastoProperties(*step.Item()).Push(data);
  }
  TTesselImpasto& impasto = *data->Data()->Impasto();
  // The recorded light position is converted to a float point, and its X and Y go to the impasto
  // separately.
  const TFloatPoint light = TEventsPointFHelper::ToPointF(p->FLightPos);
  // One bracket, so the light tables are rebuilt once, not for every value.
  InsideUpdate(impasto, [&] {
    impasto.SetLightPositionX(light.X);
    impasto.SetLightPositionY(light.Y);
    impasto.SetHighlight(p->FHighlight);
    impasto.SetDiffuse(p->FDiffuse);
    impasto.SetSpecular(p->FSpecular);
    impasto.SetVisible(p->FVisible);
  });
  // Calculate runs after the bracket closes, on the final values.
  impasto.Calculate();
  data->SetModified(true);
  return true;
}

void TSetImpastoPropertiesCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  // The document is rebuilt only if it has impasto; the history frame is always refreshed.
  if (data->Data()->HasImpasto()) Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- SeamCarveLayer ---

TCanExecuteResult TSeamCarveLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSeamCarveLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // A target equal to the document's size, not the layer's, is an invalid parameter.
  if (p->FWidth == data->Width() && p->FHeight == data->Height()) return R::InvalidParameter;
  TPixelLayer* layer = LayerAt(*data, p->FLayerIndex);
  if (!IsPixelLayer(layer)) return R::NotSupported;
  const TTesselBitmap* impasto = layer->Impasto();
  // Two extra bytes per impasto pixel: a 1000×1000 impasto adds 2,000,000 bytes, and a layer
  // without impasto adds nothing.
  const int64_t impastoArea = impasto && !impasto->Empty() ? int64_t(impasto->Width()) * impasto->Height() : 0;
  const int64_t bytes =
      BitmapBytes(layer->Pixel()) + BitmapBytes(impasto) + SelectionMaskBytes(*data) + impastoArea * 2;
  if (!MemoryOk(bytes)) return R::OutOfMemory;
  // The seam working set is checked against physical memory: layer width × height ×
  // TSeams::TempBpp().
  const int64_t working = int64_t(layer->Pixel()->Width()) * layer->Pixel()->Height() * TSeams::TempBpp();
  if (!MemoryOk(working, TCheckMemory::Physical)) return R::OutOfMemory;
  // The target size is checked last, after both memory checks.
  return FCheck->IsSizeOk(p->FWidth, p->FHeight) ? R::Ok : R::SizeNotSupported;
}

bool TSeamCarveLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TSeamCarveLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FLayer = LayerAt(*data, p->FLayerIndex);
  if (!FLayer) return false;
  // Captured before carving, so FArea can cover both the old and the new bounds.
  const TRect oldBounds = FLayer->Bounds();
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Content-Aware scale");
    // As in ClearLayerContent, another style goes to UnsupportedStyle while the step is open.
    if (!IsPixelLayer(FLayer)) UnsupportedStyle(*FLayer);
    if (step) {
      THistoryItem& item = *step.Item();
      LayerArrangement(item).Push(data);
      ActiveLayer(item).Push(data);
      SelectionDeletion(item).Push(data);
      Directed(SelectionData(item), RestoreBack);
      SelectionData(item).Push(data);
      LayerProperties(item).Push(FLayer);
      PixelLayerData(item).Push(FLayer);
    }
  }
  TLayerSeamCarve worker(data, p->FLayerIndex);
  worker.SetOnProgress(ProgressForwarder(*FProgress));
  const bool done = worker.SeamCarve(TSize{p->FWidth, p->FHeight});
  if (done) data->SetModified(true);
  // Set even when carving fails. For example, old bounds {0, 0, 800, 600} and new bounds {0, 0,
  // 600, 600} give {0, 0, 800, 600}.
  FArea = UnionRect(oldBounds, FLayer->Bounds());
  return done;
}

void TSeamCarveLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Only the layer's preview is refreshed, not its selected frame entry.
  if (Document && FLayer) Refresh(*Document, FArea, {TFrameUpdateOption::SelectedPreview});
}

}  // namespace velvorin
