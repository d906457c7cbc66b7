#include "tessel/Transformation.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "tessel/Composite.h"
#include "tessel/LowLevel.h"
#include "tessel/TileManager.h"
#include "tessel/Transfer.h"

namespace velvorin {

namespace {

int32_t Saturate(int64_t V) { return static_cast<int32_t>(std::clamp<int64_t>(V, INT32_MIN, INT32_MAX)); }
int32_t SaturateD(double V) {
  if (!(V == V)) return 0;
  return static_cast<int32_t>(std::clamp(V, double(INT32_MIN), double(INT32_MAX)));
}

// Inclusive pixel rectangle; empty when Right < Left or Bottom < Top.
struct TInclusive {
  int32_t Left, Top, Right, Bottom;
  bool Empty() const { return Right < Left || Bottom < Top; }
  int64_t Width() const { return int64_t(Right) - Left + 1; }
};

TInclusive Meet(const TInclusive& A, const TInclusive& B) {
  return {std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right), std::min(A.Bottom, B.Bottom)};
}

bool DrawableSource(TTesselColorFormat F) {
  switch (F) {
    case TTesselColorFormat::RGB8:
    case TTesselColorFormat::RGBA8:
    case TTesselColorFormat::Impasto8:
    case TTesselColorFormat::RGB16:
    case TTesselColorFormat::RGBA16:
    case TTesselColorFormat::Impasto16:
      return true;
    default:
      return false;
  }
}

constexpr int32_t Outside = INT32_MIN;

// Source pixels of a block of destination pixels, mapped once; Outside where the source
// falls outside S. Affine transformations are walked incrementally, others through
// their virtual mapping.
class TBlockMapper {
 public:
  TBlockMapper(TTesselTransformation& T, const TInclusive& S) : FT(T), FS(S) {
    FAffine = dynamic_cast<TTesselAffineTransformation*>(&T);
  }

  // Maps rows y0..y1 of columns x0..x1; false when no pixel maps inside S.
  bool Map(int32_t X0, int32_t X1, int32_t Y0, int32_t Y1) {
    FWidth = int64_t(X1) - X0 + 1;
    const int64_t count = FWidth * (int64_t(Y1) - Y0 + 1);
    FX.resize(size_t(count));
    FY.resize(size_t(count));
    FFirst.resize(size_t(int64_t(Y1) - Y0 + 1));
    FLast.resize(FFirst.size());
    MinX = INT32_MAX, MinY = INT32_MAX, MaxX = INT32_MIN, MaxY = INT32_MIN;
    size_t i = 0;
    for (int32_t y = Y0; y <= Y1; ++y) {
      const size_t rowStart = i;
      if (FAffine) {
        MapAffineRow(size_t(y - Y0), rowStart, X0, y);
      } else {
        for (int64_t n = 0; n < FWidth; ++n, ++i) {
          int32_t sx, sy;
          FT.Transform(int32_t(X0 + n), y, sx, sy);
          Store(i, sx, sy);
        }
        FinishRow(size_t(y - Y0), rowStart);
      }
      i = rowStart + size_t(FWidth);
    }
    return MaxX >= MinX;
  }

  int32_t X(size_t I) const { return FX[I]; }
  int32_t Y(size_t I) const { return FY[I]; }
  // The inside pixels of block row r are its columns First(r)..Last(r) (none when
  // First > Last) for affine mappings; other mappings may leave holes in between.
  int32_t First(size_t R) const { return FFirst[R]; }
  int32_t Last(size_t R) const { return FLast[R]; }
  bool Affine() const { return FAffine != nullptr; }
  int32_t MinX, MinY, MaxX, MaxY;

