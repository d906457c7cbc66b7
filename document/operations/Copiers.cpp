/*
 * Copies layers, saved selections and whole documents between documents or within one. A layer
 * copy goes in directly above the source index and is handled by style: pixel and text layers
 * first share the source's bitmap tiles and are then converted to the destination's formats, and
 * groups run CopyFrom again for each member. The work runs inside the updates of both documents,
 * or inside one when they are the same. TDocumentDataCopier builds a new document and fills the
 * chosen parts through the layer and selection copiers.
 */
#include "document/operations/Copiers.h"

#include <algorithm>
#include <cmath>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "document/ToolSettings.h"
#include "document/bitmap/ColorFormatConverter.h"
#include "document/history/History.h"
#include "document/operations/Renderer.h"
#include "files/events/Factory.h"
#include "files/events/UnknownItem.h"
#include "services/StreamHelper.h"
#include "tessel/SelectionMask.h"

namespace velvorin {

namespace {

// Fill of each new pixel layer before it takes the source's bitmap.
constexpr TColorRGBA8 TransparentRGBA8{0, 0, 0, 0};

// Shares Source's tiles in Target (same size and format).
void ShareBitmap(TTesselBitmap& Target, TTesselBitmap& Source) {
  // Sized and formatted like Source first, so the tiles Map takes from Source fit the target.
  Target.SetSize(Source.Width(), Source.Height(), Source.ColorFormat());
  Target.Map(&Source);
}

void ConvertTo(TTesselBitmap& Bitmap, TTesselColorFormat Format) {
  // Empty bitmaps and bitmaps already in Format are left as they are.
  if (Bitmap.Empty() || Bitmap.ColorFormat() == Format) return;
  TColorFormatConverter(&Bitmap).ChangeFormat(Format);
}

void CopyCommonProperties(TPixelLayer& Target, const TPixelLayer& Source, const std::string& Name) {
  Target.SetName(Name);
  // The warning option is only ever added, never cleared; the target's other options are kept.
  if (Source.Options().Contains(TLayerOption::Warning)) {
    TLayerOptions options = Target.Options();
    Target.SetOptions(options.Include(TLayerOption::Warning));
  }
  Target.SetColor(Source.Color());
  Target.SetBlendMode(Source.BlendMode());
  Target.SetOpacity(Source.Opacity());
  Target.SetVisible(Source.Visible());
}

// Runs Work inside A's update and, when B is another document, inside B's update too, and returns
// Work's result. The result starts value-initialised, so Work's return type must be
// default-constructible.
template <class TWork>
auto InsideBoth(TDocumentData& A, TDocumentData& B, TWork Work) {
  decltype(Work()) result{};
  InsideUpdate(*A.Data(), [&] {
    if (&A == &B)
      result = Work();
    else
      InsideUpdate(*B.Data(), [&] { result = Work(); });
  });
  return result;
}

// Maps 0–100 to 0–255, rounded to nearest: 50 gives 127.5, which becomes 128; anything above 100
// is clamped to 255.
uint8_t PercentToAlpha(uint8_t Percent) {
  return static_cast<uint8_t>(std::clamp<long>(std::lround(Percent * 2.55), 0, 255));
}

}  // namespace

int32_t TLayerCopier::CopyFrom(TDocumentData* SrcDocument, int32_t SrcIndex, const std::string& NewName,
                               TLayerCopierOptions Options) {
  TLayerAccess& sources = *SrcDocument->Layer();
  // With no source layers SrcIndex comes back unchanged; otherwise it is clamped into 0..Count-1.
  if (sources.Count() == 0) return SrcIndex;
  SrcIndex = std::clamp(SrcIndex, 0, sources.Count() - 1);
  return InsideBoth(*FDocument, *SrcDocument, [&]() -> int32_t {
    TPixelLayer& source = *sources.GetLayer(SrcIndex);
    switch (source.Style()) {
      case TLayerStyle::Pixel:
        return CopyPixel(source, SrcIndex, NewName, Options);
      case TLayerStyle::Text:
        return CopyText(source, SrcIndex, NewName, Options);
      case TLayerStyle::Group:
        return CopyGroup(SrcDocument, source, SrcIndex, NewName, Options);
    }
    // Reached only for a style outside the three cases, and then nothing is copied.
    return SrcIndex;
  });
}

int32_t TLayerCopier::CopyPixel(TPixelLayer& Source, int32_t SrcIndex, const std::string& NewName,
                                TLayerCopierOptions Options) {
  TLayerAccess& layers = *FDocument->Layer();
  // The new layer starts empty and transparent at SrcIndex + 1 and becomes active; ShareBitmap
  // then gives it Source's size and pixels.
  layers.NewPixel("", 0, 0, Source.Pixel()->ColorFormat(), TransparentRGBA8, 100, TLayerColor::Default(),
                  TTesselBlendMode::Blend, true, SrcIndex + 1);
  TPixelLayer& copy = *layers.Active();
  InsideUpdate(copy, [&] {
    copy.SetLocation(Source.Location());
    ShareBitmap(*copy.Pixel(), *Source.Pixel());
    if (Source.HasImpasto()) ShareBitmap(*copy.Impasto(), *Source.Impasto());
    const bool convertBackground = Options.Contains(TLayerCopierOption::ConvertBackground);
    const TTesselColorFormat own = copy.Pixel()->ColorFormat();
    const TTesselColorFormat target = convertBackground ? TTesselColorFormat::RGBA8 : own;
    // Pixels are converted only when the shared format differs from the wanted one. Relief then
    // goes to the destination's Impasto8 form, and ConvertTo skips it when it is empty.
    if (own != FDocument->ToColorFormat(target)) {
      ConvertTo(*copy.Pixel(), FDocument->ToColorFormat(target));
      ConvertTo(*copy.Impasto(), FDocument->ToColorFormat(TTesselColorFormat::Impasto8));
    }
    // Without CopyProperties the copy keeps the defaults NewPixel gave it, including an empty name
    // and no locks.
    if (Options.Contains(TLayerCopierOption::CopyProperties)) {
      // A background that became a transparent layer keeps none of its locks.
      if (!(Source.IsBackground() && !copy.IsBackground())) copy.SetLocking(Source.Locking());
      CopyCommonProperties(copy, Source, NewName);
    }
  });
  return copy.Index();
}

int32_t TLayerCopier::CopyText(TPixelLayer& Source, int32_t SrcIndex, const std::string& NewName,
                               TLayerCopierOptions Options) {
  TLayerAccess& layers = *FDocument->Layer();
  layers.NewText("", 100, TLayerColor::Default(), TTesselBlendMode::Blend, true, SrcIndex + 1);
  auto& copy = static_cast<TTextLayer&>(*layers.Active());
  const auto& text = static_cast<const TTextLayer&>(Source);
  InsideUpdate(copy, [&] {
    copy.SetLocation(Source.Location());
    ShareBitmap(*copy.Pixel(), *Source.Pixel());
    // Text pixels always go to the destination's form of their own format; ConvertBackground has
    // no effect here.
    ConvertTo(*copy.Pixel(), FDocument->ToColorFormat(copy.Pixel()->ColorFormat()));
    // Text layers carry relief too.
    if (Source.HasImpasto()) {
      ShareBitmap(*copy.Impasto(), *Source.Impasto());
      ConvertTo(*copy.Impasto(), FDocument->ToColorFormat(TTesselColorFormat::Impasto8));
    }
    copy.SetFontName(text.FontName());
    copy.SetFontSize(text.FontSize());
    copy.SetFontStyle(text.FontStyle());
    copy.SetFontOptions(text.FontOptions());
    copy.SetFontColor(text.FontColor());
    copy.SetFontLeading(text.FontLeading());
    copy.SetFontTracking(text.FontTracking());
    // Cleared first, so the copy holds exactly the source text and nothing NewText may have put
    // there.
    copy.TextData().clear();
    copy.TextData().insert(copy.TextData().end(), text.TextData().begin(), text.TextData().end());
    copy.SetTextAlignment(text.TextAlignment());
    copy.SetDisplacement(text.Displacement());
    if (Options.Contains(TLayerCopierOption::CopyProperties)) {
      // Unlike pixel layers, text locks are copied with no background check.
      copy.SetLocking(Source.Locking());
      CopyCommonProperties(copy, Source, NewName);
    }
  });
  return copy.Index();
}

int32_t TLayerCopier::CopyGroup(TDocumentData* SrcDocument, TPixelLayer& Source, int32_t SrcIndex,
                                const std::string& NewName, TLayerCopierOptions Options) {
  TLayerAccess& layers = *FDocument->Layer();
  auto& group = static_cast<TGroupLayer&>(Source);
  // The group copy is created above SrcIndex and becomes active.
  layers.NewGroup("", TLayerColor::Default(), true, SrcIndex + 1);
  auto* copy = static_cast<TGroupLayer*>(layers.Active());
  // Member indexes move while copies are added to the same document: take them first.
  const std::vector<TPixelLayer*> members = group.LinkedLayers();
  InsideUpdate(*copy, [&] {
    // Members are copied in reverse order, and the group copy is made active again before each
    // one, since every copied layer becomes active. Nested groups go through the same path.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      layers.SetActive(copy);
      // Each member's index is read at this point, after the earlier copies; members keep their
      // own names and get the same options.
      CopyFrom(SrcDocument, (*it)->Index(), (*it)->Name(), Options);
    }
    // Groups take name, warning, colour, expanded state and visibility, but no locks, blend mode
    // or opacity.
    if (Options.Contains(TLayerCopierOption::CopyProperties)) {
      copy->SetName(NewName);
      if (Source.Options().Contains(TLayerOption::Warning)) {
        TLayerOptions options = copy->Options();
        copy->SetOptions(options.Include(TLayerOption::Warning));
      }
      copy->SetColor(Source.Color());
      copy->SetExpanded(group.Expanded());
      copy->SetVisible(Source.Visible());
    }
  });
  return copy->Index();
}

