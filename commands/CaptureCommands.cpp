/*
 * The preset captures share one flow in TCapturePresetCommand. CanExecute checks for a non-empty
 * name from the subclass's NameOf, a capturable layer, a selection whose sides fit MaxSide, and
 * memory for its pixels plus ExtraBytes. Execute fetches the selected pixels and hands them to
 * AddPreset under a new GUID, and Update activates the preset only when one was added. The free
 * capture functions turn those pixels into grey, image stamp or gradient data, which each subclass
 * adds to its own library. The colour set capture stands apart, reading either a render of all
 * layers or the active pixel layer.
 */
#include "commands/CaptureCommands.h"

#include <cstring>
#include <vector>

#include "commands/CommandHelpers.h"
#include "document/bitmap/ColorFormatConverter.h"
#include "document/operations/Renderer.h"
#include "paintcore/Types.h"
#include "tessel/Buffer.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

// The selection rectangle in document coordinates, in whole pixels.
TRect SelectionRect(TDocumentData& Data) { return PixelRect(Data.Selection()->Location()); }

// A layer whose pixels can be captured.
TPixelLayer* CaptureLayer(TDocumentData& Data) {
  TPixelLayer* layer = Data.Layer()->Active();
  return layer && layer->Style() != TLayerStyle::Group ? layer : nullptr;
}

// Source pixels converted to Format in a new block (a copy when they have it already).
std::unique_ptr<uint8_t[]> Converted(const TTesselBuffer& Source, TTesselColorFormat Format) {
  // A null block from ChangeFormat reaches the callers, and each of them checks for it.
  const int32_t pixels = Source.Width() * Source.Height();
  if (Source.ColorFormat() != Format)
    return TColorFormatConverter().ChangeFormat(Source.Bits(), pixels, Source.ColorFormat(), Format);
  auto copy = std::make_unique<uint8_t[]>(size_t(Source.Size()));
  std::memcpy(copy.get(), Source.Bits(), size_t(Source.Size()));
  return copy;
}

// The next multiple of Step at or above Value (Value itself for Step 0).
int32_t WholeSteps(int32_t Value, int32_t Step) { return Step > 0 ? (Value + Step - 1) / Step * Step : Value; }

// Compares raw bytes, so colours that differ only in alpha count as different.
bool SameBytes(const TColorRGBA8& A, const TColorRGBA8& B) { return std::memcmp(&A, &B, sizeof(A)) == 0; }

}  // namespace

// --- preset data ---

TPaintCoreBuffer CaptureGrayData(const TTesselBuffer& Source) {
  // An empty source gives an empty buffer, as does a failed conversion.
  if (Source.Empty()) return {};
  const std::unique_ptr<uint8_t[]> gray = Converted(Source, TTesselColorFormat::Gray8);
  if (!gray) return {};
  return CreatePaintCoreBufferFromData(gray.get(), Source.Width(), Source.Height(), TTesselColorFormat::Gray8);
}

