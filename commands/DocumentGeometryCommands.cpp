/*
 * Implements the document-wide geometry and mode commands: canvas resize, scale, quarter and free
 * rotation, mirror, crop, deskew and colour mode conversion. Each CanExecute validates the
 * parameter, then estimates the bytes the operation needs and asks the check service. Each Execute
 * records an undo step through BeginStep and PushDocumentStep, then runs a worker class with its
 * progress forwarded, mostly inside RunWorker. Update refreshes the canvas and the info, history,
 * layer and selection frames. The rotating commands choose Resize or Rebuild from FSizeChanged,
 * which their Execute sets.
 */
#include "commands/DocumentGeometryCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "commands/CommandHelpers.h"
#include "document/operations/Converter.h"
#include "document/operations/Cropper.h"
#include "document/operations/Deskewer.h"
#include "document/operations/FreeRotator.h"
#include "document/operations/Mirror.h"
#include "document/operations/Rotator.h"
#include "document/operations/Scaler.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

// What one document-wide step keeps.
struct TStepContents {
  bool Snapshot = true;           // size, resolution, mode; restored going back
  bool SelectionDeletion = true;  // the active selection goes
  // Selection data restores in both directions rather than only going back. Crop is the one that
  // sets this.
  bool SelectionBothWays = false;
  bool Arrangement = true;
  bool GroupProperties = true;    // LayerProperties of groups too
  // Set by Resize, which saves only the background layer's pixels.
  bool BackgroundPixelsOnly = false;
  bool Text = true;
  bool SavedMasks = true;
};

// Pushes what the step keeps into Item in a fixed order: document items first, then each layer,
// then each saved selection, then guides. For example, a background, a group and a text layer
// under default contents get properties for all three, pixel data for the background and the text
// layer, and text data for the text layer.
void PushDocumentStep(THistoryItem& Item, TDocumentData& Data, const TStepContents& C) {
  if (C.Snapshot) {
    // The restore direction is set on each recorder before anything is pushed to it.
    Directed(DocumentSnapshot(Item), RestoreBack);
    DocumentSnapshot(Item).Push(&Data);
  }
  if (C.SelectionDeletion) SelectionDeletion(Item).Push(&Data);
  Directed(SelectionData(Item), C.SelectionBothWays ? RestoreBothDirections : RestoreBack);
  SelectionData(Item).Push(&Data);
  ActiveLayer(Item).Push(&Data);
  // Only when saved selections exist is there an active one to keep.
  if (Data.Selections()->Count() > 0) ActiveSelection(Item).Push(&Data);
  if (C.Arrangement) LayerArrangement(Item).Push(&Data);
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i) {
    TPixelLayer* layer = Data.Layer()->GetLayer(i);
    const bool group = layer->Style() == TLayerStyle::Group;
    if (!group || C.GroupProperties) LayerProperties(Item).Push(layer);
    // Group layers never get pixel data. With BackgroundPixelsOnly set, the other layers keep only
    // their properties.
    if (!group && (!C.BackgroundPixelsOnly || layer->IsBackground())) PixelLayerData(Item).Push(layer);
    if (C.Text && layer->Style() == TLayerStyle::Text) TextLayerData(Item).Push(layer);
  }
  for (int32_t i = 0; i < Data.Selections()->Count(); ++i) {
    SelectionsProperties(Item).Push(Data.Selections()->Get(i));
    if (C.SavedMasks) SelectionsData(Item).Push(Data.Selections()->Get(i));
  }
  GuideData(Item).Push(&Data);
}

// The bitmaps of Pixel-style layers, saved masks and the active mask.
int64_t PixelTotal(TDocumentData& Data) {
  int64_t total = 0;
  for (int32_t i = 0; i < Data.Layer()->Count(); ++i) {
    TPixelLayer* layer = Data.Layer()->GetLayer(i);
    // Only Pixel-style layers count, with their impasto; text and group layers add nothing.
    if (layer->Style() == TLayerStyle::Pixel) total += BitmapBytes(layer->Pixel()) + BitmapBytes(layer->Impasto());
  }
  for (int32_t i = 0; i < Data.Selections()->Count(); ++i) total += BitmapBytes(Data.Selections()->Get(i)->Mask());
  if (Data.Selection()->IsPresent()) total += BitmapBytes(Data.Selection()->Mask());
  return total;
}