int32_t TSelectionCopier::CopyFrom(TDocumentData* SrcDocument, int32_t SrcIndex, const std::string& NewName,
                                   bool Invert) {
  TSelections& sources = *SrcDocument->Selections();
  // -1 when the source has no saved selections; otherwise SrcIndex is clamped into range.
  if (sources.Count() == 0) return -1;
  SrcIndex = std::clamp(SrcIndex, 0, sources.Count() - 1);
  return InsideBoth(*FDocument, *SrcDocument, [&]() -> int32_t {
    TSelectionItem& source = *sources.Get(SrcIndex);
    TSelectionItem* item = FDocument->Selections()->Add(NewName, source.Mask(), source.Location());
    TTesselBitmap& mask = *item->Mask();
    const TTesselColorFormat wanted = FDocument->ToColorFormat(mask.ColorFormat());
    // The new mask starts as the source's and is converted only when its mode differs from the
    // destination's.
    if (mask.ColorMode() != FDocument->Mode()) ConvertTo(mask, wanted);
    // For an inverted copy the mask is first spread from its location over the whole canvas, so
    // everything outside the old bounds becomes selected after inversion. The location then
    // becomes the trimmed bounds of the result.
    if (Invert) {
      const TRect l = item->Location();
      const TFloatRect whole{0, 0, float(FDocument->Width()), float(FDocument->Height())};
      ResizeMaskBitmap(mask, TFloatRect{float(l.Left), float(l.Top), float(l.Right), float(l.Bottom)}, whole, false);
      InvertMaskBitmap(mask);
      item->SetLocation(RoundedRect(TrimMaskBitmap(mask, whole)));
    }
    return FDocument->Selections()->ActiveIndex();
  });
}