 private:
  void Store(size_t I, int32_t Sx, int32_t Sy) {
    FX[I] = Sx < FS.Left || Sx > FS.Right || Sy < FS.Top || Sy > FS.Bottom ? Outside : Sx;
    FY[I] = Sy;
  }
  // An affine row steps by a constant, so its inside pixels are one run: only the
  // pixels before and after it are tested, the run itself is stored without tests.
  // The source of pixel n lies at (start + n * step) shr shift: 20.12 sums rounded to
  // the nearest pixel, or for centre sampling 32.32 sums of the pixel centres,
  // started in double precision for each row and floored.
  void MapAffineRow(size_t R, size_t RowStart, int32_t X0, int32_t Y) {
    const auto& a = *FAffine;
    int64_t sx0, sy0, stepX, stepY;
    int shift;
    if (a.SampleCentres()) {
      const std::array<double, 6>& p = a.PreciseInverse();
      const double cx = double(X0) + 0.5, cy = double(Y) + 0.5;
      sx0 = Fixed32(cx * p[0] + cy * p[1] + p[2], 0x1p30);
      sy0 = Fixed32(cx * p[3] + cy * p[4] + p[5], 0x1p30);
      stepX = Fixed32(p[0], 0x1p20);
      stepY = Fixed32(p[3], 0x1p20);
      shift = 32;
    } else {
      sx0 = int64_t(X0) * a.FA + int64_t(Y) * a.FB + a.FC + 2047;
      sy0 = int64_t(X0) * a.FD + int64_t(Y) * a.FE + a.FF + 2047;
      stepX = a.FA;
      stepY = a.FD;
      shift = 12;
    }
    const auto inside = [&](int32_t N) {
      const int32_t sx = Saturate((sx0 + N * stepX) >> shift), sy = Saturate((sy0 + N * stepY) >> shift);
      return sx >= FS.Left && sx <= FS.Right && sy >= FS.Top && sy <= FS.Bottom;
    };
    const int32_t width = int32_t(FWidth);
    int32_t first = 0, last = width - 1;
    while (first < width && !inside(first)) ++first;
    while (last >= first && !inside(last)) --last;
    int32_t* x = FX.data() + RowStart;
    int32_t* yy = FY.data() + RowStart;
    std::fill(x, x + std::max(first, 0), Outside);
    std::fill(x + last + 1, x + width, Outside);
    int64_t sx = sx0 + first * stepX, sy = sy0 + first * stepY;
    for (int32_t n = first; n <= last; ++n, sx += stepX, sy += stepY) x[n] = int32_t(sx >> shift), yy[n] = int32_t(sy >> shift);
    FFirst[R] = first, FLast[R] = last;
    if (last < first) return;
    Extend(RowStart + size_t(first));
    Extend(RowStart + size_t(last));
  }
  // V in 32.32 fixed point, V limited to +-Limit so that row sums cannot overflow.
  static int64_t Fixed32(double V, double Limit) {
    if (!(V == V)) return 0;
    return int64_t(std::llrint(std::clamp(V, -Limit, Limit) * 0x1p32));
  }
  // Bounds of the inside pixels of a row mapped through the virtual mapping.
  void FinishRow(size_t R, size_t RowStart) {
    int32_t first = int32_t(FWidth), last = -1;
    for (int32_t n = 0; n < int32_t(FWidth); ++n)
      if (FX[RowStart + size_t(n)] != Outside) {
        first = n;
        break;
      }
    for (int32_t n = int32_t(FWidth) - 1; n >= first; --n)
      if (FX[RowStart + size_t(n)] != Outside) {
        last = n;
        break;
      }
    FFirst[R] = first, FLast[R] = last;
    for (int32_t n = first; n <= last; ++n)
      if (FX[RowStart + size_t(n)] != Outside) Extend(RowStart + size_t(n));
  }
  void Extend(size_t I) {
    MinX = std::min(MinX, FX[I]), MaxX = std::max(MaxX, FX[I]);
    MinY = std::min(MinY, FY[I]), MaxY = std::max(MaxY, FY[I]);
  }

  TTesselTransformation& FT;
  TTesselAffineTransformation* FAffine = nullptr;
  TInclusive FS;
  int64_t FWidth = 0;
  std::vector<int32_t> FX, FY, FFirst, FLast;
};

// The source pixels of one block of destination pixels. Normally the block's covered
// source window is read from the tiles in one piece; when that window would be far
// larger than the block (strong reductions) only the mapped pixels are gathered, tile
// by tile, so memory and reads stay proportional to the block.
class TBlockSource {
 public:
  explicit TBlockSource(TTesselBitmap& Src) : FSrc(Src), FBpp(Src.Bpp()) {}

