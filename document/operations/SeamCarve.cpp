#include "document/operations/SeamCarve.h"

#include <cmath>

#include "document/operations/SeamCarving.h"

namespace velvorin {

namespace {

std::unique_ptr<TTesselBitmap> NewLike(const TTesselBitmap& Bitmap, int32_t Width, int32_t Height) {
  auto bitmap = std::make_unique<TTesselBitmap>();
  bitmap->SetFillColor(Bitmap.FillColor());
  bitmap->SetSize(Width, Height, Bitmap.ColorFormat());
  return bitmap;
}

// Target takes Carved's size and pixels (its blend mode, alpha and fill colour stay).
void Commit(TTesselBitmap& Target, TTesselBitmap& Carved) {
  InsideUpdate(Target, [&] {
    Target.SetSize(Carved.Width(), Carved.Height(), Carved.ColorFormat());
    Target.Map(&Carved);
  });
}

}  // namespace

// The layer's pictures while they are carved: the layer's own bitmaps until a pass
// has made new ones.
struct TLayerSeamCarve::TCarved {
  TTesselBitmap* Pixel;
  TTesselBitmap* Impasto;
  std::unique_ptr<TTesselBitmap> OwnPixel;
  std::unique_ptr<TTesselBitmap> OwnImpasto;
};

TLayerSeamCarve::TLayerSeamCarve(TDocumentData* Document, int32_t LayerIndex)
    : FDocument(Document), FLayer(Document->Layer()->GetLayer(LayerIndex)) {}

TProcessProgressEvent TLayerSeamCarve::Reporter(int32_t Start, double Share) {
  return [this, Start, Share](uint8_t Percent) {
    FProgress.SetPosition(Start + int32_t(std::nearbyint(Percent * Share)));
  };
}

bool TLayerSeamCarve::CarvePass(TCarved& Carved, TSeamsDirection Direction, int32_t Length) {
  const bool across = Direction == TSeamsDirection::Horizontal;
  for (;;) {
    const int32_t length = across ? Carved.Pixel->Width() : Carved.Pixel->Height();
    if (length == Length) return true;
    // One computation numbers each line's cells once, so it can at most double it.
    const int32_t target = Length > 2 * length ? 2 * length : Length;
    FProgressStart = FProgress.Current();
    const std::unique_ptr<TSeams> seams = CalculateSeams(Carved.Pixel, Direction, Reporter(FProgressStart, 1));
    if (!seams) return false;
    // Null when Source does not fit the seams (relief of another size).
    auto carve = [&](TTesselBitmap& Source) {
      auto dest = across ? NewLike(Source, target, Source.Height()) : NewLike(Source, Source.Width(), target);
      FProgressStart = FProgress.Current();
      if (!ApplySeams(&Source, dest.get(), seams.get(), Reporter(FProgressStart, 0.1))) dest.reset();
      return dest;
    };
    std::unique_ptr<TTesselBitmap> pixel = carve(*Carved.Pixel);
    std::unique_ptr<TTesselBitmap> impasto = Carved.Impasto ? carve(*Carved.Impasto) : nullptr;
    if (!pixel || (Carved.Impasto && !impasto)) return false;
    Carved.OwnPixel = std::move(pixel);
    Carved.Pixel = Carved.OwnPixel.get();
    if (Carved.Impasto) {
      Carved.OwnImpasto = std::move(impasto);
      Carved.Impasto = Carved.OwnImpasto.get();
    }
  }
}

bool TLayerSeamCarve::SeamCarve(TSize NewSize) {
  bool result = false;
  InsideUpdate(*FDocument->Data(), [&] {
    const bool impasto = FLayer && FLayer->HasImpasto();
    const TTesselBitmap* pixel = FLayer ? FLayer->Pixel() : nullptr;
    const bool both = pixel && pixel->Width() != NewSize.Width && pixel->Height() != NewSize.Height;
    FProgress.Init((impasto ? 220 : 110) * (both ? 2 : 1));
    FDocument->Selection()->ReleaseMask();
    if (!FLayer || FLayer->Style() != TLayerStyle::Pixel) return;
    if (NewSize.Width < 1 || NewSize.Height < 1) return;
    if (pixel->Width() == NewSize.Width && pixel->Height() == NewSize.Height) return;
    // Both passes work on new bitmaps; the layer changes only once both succeeded.
    TCarved carved{FLayer->Pixel(), impasto ? FLayer->Impasto() : nullptr, nullptr, nullptr};
    if (!CarvePass(carved, TSeamsDirection::Horizontal, NewSize.Width)) return;
    if (!CarvePass(carved, TSeamsDirection::Vertical, NewSize.Height)) return;
    Commit(*FLayer->Pixel(), *carved.Pixel);
    if (carved.Impasto) Commit(*FLayer->Impasto(), *carved.Impasto);
    const TFloatRect& l = FLayer->Location();
    FLayer->SetLocation(TFloatRect{l.Left, l.Top, l.Left + float(NewSize.Width), l.Top + float(NewSize.Height)});
    result = true;
  });
  return result;
}

}  // namespace velvorin
