/*
 * Turns the selected part of one layer, or of the whole rendered document, into clipboard bitmap
 * data, and turns held bitmap or text data into a new layer. Both copy paths end in CopyArea,
 * which crops Pixel and optional Impasto to Area, masks them through the selection when one is
 * present, and records the crop's document corner together with the document's size. PasteData
 * chooses a path by content inside a document update scope. Each paste path creates the layer at
 * Index, reads it back as the active layer, fills it, and then places it with PasteLocation.
 */
#include "commands/ClipboardCopy.h"

#include <cmath>
#include <stdexcept>

#include "commands/CommandHelpers.h"
#include "document/bitmap/ColorFormatConverter.h"
#include "document/bitmap/Copy.h"
#include "document/operations/Renderer.h"
#include "platform/Format.h"
#include "services/StartupShutdown.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

TTesselColorFormat AlphaFormat(const TDocumentData& Document) {
  return Document.ToColorFormat(TTesselColorFormat::RGBA8);
}
TTesselColorFormat ImpastoFormat(const TDocumentData& Document) {
  return Document.ToColorFormat(TTesselColorFormat::Impasto8);
}

// std::nearbyint uses the current rounding mode; under the default mode a halfway value goes to
// the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(float Value) { return int32_t(std::nearbyint(Value)); }

TFloatRect FloatRect(const TRect& R) { return TFloatRect{float(R.Left), float(R.Top), float(R.Right), float(R.Bottom)}; }

// Lines of a pasted text: CR LF counts as one break, a lone CR or LF as one.
std::vector<std::string> TextLines(const std::string& Text) {
  // Starting with one empty line means an empty text yields one empty line, and a trailing break
  // yields a trailing empty line: "a\n" gives {"a", ""}.
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

bool PasteBitmapData(TDocumentData& Document, int32_t Index, const std::string& Name,
                     const TClipboardBitmapData& Data) {
  TTesselBitmap* pixel = Data.Pixel().get();
  // Empty pixels make no layer, and the paste reports false.
  if (pixel->Empty()) return false;
  // The new layer takes the clipboard bitmap's own colour format, so Assign below does not
  // convert; the code after this relies on the new layer being the active one.
  if (!Document.Layer()->NewPixel(Name, 0, 0, pixel->ColorFormat(), TColorRGBA8{0, 0, 0, 0}, 100,
                                  TLayerColor::Default(), TTesselBlendMode::Blend, true, Index))
    return false;
  TPixelLayer* layer = Document.Layer()->Active();
  layer->Pixel()->Assign(pixel);
  if (!Data.Impasto()->Empty()) {
    layer->AddImpasto();
    layer->Impasto()->Assign(Data.Impasto().get());
  }
  // Data of another depth (another document, or any system image in a 16-bit one).
  if (layer->Pixel()->ColorFormat() != AlphaFormat(Document)) {
    ChangeBitmapFormat(*layer->Pixel(), AlphaFormat(Document));
    ChangeBitmapFormat(*layer->Impasto(), ImpastoFormat(Document));
  }
  // The size is read after Assign and conversion, so the placement uses the pasted bitmap's
  // dimensions.
  const TRect place =
      PasteLocation(Document, Data.Location(), TSize{layer->Pixel()->Width(), layer->Pixel()->Height()});
  layer->SetLocation(FloatRect(place));
  return true;
}

bool PasteTextData(TDocumentData& Document, int32_t Index, const std::string& Name, const TClipboardTextData& Data,
                   ITextTool* TextTool) {
  if (Data.Text().empty()) return false;
  if (!Document.Layer()->NewText(Name, 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, Index))
    return false;
  TPixelLayer* layer = Document.Layer()->Active();
  // The style test is what makes the static_cast to TTextLayer below valid.
  if (!layer || layer->Style() != TLayerStyle::Text) return false;
  auto* text = static_cast<TTextLayer*>(layer);
  // The tool updates the layer before its lines are set, so UpdateText renders with the tool's
  // settings.
  if (TextTool) TextTool->Update(text);
  text->TextData() = TextLines(Data.Text());
  // The text is rendered before placement, because the size read next is the size of the rendered
  // text's pixels.
  text->UpdateText();
  const TRect place = PasteLocation(Document, Data.Location(), TSize{text->Pixel()->Width(), text->Pixel()->Height()});
  text->SetLocation(FloatRect(place));
  return true;
}

}  // namespace

// The mask lies in selection coordinates; shifting by layer origin minus selection origin maps
// layer coordinates onto it. Example: layer at (100,50), selection at (80,40), and Area
// (0,0,10,10) give (20,10,30,20).
TRect SelectionMaskArea(TDocumentData& Document, const TPixelLayer& Layer, const TRect& Area) {
  const TFloatRect& selection = Document.Selection()->Location();
  const TFloatRect& layer = Layer.Location();
  return OffsetRect(Area, Rounded(layer.Left - selection.Left), Rounded(layer.Top - selection.Top));
}

std::shared_ptr<IClipboardData> CopyLayer(TDocumentData& Document, TPixelLayer* Layer) {
  if (!Layer || Layer->Style() == TLayerStyle::Group) return nullptr;
  // The selection rectangle, expressed in the layer's coordinates, becomes the pixel area to copy.
  const TRect area = PixelRect(Document.Selection()->LocationToLayer(Layer));
  // An area outside the layer gives data whose content is None, not null, so callers can tell a
  // miss from a layer that cannot be copied.
  if (area.IsEmpty()) return std::make_shared<TClipboardBitmapData>();
  // The rounded layer position turns the layer-relative area into a document position for the
  // recorded location.
  const TPoint origin{Rounded(Layer->Location().Left), Rounded(Layer->Location().Top)};
  return CopyArea(Document, origin, area, SelectionMaskArea(Document, *Layer, area), Layer->Pixel(),
                  Layer->HasImpasto() ? Layer->Impasto() : nullptr);
}