  void Load(const TBlockMapper& M, size_t Count) {
    const int64_t area = (int64_t(M.MaxX) - M.MinX + 1) * (int64_t(M.MaxY) - M.MinY + 1);
    FGathered = area > 64 * int64_t(Count);
    if (FGathered)
      Gather(M, Count);
    else
      ReadWindow(M);
  }
  // The source pixels of block indices From..To (all inside), packed: in place when
  // gathered, else copied into Run.
  const uint8_t* Packed(const TBlockMapper& M, size_t From, size_t To, uint8_t* Run) const {
    const size_t bpp = size_t(FBpp);
    if (FGathered) return FPixels.data() + From * bpp;
    const uint8_t* window = FPixels.data();
    const size_t stride = size_t(FStride);
    uint8_t* out = Run;
    if (bpp == 4) {
      for (size_t i = From; i <= To; ++i, out += 4)
        std::memcpy(out, window + size_t(M.Y(i) - FTop) * stride + size_t(M.X(i) - FLeft) * 4, 4);
    } else {
      for (size_t i = From; i <= To; ++i, out += bpp)
        std::memcpy(out, window + size_t(M.Y(i) - FTop) * stride + size_t(M.X(i) - FLeft) * bpp, bpp);
    }
    return Run;
  }
  // Source pixel of block index i (which must map inside the source).
  const uint8_t* Pixel(const TBlockMapper& M, size_t I) const {
    if (FGathered) return FPixels.data() + I * size_t(FBpp);
    return FPixels.data() + size_t(M.Y(I) - FTop) * size_t(FStride) + size_t(M.X(I) - FLeft) * size_t(FBpp);
  }

 private:
  void ReadWindow(const TBlockMapper& M) {
    FLeft = M.MinX, FTop = M.MinY;
    FStride = (int64_t(M.MaxX) - M.MinX + 1) * FBpp;
    const size_t bytes = size_t(FStride) * size_t(int64_t(M.MaxY) - M.MinY + 1);
    // Positions without a tile read as transparent, not as the last block's pixels.
    if (FSrc.TileManager()->Sparse())
      FPixels.assign(bytes, 0);
    else
      FPixels.resize(bytes);
    FSrc.TileManager()->ReadTileData(M.MinX, M.MinY, M.MaxX, M.MaxY, FPixels.data(), FStride);
  }
  void Gather(const TBlockMapper& M, size_t Count) {
    FPixels.resize(Count * size_t(FBpp));
    TTesselTileManager* manager = FSrc.TileManager();
    TTesselTile* tile = nullptr;
    int32_t tileNum = -1;
    try {
      for (size_t i = 0; i < Count; ++i) {
        const int32_t x = M.X(i);
        if (x == Outside) continue;
        const int32_t y = M.Y(i);
        const int32_t n = manager->GetTileNum(x, y);
        if (n != tileNum) {
          if (tile) manager->ReleaseTile(tile);
          tile = nullptr;
          tileNum = n;
          tile = manager->GetTile(n, TileOptionsReadPixels);
        }
        if (tile && tile->Data)
          std::memcpy(FPixels.data() + i * size_t(FBpp),
                      static_cast<const uint8_t*>(tile->Data) +
                          (size_t(y % TesselTileSize) * tile->Width + size_t(x % TesselTileSize)) * size_t(FBpp),
                      size_t(FBpp));
        else
          std::memset(FPixels.data() + i * size_t(FBpp), 0, size_t(FBpp));
      }
    } catch (...) {
      if (tile) manager->ReleaseTile(tile);
      throw;
    }
    if (tile) manager->ReleaseTile(tile);
  }