TPaintCoreImagestamp CaptureImagestampData(const TTesselBuffer& Source, const TSize& SegmentSize,
                                           int32_t SegmentCount) {
  TPaintCoreImagestamp stamp;
  const TTesselColorFormat format = Source.ColorFormat();
  // Only RGBA8 and RGBA16 sources are captured; any other format returns the stamp untouched.
  if (Source.Empty() || (format != TTesselColorFormat::RGBA8 && format != TTesselColorFormat::RGBA16)) return stamp;
  const int32_t width = Source.Width(), height = Source.Height();
  std::unique_ptr<uint8_t[]> rgba = Converted(Source, TTesselColorFormat::RGBA8);
  if (!rgba) return stamp;
  // The converted pixels are reordered from BGRA to RGBA in place.
  TColorFormatConverter().ChangeLayout(rgba.get(), width * height, TColorLayout::BGRA, TColorLayout::RGBA);
  const bool segmented = SegmentSize.Width > 0 && SegmentSize.Height > 0;
  // For a 10 x 6 capture with 4 x 4 segments the stamp grows to 12 x 8, since (10 + 3) / 4 x 4 =
  // 12; without a positive segment size it keeps the capture's size.
  const int32_t stampWidth = segmented ? WholeSteps(width, SegmentSize.Width) : width;
  const int32_t stampHeight = segmented ? WholeSteps(height, SegmentSize.Height) : height;
  // The captured pixels keep the top left; the rest of whole segments is transparent.
  std::vector<uint8_t> grown(size_t(stampWidth) * stampHeight * 4, 0);
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(grown.data() + size_t(y) * stampWidth * 4, rgba.get() + size_t(y) * width * 4, size_t(width) * 4);
  // An unsegmented stamp is one segment as large as the stamp, with a count of one.
  const TSize segment = segmented ? SegmentSize : TSize{stampWidth, stampHeight};
  CreatePaintCoreImagestampFromData(stampWidth, stampHeight, segment.Width, segment.Height,
                                    segmented ? SegmentCount : 1, grown.data(), int64_t(grown.size()), stamp);
  return stamp;
}

TGradientData CaptureGradientData(const TTesselBuffer& Source) {
  if (Source.Empty()) return TGradientData::Default();
  const int32_t n = Source.Width();
  const std::unique_ptr<uint8_t[]> rgba = Converted(Source, TTesselColorFormat::RGBA8);
  if (!rgba) return TGradientData::Default();
  const auto* row = reinterpret_cast<const TColorRGBA8*>(rgba.get());
  TGradientData gradient = TGradientData::Create(TGradientType::Linear, 0, TGradientBlendMode::Custom);
  // Run positions are steps of 1 / (n + 1) along the first row only; for n = 4 and colours A A B
  // B, the step is 0.2, and the change at i = 2 ends A's run with a segment from 0 to 0.4,
  // midpoint 0.2.
  const float step = 1.0f / float(n + 1);
  float start = 0, half = 0.5f;
  TColorRGBA8 previous = row[0];
  bool segmented = false;
  for (int32_t i = 0; i < n; ++i) {
    if (SameBytes(row[i], previous)) continue;
    // A run ends: it fades from its own colour into the colour that ends it.
    const float length = step * float(i) - start;
    half = length / 2;
    gradient.AddSegment(start, start + half, start + length, TGradientColor::FromRGBA8(previous),
                        TGradientColor::FromRGBA8(row[i]), TGradientSegmentStyle::Linear);
    start += length;
    previous = row[i];
    segmented = true;
  }
  // The final run reaches 1.0 in one colour, its midpoint offset by half of the previous run's
  // length: 0.4, 0.6, 1.0 in the example. A row of a single colour becomes one segment over the
  // whole range.
  const TGradientColor last = TGradientColor::FromRGBA8(row[n - 1]);
  if (segmented)
    gradient.AddSegment(start, start + half, 1.0f, last, last, TGradientSegmentStyle::Linear);
  else
    gradient.AddSegment(0, 0.5f, 1.0f, last, TGradientColor::FromRGBA8(row[0]), TGradientSegmentStyle::Linear);
  return gradient;
}

// --- the preset captures ---

TCanExecuteResult TCapturePresetCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  // Refusals go from the parameter, to the layer, to the selection's size, to memory. A 100 x 50
  // selection on a 4-byte layer asks for 20000 bytes plus ExtraBytes(5000): 5000 by default, 20000
  // for an image stamp, 1048576 for a gradient.
  const std::string* name = NameOf(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!name || name->empty() || !data) return R::InvalidParameter;
  TPixelLayer* layer = CaptureLayer(*data);
  if (!layer) return R::NotSupported;
  const TRect area = SelectionRect(*data);
  const auto fits = [&](int32_t Side) { return Side >= 1 && Side <= MaxSide(); };
  if (!data->Selection()->IsPresent() || !fits(area.Width()) || !fits(area.Height())) return R::SizeNotSupported;
  const int64_t pixels = int64_t(area.Width()) * area.Height();
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, pixels * layer->Pixel()->Bpp() + ExtraBytes(pixels))
             ? R::Ok
             : R::OutOfMemory;
}

