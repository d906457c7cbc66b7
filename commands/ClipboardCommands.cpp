/*
 * Runs the copy, cut and paste commands against the program clipboard. Each CanExecute checks the
 * parameter type and the selection or held data, then asks ICheck whether the memory needed is
 * free; Execute repeats the parameter checks itself before acting. Copy and cut build clipboard
 * data from the document or the active layer and store it with SetData. Cut then records a history
 * step and clears the layer to the background colour. Paste adds the held data as a new layer
 * above the active one and records its creation, and Update refreshes the document view and the
 * layer and history panels.
 */
#include "commands/ClipboardCommands.h"

#include "commands/ClipboardCopy.h"
#include "commands/CommandHelpers.h"
#include "document/operations/Filler.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/ChannelConversation.h"
#include "tools/interfaces/TextTool.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;
using K = TEventsPropertyKind;

// Protected documents refuse copy and cut.
bool Protected(const TDocumentData& Data) { return Data.Events()->Protection().Enabled(); }

// Bytes of the selected area in the document's format with alpha: of the document,
// or of the active layer's part of it.
int64_t SelectedAreaBytes(TDocumentData& Data, bool OfDocument) {
  // With OfDocument false and no active layer, the default TRect is measured.
  TRect area;
  if (OfDocument) {
    area = PixelRect(Data.Selection()->Location());
  } else if (TPixelLayer* layer = Data.Layer()->Active()) {
    area = PixelRect(Data.Selection()->LocationToLayer(layer));
  }
  return AreaBytes(area.Width(), area.Height(), Data.ToColorFormat(TTesselColorFormat::RGBA8));
}

// No selection or a protected document gives NotSupported before any memory check. Factor scales
// the estimate: for an area of N bytes, Check is asked for Factor × N.
TCanExecuteResult CanCopy(TDocumentData* Data, ICheck& Check, bool OfDocument, int64_t Factor) {
  if (!Data->Selection()->IsPresent() || Protected(*Data)) return R::NotSupported;
  return Check.IsMemoryOk(TCheckMemory::Virtual, Factor * SelectedAreaBytes(*Data, OfDocument)) ? R::Ok
                                                                                                  : R::OutOfMemory;
}

}  // namespace

const TEventsPropertyTable& TCopyToClipboardCommandParameter::PublishedProperties() {
  using T = TCopyToClipboardCommandParameter;
  using V = TCopyToClipboardValues;
  // Built once, on the first call, from the base item's properties plus Source, so the returned
  // reference stays valid afterwards.
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Source", &V::FSource)});
  return table;
}

// --- CopyToClipboard ---

TCanExecuteResult TCopyToClipboardCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                      TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCopyToClipboardCommandParameter>(Parameter);
  // Stored as a side effect; Execute derives it again rather than relying on it.
  FDocument = DataOf(Document);
  if (!p || !FDocument) return R::InvalidParameter;
  // Factor 1: a copy needs room for one copy of the selected area.
  return CanCopy(FDocument, *FCheck, p->FSource == TCopyToClipboardSource::Document, 1);
}

bool TCopyToClipboardCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCopyToClipboardCommandParameter>(Parameter);
  FDocument = DataOf(Document);
  if (!p || !FDocument) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  std::shared_ptr<IClipboardData> data;
  {
    // The update scope closes before SetData, so the document has finished changing before the
    // clipboard stores and exports the data.
    TDocumentUpdateScope update(*FDocument);
    data = p->FSource == TCopyToClipboardSource::Document ? CopyDocument(*FDocument)
                                                           : CopyLayer(*FDocument, FDocument->Layer()->Active());
  }
  // Nothing copied (a group layer) leaves the clipboard as it was.
  FClipboard->SetData(std::move(data));
  return true;
}

// --- CutToClipboard ---

TCanExecuteResult TCutToClipboardCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCutToClipboardCommandParameter>(Parameter);
  FDocument = DataOf(Document);
  if (!p || !FDocument) return R::InvalidParameter;
  TPixelLayer* layer = FDocument->Layer()->Active();
  if (!layer || layer->Style() != TLayerStyle::Pixel) return R::NotSupported;
  // Only pixel layers can be cut, and twice the active layer's selected area is checked: an area
  // of N bytes is checked as 2N.
  return CanCopy(FDocument, *FCheck, false, 2);
}