  TTesselBitmap& FSrc;
  int FBpp;
  bool FGathered = false;
  std::vector<uint8_t> FPixels;
  int64_t FStride = 0;
  int32_t FLeft = 0, FTop = 0;
};

constexpr int32_t BlockSize = 64;

// Walks the inclusive destination rectangle r in blocks of 64 x 64 pixels: each block
// is mapped once and Proc(block, mapper, source) runs with source null when no pixel
// of the block maps inside the source.
template <class TProc>
void ForEachBlock(TTesselTransformation& T, const TInclusive& S, TTesselBitmap& Src, const TInclusive& R, TProc Proc) {
  TBlockMapper mapper(T, S);
  TBlockSource source(Src);
  for (int64_t y0 = R.Top; y0 <= R.Bottom; y0 += BlockSize)
    for (int64_t x0 = R.Left; x0 <= R.Right; x0 += BlockSize) {
      const TInclusive block{int32_t(x0), int32_t(y0), int32_t(std::min<int64_t>(R.Right, x0 + BlockSize - 1)),
                             int32_t(std::min<int64_t>(R.Bottom, y0 + BlockSize - 1))};
      const bool inside = mapper.Map(block.Left, block.Right, block.Top, block.Bottom);
      if (inside) source.Load(mapper, size_t(block.Width()) * size_t(int64_t(block.Bottom) - block.Top + 1));
      Proc(block, mapper, inside ? &source : nullptr);
    }
}

// Whether any destination pixel of r maps inside the source.
bool AnyInside(TTesselTransformation& T, const TInclusive& S, const TInclusive& R) {
  TBlockMapper mapper(T, S);
  for (int64_t y0 = R.Top; y0 <= R.Bottom; y0 += BlockSize)
    if (mapper.Map(R.Left, R.Right, int32_t(y0), int32_t(std::min<int64_t>(R.Bottom, y0 + BlockSize - 1)))) return true;
  return false;
}

// The line procedure that gives exactly the bits of pixel procedure Proc, for the
// cells where that holds; null otherwise (the pixels are then combined one by one).
TLineCombineEvent LineOfPixelProc(TPixelCombineEvent Proc) {
  constexpr auto f = TTesselColorFormat::RGBA8;
  if (Proc == CompositePixelProcs(f, f, TTesselBlendMode::Blend)) return CompositeLineProcs(f, f, TTesselBlendMode::Blend);
  return nullptr;
}

// The inside run first..last of one block row: its source pixels are packed and
// combined onto the destination row D in one call.
void CombineRun(const TBlockMapper& Map, const TBlockSource& Source, size_t RowStart, int32_t First, int32_t Last,
                uint8_t* Run, TLineCombineEvent Line, uint8_t* D, int DstBpp, uint16_t M) {
  if (Last < First) return;
  const uint8_t* pixels = Source.Packed(Map, RowStart + size_t(First), RowStart + size_t(Last), Run);
  Line(pixels, D + int64_t(First) * DstBpp, uint32_t(Last - First + 1), M, nullptr);
}

// One block row combined pixel by pixel, skipping those mapped outside the source.
void CombinePixels(const TBlockMapper& Map, const TBlockSource& Source, size_t RowStart, size_t Width,
                   TPixelCombineEvent Proc, uint8_t* D, int DstBpp, uint16_t M) {
  for (size_t n = 0; n < Width; ++n, D += DstBpp)
    if (Map.X(RowStart + n) != Outside) Proc(Source.Pixel(Map, RowStart + n), D, M, nullptr);
}

}  // namespace

// ---- TTesselTransformation -----------------------------------------------------------

void TTesselTransformation::SetSrcRect(const TFloatRect& Value) {
  FSrcRect = Value;
  FSrcRectI = TRect{SaturateD(std::nearbyint(double(Value.Left))), SaturateD(std::nearbyint(double(Value.Top))),
                    SaturateD(std::nearbyint(double(Value.Right))), SaturateD(std::nearbyint(double(Value.Bottom)))};
  Invalidate();
}

void TTesselTransformation::Invalidate() {
  FTransformValid = false;
  DropBoundsCache();
}

void TTesselTransformation::DropBoundsCache() {
  std::lock_guard guard(FBoundsLock);
  FBoundsValid = false;
}