bool TSelectionCopier::CopyTo(TTesselBitmap* Dst, int32_t Index, bool Invert) {
  TSelections& items = *FDocument->Selections();
  // A null Dst or no saved selections gives false; Index is clamped into range.
  if (!Dst || items.Count() == 0) return false;
  TSelectionItem& item = *items.Get(std::clamp(Index, 0, items.Count() - 1));
  TTesselBitmap& mask = *item.Mask();
  // Only the mask's size is compared; its location plays no part.
  if (mask.Width() != Dst->Width() || mask.Height() != Dst->Height()) return false;
  if (mask.ColorFormat() == Dst->ColorFormat())
    Dst->Map(&mask);  // the converter copies between formats only
  else
    TColorFormatConverter(&mask).ChangeFormat(Dst);
  if (Invert) {
    // Grey masks have no channel layout to turn; they are inverted as masks.
    const TTesselColorFormat f = Dst->ColorFormat();
    if (f == TTesselColorFormat::Gray8 || f == TTesselColorFormat::Gray16)
      InvertMaskBitmap(*Dst);
    else
      TColorFormatConverter(Dst).ChangeLayout(TColorLayout::Invert);
  }
  return true;
}

std::unique_ptr<TDocumentData> TDocumentDataCopier::CopyTo(const std::string& Name, TDocumentCopierContents Contents,
                                                           const std::string& UndoCaption, bool Flatten,
                                                           const std::string& FlattenName, uint8_t FlattenOpacity) {
  std::unique_ptr<TDocumentData> target;
  // The new document gets the source's size, resolution, mode, history count and EXIF software.
  // Its parts are added in a fixed order: layers (or one flattened layer), relief, grid,
  // selections, then events.
  InsideUpdate(*FDocument->Data(), [&] {
    target = std::make_unique<TDocumentData>(Name, FDocument->Width(), FDocument->Height(), FDocument->Dpi(),
                                             FDocument->Mode(), UndoCaption, FDocument->History()->ItemsCount(), true,
                                             FDocument->Exif()->Software());
    if (Contents.Contains(TDocumentCopierContent::Layer)) {
      if (Flatten)
        CopyFlattened(*target, FlattenName, FlattenOpacity);
      else
        CopyLayers(*target);
    }
    if (Contents.Contains(TDocumentCopierContent::Impasto)) CopyImpasto(*target);
    if (Contents.Contains(TDocumentCopierContent::Grid)) CopyGrid(*target);
    if (Contents.Contains(TDocumentCopierContent::Selections)) CopySelections(*target);
    if (Contents.Contains(TDocumentCopierContent::Events)) CopyEvents(*target);
  });
  return target;
}

