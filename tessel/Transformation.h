#pragma once
// Affine transformations of layers and views, and the two routines that draw a
// tiled bitmap through one: each destination pixel is mapped back into the source
// through a fixed-point form of the inverse matrix and takes the nearest source
// pixel. The base class is also what the paint engine's warp derives from; the
// drawing routines reach a transformation only through its virtual operations.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/SpinLock.h"
#include "tessel/Bitmap.h"
#include "tessel/Buffer.h"
#include "tessel/ColorTypes.h"
#include "tessel/Types.h"

namespace velvorin {

class TTesselTransformation {
 public:
  TTesselTransformation() = default;
  virtual ~TTesselTransformation() = default;
  TTesselTransformation(const TTesselTransformation&) = delete;
  TTesselTransformation& operator=(const TTesselTransformation&) = delete;

  // Destination pixel to the nearest source pixel.
  virtual void Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) = 0;
  // Destination pixel to source coordinates in 1/256 pixel.
  virtual void Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) = 0;
  virtual void PrepareTransform() = 0;
  // Destination rectangle (half-open) covering the image of SrcRect.
  virtual TRect GetTransformedBounds() = 0;

  const TFloatRect& SrcRect() const { return FSrcRect; }
  void SetSrcRect(const TFloatRect& Value);
  // SrcRect's edges rounded (halves to even).
  const TRect& SrcRectI() const { return FSrcRectI; }
  bool TransformValid() const { return FTransformValid; }

 protected:
  void Invalidate();
  // The cached bounds, computed by Compute on first use; concurrent first callers
  // compute the same value.
  template <class TCompute>
  TRect CachedBounds(TCompute Compute) {
    std::lock_guard guard(FBoundsLock);
    if (!FBoundsValid) {
      FBounds = Compute();
      FBoundsValid = true;
    }
    return FBounds;
  }
  void DropBoundsCache();

  TFloatRect FSrcRect;
  TRect FSrcRectI;
  bool FTransformValid = false;

 private:
  TSpinLock FBoundsLock;
  TRect FBounds;
  bool FBoundsValid = false;
};

class TTesselAffineTransformation : public TTesselTransformation {
 public:
  TTesselAffineTransformation() { Clear(); }

  void Clear();
  // Each step applies to points after the steps before it.
  void Translate(float Dx, float Dy);
  // A factor of exactly 0 counts as 0.001.
  void Scale(float Sx, float Sy);
  void Skew(float Fx, float Fy);
  // Alpha in degrees, about (Cx, Cy).
  void Rotate(float Cx, float Cy, float Alpha);
  TFloatPoint TransformPoint(const TFloatPoint& P) const;

  void Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) override;
  void Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) override;
  void PrepareTransform() override;
  TRect GetTransformedBounds() override;

  const TFloatMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TFloatMatrix& Value);

  // Views: each destination pixel takes the source pixel under its centre, through the
  // inverse in double precision, since at a view's zoom the rounding of the 20.12 form
  // would move the picture away from where points and repaint areas map. Layers keep
  // the nearest pixel through the 20.12 form (off, the default).
  void SetSampleCentres(bool Value);
  bool SampleCentres() const { return FSampleCentres; }
  // The prepared inverse in double precision: a, b, c, d, e, f in the roles of FA .. FF.
  const std::array<double, 6>& PreciseInverse() const { return FPreciseInverse; }

  // The prepared inverse in 20.12 fixed point. Kept in 64 bits: strongly scaled
  // layers have inverse entries and products far beyond 32 bits.
  int64_t FA = 0, FB = 0, FC = 0, FD = 0, FE = 0, FF = 0;

 protected:
  void AppendStep(const TFloatMatrix& Step);

  TFloatMatrix FMatrix = IdentityMatrix;

 private:
  bool FSampleCentres = false;
  std::array<double, 6> FPreciseInverse{1, 0, 0, 0, 1, 0};
};

// The class layers own: keeps the float inverse as well.
class TTesselAffineReverseTransformation : public TTesselAffineTransformation {
 public:
  void PrepareTransform() override;
  TFloatPoint ReverseTransform(const TFloatPoint& P) const;
  TFloatPoint TransformNormal(const TFloatPoint& P) const { return TransformPoint(P); }
  // Matrix := T's matrix after this one; leaves the prepared state alone.
  void AddTransformation(const TTesselAffineTransformation& T);
  const TFloatMatrix& InverseMatrix() const { return FInverse; }

 private:
  TFloatMatrix FInverse = IdentityMatrix;
};

// Produces a display pixel at (X, Y) from source pixel F into B with opacity M.
using TPixelFillEvent = std::function<void(int32_t X, int32_t Y, const void* F, void* B, uint32_t M)>;

struct TTesselTransformFilledParams {
  TTesselTransformation* Transformation = nullptr;
  TRect ClippingRect;  // destination coordinates
  TPixelFillEvent FillCallBack;
  TColorRGBA8 ClearColor{0, 0, 0, 0};
};

struct TTesselTransformParams {
  TTesselTransformation* Transformation = nullptr;
  TRect DstRect;
  TRect DstClip;
  TRect Area;       // destination rectangle to draw, coordinates of DstRect
  TRect SrcBounds;  // the source bitmap's bounds
  TRect DstWindow;  // Left, Top: destination map pixel receiving Area's top-left
  TPixelCombineEvent CombineCallBack = nullptr;
};

// Composes Src through the prepared transformation into Dst (a contiguous buffer or
// a tiled bitmap). Pixels whose source lies outside the source are left alone.
void TransformTransfer(TTesselCustomMap& Dst, TTesselBitmap& Src, TTesselTransformParams& Params);
// Fills a 4-byte-per-pixel buffer with Src through the transformation; destination
// pixels without source take ClearColor.
void TransformFilled(TTesselBuffer& Dst, TTesselBitmap& Src, TTesselTransformFilledParams& Params);

}  // namespace velvorin