// ---- TTesselAffineTransformation -----------------------------------------------------

void TTesselAffineTransformation::Clear() {
  FMatrix = IdentityMatrix;
  Invalidate();
}

void TTesselAffineTransformation::SetMatrix(const TFloatMatrix& Value) {
  FMatrix = Value;
  Invalidate();
}

void TTesselAffineTransformation::AppendStep(const TFloatMatrix& Step) {
  FMatrix = MatrixMultiply(Step, FMatrix);
  Invalidate();
}

void TTesselAffineTransformation::Translate(float Dx, float Dy) {
  TFloatMatrix s = IdentityMatrix;
  s[2][0] = Dx;
  s[2][1] = Dy;
  AppendStep(s);
}

void TTesselAffineTransformation::Scale(float Sx, float Sy) {
  TFloatMatrix s = IdentityMatrix;
  s[0][0] = Sx == 0 ? 0.001f : Sx;
  s[1][1] = Sy == 0 ? 0.001f : Sy;
  AppendStep(s);
}

void TTesselAffineTransformation::Skew(float Fx, float Fy) {
  TFloatMatrix s = IdentityMatrix;
  s[1][0] = Fx;
  s[0][1] = Fy;
  AppendStep(s);
}

void TTesselAffineTransformation::Rotate(float Cx, float Cy, float Alpha) {
  const bool centred = Cx != 0 || Cy != 0;
  if (centred) Translate(-Cx, -Cy);
  const float a = float(double(Alpha) * 0.017453292519943295);
  const float c = float(std::cos(double(a)));
  const float sn = float(std::sin(double(a)));
  TFloatMatrix s = IdentityMatrix;
  s[0][0] = c;
  s[1][0] = sn;
  s[0][1] = -sn;
  s[1][1] = c;
  AppendStep(s);
  if (centred) Translate(Cx, Cy);
}

TFloatPoint TTesselAffineTransformation::TransformPoint(const TFloatPoint& P) const {
  const double x = P.X, y = P.Y;
  return TFloatPoint{float(double(FMatrix[0][0]) * x + double(FMatrix[1][0]) * y + double(FMatrix[2][0])),
                     float(double(FMatrix[0][1]) * x + double(FMatrix[1][1]) * y + double(FMatrix[2][1]))};
}

void TTesselAffineTransformation::SetSampleCentres(bool Value) {
  FSampleCentres = Value;
  Invalidate();
}

void TTesselAffineTransformation::PrepareTransform() {
  TFloatMatrix inv = FMatrix;
  MatrixInvert(inv);
  auto fixed = [](float V) { return int64_t(RoundHalfEven(double(V) * 4096.0)); };
  FA = fixed(inv[0][0]);
  FB = fixed(inv[1][0]);
  FC = fixed(inv[2][0]);
  FD = fixed(inv[0][1]);
  FE = fixed(inv[1][1]);
  FF = fixed(inv[2][1]);
  // The same inverse of the same matrix, in double precision; a matrix the float form
  // counts as singular is the identity here too.
  const double m00 = FMatrix[0][0], m10 = FMatrix[1][0], m20 = FMatrix[2][0];
  const double m01 = FMatrix[0][1], m11 = FMatrix[1][1], m21 = FMatrix[2][1];
  const double det = m00 * m11 - m10 * m01;
  if (std::fabs(double(MatrixDeterminant(FMatrix))) < 1e-5 || det == 0)
    FPreciseInverse = {1, 0, 0, 0, 1, 0};
  else
    FPreciseInverse = {m11 / det, -m10 / det, (m10 * m21 - m11 * m20) / det,
                       -m01 / det, m00 / det, (m01 * m20 - m00 * m21) / det};
  FTransformValid = true;
  DropBoundsCache();
}