// Runs Work (a worker taking the progress forwarder) inside the frame: progress
// window, the undo step (none without Caption: Work records it), the Modified flag
// on success.
template <class TWork>
bool RunWorker(TDocumentData& Data, ILocalization& Localization, IProgress& Progress, const char* Caption,
               int32_t Steps, const TStepContents* Contents, TWork Work) {
  // The scope object lives until RunWorker returns, so the progress window also closes on an
  // exception.
  TProgressScope progress(Progress, Localization, "Processing command", Steps);
  if (Caption) {
    // The step ends at the closing brace, so everything is pushed before Work changes the
    // document.
    THistoryAdd step = BeginStep(Data, Localization, Caption);
    // When BeginStep yields a falsy step, nothing is recorded, but Work still runs.
    if (step && Contents) PushDocumentStep(*step.Item(), Data, *Contents);
  }
  const bool done = Work(ProgressForwarder(Progress));
  // A failed Work leaves the Modified flag as it was.
  if (done) Data.SetModified(true);
  return done;
}

// The size readout is refreshed only when Info is true. History, layers and selections are always
// refreshed.
void RefreshCanvas(IDocument& Document, IFrames& Frames, TDocumentUpdateOption Option, bool Info) {
  Document.Update(WholeDocumentArea, Option);
  if (Info) Frames.UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
  Frames.UpdateHistory({TFrameUpdateOption::AllItems});
  Frames.UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
  Frames.UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
}

}  // namespace

// Same once-built table pattern as above. FillColor is recorded as a dynamic array.
const TEventsPropertyTable& TResizeDocumentCommandParameter::PublishedProperties() {
  using T = TResizeDocumentCommandParameter;
  using V = TResizeDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("Width", &V::FWidth),
                                           Recorded<K::Integer, T>("Height", &V::FHeight),
                                           Recorded<K::Enumeration, T>("Anchor", &V::FAnchor),
                                           Recorded<K::DynArray, T>("FillColor", &V::FFillColor)});
  return table;
}

const TEventsPropertyTable& TScaleDocumentCommandParameter::PublishedProperties() {
  using T = TScaleDocumentCommandParameter;
  using V = TScaleDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("Width", &V::FWidth),
                                           Recorded<K::Integer, T>("Height", &V::FHeight),
                                           Recorded<K::Integer, T>("Dpi", &V::FDpi),
                                           Recorded<K::Enumeration, T>("Resample", &V::FResample),
                                           Recorded<K::Enumeration, T>("Quality", &V::FQuality)});
  return table;
}

const TEventsPropertyTable& TRotateDocumentCommandParameter::PublishedProperties() {
  using T = TRotateDocumentCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Angle", &TRotateDocumentValues::FAngle)});
  return table;
}

const TEventsPropertyTable& TFreeRotateDocumentCommandParameter::PublishedProperties() {
  using T = TFreeRotateDocumentCommandParameter;
  using V = TFreeRotateDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Integer, T>("Angle", &V::FAngle),
                                           Recorded<K::Enumeration, T>("Quality", &V::FQuality)});
  return table;
}

const TEventsPropertyTable& TDeskewDocumentCommandParameter::PublishedProperties() {
  using T = TDeskewDocumentCommandParameter;
  using V = TDeskewDocumentValues;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Quality", &V::FQuality),
                                           Recorded<K::Enumeration, T>("AutoThreshold", &V::FAutoThreshold),
                                           Recorded<K::Integer, T>("MaxAngle", &V::FMaxAngle),
                                           Recorded<K::Integer, T>("Threshold", &V::FThreshold)});
  return table;
}

const TEventsPropertyTable& TMirrorDocumentCommandParameter::PublishedProperties() {
  using T = TMirrorDocumentCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Kind", &TMirrorDocumentValues::FKind)});
  return table;
}

const TEventsPropertyTable& TConvertDocumentCommandParameter::PublishedProperties() {
  using T = TConvertDocumentCommandParameter;
  static const TEventsPropertyTable table(TEventsItem::PublishedProperties(),
                                          {Recorded<K::Enumeration, T>("Mode", &TConvertDocumentValues::FMode)});
  return table;
}

// --- ResizeDocument ---

