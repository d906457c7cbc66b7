/*
 * Implements the MapGradient command: checking a request, recording undo data, running the
 * gradient mapper and refreshing views. CanExecute and Execute each re-read the parameter and the
 * layer, and both store the document and layer index on the command. Update then uses those stored
 * values to rebuild the layer's area and refresh the layer and history frames.
 */
#include "commands/MapGradientCommand.h"

#include "commands/CommandHelpers.h"
#include "document/operations/GradientMapper.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

}  // namespace

const TEventsPropertyTable& TMapGradientCommandParameter::PublishedProperties() {
  using T = TMapGradientCommandParameter;
  using V = TMapGradientValues;
  // The table is built on the first call and reused afterwards. It extends the base TEventsItem
  // table with four recorded keys, each bound to a field of TMapGradientValues.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::DynArray, T>("Gradient", &V::FGradient),
                                           Recorded<K::DynArray, T>("StartColor", &V::FStartColor),
                                           Recorded<K::DynArray, T>("StopColor", &V::FStopColor)});
  return table;
}

TCanExecuteResult TMapGradientCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                  TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMapGradientCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // These are stored before the checks below, so a rejected request still overwrites the values
  // that Update reads.
  FDocumentData = data;
  FLayerIndex = p->FLayerIndex;
  // A layer or a gradient that does not exist is a wrong parameter, not a wrong state.
  TPixelLayer* layer = data->Layer()->GetLayer(p->FLayerIndex);
  if (!layer || !FGradients->GetItem(TEventsGUIDHelper::ToGUID(p->FGradient))) return R::InvalidParameter;
  if (layer->Style() != TLayerStyle::Pixel) return R::NotSupported;
  // Only the selected part of the layer, in layer coordinates, is sized. The estimate assumes
  // RGBA8 pixels, converted into the document's colour format.
  const TRect area = PixelRect(data->Selection()->LocationToLayer(layer));
  const int64_t bytes = AreaBytes(area.Width(), area.Height(), data->ToColorFormat(TTesselColorFormat::RGBA8));
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TMapGradientCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMapGradientCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FDocumentData = data;
  FLayerIndex = p->FLayerIndex;
  TPixelLayer* layer = data->Layer()->GetLayer(FLayerIndex);
  if (!layer) return false;
  // Both scopes are declared before the history block, so they cover the undo recording and the
  // mapping that follows it.
  TDocumentUpdateScope update(*data);
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Map gradient");
    if (layer->Style() != TLayerStyle::Pixel) UnsupportedStyle(*layer);
    // Arrangement, active layer, properties and pixels are pushed only when a step was opened.
    if (step) {
      LayerArrangement(*step.Item()).Push(data);
      ActiveLayer(*step.Item()).Push(data);
      LayerProperties(*step.Item()).Push(layer);
      PixelLayerData(*step.Item()).Push(layer);
    }
  }
  // The gradient is looked up again rather than taken from CanExecute. If the preset is gone,
  // Execute returns false.
  const auto item = FGradients->GetItem(TEventsGUIDHelper::ToGUID(p->FGradient));
  const std::shared_ptr<TGradientData> gradient = item ? item->GetData() : nullptr;
  if (!gradient) return false;
  TGradientMapper mapper(data, FLayerIndex);
  mapper.SetOnProgress(ProgressForwarder(*FProgress));
  mapper.Map(*gradient, Widened(p->FStartColor), Widened(p->FStopColor));
  data->SetModified(true);
  return true;
}

void TMapGradientCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  // A null FDocumentData means neither CanExecute nor Execute has run on this instance, so there
  // is nothing to refresh.
  if (!data || !FDocumentData) return;
  TPixelLayer* layer = data->Layer()->GetLayer(FLayerIndex);
  if (!layer) return;
  // An empty bounds rectangle skips the document rebuild, but the frames below are still
  // refreshed.
  if (!layer->Bounds().IsEmpty()) Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
  FFrames->UpdateLayers(layer->ID(), {TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

}  // namespace velvorin
