/*
 * Turns a stored preset picture into a new, unsaved document. CanExecute confirms that the library
 * item exists and that the memory check passes. Execute copies the picture out of the library and
 * builds a document of the same size, with a white background or a transparent RGBA layer. It then
 * writes the pixels into that layer. Update later hands the finished document to the window
 * system. The document built by Execute lives only in the command until Update runs, so the two
 * must be called in that order on the same instance.
 */
#include "commands/PresetEditCommands.h"

#include "commands/CommandHelpers.h"
#include "platform/Format.h"
#include "tessel/BitmapHelper.h"

namespace velvorin {

namespace {

using R = TCanExecuteResult;

// The memory a preset's document may need: a million pixels of its data and of the
// layer made for it (grey data in an RGB layer, RGBA data in an RGBA layer).
int64_t EstimateFor(TEditPresetPreset Preset) {
  // The figure is fixed for each kind and is not derived from the item's width and height.
  return Preset == TEditPresetPreset::Imagestamp ? 8000000 : 4000000;
}

// The preset's picture: 8-bit grey, or the stamp's RGBA in R, G, B, A order. Empty
// when the library has no such item.
TPaintCoreBuffer PresetPicture(IPresets& Presets, const TEditPresetCommandParameter& Parameter) {
  // Each branch looks the item up by its GUID in the library chosen by FPreset and passes its
  // buffer to CopyPaintCoreBuffer. For image stamps only the Stamp member of the item's data is
  // used. Execute binds the result to a holder.
  switch (Parameter.FPreset) {
    case TEditPresetPreset::Captured: {
      const auto item = Presets.Captured()->GetItem(Parameter.FID);
      const auto data = item ? item->GetData() : nullptr;
      return data ? CopyPaintCoreBuffer(*data) : TPaintCoreBuffer{};
    }
    case TEditPresetPreset::Paper: {
      const auto item = Presets.Paper()->GetItem(Parameter.FID);
      const auto data = item ? item->GetData() : nullptr;
      return data ? CopyPaintCoreBuffer(*data) : TPaintCoreBuffer{};
    }
    case TEditPresetPreset::Imagestamp: {
      const auto item = Presets.Imagestamp()->GetItem(Parameter.FID);
      const auto data = item ? item->GetData() : nullptr;
      return data ? CopyPaintCoreBuffer(data->Stamp) : TPaintCoreBuffer{};
    }
  }
  // Reached only for an enumerator value outside the three handled kinds. The empty buffer has no
  // data, so Execute rejects it.
  return {};
}

// Writes Picture into the layer's pixels when size and format agree; otherwise the
// layer stays as it was made.
void WritePicture(const TPaintCoreBuffer& Picture, TPixelLayer& Layer) {
  TTesselBitmap& pixel = *Layer.Pixel();
  if (Picture.Width != pixel.Width() || Picture.Height != pixel.Height()) return;
  // Only two pairings are converted: an RGBA picture into an RGBA layer, and a grey picture into
  // an RGB layer. Any other combination leaves the pixels untouched.
  const bool stamp = Picture.Format == TTesselColorFormat::RGBA8 && pixel.ColorFormat() == TTesselColorFormat::RGBA8;
  const bool gray = Picture.Format == TTesselColorFormat::Gray8 && pixel.ColorFormat() == TTesselColorFormat::RGB8;
  if (!stamp && !gray) return;
  // One reusable row buffer, sized by the layer's bytes per pixel. Each source row is converted
  // into it and written with a single horizontal-line call, so the layer fills from top to bottom.
  std::vector<uint8_t> row(size_t(Picture.Width) * pixel.Bpp());
  for (int32_t y = 0; y < Picture.Height; ++y) {
    const uint8_t* in = Picture.Row(y);
    for (int32_t x = 0; x < Picture.Width; ++x) {
      uint8_t* out = row.data() + size_t(x) * pixel.Bpp();
      if (stamp) {
        // R, G, B, A back to the engine's B, G, R, A.
        out[0] = in[x * 4 + 2], out[1] = in[x * 4 + 1], out[2] = in[x * 4], out[3] = in[x * 4 + 3];
      } else {
        // Grey is expanded by writing the same value to all three colour bytes, so a grey 128
        // becomes 128, 128, 128 in the RGB layer.
        out[0] = out[1] = out[2] = in[x];
      }
    }
    TTesselBitmapHelper::WriteHorzLine(pixel, 0, y, Picture.Width, row.data());
  }
}

}  // namespace

// Checks only that the library still holds an item with the parameter's GUID. An enumerator value
// outside the three kinds counts as missing.
bool TEditPresetCommand::Exists(const TEditPresetCommandParameter& Parameter) {
  switch (Parameter.FPreset) {
    case TEditPresetPreset::Captured: return FPresets->Captured()->GetItem(Parameter.FID) != nullptr;
    case TEditPresetPreset::Paper: return FPresets->Paper()->GetItem(Parameter.FID) != nullptr;
    case TEditPresetPreset::Imagestamp: return FPresets->Imagestamp()->GetItem(Parameter.FID) != nullptr;
  }
  return false;
}

// A missing or wrongly typed parameter, or a vanished item, is rejected before the memory check.
// OutOfMemory is therefore reported only for an item that exists.
TCanExecuteResult TEditPresetCommand::CanExecute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TEditPresetCommandParameter>(Parameter);
  if (!p || !Exists(*p)) return R::InvalidParameter;
  return FCheck->IsMemoryOk(TCheckMemory::Virtual, EstimateFor(p->FPreset)) ? R::Ok : R::OutOfMemory;
}