void TTesselAffineTransformation::Transform(int32_t DstX, int32_t DstY, int32_t& SrcX, int32_t& SrcY) {
  if (FSampleCentres) {
    const std::array<double, 6>& p = FPreciseInverse;
    const double cx = double(DstX) + 0.5, cy = double(DstY) + 0.5;
    SrcX = SaturateD(std::floor(cx * p[0] + cy * p[1] + p[2]));
    SrcY = SaturateD(std::floor(cx * p[3] + cy * p[4] + p[5]));
    return;
  }
  SrcX = Saturate((int64_t(DstX) * FA + int64_t(DstY) * FB + FC + 2047) >> 12);
  SrcY = Saturate((int64_t(DstX) * FD + int64_t(DstY) * FE + FF + 2047) >> 12);
}

void TTesselAffineTransformation::Transform256(int32_t DstX, int32_t DstY, int32_t& SrcX256, int32_t& SrcY256) {
  SrcX256 = Saturate((int64_t(DstX) * FA + int64_t(DstY) * FB + FC + 7) >> 4);
  SrcY256 = Saturate((int64_t(DstX) * FD + int64_t(DstY) * FE + FF + 7) >> 4);
}

TRect TTesselAffineTransformation::GetTransformedBounds() {
  return CachedBounds([this] {
    const TFloatRect& r = FSrcRect;
    const TFloatPoint p[4] = {TransformPoint({r.Left, r.Top}), TransformPoint({r.Right, r.Top}),
                              TransformPoint({r.Left, r.Bottom}), TransformPoint({r.Right, r.Bottom})};
    float minX = p[0].X, maxX = p[0].X, minY = p[0].Y, maxY = p[0].Y;
    for (const TFloatPoint& q : p) {
      minX = std::min(minX, q.X), maxX = std::max(maxX, q.X);
      minY = std::min(minY, q.Y), maxY = std::max(maxY, q.Y);
    }
    return TRect{SaturateD(std::trunc(double(minX) - 0.5)), SaturateD(std::trunc(double(minY) - 0.5)),
                 SaturateD(std::ceil(double(maxX) + 0.5)), SaturateD(std::ceil(double(maxY) + 0.5))};
  });
}

// ---- TTesselAffineReverseTransformation ----------------------------------------------

void TTesselAffineReverseTransformation::PrepareTransform() {
  TTesselAffineTransformation::PrepareTransform();
  FInverse = FMatrix;
  MatrixInvert(FInverse);
}

TFloatPoint TTesselAffineReverseTransformation::ReverseTransform(const TFloatPoint& P) const {
  const double x = P.X, y = P.Y;
  return TFloatPoint{float(double(FInverse[0][0]) * x + double(FInverse[1][0]) * y + double(FInverse[2][0])),
                     float(double(FInverse[0][1]) * x + double(FInverse[1][1]) * y + double(FInverse[2][1]))};
}

void TTesselAffineReverseTransformation::AddTransformation(const TTesselAffineTransformation& T) {
  FMatrix = MatrixMultiply(T.Matrix(), FMatrix);
}

// ---- Drawing ---------------------------------------------------------------------------