std::shared_ptr<IClipboardData> CopyDocument(TDocumentData& Document) {
  TDocumentDataRenderer renderer(&Document);
  TTesselBitmap pixel;
  pixel.SetSize(Document.Width(), Document.Height(), AlphaFormat(Document));
  // The merged image is rendered without impasto, at full opacity 255, into a document-sized
  // bitmap.
  renderer.RenderTo(pixel, TRenderOptions::NoImpasto, 255);
  TTesselBitmap impasto;
  // A separate impasto pass runs only when the layers have impasto; otherwise impasto stays empty
  // and null is passed on.
  if (Document.Layer()->HasImpasto()) {
    impasto.SetSize(Document.Width(), Document.Height(), ImpastoFormat(Document));
    renderer.RenderTo(impasto, TRenderOptions::ImpastoOnly, 255);
  }
  TSelectionAccess& selection = *Document.Selection();
  // With a selection, the area is its pixel rectangle and the mask area is the mask's whole
  // bounds; without one, the whole document is copied.
  const TRect area = selection.IsPresent() ? PixelRect(selection.Location()) : Document.Bounds();
  const TRect maskArea = selection.IsPresent() ? selection.Mask()->BoundsRect() : area;
  // The origin is (0,0) because the rendered bitmap already uses document coordinates.
  return CopyArea(Document, TPoint{0, 0}, area, maskArea, &pixel, impasto.Empty() ? nullptr : &impasto);
}

std::shared_ptr<IClipboardData> CopyArea(TDocumentData& Document, const TPoint& Origin, const TRect& Area,
                                         const TRect& MaskArea, TTesselBitmap* Pixel, TTesselBitmap* Impasto) {
  if (Area.IsEmpty()) return nullptr;
  // The crop lands at the top-left corner of a fresh bitmap exactly Area's size.
  const TRect target{0, 0, Area.Width(), Area.Height()};
  // Whether masking happens depends only on the selection being present; MaskArea is read only on
  // the masked path.
  TTesselBitmap* mask = Document.Selection()->IsPresent() ? Document.Selection()->Mask() : nullptr;
  const auto copy = [&](TTesselBitmap& From, TTesselBitmap& To) {
    if (mask)
      TBitmapCopy::Copy(&From, Area, &To, target, mask, MaskArea, TTesselParallelMode::MultiThreaded);
    else
      TBitmapCopy::Copy(&From, Area, &To, target, TTesselBlendMode::Blend);
  };
  TTesselBitmap pixel;
  // Pixels always take the document's alpha format, while impasto keeps its source format.
  pixel.SetSize(Area.Width(), Area.Height(), AlphaFormat(Document));
  copy(*Pixel, pixel);
  TTesselBitmap impasto;
  if (Impasto && !Impasto->Empty()) {
    impasto.SetSize(Area.Width(), Area.Height(), Impasto->ColorFormat());
    copy(*Impasto, impasto);
  }
  // Example: a layer at (100,50) with Area's corner at (10,5) records (110,55), boxed by the
  // document's width and height.
  const TClipboardLocation location = TClipboardLocation::Create(Origin.X + Area.Left, Origin.Y + Area.Top,
                                                                 Document.Width(), Document.Height());
  // The data object assigns from these local bitmaps inside its constructor, while they are still
  // alive.
  return std::make_shared<TClipboardBitmapData>(location, &pixel, impasto.Empty() ? nullptr : &impasto);
}

TRect PasteLocation(const TDocumentData& Document, const TClipboardLocation& Location, const TSize& Size) {
  // The copied position comes back only when both dimensions match exactly. Otherwise the layer is
  // centred: in an 800x600 document, a 101x51 layer goes to (350,275,451,326). A layer larger than
  // the document gets a negative corner.
  if (Location.BoxWidth == Document.Width() && Location.BoxHeight == Document.Height()) return Location.ToRect(Size);
  const int32_t left = Document.Width() / 2 - Size.Width / 2;
  const int32_t top = Document.Height() / 2 - Size.Height / 2;
  return TRect{left, top, left + Size.Width, top + Size.Height};
}

void ChangeBitmapFormat(TTesselBitmap& Bitmap, TTesselColorFormat NewFormat) {
  if (Bitmap.Empty() || Bitmap.ColorFormat() == NewFormat) return;
  TColorFormatConverter(&Bitmap).ChangeFormat(NewFormat);
}

bool PasteData(TDocumentData& Document, int32_t Index, const std::string& Name, const IClipboardData& Data,
               ITextTool* TextTool) {
  // The update scope covers the whole paste, including the failed and throwing paths.
  TDocumentUpdateScope update(Document);
  switch (Data.Content()) {
    case TClipboardContent::Bitmap:
      return PasteBitmapData(Document, Index, Name, static_cast<const TClipboardBitmapData&>(Data));
    case TClipboardContent::Text:
      return PasteTextData(Document, Index, Name, static_cast<const TClipboardTextData&>(Data), TextTool);
    // None, and any value not listed, falls through to the throw.
    case TClipboardContent::None: break;
  }
  throw ENotImplemented(Format("Unknown clipboard data content %s", EnumName(Data.Content())));
}

}  // namespace velvorin