bool TCapturePresetCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !NameOf(Parameter)) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  TPixelLayer* layer = CaptureLayer(*data);
  // Without a capturable layer or selected data the command fails before any preset is made.
  const std::unique_ptr<TTesselBuffer> source = layer ? data->Selection()->GetSelectedData(layer) : nullptr;
  if (!source) return false;
  // Every run overwrites FPresetID, so Update activates only this run's preset.
  FPresetID = AddPreset(Parameter, *source, NewGUID());
  return FPresetID != TGUID{};
}

void TCapturePresetCommand::Update(std::shared_ptr<IDocument>&) {
  if (FPresetID != TGUID{}) Activate();
}

// --- CaptureCaptured ---

const std::string* TCaptureCapturedCommand::NameOf(TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCaptureCapturedCommandParameter>(Parameter);
  if (!p) return nullptr;
  // A variant to update must exist; one to create needs a name.
  if (p->FUpdateVariant && !p->FCreateVariant && !FBrushes->GetVariant(p->FVariantId)) return nullptr;
  if (p->FUpdateVariant && p->FCreateVariant && p->FVariantName.empty()) return nullptr;
  return &p->FName;
}

TGUID TCaptureCapturedCommand::AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source,
                                         const TGUID& Id) {
  // The static cast relies on Execute having called NameOf first, which accepts only this
  // parameter class.
  auto* p = static_cast<TCaptureCapturedCommandParameter*>(Parameter);
  TPaintCoreBuffer gray = CaptureGrayData(Source);
  TPaintCoreBufferHolder holder(gray);
  const TGUID added = FCaptured->AddItem(Id, p->FName, gray);
  // A failed add, or a parameter that leaves variants alone, returns with no variant touched.
  if (added == TGUID{} || !p->FUpdateVariant) return added;
  if (!p->FCreateVariant) {
    // FPresetID is set before PointVariantAtPreset, which reads it; Execute then assigns the same
    // id.
    FPresetID = added;
    PointVariantAtPreset(p->FVariantId);
  } else {
    // The new variant's id goes to FBrushID so Activate can select it; with an empty id no variant
    // is pointed at the preset.
    FBrushID = FBrushes->AddVariant(p->FVariantId, p->FVariantName, p->FCategoryId);
    FPresetID = added;
    if (FBrushID != TGUID{}) PointVariantAtPreset(FBrushID);
  }
  return added;
}

// Writes the variant's presets and settings only where they differ, and makes the variant the
// default whenever it exists.
void TCaptureCapturedCommand::PointVariantAtPreset(const TGUID& VariantId) {
  const std::shared_ptr<IBrushVariant> variant = FBrushes->GetVariant(VariantId);
  if (!variant) return;
  TBrushVariantPresets presets = variant->GetPresets();
  if (presets.CapturedId != FPresetID) {
    const auto item = FCaptured->GetItem(FPresetID);
    presets.CapturedId = FPresetID;
    presets.CapturedName = item ? item->GetName() : std::string();
    variant->SetPresets(presets);
  }
  TPaintCoreBrushSettings settings = variant->GetSettings();
  if (settings.General_BrushType != PaintCoreTypeID::Captured) {
    settings.General_BrushType = PaintCoreTypeID::Captured;
    variant->SetSettings(settings);
  }
  FBrushes->SetDefaultVariant(variant->Id());
}

void TCaptureCapturedCommand::Activate() {
  // Only a variant this command created is activated; the captured item is activated either way.
  if (FBrushID != TGUID{}) FBrushes->SetActiveVariant(FBrushID);
  FCaptured->SetActiveItem(FPresetID);
}