void TransformTransfer(TTesselCustomMap& Dst, TTesselBitmap& Src, TTesselTransformParams& Params) {
  TTesselTransformation* t = Params.Transformation;
  if (!t || !Params.CombineCallBack || Src.Empty() || Dst.Empty() || !DrawableSource(Src.ColorFormat())) return;
  const TRect& si = t->SrcRectI();
  // Never a pixel outside the source bitmap itself, whatever SrcRect and SrcBounds say.
  const TInclusive s = Meet(Meet({si.Left, si.Top, si.Right, si.Bottom},
                                 {Params.SrcBounds.Left, Params.SrcBounds.Top, Params.SrcBounds.Right, Params.SrcBounds.Bottom}),
                            {0, 0, Src.Width() - 1, Src.Height() - 1});
  const TRect origin = Params.Area;
  Params.Area = IntersectRect(IntersectRect(Params.Area, Params.DstRect), Params.DstClip);
  if (Params.Area.IsEmpty() || s.Empty()) return;
  --Params.Area.Right;
  --Params.Area.Bottom;
  const TRect b = t->GetTransformedBounds();
  TInclusive r = Meet({Params.Area.Left, Params.Area.Top, Params.Area.Right, Params.Area.Bottom},
                      {b.Left, b.Top, b.Right, b.Bottom});
  // Destination pixel of area pixel (x, y): DstWindow's top-left plus the offset from
  // the area's top-left; never outside the destination map.
  const int64_t shiftX = int64_t(Params.DstWindow.Left) - origin.Left;
  const int64_t shiftY = int64_t(Params.DstWindow.Top) - origin.Top;
  r = Meet(r, {Saturate(-shiftX), Saturate(-shiftY), Saturate(Dst.Width() - 1 - shiftX), Saturate(Dst.Height() - 1 - shiftY)});
  if (r.Empty()) return;
  const TRect dstRect{int32_t(r.Left + shiftX), int32_t(r.Top + shiftY), int32_t(r.Right + shiftX + 1),
                      int32_t(r.Bottom + shiftY + 1)};
  const uint16_t m = Src.RealAlpha();
  const int dstBpp = Dst.Bpp();
  const TLineCombineEvent line = LineOfPixelProc(Params.CombineCallBack);
  std::vector<uint8_t> run(line ? size_t(BlockSize) * size_t(Src.Bpp()) : 0);
  ModifyRows(Dst, dstRect, [&](uint8_t* First, int64_t Stride) {
    ForEachBlock(*t, s, Src, r, [&](const TInclusive& Block, const TBlockMapper& Map, const TBlockSource* Source) {
      if (!Source) return;
      const size_t width = size_t(Block.Width());
      for (int64_t y = Block.Top; y <= Block.Bottom; ++y) {
        const size_t row = size_t(y - Block.Top);
        uint8_t* d = First + (y - r.Top) * Stride + (int64_t(Block.Left) - r.Left) * dstBpp;
        if (line && Map.Affine())
          CombineRun(Map, *Source, row * width, Map.First(row), Map.Last(row), run.data(), line, d, dstBpp, m);
        else
          CombinePixels(Map, *Source, row * width, width, Params.CombineCallBack, d, dstBpp, m);
      }
    });
  });
}

void TransformFilled(TTesselBuffer& Dst, TTesselBitmap& Src, TTesselTransformFilledParams& Params) {
  TTesselTransformation* t = Params.Transformation;
  if (!t || !Params.FillCallBack || Src.Empty() || Dst.Empty() || !Dst.Bits() || Dst.Bpp() != 4 || !DrawableSource(Src.ColorFormat())) return;
  const TRect& si = t->SrcRectI();
  const TInclusive s = Meet({si.Left, si.Top, si.Right, si.Bottom}, {0, 0, Src.Width() - 1, Src.Height() - 1});
  if (s.Empty()) return;
  if (Params.ClippingRect.IsEmpty()) return;
  --Params.ClippingRect.Right;
  --Params.ClippingRect.Bottom;
  const TRect b = t->GetTransformedBounds();
  TInclusive r = Meet({Params.ClippingRect.Left, Params.ClippingRect.Top, Params.ClippingRect.Right, Params.ClippingRect.Bottom},
                      {b.Left, b.Top, b.Right, b.Bottom});
  r = Meet(r, {0, 0, Dst.Width() - 1, Dst.Height() - 1});
  if (r.Empty()) return;
  // A clip that holds no source pixel at all is left untouched, clear colour included.
  if (!AnyInside(*t, s, r)) return;
  const uint16_t m = Src.RealAlpha();
  uint32_t clear;
  std::memcpy(&clear, &Params.ClearColor, 4);
  ForEachBlock(*t, s, Src, r, [&](const TInclusive& Block, const TBlockMapper& Map, const TBlockSource* Source) {
    size_t i = 0;
    for (int32_t y = Block.Top; y <= Block.Bottom; ++y) {
      uint8_t* d = Dst.GetPixelPtr(Block.Left, y);
      for (int32_t x = Block.Left; x <= Block.Right; ++x, ++i, d += 4) {
        if (!Source || Map.X(i) == Outside)
          std::memcpy(d, &clear, 4);
        else
          Params.FillCallBack(x, y, Source->Pixel(Map, i), d, m);
      }
    }
  });
}

}  // namespace velvorin
