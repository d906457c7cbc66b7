/*
 * Composes a whole document into a bitmap or a back buffer. Every RenderTo overload forwards to
 * the one Render template. Render builds a temporary image projection of the document at scale 1,
 * in the mode and format that ModeFor and FormatFor derive from the options. It then stretches the
 * chosen source area over the entire target, blending with Opacity as master alpha.
 */
#include "document/operations/Renderer.h"

#include <memory>

#include "document/DocumentData.h"
#include "document/LayerAccess.h"
#include "tessel/Composite.h"
#include "tessel/Transfer.h"

namespace velvorin {

TTesselImageProjectionMode TDocumentDataRenderer::ModeFor(TRenderOptions Options) const {
  switch (Options) {
    case TRenderOptions::NoImpasto:
      // Leaving impasto out needs a special mode only when some layer has impasto data.
      return FDocument->Layer()->HasImpasto() ? TTesselImageProjectionMode::PixelDataOnly
                                              : TTesselImageProjectionMode::Auto;
    case TRenderOptions::ImpastoOnly:
      return TTesselImageProjectionMode::ImpastoDataOnly;
    default:
      return TTesselImageProjectionMode::Auto;
  }
}

TTesselColorFormat TDocumentDataRenderer::FormatFor(TRenderOptions Options) const {
  // Impasto-only renders use the impasto format and all others use RGBA8, each mapped through the
  // document's ToColorFormat.
  return FDocument->ToColorFormat(Options == TRenderOptions::ImpastoOnly ? TTesselColorFormat::Impasto8
                                                                         : TTesselColorFormat::RGBA8);
}

template <class TTarget>
void TDocumentDataRenderer::Render(const TRect& Area, TTarget& Target, TRenderOptions Options, uint8_t Opacity) {
  const TTesselColorFormat format = FormatFor(Options);
  TTesselImageProjection projection(FDocument->Data(), format, TTesselTilePyramidQuality::Linear);
  projection.SetMode(ModeFor(Options));
  projection.Validate(1.0f, TRect{0, 0, FDocument->Width(), FDocument->Height()});
  TTesselBitmap image(projection.TopLevelTileManager(0));
  image.SetMasterAlpha(Opacity);
  TTesselStretchTransferParams params;
  params.DstRect = Target.BoundsRect();
  params.DstClip = Target.BoundsRect();
  // An empty Area takes the whole image. The source is stretched to the target's full bounds, so a
  // small Area is enlarged to fill the target.
  params.SrcRect = Area.IsEmpty() ? image.BoundsRect() : Area;
  params.CombineCallBack = CompositeLineProcs(format, Target.ColorFormat(), TTesselBlendMode::Blend);
  StretchTransferTiled(Target, image, params, TTesselParallelMode::SingleThreaded);
}

void TDocumentDataRenderer::RenderTo(TTesselBitmap& Bitmap, TRenderOptions Options, uint8_t Opacity) {
  // An empty rect selects the whole document.
  Render(TRect{}, Bitmap, Options, Opacity);
}
void TDocumentDataRenderer::RenderTo(const TRect& Area, TTesselBitmap& Bitmap, TRenderOptions Options,
                                     uint8_t Opacity) {
  Render(Area, Bitmap, Options, Opacity);
}
void TDocumentDataRenderer::RenderTo(TTesselBackBuffer& Buffer, TRenderOptions Options, uint8_t Opacity) {
  Render(TRect{}, Buffer, Options, Opacity);
}
void TDocumentDataRenderer::RenderTo(const TRect& Area, TTesselBackBuffer& Buffer, TRenderOptions Options,
                                     uint8_t Opacity) {
  Render(Area, Buffer, Options, Opacity);
}

}  // namespace velvorin
