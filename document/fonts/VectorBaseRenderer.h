#pragma once
// AGG path, rasteriser and scanline renderers over a vector buffer: fills or strokes
// the current path in the fill or line colour, anti-aliased or with hard edges.
#include <agg_conv_curve.h>
#include <agg_conv_stroke.h>
#include <agg_conv_transform.h>
#include <agg_path_storage.h>
#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_scanline_u.h>
#include <agg_trans_affine.h>

#include <memory>

#include "document/fonts/Font.h"
#include "document/fonts/VectorBuffer.h"
#include "tessel/ColorTypes.h"

namespace velvorin {

// Appends the closed rectangle (X1, Y1)-(X2, Y2), corners in drawing order.
void AddRectangle(agg::path_storage& Path, double X1, double Y1, double X2, double Y2);

class TVectorBaseRenderer : public TVectorBuffer {
 public:
  TVectorBaseRenderer();
  ~TVectorBaseRenderer() override;

  void Attach(TTesselBitmap* Bitmap, const TRect& Area, bool Clear,
              TVectorBufferOrder Order = TVectorBufferOrder::Default) override;
  void Attach(TTesselBuffer* Buffer, TVectorBufferOrder Order = TVectorBufferOrder::Default) override;

  // Fills the whole attached buffer with C.
  void Clear(const TColorRGBA8& C);
  // 0 fill, 1 stroke, 2 fill then stroke, 3 fill in the line colour; the current path.
  void Render(int Mode);
  // Fills closed polylines moved by (DX, DY) in the fill colour, as Render (0) would
  // fill them as one path, without building the path first.
  void FillContours(const std::vector<std::vector<TPointD>>& Contours, double DX, double DY);
  void TransformPoint(double& X, double& Y) const { FTransform.transform(&X, &Y); }
  // 0.7071068 times the length of the transformed (W, W).
  double TransformWidth(double W) const;

  agg::path_storage& Path() { return FPath; }
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double Value);
  const TColorRGBA8& FillColor() const { return FFillColor; }
  void SetFillColor(const TColorRGBA8& Value) { FFillColor = Value; }
  const TColorRGBA8& LineColor() const { return FLineColor; }
  void SetLineColor(const TColorRGBA8& Value) { FLineColor = Value; }
  bool AntiAlias() const { return FAntiAlias; }
  void SetAntiAlias(bool Value) { FAntiAlias = Value; }

 protected:
  void SetPixelFormat(TTesselColorFormat ColorFormat) override;
  // Whether anything is attached to draw on.
  bool CanDraw() const { return PixelFormat() && FRendererBase; }
  // Blends Color over Rows rows of Len pixels from (X, Y) down with the given coverage
  // (each row's covers Stride after the last), clipped to the attached area, as the
  // scanline renderers blend the spans they are handed.
  void BlendCoverRows(int64_t X, int64_t Y, int64_t Len, int64_t Rows, const TColorRGBA8& Color,
                      const uint8_t* Covers, size_t Stride);
  const agg::trans_affine& CurrentTransform() const { return FTransform; }
  // Sets the stroke converter's width without changing LineWidth.
  void SetStrokeWidth(double Value) { FConvStroke.width(Value); }
  agg::trans_affine& Transform() { return FTransform; }

 private:
  using TCurve = agg::conv_curve<agg::path_storage>;
  using TStroke = agg::conv_stroke<TCurve>;
  using TRendererBase = agg::renderer_base<TVectorPixelFormat>;

  void SetClipBoxes();
  void Sweep(const TColorRGBA8& Color);

  agg::path_storage FPath;
  agg::rasterizer_scanline_aa<> FRasterizer;
  TColorRGBA8 FFillColor{255, 255, 255, 255};
  TColorRGBA8 FLineColor{0, 0, 0, 255};
  agg::trans_affine FTransform;
  TCurve FConvCurve;
  TStroke FConvStroke;
  agg::conv_transform<TCurve> FPathTransform;
  agg::conv_transform<TStroke> FStrokeTransform;
  double FLineWidth = 0;
  agg::scanline_u8 FScanline;
  std::unique_ptr<TRendererBase> FRendererBase;
  bool FAntiAlias = true;
};

}  // namespace velvorin