TCanExecuteResult TResizeDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TResizeDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // An unchanged size is refused rather than recorded as an empty step.
  if (p->FWidth == data->Width() && p->FHeight == data->Height()) return R::InvalidParameter;
  // The estimate is the active mask plus a full-size background in RGB8 and, if present, its
  // impasto, both at the current size.
  int64_t bytes = data->Selection()->IsPresent() ? BitmapBytes(data->Selection()->Mask()) : 0;
  if (data->Layer()->HasBackground()) {
    // A 64-bit product, because width times height can exceed 32 bits. For example, 50000×50000
    // gives 2,500,000,000.
    const int64_t area = int64_t(data->Width()) * data->Height();
    bytes += area * DocumentBpp(*data, TTesselColorFormat::RGB8);
    if (data->Layer()->GetLayer(0)->HasImpasto()) bytes += area * DocumentBpp(*data, TTesselColorFormat::Impasto8);
  }
  if (!FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes)) return R::OutOfMemory;
  // Memory is checked first, so a request that is both oversized and too large for memory reports
  // OutOfMemory.
  return FCheck->IsSizeOk(p->FWidth, p->FHeight) ? R::Ok : R::SizeNotSupported;
}

bool TResizeDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TResizeDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // Group properties, text data and saved masks stay out of the step, and only the background's
  // pixels are saved.
  TStepContents contents;
  contents.GroupProperties = false;
  contents.BackgroundPixelsOnly = true;
  contents.Text = false;
  contents.SavedMasks = false;
  return RunWorker(*data, *FLocalization, *FProgress, "Canvas size", 100, &contents, [&](TProcessProgressEvent E) {
    TDocumentDataResizer worker(data);
    worker.SetOnProgress(E);
    // The recorded FillColor array is turned into the colour for the new area.
    return worker.Resize(p->FWidth, p->FHeight, p->FAnchor, TEventsColorRGB8Helper::ToColor(p->FFillColor));
  });
}

// Unlike RefreshCanvas, this also refreshes the selection info and always uses Resize.
void TResizeDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Resize);
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

// --- ScaleDocument ---

TCanExecuteResult TScaleDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                    TCommandParameter* Parameter) {
  auto* p = ParameterAs<TScaleDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // When resampling, the pixel size must change. Without resampling only the DPI changes, so it
  // must differ: 300 to 300 is refused.
  if (p->FResample && p->FWidth == data->Width() && p->FHeight == data->Height()) return R::InvalidParameter;
  if (!p->FResample && p->FDpi == data->Dpi()) return R::InvalidParameter;
  // The size first: the estimate below is only bounded for sizes the check accepts.
  if (!FCheck->IsSizeOk(p->FWidth, p->FHeight)) return R::SizeNotSupported;
  // 128 bits, so summing per-bitmap products cannot overflow before the result is clamped.
  __int128 bytes = 0;
  // A zero-sized document skips the estimate, which needs non-zero sides to divide by, and asks
  // for 0 bytes. So does a DPI-only change.
  if (p->FResample && data->Width() > 0 && data->Height() > 0) {
    // Each side scaled in 64 bits; a layer may be larger than the document.
    auto scaled = [&](const TTesselBitmap* B) -> __int128 {
      if (!B || B->Empty()) return 0;
      // Each side is scaled proportionally, to at least 1. For example, a 3000-wide layer in a
      // 1000-wide document scaled to 500 becomes 1500.
      const int64_t width = std::max<int64_t>(1, int64_t(B->Width()) * p->FWidth / data->Width());
      const int64_t height = std::max<int64_t>(1, int64_t(B->Height()) * p->FHeight / data->Height());
      return __int128(width) * height * B->Bpp();
    };
    for (int32_t i = 0; i < data->Layer()->Count(); ++i) {
      TPixelLayer* layer = data->Layer()->GetLayer(i);
      if (layer->Style() == TLayerStyle::Pixel) bytes += scaled(layer->Pixel()) + scaled(layer->Impasto());
    }
    for (int32_t i = 0; i < data->Selections()->Count(); ++i) bytes += scaled(data->Selections()->Get(i)->Mask());
    // The active mask is counted at its current size, not scaled.
    if (data->Selection()->IsPresent()) bytes += BitmapBytes(data->Selection()->Mask());
  }
  // Clamped to INT64_MAX to fit the check's 64-bit argument.
  const int64_t required = bytes > INT64_MAX ? INT64_MAX : int64_t(bytes);
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, required) ? R::Ok : R::OutOfMemory;
}