void TDocumentDataCopier::CopyLayers(TDocumentData& Target) {
  TLayerAccess& sources = *FDocument->Layer();
  TLayerCopier copier(&Target);
  for (int32_t i = 0; i < sources.Count(); ++i) {
    TPixelLayer* layer = sources.GetLayer(i);
    // Skipping members here stops them from being copied twice.
    if (layer->Master()) continue;  // groups bring their members along
    copier.CopyFrom(FDocument, i, layer->Name(), TLayerCopierOptions{TLayerCopierOption::CopyProperties});
  }
  // The source's active index is applied after all copies, since each copy becomes active in turn.
  Target.Layer()->SetActiveIndex(sources.ActiveIndex());
}

void TDocumentDataCopier::CopyFlattened(TDocumentData& Target, const std::string& FlattenName,
                                        uint8_t FlattenOpacity) {
  TLayerAccess& layers = *Target.Layer();
  // A source with a background gets a white background layer; otherwise it gets a transparent
  // full-size RGBA8 layer at index 0.
  if (FDocument->Layer()->HasBackground())
    layers.NewBackground(FlattenName, TColorRGB8{255, 255, 255}, TLayerColor::Default());
  else
    layers.NewPixel(FlattenName, Target.Width(), Target.Height(), TTesselColorFormat::RGBA8, TransparentRGBA8, 100,
                    TLayerColor::Default(), TTesselBlendMode::Blend, true, 0);
  TPixelLayer& flat = *layers.Active();
  const uint8_t opacity = PercentToAlpha(FlattenOpacity);
  TDocumentDataRenderer renderer(FDocument);
  // The stack is rendered without relief, with FlattenOpacity as alpha. When the source has
  // relief, it is rendered separately into a relief bitmap added to the flat layer.
  renderer.RenderTo(*flat.Pixel(), TRenderOptions::NoImpasto, opacity);
  if (FDocument->Layer()->HasImpasto()) {
    flat.AddImpasto();
    renderer.RenderTo(*flat.Impasto(), TRenderOptions::ImpastoOnly, opacity);
  }
}

