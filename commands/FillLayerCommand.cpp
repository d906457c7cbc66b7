/*
 * CanExecute rejects a missing layer or gradient preset as an invalid parameter and a non-pixel
 * layer as unsupported, then asks the memory checker about the selected area. Execute records the
 * active layer and the layer's pixels as an undo step, fills through TLayerFiller with progress,
 * and keeps the layer index. Update uses that index to rebuild the layer's bounds and refresh the
 * layer and history frames.
 */
#include "commands/FillLayerCommand.h"

#include <algorithm>
#include <cmath>

#include "commands/CommandHelpers.h"
#include "document/operations/Filler.h"
#include "tessel/ChannelConversation.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

// Percent to a byte, halves to even; above 100 counts as 100.
uint8_t OpacityByte(uint8_t Percent) {
  // Percent is promoted to int32_t before the clamp; 100 and 150 both give 255, and 0 gives 0.
  return uint8_t(std::nearbyint(std::min<int32_t>(Percent, 100) * 2.55));
}

}  // namespace

const TEventsPropertyTable& TFillLayerCommandParameter::PublishedProperties() {
  using T = TFillLayerCommandParameter;
  using V = TFillLayerValues;
  // Built once on first call: the base item's properties come first, then one entry per field of
  // TFillLayerValues.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("LayerIndex", &V::FLayerIndex),
                                           Recorded<K::Enumeration, T>("Kind", &V::FKind),
                                           Recorded<K::DynArray, T>("Color1", &V::FColor1),
                                           Recorded<K::DynArray, T>("Color2", &V::FColor2),
                                           Recorded<K::DynArray, T>("Gradient", &V::FGradient),
                                           Recorded<K::Integer, T>("Opacity", &V::FOpacity),
                                           Recorded<K::Enumeration, T>("PreserveOpacity", &V::FPreserveOpacity),
                                           Recorded<K::Enumeration, T>("Impasto", &V::FImpasto)});
  return table;
}

TCanExecuteResult TFillLayerCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                TCommandParameter* Parameter) {
  auto* p = ParameterAs<TFillLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  TPixelLayer* layer = data->Layer()->GetLayer(p->FLayerIndex);
  if (!layer) return R::InvalidParameter;
  if (layer->Style() != TLayerStyle::Pixel) return R::NotSupported;
  if (p->FKind == TFillLayerKind::Gradient &&
      (!FGradients || !FGradients->GetItem(TEventsGUIDHelper::ToGUID(p->FGradient))))
    return R::InvalidParameter;
  // The estimate covers the selection's extent in layer coordinates. For a 1000×500 area at 4
  // bytes per pixel it is 2,000,000 bytes, plus the relief bytes below when those apply.
  const TRect area = PixelRect(data->Selection()->LocationToLayer(layer));
  const int64_t pixels = int64_t(area.Width()) * area.Height();
  int64_t bytes = pixels * layer->Pixel()->Bpp();
  // Relief bytes count only when the fill includes impasto and the layer actually has it.
  if (p->FImpasto && layer->HasImpasto()) bytes += pixels * layer->Impasto()->Bpp();
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TFillLayerCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TFillLayerCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  FDocumentData = data;
  // Kept for Update, which looks the layer up again by this index.
  FLayerIndex = p->FLayerIndex;
  TPixelLayer* layer = data->Layer()->GetLayer(FLayerIndex);
  if (!layer) return false;
  TDocumentUpdateScope update(*data);
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    // The step is filled from the unchanged layer and closed at the end of this block, before any
    // pixel changes. Without a step the fill still runs.
    THistoryAdd step = BeginStep(*data, *FLocalization, "Fill");
    if (step) {
      ActiveLayer(*step.Item()).Push(data);
      PixelLayerData(*step.Item()).Push(layer);
    }
  }
  TLayerFillerOptions options{TLayerFillerOption::Pixel};
  if (p->FImpasto) options.Include(TLayerFillerOption::Impasto);
  if (p->FPreserveOpacity) options.Include(TLayerFillerOption::PreserveAlpha);
  TLayerFiller filler(data, FLayerIndex);
  filler.SetOnProgress(ProgressForwarder(*FProgress));
  if (p->FKind == TFillLayerKind::Gradient) {
    auto item = FGradients ? FGradients->GetItem(TEventsGUIDHelper::ToGUID(p->FGradient)) : nullptr;
    std::shared_ptr<TGradientData> gradient = item ? item->GetData() : nullptr;
    // If the preset cannot be found at this point, Execute returns false without filling, after
    // the undo step has been recorded.
    if (!gradient) return false;
    filler.Fill(*gradient, Widened(p->FColor1), Widened(p->FColor2), OpacityByte(p->FOpacity), options);
  } else {
    // A colour fill reads only Color1.
    filler.Fill(Widened(p->FColor1), OpacityByte(p->FOpacity), options);
  }
  data->SetModified(true);
  return true;
}

void TFillLayerCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  TPixelLayer* layer = data->Layer()->GetLayer(FLayerIndex);
  if (!layer) return;
  // An empty bounds rectangle skips the document rebuild, but the frames are still refreshed.
  if (!layer->Bounds().IsEmpty()) Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
  FFrames->UpdateLayers(layer->ID(), {TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

}  // namespace velvorin