bool TScaleDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TScaleDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Cleared first, so a refused or failed run does not trigger a resize refresh.
  FSizeChanged = false;
  if (!p || !data) return false;
  TStepContents contents;
  // Without resampling these three are false, but that case pushes its own shorter list instead of
  // using contents.
  contents.Arrangement = contents.Text = contents.SavedMasks = p->FResample;
  // No caption is given because the step is opened inside Work, where its contents depend on
  // FResample.
  const bool result =
      RunWorker(*data, *FLocalization, *FProgress, nullptr, 100, nullptr, [&](TProcessProgressEvent E) {
        {
          // The inner braces end the step before scaling starts.
          THistoryAdd step = BeginStep(*data, *FLocalization, "Document size");
          if (step) {
            if (p->FResample) {
              PushDocumentStep(*step.Item(), *data, contents);
            } else {
              // Only the snapshot, the selection and the active items.
              Directed(DocumentSnapshot(*step.Item()), RestoreBack);
              DocumentSnapshot(*step.Item()).Push(data);
              SelectionDeletion(*step.Item()).Push(data);
              Directed(SelectionData(*step.Item()), RestoreBack);
              SelectionData(*step.Item()).Push(data);
              ActiveLayer(*step.Item()).Push(data);
              if (data->Selections()->Count() > 0) ActiveSelection(*step.Item()).Push(data);
            }
          }
        }
        if (p->FResample) {
          TDocumentDataScaler worker(data);
          worker.SetOnProgress(E);
          if (!worker.Scale(p->FWidth, p->FHeight, p->FQuality)) return false;
        }
        // The DPI is set in both modes. The run counts as done only if the document keeps the
        // requested value.
        data->SetDpi(p->FDpi);
        const bool done = data->Dpi() == p->FDpi;
        // Only a resample changes the size. A DPI-only change refreshes just the size info and the
        // history.
        FSizeChanged = done && p->FResample;
        return done;
      });
  return result;
}

void TScaleDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  if (FSizeChanged) Document->Update(WholeDocumentArea, TDocumentUpdateOption::Resize);
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Size}, 0, 0);
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
  if (!FSizeChanged) return;
  FFrames->UpdateInfo({TFrameInfoUpdateOption::Selection}, 0, 0);
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
  FFrames->UpdateSelections({TFrameUpdateOption::AllItems, TFrameUpdateOption::AllPreviews});
}

// --- RotateDocument, MirrorDocument, CropDocument ---

TCanExecuteResult TRotateDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TRotateDocumentCommandParameter>(Parameter)) return R::InvalidParameter;
  // The estimate is all current bitmaps, the same as for mirror and crop.
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, PixelTotal(*data)) ? R::Ok : R::OutOfMemory;
}

bool TRotateDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TRotateDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // A half turn keeps width and height, so Update only rebuilds the content.
  FSizeChanged = p->FAngle != TBitmapRotateAngle::CW180;
  // Default contents: every item is kept.
  const TStepContents contents;
  return RunWorker(*data, *FLocalization, *FProgress, "Rotate canvas", 100, &contents, [&](TProcessProgressEvent E) {
    TDocumentDataRotator worker(data);
    worker.SetOnProgress(E);
    return worker.Rotate(p->FAngle);
  });
}

void TRotateDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document)
    RefreshCanvas(*Document, *FFrames, FSizeChanged ? TDocumentUpdateOption::Resize : TDocumentUpdateOption::Rebuild,
                  true);
}

TCanExecuteResult TMirrorDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TMirrorDocumentCommandParameter>(Parameter)) return R::InvalidParameter;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, PixelTotal(*data)) ? R::Ok : R::OutOfMemory;
}

bool TMirrorDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TMirrorDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  TStepContents contents;
  // Mirroring keeps size and mode, so no snapshot is stored.
  contents.Snapshot = false;
  const char* caption =
      p->FKind == TBitmapMirrorKind::Vertical ? "Flip canvas vertical" : "Flip canvas horizontal";
  return RunWorker(*data, *FLocalization, *FProgress, caption, 100, &contents, [&](TProcessProgressEvent E) {
    TDocumentDataMirror worker(data);
    worker.SetOnProgress(E);
    return worker.Mirror(p->FKind);
  });
}

void TMirrorDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document) RefreshCanvas(*Document, *FFrames, TDocumentUpdateOption::Rebuild, false);
}

TCanExecuteResult TCropDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                   TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TCropDocumentCommandParameter>(Parameter)) return R::InvalidParameter;
  // Crop needs an active selection.
  if (!data->Selection()->IsPresent()) return R::NotSupported;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, PixelTotal(*data)) ? R::Ok : R::OutOfMemory;
}

bool TCropDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  TDocumentData* data = DataOf(Document);
  if (!data || !ParameterAs<TCropDocumentCommandParameter>(Parameter)) return false;
  TStepContents contents;
  contents.SelectionDeletion = false;
  contents.SelectionBothWays = true;
  // The rectangle is taken before the step is recorded, from the selection as it is now.
  const TRect area = PixelRect(data->Selection()->Location());
  return RunWorker(*data, *FLocalization, *FProgress, "Crop", 100, &contents, [&](TProcessProgressEvent E) {
    TDocumentDataCropper worker(data);
    worker.SetOnProgress(E);
    return worker.Crop(area);
  });
}

void TCropDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (Document) RefreshCanvas(*Document, *FFrames, TDocumentUpdateOption::Resize, true);
}

// --- FreeRotateDocument, DeskewDocument ---

void TDocumentColorWorkerCommand::Update(std::shared_ptr<IDocument>& Document) {
  // Shared by FreeRotate and Deskew, which set FSizeChanged by comparing the size before and
  // after.
  if (Document)
    RefreshCanvas(*Document, *FFrames, FSizeChanged ? TDocumentUpdateOption::Resize : TDocumentUpdateOption::Rebuild,
                  true);
}

TCanExecuteResult TFreeRotateDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                         TCommandParameter* Parameter) {
  auto* p = ParameterAs<TFreeRotateDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // Zero and full turns (±360 or more) are refused. For example, 45 and -300 pass.
  if (p->FAngle == 0 || p->FAngle <= -360 || p->FAngle >= 360) return R::InvalidParameter;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, PixelTotal(*data)) ? R::Ok : R::OutOfMemory;
}

bool TFreeRotateDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TFreeRotateDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  const TSize before{data->Width(), data->Height()};
  const TStepContents contents;
  // Quarter turns are exact: the quality does not apply.
  std::optional<TBitmapRotateAngle> quarter;
  // Multiples of 90 in either direction become exact quarter turns: -270 is 90 clockwise and -90
  // is 270 clockwise.
  if (p->FAngle == 90 || p->FAngle == -270) quarter = TBitmapRotateAngle::CW90;
  if (p->FAngle == 180 || p->FAngle == -180) quarter = TBitmapRotateAngle::CW180;
  if (p->FAngle == 270 || p->FAngle == -90) quarter = TBitmapRotateAngle::CW270;
  // Read once here. Only the free rotator receives it; quarter turns do not use it.
  const TColorRGB8 background = FColors->GetBackgroundColor();
  const bool done =
      RunWorker(*data, *FLocalization, *FProgress, "Rotate canvas", 100, &contents, [&](TProcessProgressEvent E) {
        if (quarter) {
          TDocumentDataRotator worker(data);
          worker.SetOnProgress(E);
          return worker.Rotate(*quarter);
        }
        TDocumentDataFreeRotator worker(data);
        worker.SetOnProgress(E);
        return worker.FreeRotate(p->FAngle, p->FQuality, background);
      });
  // Measured after the run, so a rotation that changed the canvas size refreshes with Resize.
  FSizeChanged = data->Width() != before.Width || data->Height() != before.Height;
  return done;
}

TCanExecuteResult TDeskewDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                     TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDeskewDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return R::InvalidParameter;
  // MaxAngle must be within 1..90 and Threshold within 0..100, both inclusive.
  if (p->FMaxAngle < 1 || p->FMaxAngle > 90 || p->FThreshold < 0 || p->FThreshold > 100) return R::InvalidParameter;
  // Adds width×height bytes on top of the bitmaps. For example, 4000×3000 adds 12,000,000.
  const int64_t bytes = int64_t(data->Width()) * data->Height() + PixelTotal(*data);
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TDeskewDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TDeskewDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  const TSize before{data->Width(), data->Height()};
  const TStepContents contents;
  const TColorRGB8 background = FColors->GetBackgroundColor();
  const bool done = RunWorker(*data, *FLocalization, *FProgress, "Deskew", 100, &contents, [&](TProcessProgressEvent E) {
    TDocumentDataDeskewer worker(data);
    worker.SetOnProgress(E);
    return worker.Deskew(p->FQuality, p->FAutoThreshold, p->FMaxAngle, p->FThreshold, background);
  });
  FSizeChanged = data->Width() != before.Width || data->Height() != before.Height;
  return done;
}