bool TCutToClipboardCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCutToClipboardCommandParameter>(Parameter);
  FDocument = DataOf(Document);
  if (!p || !FDocument) return false;
  TPixelLayer* layer = FDocument->Layer()->Active();
  if (!layer) return false;
  TDocumentUpdateScope update(*FDocument);
  {
    TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
    // The copy comes first; if it gives nothing, SetData refuses it and the command ends before
    // any history step or clearing, leaving the layer untouched.
    if (!FClipboard->SetData(CopyLayer(*FDocument, layer))) return false;
  }
  {
    // Arrangement, active layer, properties and pixel data are pushed before the clear below, so
    // undo has the layer as it was before the cut.
    THistoryAdd step = BeginStep(*FDocument, *FLocalization, "Cut");
    if (layer->Style() != TLayerStyle::Pixel) UnsupportedStyle(*layer);
    if (step) {
      LayerArrangement(*step.Item()).Push(FDocument);
      ActiveLayer(*step.Item()).Push(FDocument);
      LayerProperties(*step.Item()).Push(layer);
      PixelLayerData(*step.Item()).Push(layer);
    }
  }
  {
    TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
    // The background colour is widened from 8 to 16 bits per channel through Channel8To16Table;
    // the clear resets both the pixels and the relief.
    const TColorRGB8 color = FColors->GetBackgroundColor();
    TLayerFiller filler(FDocument, FDocument->Layer()->ActiveIndex());
    filler.SetOnProgress(ProgressForwarder(*FProgress));
    filler.Clear(TColorRGB16{Channel8To16Table[color.B], Channel8To16Table[color.G], Channel8To16Table[color.R]},
                 {TLayerFillerOption::Pixel, TLayerFillerOption::Impasto});
  }
  FDocument->SetModified(true);
  return true;
}

void TCutToClipboardCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  // Only the document this command last ran on is refreshed.
  if (!data || data != FDocument) return;
  TPixelLayer* layer = data->Layer()->Active();
  if (!layer) return;
  // An empty layer has no area to rebuild, so only the panels are refreshed.
  if (!layer->Bounds().IsEmpty()) Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
  FFrames->UpdateLayers(layer->ID(), {TFrameUpdateOption::SelectedItem, TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- PasteFromClipboard ---

TCanExecuteResult TPasteFromClipboardCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                         TCommandParameter* Parameter) {
  auto* p = ParameterAs<TPasteFromClipboardCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  const std::shared_ptr<IClipboardData> held = FClipboard->GetData();
  // Nothing held, or held data with no content, cannot be pasted.
  if (!held || held->Content() == TClipboardContent::None) return R::NotSupported;
  int64_t bytes = 0;
  switch (held->Content()) {
    case TClipboardContent::Bitmap: {
      const auto& bitmap = static_cast<const TClipboardBitmapData&>(*held);
      // A bitmap needs room for both its pixels and its relief; text is estimated with
      // DocumentAlphaBytes over the whole document.
      bytes = BitmapBytes(bitmap.Pixel().get()) + BitmapBytes(bitmap.Impasto().get());
      break;
    }
    case TClipboardContent::Text: bytes = DocumentAlphaBytes(*data); break;
    case TClipboardContent::None:
      throw ENotImplemented(Format("Unknown clipboard content %s", EnumName(held->Content())));
  }
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TPasteFromClipboardCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TPasteFromClipboardCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  const std::shared_ptr<IClipboardData> held = FClipboard->GetData();
  if (!held) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  TLayerAccess& layers = *data->Layer();
  // Read before pasting: the new layer goes at index + 1, just above the layer active now.
  const int32_t index = layers.ActiveIndex();
  // With 3 pixel layers, the name is the translation of "Layer %d" filled in with 4.
  const std::string name = Format(FLocalization->TranslateText("Layer %d").c_str(),
                                  int(data->Statistics()->PixelLayerCount() + 1));
  const std::shared_ptr<ITool> tool = FTools ? FTools->GetTool(TToolName::Text) : nullptr;
  // Null when there are no tools or the text tool does not implement ITextTool; PasteData then
  // gets null.
  auto* textTool = dynamic_cast<ITextTool*>(tool.get());
  // Kept so the history step can bring back the layer that was active before the paste.
  TPixelLayer* previous = layers.GetLayer(index);
  if (!PasteData(*data, index + 1, name, *held, textTool)) return false;
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Paste");
    if (step) {
      if (previous) ActiveLayer(*step.Item()).Push(previous);
      // layers.Active() here is the layer active after PasteData ran.
      PushCreation(*step.Item(), layers.Active());
    }
  }
  data->SetModified(true);
  return true;
}

void TPasteFromClipboardCommand::Update(std::shared_ptr<IDocument>& Document) {
  TDocumentData* data = DataOf(Document);
  if (!data) return;
  TPixelLayer* layer = data->Layer()->Active();
  if (layer && !layer->Bounds().IsEmpty()) Document->Update(layer->Bounds(), TDocumentUpdateOption::Rebuild);
  // All layer items are refreshed, since a new layer was added.
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

}  // namespace velvorin
