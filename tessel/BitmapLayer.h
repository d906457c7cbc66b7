#pragma once
// The engine layer that carries pixels: a colour bitmap and, optionally, a relief
// (impasto) bitmap of the same size, drawn into the document's maps either at its
// rounded location or through its affine transformation.
#include <cstdint>
#include <memory>

#include "tessel/Bitmap.h"
#include "tessel/TransformationLayer.h"

namespace velvorin {

enum class TTesselBitmapLayerOption : uint8_t { Impasto };
using TTesselBitmapLayerOptions = uint8_t;  // bit n = option n

constexpr TTesselBitmapLayerOptions BitmapLayerOptionBit(TTesselBitmapLayerOption O) {
  return static_cast<TTesselBitmapLayerOptions>(1u << static_cast<unsigned>(O));
}

class TTesselBitmapLayer : public TTesselTransformationLayer {
 public:
  explicit TTesselBitmapLayer(TTesselLayerCollection* LayerCollection);
  // Frees Impasto, then Pixel.
  ~TTesselBitmapLayer() override;

  TTesselLayerClass ClassType() const override { return &LayerClass<TTesselBitmapLayer>; }

  // Colour pixels; never-written parts are transparent.
  TTesselBitmap* Pixel() const { return FPixel.get(); }
  // Relief in Impasto8 or Impasto16; empty while the layer has none.
  TTesselBitmap* Impasto() const { return FImpasto.get(); }

  // Resizes (dropping pixels when anything changes); with the Impasto option the
  // relief gets the same size. Location becomes (0, 0, width, height). Nothing for
  // format None.
  void SetSize(int32_t NewWidth, int32_t NewHeight, TTesselColorFormat NewFormat, TTesselBitmapLayerOptions Options = 0);
  bool HasImpasto() const { return !FImpasto->Empty(); }
  // Adds flat relief of the layer's size (initialising the document's lighting when
  // this is its first relief); nothing when the layer has relief already.
  void AddImpasto();
  // Picks the bitmaps' compositors for drawing onto ColorFormat.
  void PrepareForDrawing(TTesselColorFormat ColorFormat);
  // Impasto8 for 8-bit layers, otherwise Impasto16.
  TTesselColorFormat GetImpastoFormat() const;

  void Draw(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip) override;
  // Drawn plainly (untransformed) over all of Clip into a buffer of Clip's size, with a
  // compositor onto clear for its format and mode.
  bool DrawOntoCleared(TTesselCustomMap* Dst, const TRect& Clip) override;
  void Assign(const TTesselPersistent* Source) override;
  void BuildTransformation() override;
  TSize GetNativeSize() const override { return TSize{FPixel->Width(), FPixel->Height()}; }
  void ResetTransformation() override;

 private:
  void DrawPlain(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip);
  // The part of the layer's bitmap that DrawPlain draws into Clip and where it lands in
  // the map; False when nothing of the layer lies in Clip.
  bool PlainSource(const TRect& Clip, TRect& Visible, TRect& SrcRect) const;
  void DrawTransformed(TTesselCustomMap* Dst, TTesselCustomMap* DstImpasto, const TRect& Clip);

  std::unique_ptr<TTesselBitmap> FPixel;
  std::unique_ptr<TTesselBitmap> FImpasto;
};

}  // namespace velvorin