// --- ConvertDocument ---

TCanExecuteResult TConvertDocumentCommand::CanExecute(const std::shared_ptr<IDocument>& Document,
                                                      TCommandParameter* Parameter) {
  auto* p = ParameterAs<TConvertDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  // Mode None would leave a document without a pixel format.
  if (!p || !data || p->FMode == TTesselColorMode::None || size_t(p->FMode) > 2) return R::InvalidParameter;
  // Converting to the current mode is refused as NotSupported, not as invalid.
  if (p->FMode == data->Mode()) return R::NotSupported;
  // Each bitmap is sized in the format AdjustColorFormat gives for the target mode.
  auto converted = [&](const TTesselBitmap* B) {
    return B && !B->Empty()
               ? int64_t(B->Width()) * B->Height() *
                     ColorFormatBpp(TTesselDocument::AdjustColorFormat(p->FMode, B->ColorFormat()))
               : 0;
  };
  int64_t bytes = 0;
  for (int32_t i = 0; i < data->Layer()->Count(); ++i) {
    TPixelLayer* layer = data->Layer()->GetLayer(i);
    // Unlike PixelTotal, text layers count here too; only groups are skipped.
    if (layer->Style() != TLayerStyle::Group) bytes += converted(layer->Pixel()) + converted(layer->Impasto());
  }
  for (int32_t i = 0; i < data->Selections()->Count(); ++i) bytes += converted(data->Selections()->Get(i)->Mask());
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, bytes) ? R::Ok : R::OutOfMemory;
}

bool TConvertDocumentCommand::Execute(const std::shared_ptr<IDocument>& Document, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TConvertDocumentCommandParameter>(Parameter);
  TDocumentData* data = DataOf(Document);
  if (!p || !data) return false;
  // The step is written out here rather than through RunWorker because it also records the colour
  // mode.
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 100);
  {
    THistoryAdd step = BeginStep(*data, *FLocalization, "Document mode");
    if (step) {
      THistoryItem& item = *step.Item();
      Directed(DocumentSnapshot(item), RestoreBack);
      DocumentSnapshot(item).Push(data);
      ColorMode(item).Push(data);
      ActiveLayer(item).Push(data);
      if (data->Selections()->Count() > 0) ActiveSelection(item).Push(data);
      SelectionDeletion(item).Push(data);
      Directed(SelectionData(item), RestoreBack);
      SelectionData(item).Push(data);
      LayerArrangement(item).Push(data);
      for (int32_t i = 0; i < data->Layer()->Count(); ++i) {
        TPixelLayer* layer = data->Layer()->GetLayer(i);
        // Groups are skipped entirely, without even their properties.
        if (layer->Style() == TLayerStyle::Group) continue;
        LayerProperties(item).Push(layer);
        PixelLayerData(item).Push(layer);
        if (layer->Style() == TLayerStyle::Text) TextLayerData(item).Push(layer);
      }
      for (int32_t i = 0; i < data->Selections()->Count(); ++i) {
        SelectionsProperties(item).Push(data->Selections()->Get(i));
        SelectionsData(item).Push(data->Selections()->Get(i));
      }
    }
  }
  TDocumentDataConverter worker(data);
  worker.SetOnProgress(ProgressForwarder(*FProgress));
  worker.Convert(p->FMode);
  data->SetModified(true);
  return true;
}

void TConvertDocumentCommand::Update(std::shared_ptr<IDocument>& Document) {
  if (!Document) return;
  Document->Update(WholeDocumentArea, TDocumentUpdateOption::Rebuild);
  // Only the selected layer's preview is rebuilt, together with all items. Size and selection info
  // are not refreshed.
  FFrames->UpdateLayers({TFrameUpdateOption::AllItems, TFrameUpdateOption::SelectedPreview});
  FFrames->UpdateHistory({TFrameUpdateOption::AllItems});
}

}  // namespace velvorin