// --- CapturePaper ---

const std::string* TCapturePaperCommand::NameOf(TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCapturePaperCommandParameter>(Parameter);
  return p ? &p->FName : nullptr;
}

TGUID TCapturePaperCommand::AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source, const TGUID& Id) {
  TPaintCoreBuffer gray = CaptureGrayData(Source);
  TPaintCoreBufferHolder holder(gray);
  return FPapers->AddItem(Id, static_cast<TCapturePaperCommandParameter*>(Parameter)->FName, gray, 1.0f, 0, 0, false);
}

// --- CaptureImagestamp ---

const std::string* TCaptureImagestampCommand::NameOf(TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCaptureImagestampCommandParameter>(Parameter);
  // A stamp needs at least one segment; a parameter with none is refused as invalid.
  return p && p->FSegmentCount > 0 ? &p->FName : nullptr;
}

TGUID TCaptureImagestampCommand::AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source,
                                           const TGUID& Id) {
  auto* p = static_cast<TCaptureImagestampCommandParameter*>(Parameter);
  TPaintCoreImagestamp stamp = CaptureImagestampData(Source, p->FSegmentSize, p->FSegmentCount);
  const TGUID added = FStamps->AddItem(Id, p->FName, stamp);
  // The stamp's data is freed after AddItem, whatever it returned.
  FreePaintCoreImagestamp(stamp);
  return added;
}

// --- CaptureGradient ---

const std::string* TCaptureGradientCommand::NameOf(TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCaptureGradientCommandParameter>(Parameter);
  return p ? &p->FName : nullptr;
}

TGUID TCaptureGradientCommand::AddPreset(TCommandParameter* Parameter, const TTesselBuffer& Source,
                                         const TGUID& Id) {
  TGradientData gradient = CaptureGradientData(Source);
  const TGUID added = FGradients->AddItem(Id, static_cast<TCaptureGradientCommandParameter*>(Parameter)->FName,
                                          gradient);
  gradient.Release();
  return added;
}

// --- CaptureColorSet ---

TCanExecuteResult TCaptureColorSetCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                      TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCaptureColorSetCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Tolerance runs from 0 to 100. Only the all-layers capture checks memory: one RGBA8 render of
  // the whole document, width x height x 4 bytes.
  if (!p || !data || p->FTolerance > 100) return R::InvalidParameter;
  if (!p->FAllLayers) return R::Ok;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, int64_t(data->Width()) * data->Height() * 4) ? R::Ok
                                                                                               : R::OutOfMemory;
}

bool TCaptureColorSetCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TCaptureColorSetCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  TSelectionAccess& selection = *data->Selection();
  if (p->FAllLayers) {
    TTesselBitmap rendered;
    rendered.SetSize(data->Width(), data->Height(), TTesselColorFormat::RGBA8);
    // Impasto is left out of the render.
    TDocumentDataRenderer(data).RenderTo(rendered, TRenderOptions::NoImpasto, 255);
    // Without a selection the whole document's bounds are read.
    const TRect area = selection.IsPresent() ? SelectionRect(*data) : data->Bounds();
    return FColorSet->CaptureSwatches(&rendered, area, p->FTolerance, !p->FReplaceColorSet);
  }
  TPixelLayer* layer = data->Layer()->Active();
  // Only a plain pixel layer qualifies here, unlike the preset captures, which take any layer but
  // a group.
  if (!layer || layer->Style() != TLayerStyle::Pixel) return false;
  // The selection is taken in the layer's own coordinates here, against document coordinates on
  // the all-layers path.
  const TRect area = PixelRect(selection.LocationToLayer(layer));
  return FColorSet->CaptureSwatches(layer->Pixel(), area, p->FTolerance, !p->FReplaceColorSet);
}

}  // namespace velvorin