bool TEditPresetCommand::Execute(const std::shared_ptr<IDocument>&, TCommandParameter* Parameter) {
  auto* p = ParameterAs<TEditPresetCommandParameter>(Parameter);
  if (!p) return false;
  // The progress scope has zero steps and spans the rest of Execute, ending on every return path.
  TProgressScope progress(*FProgress, *FLocalization, "Processing command", 0);
  TPaintCoreBuffer picture = PresetPicture(*FPresets, *p);
  // The holder is bound to the picture before the validity check, so it covers the early return
  // below as well as success.
  TPaintCoreBufferHolder holder(picture);
  if (!picture.Data || picture.Width <= 0 || picture.Height <= 0) return false;
  // The parameter's name passes through UniqueDocumentName, against the open documents, before the
  // document is created.
  const std::string name = UniqueDocumentName(*FDocuments, *FLocalization, p->FName);
  // The new document always uses 72 dpi and RGB8 mode. Its history depth is read from preferences,
  // with 20 passed as the default.
  auto data = std::make_unique<TDocumentData>(
      name, picture.Width, picture.Height, 72, TTesselColorMode::RGB8, FLocalization->TranslateText("New"),
      PreferenceInt(*FPreferences, TPreferencesEntry::HistoryCount, 20), true, NewDocumentAppName());
  TLayerAccess& layers = *data->Layer();
  // Image stamps get a transparent RGBA pixel layer with opacity argument 100 and blend mode
  // Blend, so their alpha channel has somewhere to go. The other kinds get a white RGB background
  // that receives the grey picture.
  const bool made =
      p->FPreset == TEditPresetPreset::Imagestamp
          ? layers.NewPixel(FormatTranslated(FLocalization->TranslateText("Layer %d"), "Layer %d", 1), picture.Width,
                            picture.Height, TTesselColorFormat::RGBA8, TColorRGBA8{0, 0, 0, 0}, 100,
                            TLayerColor::Default(), TTesselBlendMode::Blend, false, 0)
          : layers.NewBackground(FLocalization->TranslateText("Background"), TColorRGB8{255, 255, 255},
                                 TLayerColor::Default());
  // If no layer was made, the document is still kept and true is returned, only without the
  // preset's pixels.
  if (made && layers.Active()) WritePicture(picture, *layers.Active());
  // The command now owns the document, and Update reads it from FData.
  FData = std::move(data);
  return true;
}

// OpenWindow receives FData together with the caller's document reference.
void TEditPresetCommand::Update(std::shared_ptr<IDocument>& Document) {
  OpenWindow(*FDocuments, *FFrames, FData, Document);
}

}  // namespace velvorin