void TDocumentDataCopier::CopyImpasto(TDocumentData& Target) {
  TTesselImpasto& from = *FDocument->Data()->Impasto();
  TTesselImpasto& to = *Target.Data()->Impasto();
  InsideUpdate(to, [&] { to.Assign(&from); });
  // Recalculated only when Assign left the relief modified.
  if (to.Modified()) to.Calculate();
}

void TDocumentDataCopier::CopyGrid(TDocumentData& Target) {
  TGridAccess& from = *FDocument->Grid();
  TGridAccess& to = *Target.Grid();
  // Guides are added one by one in source order.
  for (int32_t i = 0; i < from.GuidesCount(); ++i) {
    const TTesselGuideItem guide = from.GetGuide(i);
    to.AddGuide(guide.Position, guide.Orientation);
  }
  to.SetGuidesLocked(from.GuidesLocked());
  to.SetGuidesColor(from.GuidesColor());
  to.SetGuidesVisible(from.GuidesVisible());
  to.SetGridVisible(from.GridVisible());
  to.SetGridSize(from.GridSize());
  to.SetGridColor(from.GridColor());
  to.SetPerspectivePoint1(from.PerspectivePoint1());
  to.SetPerspectivePoint2(from.PerspectivePoint2());
  to.SetPerspectiveSpacing(from.PerspectiveSpacing());
  to.SetPerspectiveHColor(from.PerspectiveHColor());
  to.SetPerspectiveVColor(from.PerspectiveVColor());
  to.SetPerspectiveVisible(from.PerspectiveVisible());
  to.SetPerspectiveHVisible(from.PerspectiveHVisible());
  to.SetPerspectiveVVisible(from.PerspectiveVVisible());
  // The copy never starts in perspective edit mode, whatever the source's mode.
  to.SetPerspectiveEditMode(false);
  // Files keep a perspective grid only when it was set up; the copy's grid is that one.
  Target.ToolSettings()->SetPerspectiveGridCustomized(FDocument->ToolSettings()->PerspectiveGridCustomized());
}

void TDocumentDataCopier::CopySelections(TDocumentData& Target) {
  TSelections& from = *FDocument->Selections();
  // Without saved selections nothing changes, not even the active index.
  if (from.Count() == 0) return;
  TSelectionCopier copier(&Target);
  // Copies are never inverted and keep their names; the active index is restored afterwards
  // because each copy becomes active.
  for (int32_t i = 0; i < from.Count(); ++i) copier.CopyFrom(FDocument, i, from.Get(i)->Name(), false);
  Target.Selections()->SetActiveIndex(from.ActiveIndex());
}

// Each item goes through its stored form, so the copy shares nothing with the source.
void TDocumentDataCopier::CopyEvents(TDocumentData& Target) {
  TEvents& from = *FDocument->Events();
  if (from.Count() == 0) return;
  // Protection is copied before any item is added.
  Target.Events()->Protection().CopyFrom(from.Protection());
  for (int32_t i = 0; i < from.Count(); ++i) {
    TEventsItem* item = from.GetItem(i);
    // An item that cannot be stored or read back is left out of the copy; items the
    // program cannot interpret are copied as stored.
    if (!item) continue;
    if (std::unique_ptr<TEventsItem> copy = CloneEventsItem(*item)) Target.Events()->Add(std::move(copy));
  }
}

}  // namespace velvorin
